       IDENTIFICATION DIVISION.
       PROGRAM-ID. ORDPRICE.
      *----------------------------------------------------------------
      * ORDER PRICING.  EACH ORDER IS A HEADER FOLLOWED BY ITS LINES.
      * EVERY LINE IS PRICED FROM THE ITEM MASTER, GIVEN THE DISCOUNT
      * OF ITS CUSTOMER CLASS AND TAXED BY TAXCALC, WHICH IS OPENED
      * ONCE, CALLED FOR EVERY LINE AND CLOSED AT THE END OF THE RUN.
      *----------------------------------------------------------------
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ORDER-FILE ASSIGN TO 'ORDERS.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-ORD-STATUS.
           SELECT ITEM-MASTER ASSIGN TO 'ITEMS.IDX'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS RANDOM
               RECORD KEY IS IM-ITEM
               ALTERNATE RECORD KEY IS IM-BARCODE
               FILE STATUS IS WS-ITM-STATUS.
           SELECT INVOICE-FILE ASSIGN TO 'INVOICE.DAT'
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  ORDER-FILE.
       01  ORD-HEADER.
           05  OH-TYPE                 PIC X.
           05  OH-ORDER-NO             PIC 9(6).
           05  OH-CUSTOMER             PIC X(6).
           05  OH-CLASS                PIC X.
           05  FILLER                  PIC X(16).
       01  ORD-LINE.
           05  OL-TYPE                 PIC X.
           05  OL-ITEM                 PIC X(8).
           05  OL-QTY                  PIC 9(4).
           05  OL-BY-BARCODE           PIC X.
               88  OL-SCANNED          VALUE 'B'.
           05  OL-BARCODE              PIC X(12).
           05  FILLER                  PIC X(4).
       FD  ITEM-MASTER.
       01  IM-RECORD.
           05  IM-ITEM                 PIC X(8).
           05  IM-BARCODE              PIC X(12).
           05  IM-DESC                 PIC X(20).
           05  IM-PRICE                PIC 9(5)V99.
           05  IM-TAX-CODE             PIC X.
       FD  INVOICE-FILE.
       01  INV-LINE                    PIC X(60).
       WORKING-STORAGE SECTION.
       01  WS-ORD-STATUS               PIC XX.
       01  WS-ITM-STATUS               PIC XX.
           88  ITEM-FOUND              VALUE '00'.
           88  ITEM-MISSING            VALUE '23'.
       01  WS-EOF                      PIC X VALUE 'N'.
           88  NO-MORE-ORDERS          VALUE 'Y'.
       01  WS-ITEM-OPEN                PIC X VALUE 'N'.
           88  ITEM-MASTER-OPEN        VALUE 'Y'.
       01  WS-DISCOUNT-PCT             PIC 99 VALUE 0.
       01  WS-NET                      PIC 9(7)V99 VALUE 0.
       01  WS-ORDER-TOTAL              PIC 9(8)V99 VALUE 0.
       01  WS-COUNTS.
           05  WS-ORDERS               PIC 9(5) VALUE 0.
           05  WS-LINES                PIC 9(5) VALUE 0.
           05  WS-UNPRICED             PIC 9(5) VALUE 0.
       01  WS-CLASS-TABLE.
           05  FILLER PIC X(3) VALUE 'A15'.
           05  FILLER PIC X(3) VALUE 'B10'.
           05  FILLER PIC X(3) VALUE 'C05'.
       01  WS-CLASSES REDEFINES WS-CLASS-TABLE.
           05  CL-ENTRY OCCURS 3 TIMES INDEXED BY CL-IX.
               10  CL-CODE             PIC X.
               10  CL-PCT              PIC 99.
       01  WS-TAX-AREA.
           05  TX-OPERATION            PIC X.
           05  TX-TAX-CODE             PIC X.
           05  TX-AMOUNT               PIC 9(7)V99.
           05  TX-TAX                  PIC 9(7)V99.
           05  TX-RC                   PIC XX.
       01  WS-INV-DETAIL.
           05  ID-ORDER                PIC 9(6).
           05  FILLER                  PIC X VALUE SPACE.
           05  ID-ITEM                 PIC X(8).
           05  FILLER                  PIC X VALUE SPACE.
           05  ID-QTY                  PIC ZZZ9.
           05  FILLER                  PIC X VALUE SPACE.
           05  ID-NET                  PIC Z(6)9.99.
           05  FILLER                  PIC X VALUE SPACE.
           05  ID-TAX                  PIC Z(6)9.99.
           05  FILLER                  PIC X(16) VALUE SPACES.
       PROCEDURE DIVISION.
       0000-MAIN.
           PERFORM 1000-START-UP
           PERFORM 2000-READ-ORDER
           PERFORM 3000-PRICE-RECORD UNTIL NO-MORE-ORDERS
           PERFORM 9000-FINISH
           STOP RUN.

       1000-START-UP.
           OPEN INPUT ORDER-FILE
           IF WS-ORD-STATUS NOT = '00'
               DISPLAY 'ORDPRICE: ORDERS OPEN ' WS-ORD-STATUS
               MOVE 16 TO RETURN-CODE
               STOP RUN
           END-IF
           OPEN INPUT ITEM-MASTER
           IF WS-ITM-STATUS = '00'
               SET ITEM-MASTER-OPEN TO TRUE
           ELSE
               DISPLAY 'ORDPRICE: NO ITEM MASTER, LINES UNPRICED'
           END-IF
           OPEN OUTPUT INVOICE-FILE
           MOVE 'O' TO TX-OPERATION
           CALL 'TAXCALC' USING WS-TAX-AREA
           IF TX-RC = '00'
               CONTINUE
           ELSE
               DISPLAY 'ORDPRICE: TAXCALC WOULD NOT OPEN ' TX-RC
               MOVE 12 TO RETURN-CODE
               STOP RUN
           END-IF.

       2000-READ-ORDER.
           READ ORDER-FILE
               AT END SET NO-MORE-ORDERS TO TRUE
           END-READ.

       3000-PRICE-RECORD.
           EVALUATE OH-TYPE
               WHEN 'H'
                   PERFORM 3100-NEW-ORDER
               WHEN 'L'
                   PERFORM 3200-PRICE-LINE
               WHEN OTHER
                   DISPLAY 'ORDPRICE: RECORD TYPE ' OH-TYPE ' SKIPPED'
           END-EVALUATE
           PERFORM 2000-READ-ORDER.

       3100-NEW-ORDER.
           ADD 1 TO WS-ORDERS
           MOVE 0 TO WS-ORDER-TOTAL
           MOVE OH-ORDER-NO TO ID-ORDER
           SET CL-IX TO 1
           SEARCH CL-ENTRY
               AT END MOVE 0 TO WS-DISCOUNT-PCT
               WHEN CL-CODE (CL-IX) = OH-CLASS
                   MOVE CL-PCT (CL-IX) TO WS-DISCOUNT-PCT
           END-SEARCH.

       3200-PRICE-LINE.
           ADD 1 TO WS-LINES
           IF NOT ITEM-MASTER-OPEN
               ADD 1 TO WS-UNPRICED
           ELSE
               IF OL-SCANNED
                   MOVE OL-BARCODE TO IM-BARCODE
                   READ ITEM-MASTER KEY IS IM-BARCODE
                       INVALID KEY CONTINUE
                   END-READ
               ELSE
                   MOVE OL-ITEM TO IM-ITEM
                   READ ITEM-MASTER
                       INVALID KEY CONTINUE
                   END-READ
               END-IF
               IF ITEM-FOUND
                   PERFORM 3300-TAX-LINE
               ELSE
                   ADD 1 TO WS-UNPRICED
                   DISPLAY 'ORDPRICE: NO ITEM ' OL-ITEM
               END-IF
           END-IF.

       3300-TAX-LINE.
           COMPUTE WS-NET ROUNDED = IM-PRICE * OL-QTY
               * (100 - WS-DISCOUNT-PCT) / 100
           MOVE 'C' TO TX-OPERATION
           MOVE IM-TAX-CODE TO TX-TAX-CODE
           MOVE WS-NET TO TX-AMOUNT
           CALL 'TAXCALC' USING WS-TAX-AREA
           IF TX-RC = '00'
               ADD WS-NET TX-TAX TO WS-ORDER-TOTAL
               MOVE OL-ITEM TO ID-ITEM
               MOVE OL-QTY TO ID-QTY
               MOVE WS-NET TO ID-NET
               MOVE TX-TAX TO ID-TAX
               WRITE INV-LINE FROM WS-INV-DETAIL
           ELSE
               DISPLAY 'ORDPRICE: NO TAX FOR ' OL-ITEM ' ' TX-RC
               ADD 1 TO WS-UNPRICED
           END-IF.

       9000-FINISH.
           MOVE 'F' TO TX-OPERATION
           CALL 'TAXCALC' USING WS-TAX-AREA
           IF TX-RC NOT = '00'
               DISPLAY 'ORDPRICE: TAXCALC CLOSE ' TX-RC
           END-IF
           IF ITEM-MASTER-OPEN
               CLOSE ITEM-MASTER
           END-IF
           CLOSE ORDER-FILE INVOICE-FILE
           DISPLAY 'ORDPRICE: ORDERS ' WS-ORDERS ' LINES ' WS-LINES
               ' UNPRICED ' WS-UNPRICED.
