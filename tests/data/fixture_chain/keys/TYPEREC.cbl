       IDENTIFICATION DIVISION.
       PROGRAM-ID. TYPEREC.
      * An order file of header, item and trailer records, each its
      * own 01 under the one FD, told apart by the type byte in front.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ORDER-FILE ASSIGN TO 'ORDERS.DAT'
               FILE STATUS IS WS-OFS.
       DATA DIVISION.
       FILE SECTION.
       FD ORDER-FILE.
       01 ORD-HEADER.
          05 HDR-TYPE     PIC X.
          05 HDR-ORDER    PIC X(6).
          05 HDR-DATE     PIC 9(8).
       01 ORD-ITEM.
          05 ITM-TYPE     PIC X.
          05 ITM-CODE     PIC X(5).
          05 ITM-QTY      PIC 9(3).
          05 ITM-PRICE    PIC 9(4)V99.
       01 ORD-TRAILER.
          05 TRL-TYPE     PIC X.
          05 TRL-COUNT    PIC 9(4).
       WORKING-STORAGE SECTION.
       01 WS-OFS          PIC XX.
       01 WS-ITEMS        PIC 9(4) VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT ORDER-FILE.
           PERFORM UNTIL WS-OFS NOT = '00'
               READ ORDER-FILE
                   AT END CONTINUE
                   NOT AT END PERFORM ONE-RECORD
               END-READ
           END-PERFORM.
           CLOSE ORDER-FILE.
           DISPLAY 'ITEMS=' WS-ITEMS.
           STOP RUN.
       ONE-RECORD.
           EVALUATE HDR-TYPE
               WHEN 'H'
                   DISPLAY 'ORDER ' HDR-ORDER
               WHEN 'I'
                   ADD 1 TO WS-ITEMS
                   IF ITM-QTY > 100
                       DISPLAY 'BULK ' ITM-CODE
                   ELSE
                       DISPLAY 'UNIT ' ITM-CODE
                   END-IF
               WHEN 'T'
                   DISPLAY 'COUNT ' TRL-COUNT
               WHEN OTHER
                   DISPLAY 'BAD TYPE ' HDR-TYPE
           END-EVALUATE.
