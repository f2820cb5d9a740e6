       IDENTIFICATION DIVISION.
       PROGRAM-ID. ORDSUM.
      * Batch summary of the order file: counts the orders of each type,
      * adds up their units and value, writes one summary line under the
      * run label read from the console, and shows every result field as
      * NAME=value, with the number of READs it made.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ORDER-FILE ASSIGN TO 'ORDERS.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-ORDER-FS.
           SELECT SUMMARY-FILE ASSIGN TO 'SUMMARY.DAT'
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD ORDER-FILE.
       01 ORDER-REC.
          05 ORD-ID          PIC 9(6).
          05 ORD-TYPE        PIC X.
          05 ORD-QTY         PIC 9(4).
          05 ORD-PRICE       PIC 9(5)V99.
       FD SUMMARY-FILE.
       01 SUMMARY-REC        PIC X(60).
       WORKING-STORAGE SECTION.
       01 WS-ORDER-FS        PIC XX.
       01 WS-OPEN-FS         PIC XX.
       01 WS-EOF             PIC X VALUE 'N'.
       01 WS-RUN-LABEL       PIC X(12).
       01 WS-READS           PIC 9(6) VALUE 0.
       01 WS-STANDARD        PIC 9(6) VALUE 0.
       01 WS-RUSH            PIC 9(6) VALUE 0.
       01 WS-OTHER           PIC 9(6) VALUE 0.
       01 WS-UNITS           PIC 9(9) VALUE 0.
       01 WS-VALUE-CENTS     PIC 9(15) VALUE 0.
       01 WS-SUMMARY.
          05 SUM-VERSION     PIC 9(2).
          05 FILLER          PIC X VALUE SPACE.
          05 SUM-LABEL       PIC X(8).
          05 FILLER          PIC X VALUE SPACE.
          05 SUM-ORDERS      PIC 9(6).
          05 FILLER          PIC X VALUE SPACE.
          05 SUM-UNITS       PIC 9(9).
          05 FILLER          PIC X VALUE SPACE.
          05 SUM-CENTS       PIC 9(15).
       PROCEDURE DIVISION.
       MAIN-PARA.
           ACCEPT WS-RUN-LABEL.
           OPEN INPUT ORDER-FILE.
           MOVE WS-ORDER-FS TO WS-OPEN-FS.
           PERFORM READ-ORDER
               UNTIL WS-EOF = 'Y' OR WS-ORDER-FS NOT = '00'.
           IF WS-OPEN-FS = '00'
               CLOSE ORDER-FILE
           END-IF.
           MOVE 1 TO SUM-VERSION.
           MOVE WS-RUN-LABEL TO SUM-LABEL.
           COMPUTE SUM-ORDERS = WS-STANDARD + WS-RUSH + WS-OTHER.
           MOVE WS-UNITS TO SUM-UNITS.
           MOVE WS-VALUE-CENTS TO SUM-CENTS.
           OPEN OUTPUT SUMMARY-FILE.
           WRITE SUMMARY-REC FROM WS-SUMMARY.
           CLOSE SUMMARY-FILE.
           DISPLAY 'WS-RUN-LABEL=' WS-RUN-LABEL.
           DISPLAY 'WS-OPEN-FS=' WS-OPEN-FS.
           DISPLAY 'WS-STANDARD=' WS-STANDARD.
           DISPLAY 'WS-RUSH=' WS-RUSH.
           DISPLAY 'WS-OTHER=' WS-OTHER.
           DISPLAY 'SUM-VERSION=' SUM-VERSION.
           DISPLAY 'SUM-LABEL=' SUM-LABEL.
           DISPLAY 'SUM-ORDERS=' SUM-ORDERS.
           DISPLAY 'SUM-UNITS=' SUM-UNITS.
           DISPLAY 'SUM-CENTS=' SUM-CENTS.
           DISPLAY 'READS=' WS-READS.
           STOP RUN.
       READ-ORDER.
           READ ORDER-FILE
               AT END MOVE 'Y' TO WS-EOF
               NOT AT END PERFORM TALLY-ORDER
           END-READ.
           ADD 1 TO WS-READS.
       TALLY-ORDER.
           EVALUATE ORD-TYPE
               WHEN 'S' ADD 1 TO WS-STANDARD
               WHEN 'R' ADD 1 TO WS-RUSH
               WHEN OTHER ADD 1 TO WS-OTHER
           END-EVALUATE.
           ADD ORD-QTY TO WS-UNITS.
           COMPUTE WS-VALUE-CENTS =
               WS-VALUE-CENTS + ORD-QTY * ORD-PRICE * 100.
