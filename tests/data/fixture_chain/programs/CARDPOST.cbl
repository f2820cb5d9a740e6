       IDENTIFICATION DIVISION.
       PROGRAM-ID. CARDPOST.
      * Posts card transactions. Each transaction is read INTO a
      * working copy; its card number is looked up in the card
      * cross-reference, and the account id found there in the
      * account master. Amounts are packed; every file has a FILE
      * STATUS group.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TRAN-FILE ASSIGN TO 'CARDTRAN.DAT'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-TRAN-STATUS.
           SELECT XREF-FILE ASSIGN TO 'CARDXREF.IDX'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS RANDOM
               RECORD KEY IS XREF-CARD-NUM
               FILE STATUS IS WS-XREF-STATUS.
           SELECT ACCT-FILE ASSIGN TO 'ACCTMAST.IDX'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS RANDOM
               RECORD KEY IS ACCT-ID
               FILE STATUS IS WS-ACCT-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD TRAN-FILE.
       01 TRAN-FILE-REC             PIC X(30).
       FD XREF-FILE.
       01 XREF-REC.
          05 XREF-CARD-NUM          PIC X(16).
          05 XREF-ACCT-ID           PIC 9(8).
          05 FILLER                 PIC X(6).
       FD ACCT-FILE.
       01 ACCT-REC.
          05 ACCT-ID                PIC 9(8).
          05 ACCT-STATUS-CODE       PIC X.
             88 ACCT-ACTIVE         VALUE 'A'.
          05 ACCT-BALANCE           PIC S9(9)V99 COMP-3.
          05 FILLER                 PIC X(15).
       WORKING-STORAGE SECTION.
       01 WS-TRAN.
          05 WS-TRAN-CARD           PIC X(16).
          05 WS-TRAN-TYPE           PIC X.
          05 WS-TRAN-AMOUNT         PIC S9(7)V99 COMP-3.
          05 FILLER                 PIC X(8).
       01 WS-FILE-STATUSES.
          05 WS-TRAN-STATUS         PIC XX.
             88 TRAN-OK             VALUE '00'.
             88 TRAN-EOF            VALUE '10'.
          05 WS-XREF-STATUS         PIC XX.
          05 WS-ACCT-STATUS         PIC XX.
       01 WS-COUNTERS.
          05 WS-READS               PIC 9(6) VALUE 0.
          05 WS-POSTED              PIC 9(6) VALUE 0.
          05 WS-NO-CARD             PIC 9(6) VALUE 0.
          05 WS-NO-ACCT             PIC 9(6) VALUE 0.
          05 WS-INACTIVE            PIC 9(6) VALUE 0.
       01 WS-TOTAL                  PIC S9(11)V99 COMP-3 VALUE 0.
       01 WS-TOTAL-SHOWN            PIC -(11)9.99.
       PROCEDURE DIVISION.
       0000-MAIN.
           OPEN INPUT TRAN-FILE XREF-FILE ACCT-FILE.
           IF WS-TRAN-STATUS NOT = '00'
               DISPLAY 'CARDTRAN OPEN FAILED ' WS-TRAN-STATUS
               MOVE 12 TO RETURN-CODE
               STOP RUN
           END-IF.
           PERFORM 1000-READ-TRAN.
           PERFORM 2000-POST UNTIL TRAN-EOF.
           CLOSE TRAN-FILE XREF-FILE ACCT-FILE.
           MOVE WS-TOTAL TO WS-TOTAL-SHOWN.
           DISPLAY 'READS=' WS-READS.
           DISPLAY 'WS-POSTED=' WS-POSTED.
           DISPLAY 'WS-NO-CARD=' WS-NO-CARD.
           DISPLAY 'WS-NO-ACCT=' WS-NO-ACCT.
           DISPLAY 'WS-INACTIVE=' WS-INACTIVE.
           DISPLAY 'WS-TOTAL=' WS-TOTAL-SHOWN.
           STOP RUN.
       1000-READ-TRAN.
           READ TRAN-FILE INTO WS-TRAN
               AT END SET TRAN-EOF TO TRUE
           END-READ.
           ADD 1 TO WS-READS.
       2000-POST.
           MOVE WS-TRAN-CARD TO XREF-CARD-NUM.
           READ XREF-FILE
               INVALID KEY
                   ADD 1 TO WS-NO-CARD
               NOT INVALID KEY
                   PERFORM 3000-FIND-ACCOUNT
           END-READ.
           PERFORM 1000-READ-TRAN.
       3000-FIND-ACCOUNT.
           MOVE XREF-ACCT-ID TO ACCT-ID.
           READ ACCT-FILE
               INVALID KEY
                   ADD 1 TO WS-NO-ACCT
           END-READ.
           IF WS-ACCT-STATUS = '00'
               IF ACCT-ACTIVE
                   ADD WS-TRAN-AMOUNT TO WS-TOTAL
                   ADD 1 TO WS-POSTED
               ELSE
                   ADD 1 TO WS-INACTIVE
               END-IF
           END-IF.
