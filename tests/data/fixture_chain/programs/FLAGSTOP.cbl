       IDENTIFICATION DIVISION.
       PROGRAM-ID. FLAGSTOP.
      * Tallies a transaction file against a parameter record read
      * once. A parameter file that does not open sets a flag that a
      * later check stops the run on; an empty transaction file ends
      * the run at the count check, before the report is opened.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT PARM-FILE ASSIGN TO 'FSPARM.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-PARM-FS.
           SELECT TRAN-FILE ASSIGN TO 'FSTRAN.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-TRAN-FS.
           SELECT RPT-FILE ASSIGN TO 'FSRPT.DAT'
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  PARM-FILE.
       01  PARM-REC.
           05  PARM-LIMIT          PIC 9(3).
       FD  TRAN-FILE.
       01  TRAN-REC.
           05  TRAN-CODE           PIC X.
           05  TRAN-AMT            PIC 9(3).
       FD  RPT-FILE.
       01  RPT-LINE                PIC X(20).
       WORKING-STORAGE SECTION.
       01  WS-PARM-FS              PIC XX.
       01  WS-TRAN-FS              PIC XX.
       01  WS-ABORT                PIC X VALUE 'N'.
       01  WS-EOF                  PIC X VALUE 'N'.
       01  WS-COUNT                PIC 9(4) VALUE 0.
       01  WS-ADDS                 PIC 9(4) VALUE 0.
       01  WS-OTHERS               PIC 9(4) VALUE 0.
       PROCEDURE DIVISION.
       0000-MAIN.
           OPEN INPUT PARM-FILE.
           IF WS-PARM-FS = '00'
               CONTINUE
           ELSE
               DISPLAY 'PARM OPEN ' WS-PARM-FS
               MOVE 'Y' TO WS-ABORT
           END-IF.
           IF WS-ABORT = 'Y'
               DISPLAY 'ABORTED'
               STOP RUN
           END-IF.
           READ PARM-FILE
               AT END MOVE ZERO TO PARM-LIMIT
           END-READ.
           OPEN INPUT TRAN-FILE.
           IF WS-TRAN-FS NOT = '00'
               DISPLAY 'TRAN OPEN ' WS-TRAN-FS
               STOP RUN
           END-IF.
           PERFORM 1000-READ-TRAN.
           PERFORM 2000-TALLY UNTIL WS-EOF = 'Y'.
           IF WS-COUNT = 0
               DISPLAY 'NO TRANSACTIONS'
               STOP RUN
           END-IF.
           OPEN OUTPUT RPT-FILE.
           MOVE WS-COUNT TO RPT-LINE.
           WRITE RPT-LINE.
           CLOSE RPT-FILE.
           STOP RUN.
       1000-READ-TRAN.
           READ TRAN-FILE
               AT END MOVE 'Y' TO WS-EOF
           END-READ.
       2000-TALLY.
           ADD 1 TO WS-COUNT.
           IF TRAN-CODE = 'A'
               ADD 1 TO WS-ADDS
           ELSE
               ADD 1 TO WS-OTHERS
           END-IF.
           PERFORM 1000-READ-TRAN.
