       IDENTIFICATION DIVISION.
       PROGRAM-ID. FOLDFIX.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-RATE           PIC 9V99.
       01  WS-TOTAL          PIC 9(5)V99.
       01  WS-COUNT          PIC 9(3).
       01  WS-STATUS         PIC X(8).
       01  WS-FLAG           PIC X.
       01  WS-I              PIC 99.
       01  WS-SUM            PIC 9(4).
       01  CUST-NAME         PIC X(10).
           EXEC SQL INCLUDE SQLCA END-EXEC.
       LINKAGE SECTION.
       01  CUST-REC.
           05 CUST-ID        PIC 9(5).
           05 WS-LIMIT       PIC 9(4).
       PROCEDURE DIVISION USING CUST-REC.
       MAIN-PARA.
           MOVE 'START' TO WS-STATUS
           MOVE 0 TO WS-SUM
           COMPUTE WS-TOTAL = CUST-ID * WS-RATE
           PERFORM INIT-COUNT
           PERFORM VARYING WS-I FROM 1 BY 1 UNTIL WS-I > 3
               ADD WS-I TO WS-SUM
           END-PERFORM
           IF WS-LIMIT > 50
               MOVE 'Y' TO WS-FLAG
           ELSE
               MOVE 'N' TO WS-FLAG
           END-IF
           EXEC SQL
               SELECT NAME INTO :CUST-NAME FROM CUSTOMER
               WHERE ID = :CUST-ID
           END-EXEC
           DISPLAY WS-STATUS WS-TOTAL WS-COUNT
           DISPLAY WS-FLAG WS-SUM WS-I CUST-NAME CUST-ID
           DISPLAY WS-LIMIT WS-RATE
           STOP RUN.
       INIT-COUNT.
           MOVE 10 TO WS-COUNT
           ADD 5 TO WS-COUNT
           MOVE 'COUNTED' TO WS-STATUS.
