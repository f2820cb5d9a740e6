      * Customer and order records: a sample copybook for gen-data.
       01  CUST-REC.
           05  CUST-ID             PIC 9(6).
           05  CUST-NAME           PIC X(20).
           05  CUST-INITIALS       PIC A(3).
           05  STATUS-CD           PIC X.
               88  STATUS-ACTIVE   VALUE 'A'.
               88  STATUS-CLOSED   VALUE 'C'.
           05  BALANCE             PIC S9(7)V99 SIGN LEADING SEPARATE.
           05  CREDIT-LIMIT        PIC ZZZ,ZZ9.99.
           05  OPENED-DATE         PIC 9(8).
           05  OPENED-PARTS REDEFINES OPENED-DATE.
               10  OPENED-YEAR     PIC 9(4).
               10  OPENED-MMDD     PIC 9(4).
           05  FILLER              PIC X(2).
           05  PHONE-ENTRY OCCURS 3 TIMES.
               10  PHONE-TYPE      PIC X.
               10  PHONE-NUMBER    PIC 9(10).
           05  RATING              USAGE COMP-1.
       01  ORDER-REC.
           05  ORDER-NO            PIC 9(8).
           05  ORDER-CUST-ID       PIC 9(6).
           05  ORDER-AMOUNT        PIC S9(5)V99 COMP-3.
