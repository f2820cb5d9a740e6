       IDENTIFICATION DIVISION.
       PROGRAM-ID. FLOWTXT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 WS-A PIC S9(5).
       01 WS-B PIC S9(5).
       01 WS-C PIC S9(5).
       01 WS-R PIC S9(5).
       01 WS-X PIC S9(5)V99.
       01 WS-K PIC X.
       01 TBL.
          05 ITEM PIC X OCCURS 10 INDEXED BY IX.
       PROCEDURE DIVISION.
       MAIN-PARA.
           IF WS-A NOT = 1 AND NOT > 3
               SET IX UP BY 1
           ELSE
               ADD WS-A TO WS-B GIVING WS-C
           END-IF
           IF WS-A = 1 OR 2 OR 3
               DIVIDE WS-A INTO WS-B GIVING WS-C REMAINDER WS-R
           ELSE
               EXEC CICS RETURN END-EXEC
           END-IF
           EVALUATE WS-K
             WHEN 'A'
               MOVE -12.50 TO WS-X
             WHEN WS-K
               COMPUTE WS-X = WS-B * -1
           END-EVALUATE
           IF WS-A = -5
               MULTIPLY WS-A BY WS-B GIVING WS-C
           END-IF
           STOP RUN.
