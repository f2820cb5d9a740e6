           05  PART-QTY              PIC 9(4) COMP.
           05  PART-NAME             PIC X(6).
