       IDENTIFICATION DIVISION.
       PROGRAM-ID. EOFGATE.
      * Reads to the end of the file; a record is taken only while the
      * switch its AT END sets is off. A switch the program sets
      * elsewhere too, and the end switch after the loop, stay unknown.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'GATEIN.DAT'
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD IN-FILE.
       01 IN-REC.
          05 IN-AMT                 PIC 9(3).
       WORKING-STORAGE SECTION.
       01 WS-EOF                    PIC X VALUE 'N'.
          88 AT-EOF                 VALUE 'Y'.
       01 WS-SEEN                   PIC X VALUE 'N'.
       01 WS-BIG                    PIC 9(4) VALUE 0.
       01 WS-SMALL                  PIC 9(4) VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT IN-FILE
           PERFORM TAKE-REC UNTIL AT-EOF
           IF WS-EOF = 'Y'
               DISPLAY 'DONE'
           ELSE
               DISPLAY 'NOT DONE'
           END-IF
           CLOSE IN-FILE
           STOP RUN.
       TAKE-REC.
           READ IN-FILE
               AT END MOVE 'Y' TO WS-EOF WS-SEEN
           END-READ
           IF NOT AT-EOF
               IF IN-AMT > 500
                   ADD 1 TO WS-BIG
               ELSE
                   ADD 1 TO WS-SMALL
               END-IF
           END-IF
           IF WS-SEEN = 'N'
               MOVE 'M' TO WS-SEEN
               DISPLAY 'FIRST'
           END-IF.
