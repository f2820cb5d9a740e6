       IDENTIFICATION DIVISION.
       PROGRAM-ID. PQUERY.
       ENVIRONMENT DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-A                PIC X(10).
       01  WS-B                PIC 9(4).
       PROCEDURE DIVISION.
       MAIN-LOGIC.
           DISPLAY 'START'
           MOVE 'X' TO WS-A
           IF WS-B > 0
               DISPLAY 'INSIDE'
               MOVE 'Y' TO WS-A
           END-IF
           DISPLAY 'END'
           PERFORM WRAP-UP
           STOP RUN.
       WRAP-UP.
           MOVE 1 TO WS-B.
