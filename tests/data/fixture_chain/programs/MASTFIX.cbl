       IDENTIFICATION DIVISION.
       PROGRAM-ID. MASTFIX.
      * Applies fixes to an indexed master. The master is positioned
      * by START before the first fix is read; a failed START stops
      * the run. A fix of type 'H' looks up the history file by key; a
      * fix reads its master record INTO a copy, which a paragraph
      * PERFORMed after the READ rewrites FROM the copy. An open
      * failure of the master calls the abend routine.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT MAST-FILE ASSIGN TO 'MFMAST.DAT'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS MAST-KEY
               FILE STATUS IS WS-MAST-FS.
           SELECT HIST-FILE ASSIGN TO 'MFHIST.DAT'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS RANDOM
               RECORD KEY IS HIST-KEY
               FILE STATUS IS WS-HIST-FS.
           SELECT FIX-FILE ASSIGN TO 'MFFIX.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-FIX-FS.
       DATA DIVISION.
       FILE SECTION.
       FD  MAST-FILE.
       01  MAST-REC.
           05  MAST-KEY            PIC X(4).
           05  MAST-BAL            PIC 9(5).
       FD  HIST-FILE.
       01  HIST-REC.
           05  HIST-KEY            PIC X(4).
           05  HIST-NOTE           PIC X(6).
       FD  FIX-FILE.
       01  FIX-REC.
           05  FIX-TYPE            PIC X.
           05  FIX-KEY             PIC X(4).
           05  FIX-AMT             PIC 9(3).
       WORKING-STORAGE SECTION.
       01  WS-MAST-FS              PIC XX.
       01  WS-HIST-FS              PIC XX.
       01  WS-FIX-FS               PIC XX.
       01  WS-EOF                  PIC X VALUE 'N'.
       01  WS-ABEND-CODE           PIC 9(4) COMP VALUE 16.
       01  WS-COPY.
           05  WS-COPY-KEY         PIC X(4).
           05  WS-COPY-BAL         PIC 9(5).
       01  WS-FIXED                PIC 9(4) VALUE 0.
       01  WS-MISSING              PIC 9(4) VALUE 0.
       PROCEDURE DIVISION.
       0000-MAIN.
           OPEN I-O MAST-FILE.
           IF WS-MAST-FS NOT = '00'
               DISPLAY 'MAST OPEN ' WS-MAST-FS
               CALL 'ABEND01' USING WS-ABEND-CODE
               STOP RUN
           END-IF.
           OPEN INPUT HIST-FILE FIX-FILE.
           IF WS-FIX-FS NOT = '00'
               DISPLAY 'FIX OPEN ' WS-FIX-FS
               STOP RUN
           END-IF.
           MOVE LOW-VALUES TO MAST-KEY.
           START MAST-FILE KEY IS NOT LESS THAN MAST-KEY
               INVALID KEY
                   DISPLAY 'MASTER EMPTY'
                   STOP RUN
           END-START.
           PERFORM 1000-READ-FIX.
           PERFORM 2000-APPLY UNTIL WS-EOF = 'Y'.
           CLOSE MAST-FILE HIST-FILE FIX-FILE.
           DISPLAY 'FIXED ' WS-FIXED ' MISSING ' WS-MISSING.
           STOP RUN.
       1000-READ-FIX.
           READ FIX-FILE
               AT END MOVE 'Y' TO WS-EOF
           END-READ.
       2000-APPLY.
           IF FIX-TYPE = 'H'
               MOVE FIX-KEY TO HIST-KEY
               READ HIST-FILE
                   INVALID KEY ADD 1 TO WS-MISSING
                   NOT INVALID KEY DISPLAY 'HIST ' HIST-NOTE
               END-READ
           END-IF.
           MOVE FIX-KEY TO MAST-KEY.
           READ MAST-FILE INTO WS-COPY
               KEY IS MAST-KEY
               INVALID KEY ADD 1 TO WS-MISSING
               NOT INVALID KEY PERFORM 3000-FIX
           END-READ.
           PERFORM 1000-READ-FIX.
       3000-FIX.
           ADD FIX-AMT TO WS-COPY-BAL.
           REWRITE MAST-REC FROM WS-COPY
               INVALID KEY DISPLAY 'REWRITE FAILED'
           END-REWRITE.
           ADD 1 TO WS-FIXED.
