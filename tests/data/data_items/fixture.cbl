       IDENTIFICATION DIVISION.
       PROGRAM-ID. LAYOUTP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  CUSTOMER-REC.
           05  CUST-ID               PIC S9(9) BINARY.
           05  CUST-BALANCE          PIC S9(5) SIGN LEADING SEPARATE.
           05  CUST-NAME             PIC X(10).
           05  CUST-SHORT REDEFINES CUST-NAME PIC X(4).
           05  CUST-STATUS           PIC X.
               88  CUST-ACTIVE       VALUE 'A'.
               88  CUST-CLOSED       VALUE 'C' 'X'.
           05  CUST-AMOUNTS COMP-3.
               10  AMT-DUE           PIC S9(7)V99.
               10  AMT-PAID          PIC S9(7)V99.
           05  CUST-FLAG             PIC X(2).
           05  CUST-COUNT            PIC S9(4) COMP SYNCHRONIZED.
       77  WS-SWITCH                 PIC 9.
       LINKAGE SECTION.
       01  LK-AREA                   PIC X(8).
       PROCEDURE DIVISION.
           STOP RUN.
