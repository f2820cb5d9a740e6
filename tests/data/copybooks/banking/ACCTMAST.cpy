      *****************************************************************
      * ACCTMAST - DEMAND DEPOSIT ACCOUNT MASTER RECORD               *
      * RECORD LENGTH: 200 BYTES                                      *
      * KEY: ACCT-KEY (BRANCH + ACCOUNT NUMBER), 14 BYTES AT 1        *
      *****************************************************************
       01  ACCT-MASTER-REC.
           05  ACCT-KEY.
               10  ACCT-BRANCH             PIC 9(4).
               10  ACCT-NUMBER             PIC 9(10).
           05  ACCT-TYPE                   PIC X(2).
               88  ACCT-CHECKING           VALUE 'CK'.
               88  ACCT-SAVINGS            VALUE 'SV'.
           05  ACCT-STATUS                 PIC X.
               88  ACCT-OPEN               VALUE 'O'.
               88  ACCT-CLOSED             VALUE 'C'.
               88  ACCT-DORMANT            VALUE 'D'.
           05  ACCT-OPEN-DATE              PIC 9(8).
           05  ACCT-OPEN-DATE-R REDEFINES ACCT-OPEN-DATE.
               10  ACCT-OPEN-YYYY          PIC 9(4).
               10  ACCT-OPEN-MM            PIC 9(2).
               10  ACCT-OPEN-DD            PIC 9(2).
      *    ALL BALANCES ARE PACKED: THE GROUP'S USAGE COVERS THEM
           05  ACCT-BALANCES               COMP-3.
               10  ACCT-LEDGER-BAL         PIC S9(13)V99.
               10  ACCT-AVAIL-BAL          PIC S9(13)V99.
               10  ACCT-HOLD-AMT           PIC S9(11)V99.
           05  ACCT-INT-RATE               PIC S9(3)V9(4) COMP-3.
           05  ACCT-TXN-COUNT              PIC S9(7) COMP.
           05  ACCT-LAST-TXN-AMT           PIC S9(9)V99
                                           SIGN LEADING SEPARATE.
           05  ACCT-OWNER-NAME             PIC X(40).
           05  FILLER                      PIC X(92).
