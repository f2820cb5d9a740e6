       01  ORDER-REC.
           05  ORD-ID               PIC 9(8).
           05  ORD-CUST             PIC 9(6).
           05  ORD-LINES            OCCURS 2 TIMES.
               10  ORD-ITEM         PIC X(6).
               10  ORD-QTY          PIC 9(3).
           05  FILLER               PIC X(8).
