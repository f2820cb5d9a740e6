       IDENTIFICATION DIVISION.
       PROGRAM-ID. ORDERS.
      * Reads the order file, prices each order through ORDCALC and
      * shows the name of the customer that SQL finds.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ORDER-FILE ASSIGN TO 'ORDERS'
               FILE STATUS IS WS-ORDER-FS.
       DATA DIVISION.
       FILE SECTION.
       FD ORDER-FILE.
       01 ORDER-REC.
          05 ORD-ID          PIC 9(6).
          05 ORD-TYPE        PIC X.
             88 ORD-RUSH     VALUE 'R'.
          05 ORD-QTY         PIC 9(4).
          05 ORD-PRICE       PIC 9(5)V99.
       WORKING-STORAGE SECTION.
       01 WS-ORDER-FS        PIC XX.
       01 WS-EOF             PIC X VALUE 'N'.
       01 WS-CUST-NAME       PIC X(30).
       01 WS-CUST-ID         PIC 9(6) VALUE 1.
       01 WS-TOTAL           PIC 9(7)V99.
       01 WS-RATE            PIC 9V99 VALUE 1.
       01 WS-COUNT           PIC 9(4) VALUE 0.
       01 WS-OUT-NAME        PIC X(20).
       PROCEDURE DIVISION.
       MAIN-PARA.
           EXEC SQL
               SELECT CUST_NAME INTO :WS-CUST-NAME
               FROM CUSTOMER WHERE CUST_ID = :WS-CUST-ID
           END-EXEC.
           MOVE WS-CUST-NAME TO WS-OUT-NAME.
           DISPLAY WS-OUT-NAME.
           OPEN INPUT ORDER-FILE.
           PERFORM READ-ORDER UNTIL WS-EOF = 'Y'.
           CLOSE ORDER-FILE.
           STOP RUN.
       READ-ORDER.
           READ ORDER-FILE
               AT END MOVE 'Y' TO WS-EOF
               NOT AT END PERFORM PRICE-ORDER
           END-READ.
       PRICE-ORDER.
           IF ORD-QTY > 100
               MOVE 2 TO WS-RATE
           END-IF.
           EVALUATE ORD-TYPE
               WHEN 'R' ADD 1 TO WS-COUNT
               WHEN OTHER CONTINUE
           END-EVALUATE.
           CALL 'ORDCALC' USING BY REFERENCE ORDER-REC WS-TOTAL
                                BY CONTENT WS-RATE.
