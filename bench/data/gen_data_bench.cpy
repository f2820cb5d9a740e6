       01  CUST-REC.
           05  CUST-ID          PIC 9(8).
           05  ACCT-NO          PIC X(10).
           05  BIRTH-DATE       PIC 9(8).
           05  OPEN-DATE        PIC X(10).
           05  START-TIME       PIC 9(6).
           05  AMOUNT           PIC S9(7)V99.
           05  BALANCE          PIC ZZ,ZZ9.99-.
           05  ITEM-CNT         PIC 9(3).
           05  INT-RATE         PIC 9V99.
           05  WEIGHT           PIC 9(5)V99.
           05  CUST-NAME        PIC X(30).
           05  CUST-EMAIL       PIC X(40).
           05  STATE            PIC XX.
           05  STATUS-CD        PIC X(4).
           05  ACTIVE-FLAG      PIC X.
           05  REMARKS          PIC X(50).
           05  SCORE            COMP-1.
           05  RISK-LEVEL       PIC 9.
               88  RISK-LOW     VALUE 1 THRU 3.
               88  RISK-HIGH    VALUE 7 8 9.
           05  REGION           PIC X(3) VALUE 'EUR'.
           05  INITIALS         PIC A(3).
