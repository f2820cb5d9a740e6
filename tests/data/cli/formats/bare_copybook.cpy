       01 CUST-REC.
          05 CUST-ID    PIC X(8).
          05 CUST-NAME  PIC X(30).
