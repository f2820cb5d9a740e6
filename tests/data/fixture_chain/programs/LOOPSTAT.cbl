       IDENTIFICATION DIVISION.
       PROGRAM-ID. LOOPSTAT.
      * Reads while the status is success, then tells end of file from
      * an I/O error.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'STATIN.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS FS.
       DATA DIVISION.
       FILE SECTION.
       FD IN-FILE.
       01 IN-REC.
          05 IN-AMT                 PIC 9(3).
       WORKING-STORAGE SECTION.
       01 FS                        PIC XX.
          88 FS-SUCCESS             VALUE '00'.
          88 FS-AT-END              VALUE '10'.
       01 WS-BIG                    PIC 9(4) VALUE 0.
       01 WS-SMALL                  PIC 9(4) VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT IN-FILE
           PERFORM READ-IN
           PERFORM UNTIL NOT FS-SUCCESS
               IF IN-AMT > 500
                   ADD 1 TO WS-BIG
               ELSE
                   ADD 1 TO WS-SMALL
               END-IF
               PERFORM READ-IN
           END-PERFORM
           IF FS-AT-END
               DISPLAY 'DONE'
           ELSE
               DISPLAY 'I/O ERROR ' FS
           END-IF
           CLOSE IN-FILE
           STOP RUN.
       READ-IN.
           READ IN-FILE.
