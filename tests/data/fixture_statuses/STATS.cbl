      * Statuses a staged run can give: a transaction file read in
      * sequence (its status a group of two bytes, the first with an 88),
      * a master read by key, a report written.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. STATS.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TRAN-FILE ASSIGN TO 'TRANFILE'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-TS.
           SELECT MST-FILE ASSIGN TO 'MSTFILE'
               ORGANIZATION IS INDEXED ACCESS MODE IS RANDOM
               RECORD KEY IS MST-KEY
               FILE STATUS IS WS-MS.
           SELECT OUT-FILE ASSIGN TO 'OUTFILE'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-OS.
       DATA DIVISION.
       FILE SECTION.
       FD TRAN-FILE.
       01 TRAN-REC.
          05 TRN-KEY PIC X(4).
          05 TRN-QTY PIC 9(4).
       FD MST-FILE.
       01 MST-REC.
          05 MST-KEY PIC X(4).
          05 MST-NAME PIC X(10).
       FD OUT-FILE.
       01 OUT-REC PIC X(8).
       WORKING-STORAGE SECTION.
       01 WS-TS.
          05 TS-1 PIC X.
             88 TS-AT-END VALUE '1'.
          05 TS-2 PIC X.
       01 WS-MS PIC XX.
       01 WS-OS PIC XX.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT TRAN-FILE MST-FILE OUTPUT OUT-FILE.
           READ TRAN-FILE.
           DISPLAY 'TS=' WS-TS.
           IF TS-AT-END
               DISPLAY 'ARM TRAN-EMPTY'
           ELSE
               DISPLAY 'ARM TRAN-READ'
           END-IF.
           IF TRN-QTY NOT NUMERIC
               DISPLAY 'ARM QTY-BAD'
           ELSE
               DISPLAY 'ARM QTY-GOOD'
           END-IF.
           MOVE TRN-KEY TO MST-KEY.
           READ MST-FILE.
           DISPLAY 'MS=' WS-MS.
           EVALUATE WS-MS
               WHEN '00' DISPLAY 'ARM MST-FOUND'
               WHEN '23' DISPLAY 'ARM MST-MISSING'
               WHEN OTHER DISPLAY 'ARM MST-OTHER'
           END-EVALUATE.
           MOVE TRAN-REC TO OUT-REC.
           WRITE OUT-REC.
           IF WS-OS = '00'
               DISPLAY 'ARM OUT-WRITTEN'
           ELSE
               DISPLAY 'ARM OUT-FAILED'
           END-IF.
           CLOSE TRAN-FILE MST-FILE OUT-FILE.
           STOP RUN.
