       IDENTIFICATION DIVISION.
       PROGRAM-ID. ORDCALC.
      * Prices one order: total = quantity * price * rate.
       DATA DIVISION.
       LINKAGE SECTION.
       01 LK-ORDER.
          05 LK-ID           PIC 9(6).
          05 LK-TYPE         PIC X.
          05 LK-QTY          PIC 9(4).
          05 LK-PRICE        PIC 9(5)V99.
       01 LK-TOTAL           PIC 9(7)V99.
       01 LK-RATE            PIC 9V99.
       PROCEDURE DIVISION USING LK-ORDER LK-TOTAL LK-RATE.
       CALC-PARA.
           COMPUTE LK-TOTAL = LK-QTY * LK-PRICE * LK-RATE.
           GOBACK.
