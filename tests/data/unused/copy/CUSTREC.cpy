       01  CUST-REC.
           05  CB-NAME           PIC X(20).
           05  CB-IDLE           PIC X(10).
           05  cb-shared         PIC X(2).
