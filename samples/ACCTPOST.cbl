       IDENTIFICATION DIVISION.
       PROGRAM-ID. ACCTPOST.
      * Posts the day's transactions against the account master: each
      * transaction names its account, which is looked up by key; a
      * payment (type P) carries a packed amount, an adjustment (type A)
      * a signed zoned one, in two views of one body. Posted and rejected
      * transactions are counted, one report line is written per run,
      * and an unexpected file status ends the run through the abend
      * routine with return code 16.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TRAN-FILE ASSIGN TO 'TRANS.DAT'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-TRAN-FS.
           SELECT ACCT-FILE ASSIGN TO 'ACCOUNTS.IDX'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS RANDOM
               RECORD KEY IS ACCT-ID
               FILE STATUS IS WS-ACCT-FS.
           SELECT REPORT-FILE ASSIGN TO 'POSTED.DAT'
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD TRAN-FILE.
       01 TRAN-REC.
          05 TRAN-TYPE          PIC X.
          05 TRAN-ACCT          PIC 9(6).
          05 TRAN-BODY          PIC X(12).
          05 TRAN-PAYMENT REDEFINES TRAN-BODY.
             10 PAY-AMOUNT      PIC S9(7)V99 COMP-3.
             10 PAY-ITEMS       PIC S9(4) COMP.
             10 FILLER          PIC X(5).
          05 TRAN-ADJUST REDEFINES TRAN-BODY.
             10 ADJ-AMOUNT      PIC S9(5)V99.
             10 FILLER          PIC X(5).
       FD ACCT-FILE.
       01 ACCT-REC.
          05 ACCT-ID            PIC 9(6).
          05 ACCT-NAME          PIC X(20).
          05 ACCT-BALANCE       PIC S9(9)V99 COMP-3.
          05 ACCT-LIMIT         PIC S9(9) BINARY.
       FD REPORT-FILE.
       01 REPORT-LINE           PIC X(40).
       WORKING-STORAGE SECTION.
       01 WS-TRAN-FS            PIC XX.
       01 WS-ACCT-FS            PIC XX.
       01 WS-TRANS              PIC 9(6) VALUE 0.
       01 WS-POSTED             PIC 9(6) VALUE 0.
       01 WS-REJECTED           PIC 9(6) VALUE 0.
       01 WS-NOT-FOUND          PIC 9(6) VALUE 0.
       01 WS-NET                PIC S9(9)V99 SIGN LEADING SEPARATE
                                VALUE 0.
       01 WS-REPORT.
          05 RPT-POSTED         PIC 9(6).
          05 FILLER             PIC X VALUE SPACE.
          05 RPT-REJECTED       PIC 9(6).
          05 FILLER             PIC X VALUE SPACE.
          05 RPT-NET            PIC -(9)9.99.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT TRAN-FILE.
           IF WS-TRAN-FS NOT = '00'
               PERFORM ABEND-RUN
           END-IF.
           OPEN INPUT ACCT-FILE.
           IF WS-ACCT-FS NOT = '00'
               PERFORM ABEND-RUN
           END-IF.
           PERFORM READ-TRAN.
           PERFORM POST-TRAN UNTIL WS-TRAN-FS = '10'.
           CLOSE TRAN-FILE ACCT-FILE.
           MOVE WS-POSTED TO RPT-POSTED.
           MOVE WS-REJECTED TO RPT-REJECTED.
           MOVE WS-NET TO RPT-NET.
           OPEN OUTPUT REPORT-FILE.
           WRITE REPORT-LINE FROM WS-REPORT.
           CLOSE REPORT-FILE.
           DISPLAY 'TRANS=' WS-TRANS.
           DISPLAY 'POSTED=' WS-POSTED.
           DISPLAY 'REJECTED=' WS-REJECTED.
           DISPLAY 'NOT-FOUND=' WS-NOT-FOUND.
           STOP RUN.
       READ-TRAN.
           READ TRAN-FILE.
           IF WS-TRAN-FS NOT = '00' AND WS-TRAN-FS NOT = '10'
               PERFORM ABEND-RUN
           END-IF.
       POST-TRAN.
           ADD 1 TO WS-TRANS.
           MOVE TRAN-ACCT TO ACCT-ID.
           READ ACCT-FILE
               INVALID KEY ADD 1 TO WS-NOT-FOUND
           END-READ.
           EVALUATE TRUE
               WHEN WS-ACCT-FS = '23'
                   ADD 1 TO WS-REJECTED
               WHEN WS-ACCT-FS NOT = '00'
                   PERFORM ABEND-RUN
               WHEN TRAN-TYPE = 'P'
                   ADD PAY-AMOUNT TO WS-NET
                   ADD 1 TO WS-POSTED
               WHEN TRAN-TYPE = 'A'
                   ADD ADJ-AMOUNT TO WS-NET
                   ADD 1 TO WS-POSTED
               WHEN OTHER
                   ADD 1 TO WS-REJECTED
           END-EVALUATE.
           PERFORM READ-TRAN.
       ABEND-RUN.
           DISPLAY 'ABEND: TRANS ' WS-TRAN-FS ' ACCOUNTS ' WS-ACCT-FS.
           MOVE 16 TO RETURN-CODE.
           STOP RUN.
