      *****************************************************************
      * TXNHIST - ACCOUNT TRANSACTION HISTORY                         *
      * RECORD LENGTH: 1312 BYTES (MAXIMUM, 50 ENTRIES OF 26 BYTES)   *
      * TXN-ENTRY OCCURS DEPENDING ON TXN-ENTRY-COUNT                 *
      *****************************************************************
       01  TXN-HISTORY-REC.
           05  TXN-ACCT-NUMBER             PIC 9(10).
           05  TXN-ENTRY-COUNT             PIC S9(4) COMP.
           05  TXN-ENTRY OCCURS 1 TO 50 TIMES
                   DEPENDING ON TXN-ENTRY-COUNT
                   INDEXED BY TXN-IX.
               10  TXN-DATE                PIC 9(8).
               10  TXN-CODE                PIC X(3).
                   88  TXN-DEPOSIT         VALUE 'DEP'.
                   88  TXN-WITHDRAWAL      VALUE 'WDL'.
                   88  TXN-TRANSFER        VALUE 'XFR'.
               10  TXN-AMOUNT              PIC S9(11)V99 COMP-3.
               10  TXN-BAL-AFTER           PIC S9(13)V99 COMP-3.
