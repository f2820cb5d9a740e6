       IDENTIFICATION DIVISION.                                         
       PROGRAM-ID. CBFIXT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
                                                   
       01  CUST-RECORD.
           05  CUST-ID            PIC 9(6).
           05  CUST-NAME          PIC X(30).
           05  CUST-ADDR.
               10  CUST-ADDR-STREET    PIC X(30).
               10  CUST-ADDR-CITY      PIC X(20).
       01  EBC-RECORD.
           05  EBC-CODE        PIC X(4).
           05  EBC-AMOUNT      PIC 9(5)V99.
       01  U16-RECORD.
           05  U16-TEXT        PIC X(10).
       01  WS-GREETING PIC X(40) VALUE 'HELLO FROM A PROGRAM WITH COPYBO
      -    'OKS'.
       PROCEDURE DIVISION.
           DISPLAY CUST-NAME.
           STOP RUN.
