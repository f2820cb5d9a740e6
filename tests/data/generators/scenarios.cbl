       IDENTIFICATION DIVISION.
       PROGRAM-ID. SCENDEMO.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO "IN.DAT"
               FILE STATUS IS WS-STAT.
       DATA DIVISION.
       FILE SECTION.
       FD  IN-FILE.
       01  IN-REC.
           05 IN-CODE      PIC X.
              88 IN-NEW    VALUE 'N'.
              88 IN-OLD    VALUE 'O'.
           05 IN-AMT       PIC S9(5)V99.
           05 IN-QTY       PIC 9(3).
           05 IN-NAME      PIC X(10).
       WORKING-STORAGE SECTION.
       01  WS-STAT         PIC XX.
       01  WS-EOF          PIC X VALUE 'N'.
       01  WS-COUNT        PIC 9(5) VALUE 0.
       PROCEDURE DIVISION.
       0000-MAIN.
           OPEN INPUT IN-FILE
           PERFORM 1000-READ
           PERFORM 2000-PROCESS UNTIL WS-EOF = 'Y'
           CLOSE IN-FILE
           STOP RUN.
       1000-READ.
           READ IN-FILE
               AT END MOVE 'Y' TO WS-EOF
           END-READ.
       2000-PROCESS.
           IF IN-AMT > 100 OR IN-QTY = 0
               ADD 1 TO WS-COUNT
           ELSE
               CONTINUE
           END-IF
           EVALUATE IN-CODE
               WHEN 'A'
                   ADD 2 TO WS-COUNT
               WHEN 'B'
                   ADD 3 TO WS-COUNT
               WHEN OTHER
                   CONTINUE
           END-EVALUATE
           IF IN-NEW AND IN-NAME = 'SMITH'
               ADD 4 TO WS-COUNT
           END-IF
           IF WS-COUNT > 5
               DISPLAY 'MANY'
           END-IF
           IF IN-QTY > 999
               DISPLAY 'NEVER'
           END-IF
           PERFORM 1000-READ.
       8000-STOP.
           STOP RUN.
       9000-UNUSED.
           IF IN-CODE = 'Z'
               DISPLAY 'UNREACHABLE'
           END-IF.
