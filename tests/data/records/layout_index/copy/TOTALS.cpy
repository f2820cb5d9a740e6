       01  WS-TOTALS.
           05  WS-GRAND-TOTAL       PIC S9(9)V99 COMP-3.
           05  WS-CUST-TOTAL        PIC S9(7)V99.
           05  WS-TOTAL-FLAG        PIC X VALUE 'N'.
               88  TOTAL-DONE       VALUE 'Y'.
