       IDENTIFICATION DIVISION.
       PROGRAM-ID. VALFIX.
      * One record with a field of every kind the value factory makes.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  CUST-REC.
           05  CUST-ID          PIC 9(6).
           05  CUST-NAME        PIC X(20).
           05  CUST-EMAIL       PIC X(30).
           05  BIRTH-DATE       PIC 9(8).
           05  AMOUNT           PIC S9(5)V99.
           05  STATE            PIC XX.
           05  ZIP-CODE         PIC X(5).
           05  PHONE            PIC X(10).
           05  HOME-ADDRESS     PIC X(30).
           05  STATUS-CD        PIC X(4).
               88  STATUS-OPEN  VALUE 'OPEN'.
               88  STATUS-SHUT  VALUE 'SHUT'.
           05  ACTIVE-FLAG      PIC X.
           05  ITEM-CNT         PIC 9(3).
           05  INT-RATE         PIC 9V99.
           05  START-TIME       PIC 9(6).
           05  BALANCE          PIC ZZ,ZZ9.99-.
           05  RISK-LEVEL       PIC 9.
               88  RISK-LOW     VALUE 1 THRU 3.
               88  RISK-HIGH    VALUE 7 8 9.
           05  REGION           PIC X(3) VALUE 'EUR'.
           05  COMMENT          PIC X(100).
           05  SCORE            COMP-1.
           05  BIG-TOTAL        PIC S9(18)V99.
           05  WIDE-NUM         PIC 9(25).
           05  SIGNED-NUM       PIC S9(20)V9(5).
           05  FRACTION         PIC V99.
           05  LETTERS          PIC A(5).
           05  NAT-TEXT         PIC N(5).
           05  SIGNED-QTY       PIC S9(3).
           05  GRADE            PIC X(2).
               88  GRADE-TOP    VALUE 'A+' 'A'.
       PROCEDURE DIVISION.
           STOP RUN.
