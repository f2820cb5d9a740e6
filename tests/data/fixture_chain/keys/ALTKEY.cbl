       IDENTIFICATION DIVISION.
       PROGRAM-ID. ALTKEY.
      * A customer looked up by name, an alternate key, from the card
      * on standard input, and each order's region found by START on
      * the region, an alternate key with duplicates, from the order.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ORDER-FILE ASSIGN TO 'ORDERS.DAT'
               FILE STATUS IS WS-OFS.
           SELECT CUST-FILE ASSIGN TO 'CUST.IDX'
               ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC
               RECORD KEY IS CUST-ID
               ALTERNATE RECORD KEY IS CUST-NAME
               ALTERNATE RECORD KEY IS CUST-REGION WITH DUPLICATES
               FILE STATUS IS WS-CFS.
       DATA DIVISION.
       FILE SECTION.
       FD ORDER-FILE.
       01 ORDER-REC.
          05 ORD-NO       PIC X(6).
          05 ORD-REGION   PIC X(4).
          05 ORD-AMT      PIC 9(5).
       FD CUST-FILE.
       01 CUST-REC.
          05 CUST-ID      PIC X(6).
          05 CUST-NAME    PIC X(12).
          05 CUST-REGION  PIC X(4).
          05 CUST-BAL     PIC 9(5).
       WORKING-STORAGE SECTION.
       01 WS-OFS          PIC XX.
       01 WS-CFS          PIC XX.
       01 WS-CARD.
          05 WS-CARD-NAME PIC X(12).
       PROCEDURE DIVISION.
       MAIN-PARA.
           ACCEPT WS-CARD.
           OPEN INPUT ORDER-FILE CUST-FILE.
           MOVE WS-CARD-NAME TO CUST-NAME.
           READ CUST-FILE KEY IS CUST-NAME
               INVALID KEY DISPLAY 'MISSING CUSTOMER ' WS-CARD-NAME
               NOT INVALID KEY
                   IF CUST-BAL > 500
                       DISPLAY 'HIGH ' CUST-ID
                   ELSE
                       DISPLAY 'LOW ' CUST-ID
                   END-IF
           END-READ.
           PERFORM UNTIL WS-OFS NOT = '00'
               READ ORDER-FILE
                   AT END CONTINUE
                   NOT AT END PERFORM ONE-ORDER
               END-READ
           END-PERFORM.
           CLOSE ORDER-FILE CUST-FILE.
           STOP RUN.
       ONE-ORDER.
           MOVE ORD-REGION TO CUST-REGION.
           START CUST-FILE KEY IS EQUAL TO CUST-REGION
               INVALID KEY DISPLAY 'MISSING REGION ' ORD-REGION
               NOT INVALID KEY
                   READ CUST-FILE NEXT
                   IF ORD-AMT > 900
                       DISPLAY 'LARGE ' ORD-NO
                   END-IF
           END-START.
