      * Customer and order records of one file, as the test-data
      * generators meet them in a copybook.
       01  CUST-REC.
           05  CUST-ID             PIC 9(6).
           05  CUST-NAME           PIC X(20).
           05  CUST-TYPE           PIC X.
               88  CUST-RETAIL     VALUE 'R'.
               88  CUST-WHOLESALE  VALUE 'W' 'B'.
           05  CUST-ADDR OCCURS 2 TIMES.
               10  STREET          PIC X(20).
               10  CITY            PIC X(15).
               10  ZIP-CODE        PIC 9(5).
           05  FILLER              PIC X(4).
           05  CUST-BALANCE        PIC S9(7)V99 COMP-3.
           05  CUST-LIMIT          PIC -ZZZ,ZZ9.99.
           05  CUST-RATING         PIC 99 VALUE 5.
               88  RATING-LOW      VALUE 1 THRU 3.
               88  RATING-HIGH     VALUE 7 THROUGH 9.
           05  CUST-ALT-ID REDEFINES CUST-ID PIC X(6).
       01  ORDER-REC.
           05  ORD-NO              PIC 9(8) COMP.
           05  ORD-DATE.
               10  ORD-YY          PIC 99.
               10  ORD-MM          PIC 99.
               10  ORD-DD          PIC 99.
           05  ORD-LINES           PIC 9(3).
           05  ORD-LINE OCCURS 1 TO 3 TIMES DEPENDING ON ORD-LINES.
               10  LINE-ITEM       PIC X(8).
               10  LINE-QTY        PIC S9(4) COMP.
               10  LINE-PRICE      PIC 9(5)V99 COMP-3.
               10  LINE-TAX OCCURS 2.
                   15  TAX-CODE    PIC XX.
                   15  FILLER      PIC X.
           05  ORD-MEASURES USAGE COMP-2.
               10  ORD-WEIGHT.
               10  ORD-VOLUME.
           05  ORD-NOTE            PIC N(10).
           05  ORD-STATUS          PIC X.
               88  ORD-OPEN        VALUE 'O'.
               88  ORD-DONE        VALUE 'D' 'C'.
