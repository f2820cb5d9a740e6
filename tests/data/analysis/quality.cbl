       IDENTIFICATION DIVISION.
       PROGRAM-ID. QUALFIX.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'IN.DAT'.
       DATA DIVISION.
       FILE SECTION.
       FD  IN-FILE.
       01  IN-REC          PIC X(80).
       WORKING-STORAGE SECTION.
       01  WS-EOF          PIC X VALUE 'N'.
       01  WS-A            PIC 9(4).
       01  WS-B            PIC 9(4).
       01  WS-C            PIC 9(4).
       01  WS-IDX          PIC 9(4).
       01  WS-CODE         PIC 9.
       01  WS-NEVER-USED   PIC X(10).
       01  WS-TABLE.
           05  WS-ENTRY    PIC X(4) OCCURS 10 INDEXED BY TX.
       PROCEDURE DIVISION.
           DISPLAY 'START'.
       MAIN-SECTION SECTION.
           OPEN INPUT IN-FILE.
       MAIN-PARA.
           PERFORM READ-LOOP UNTIL WS-EOF = 'Y'
           PERFORM CALC-1 THRU CALC-2
           PERFORM DISPATCH
           PERFORM VARYING WS-IDX FROM 1 BY 1 UNTIL WS-IDX > 10
               IF WS-A > 0 AND WS-B > 0
                   ADD 1 TO WS-C
               END-IF
           END-PERFORM
           CLOSE IN-FILE
           STOP RUN.
       READ-LOOP.
           READ IN-FILE
               AT END MOVE 'Y' TO WS-EOF
               NOT AT END ADD 1 TO WS-A
           END-READ
           EVALUATE TRUE
               WHEN WS-A > 100 OR WS-B > 100
                   DISPLAY 'BIG'
               WHEN WS-A > 10
                   DISPLAY 'MEDIUM'
               WHEN OTHER
                   CONTINUE
           END-EVALUATE.
       CALC-1.
           ADD 1 TO WS-A
           COMPUTE WS-B = WS-A * 2 + FUNCTION MAX(WS-A WS-C)
           DISPLAY 'CALC ' WS-B.
       CALC-2.
           ADD 1 TO WS-A
           COMPUTE WS-B = WS-A * 2 + FUNCTION MAX(WS-A WS-C)
           DISPLAY 'CALC ' WS-B.
       DISPATCH.
           GO TO STEP-1 STEP-2 STEP-3 DEPENDING ON WS-CODE.
       STEP-1.
           SET TX TO 1
           SEARCH WS-ENTRY
               AT END DISPLAY 'NONE'
               WHEN WS-ENTRY (TX) = 'A'
                   DISPLAY 'FOUND A'
           END-SEARCH
           GO TO STEP-3.
       STEP-2.
           ALTER STEP-SWITCH TO PROCEED TO STEP-3
           ADD 1 TO WS-B ON SIZE ERROR DISPLAY 'OVERFLOW'.
       STEP-3.
           IF WS-B < 5
               GO TO STEP-1
           END-IF.
       STEP-SWITCH.
           GO TO STEP-EXIT.
       STEP-EXIT.
           STOP RUN.
       LEFT-SECTION SECTION.
       OLD-PARA.
           DISPLAY 'NEVER'.
       EMPTY-PARA.
