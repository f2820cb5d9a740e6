       IDENTIFICATION DIVISION.
       PROGRAM-ID. PTPARM.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'PTIN.DAT'
               ORGANIZATION IS SEQUENTIAL FILE STATUS IS WS-FS.
       DATA DIVISION.
       FILE SECTION.
       FD IN-FILE.
       01 IN-REC.
          05 IN-CODE PIC X.
          05 IN-AMT PIC 9(4).
       WORKING-STORAGE SECTION.
       01 WS-FS PIC XX.
       01 WS-EOF PIC X VALUE 'N'.
       01 WS-PARM.
          05 PARM-MODE PIC X(4).
          05 PARM-DATE PIC X(8).
       PROCEDURE DIVISION.
       MAIN-PARA.
           ACCEPT WS-PARM
           IF PARM-DATE = SPACES
              DISPLAY '@23/THEN'
              STOP RUN
           END-IF
           EVALUATE PARM-MODE
             WHEN 'POST' PERFORM A-PROC THRU A-EXIT
             WHEN OTHER DISPLAY '@27/WHEN_OTHER' GO TO Z-END
           END-EVALUATE
           STOP RUN.
       A-PROC.
           OPEN INPUT IN-FILE
           IF WS-FS NOT = '00'
              DISPLAY '@34/THEN'
              GO TO Z-END
           END-IF
           PERFORM READ-IN.
       A-LOOP.
           IF WS-EOF = 'Y' GO TO A-DONE.
           IF IN-CODE = 'X'
              DISPLAY '@41/THEN'
           ELSE
              DISPLAY '@41/ELSE'
           END-IF
           PERFORM READ-IN
           GO TO A-LOOP.
       A-DONE.
           CLOSE IN-FILE.
       A-EXIT.
           EXIT.
       READ-IN.
           READ IN-FILE AT END MOVE 'Y' TO WS-EOF.
       Z-END.
           GOBACK.
