       IDENTIFICATION DIVISION.
       PROGRAM-ID. MASTUPD.
      * Nightly customer master update. The transaction file comes
      * sorted on the customer key; each transaction adds, changes or
      * deletes one master record, which is read by key first. Every
      * transaction that cannot be applied is written to the error
      * report with a reason. Amounts are packed.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TRAN-FILE ASSIGN TO 'CUSTTRAN.DAT'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-TRAN-STATUS.
           SELECT MAST-FILE ASSIGN TO 'CUSTMAST.IDX'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS MAST-CUST-ID
               FILE STATUS IS WS-MAST-STATUS.
           SELECT ERR-FILE ASSIGN TO 'CUSTERR.RPT'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-ERR-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD TRAN-FILE.
       01 TRAN-REC.
          05 TRAN-CUST-ID           PIC 9(7).
          05 TRAN-CODE              PIC X.
             88 TRAN-ADD            VALUE 'A'.
             88 TRAN-CHANGE         VALUE 'C'.
             88 TRAN-DELETE         VALUE 'D'.
          05 TRAN-NAME              PIC X(20).
          05 TRAN-AMOUNT            PIC S9(7)V99 COMP-3.
          05 FILLER                 PIC X(7).
       FD MAST-FILE.
       01 MAST-REC.
          05 MAST-CUST-ID           PIC 9(7).
          05 MAST-NAME              PIC X(20).
          05 MAST-BALANCE           PIC S9(9)V99 COMP-3.
          05 MAST-CREDIT-LIMIT      PIC S9(7)V99 COMP-3.
          05 FILLER                 PIC X(8).
       FD ERR-FILE.
       01 ERR-LINE.
          05 ERR-CUST-ID            PIC 9(7).
          05 FILLER                 PIC X.
          05 ERR-CODE               PIC X.
          05 FILLER                 PIC X.
          05 ERR-REASON             PIC X(30).
          05 FILLER                 PIC X.
          05 ERR-FS                 PIC XX.
       WORKING-STORAGE SECTION.
       01 WS-STATUSES.
          05 WS-TRAN-STATUS         PIC XX.
             88 TRAN-OK             VALUE '00'.
             88 TRAN-EOF            VALUE '10'.
          05 WS-MAST-STATUS         PIC XX.
             88 MAST-OK             VALUE '00'.
             88 MAST-NOT-FOUND      VALUE '23'.
             88 MAST-DUPLICATE      VALUE '22'.
          05 WS-ERR-STATUS          PIC XX.
             88 ERR-OK              VALUE '00'.
       01 WS-COUNTERS.
          05 READS                  PIC 9(6) VALUE 0.
          05 WS-ADDED               PIC 9(6) VALUE 0.
          05 WS-CHANGED             PIC 9(6) VALUE 0.
          05 WS-DELETED             PIC 9(6) VALUE 0.
          05 WS-REJECTED            PIC 9(6) VALUE 0.
       01 WS-NET-CHANGE             PIC S9(11)V99 COMP-3 VALUE 0.
       01 WS-NET-SHOWN              PIC -(11)9.99.
       01 WS-REASON                 PIC X(30).
       PROCEDURE DIVISION.
       0000-MAIN.
           OPEN INPUT TRAN-FILE.
           IF NOT TRAN-OK
               DISPLAY 'CUSTTRAN OPEN FAILED ' WS-TRAN-STATUS
               MOVE 12 TO RETURN-CODE
               STOP RUN
           END-IF.
           OPEN I-O MAST-FILE.
           IF NOT MAST-OK
               DISPLAY 'CUSTMAST OPEN FAILED ' WS-MAST-STATUS
               CLOSE TRAN-FILE
               MOVE 12 TO RETURN-CODE
               STOP RUN
           END-IF.
           OPEN OUTPUT ERR-FILE.
           IF NOT ERR-OK
               DISPLAY 'CUSTERR OPEN FAILED ' WS-ERR-STATUS
               CLOSE TRAN-FILE MAST-FILE
               MOVE 12 TO RETURN-CODE
               STOP RUN
           END-IF.
           PERFORM 1000-READ-TRAN.
           PERFORM 2000-APPLY UNTIL TRAN-EOF.
           CLOSE TRAN-FILE MAST-FILE ERR-FILE.
           MOVE WS-NET-CHANGE TO WS-NET-SHOWN.
           DISPLAY 'READS=' READS.
           DISPLAY 'WS-ADDED=' WS-ADDED.
           DISPLAY 'WS-CHANGED=' WS-CHANGED.
           DISPLAY 'WS-DELETED=' WS-DELETED.
           DISPLAY 'WS-REJECTED=' WS-REJECTED.
           DISPLAY 'WS-NET-CHANGE=' WS-NET-SHOWN.
           IF WS-REJECTED > 0
               MOVE 4 TO RETURN-CODE
           END-IF.
           STOP RUN.
       1000-READ-TRAN.
           READ TRAN-FILE
               AT END SET TRAN-EOF TO TRUE
           END-READ.
           ADD 1 TO READS.
       2000-APPLY.
           MOVE TRAN-CUST-ID TO MAST-CUST-ID.
           READ MAST-FILE KEY IS MAST-CUST-ID
               INVALID KEY
                   CONTINUE
           END-READ.
           IF NOT MAST-OK AND NOT MAST-NOT-FOUND
               DISPLAY 'CUSTMAST READ FAILED ' WS-MAST-STATUS
               CLOSE TRAN-FILE MAST-FILE ERR-FILE
               MOVE 16 TO RETURN-CODE
               STOP RUN
           END-IF.
           EVALUATE TRUE
               WHEN TRAN-ADD
                   PERFORM 3000-ADD
               WHEN TRAN-CHANGE
                   PERFORM 4000-CHANGE
               WHEN TRAN-DELETE
                   PERFORM 5000-DELETE
               WHEN OTHER
                   MOVE 'UNKNOWN TRANSACTION CODE' TO WS-REASON
                   PERFORM 9000-REJECT
           END-EVALUATE.
           PERFORM 1000-READ-TRAN.
       3000-ADD.
           IF MAST-OK
               MOVE 'CUSTOMER ALREADY ON FILE' TO WS-REASON
               PERFORM 9000-REJECT
           ELSE
               MOVE TRAN-CUST-ID TO MAST-CUST-ID
               MOVE TRAN-NAME TO MAST-NAME
               MOVE TRAN-AMOUNT TO MAST-BALANCE
               MOVE 5000 TO MAST-CREDIT-LIMIT
               WRITE MAST-REC
                   INVALID KEY
                       MOVE 'ADD REFUSED BY MASTER' TO WS-REASON
                       PERFORM 9000-REJECT
                   NOT INVALID KEY
                       ADD 1 TO WS-ADDED
                       ADD TRAN-AMOUNT TO WS-NET-CHANGE
               END-WRITE
           END-IF.
       4000-CHANGE.
           IF MAST-NOT-FOUND
               MOVE 'NO MASTER FOR CHANGE' TO WS-REASON
               PERFORM 9000-REJECT
           ELSE
               ADD TRAN-AMOUNT TO MAST-BALANCE
               REWRITE MAST-REC
                   INVALID KEY
                       MOVE 'CHANGE REFUSED BY MASTER' TO WS-REASON
                       PERFORM 9000-REJECT
                   NOT INVALID KEY
                       ADD 1 TO WS-CHANGED
                       ADD TRAN-AMOUNT TO WS-NET-CHANGE
               END-REWRITE
           END-IF.
       5000-DELETE.
           IF MAST-NOT-FOUND
               MOVE 'NO MASTER FOR DELETE' TO WS-REASON
               PERFORM 9000-REJECT
           ELSE
               DELETE MAST-FILE
                   INVALID KEY
                       MOVE 'DELETE REFUSED BY MASTER' TO WS-REASON
                       PERFORM 9000-REJECT
                   NOT INVALID KEY
                       ADD 1 TO WS-DELETED
               END-DELETE
           END-IF.
       9000-REJECT.
           MOVE SPACES TO ERR-LINE.
           MOVE TRAN-CUST-ID TO ERR-CUST-ID.
           MOVE TRAN-CODE TO ERR-CODE.
           MOVE WS-REASON TO ERR-REASON.
           MOVE WS-MAST-STATUS TO ERR-FS.
           WRITE ERR-LINE.
           ADD 1 TO WS-REJECTED.
