       IDENTIFICATION DIVISION.
       PROGRAM-ID. REDUND.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-TOTAL        PIC 9(6).
       01  WS-COUNT        PIC 9(4).
       01  WS-RATE         PIC 9V99.
       01  WS-SUM          PIC 9(6).
       01  WS-NUM          PIC 9(4).
       01  WS-FACTOR       PIC 9V99.
       01  WS-NEVER-USED   PIC X(10).
       01  WS-ALSO-UNUSED  PIC 9.
       PROCEDURE DIVISION.
       MAIN-PARA.
           PERFORM ADD-TOTAL-1
           PERFORM ADD-TOTAL-2
           PERFORM ADD-SUM
           PERFORM ADD-OTHER
           PERFORM NEAR-LITERAL-1
           PERFORM NEAR-LITERAL-2
           PERFORM NEAR-COMPUTE-1
           PERFORM NEAR-COMPUTE-2
           STOP RUN.
       ADD-TOTAL-1.
           ADD 1 TO WS-COUNT
           COMPUTE WS-TOTAL = WS-TOTAL + WS-RATE
           DISPLAY 'TOTAL ' WS-TOTAL.
       ADD-TOTAL-2.
           ADD 1 TO WS-COUNT
           COMPUTE WS-TOTAL = WS-TOTAL + WS-RATE
           DISPLAY 'TOTAL ' WS-TOTAL.
       ADD-SUM.
           ADD 1 TO WS-NUM
           COMPUTE WS-SUM = WS-SUM + WS-FACTOR
           DISPLAY 'TOTAL ' WS-SUM.
       ADD-OTHER.
           ADD 1 TO WS-TOTAL
           COMPUTE WS-COUNT = WS-COUNT + WS-RATE
           DISPLAY 'TOTAL ' WS-COUNT.
       NEAR-LITERAL-1.
           MOVE 10 TO WS-COUNT
           MOVE WS-COUNT TO WS-NUM
           DISPLAY 'COUNT ' WS-NUM.
       NEAR-LITERAL-2.
           MOVE 20 TO WS-COUNT
           MOVE WS-COUNT TO WS-NUM
           DISPLAY 'COUNT ' WS-NUM.
       NEAR-COMPUTE-1.
           COMPUTE WS-SUM = WS-NUM + WS-COUNT
           MOVE WS-SUM TO WS-TOTAL
           DISPLAY WS-TOTAL.
       NEAR-COMPUTE-2.
           COMPUTE WS-SUM = WS-NUM * WS-COUNT
           MOVE WS-SUM TO WS-TOTAL
           DISPLAY WS-TOTAL.
       END-PARA.
           STOP RUN.
       DEAD-PARA.
           DISPLAY 'NEVER REACHED'.
