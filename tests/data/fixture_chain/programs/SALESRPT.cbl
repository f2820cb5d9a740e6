       IDENTIFICATION DIVISION.
       PROGRAM-ID. SALESRPT.
      * Sales summary by region. The run's parameter card gives the
      * first and last sale date to report and is checked before the
      * sales file is opened. The file holds a header record, detail
      * records sorted on region, and a trailer with the record count;
      * each record's first byte tells which it is. Totals are shown
      * at each change of region and at the end.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT SALES-FILE ASSIGN TO 'SALES.DAT'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-SALES-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD SALES-FILE.
       01 SALES-HDR-REC.
          05 HDR-TYPE               PIC X.
             88 REC-HEADER          VALUE 'H'.
          05 HDR-RUN-DATE           PIC 9(8).
          05 HDR-SOURCE             PIC X(10).
          05 FILLER                 PIC X(13).
       01 SALES-DTL-REC.
          05 DTL-TYPE               PIC X.
             88 REC-DETAIL          VALUE 'D'.
          05 DTL-REGION             PIC X(3).
          05 DTL-SALE-DATE          PIC 9(8).
          05 DTL-AMOUNT             PIC S9(7)V99 COMP-3.
          05 DTL-RETURN-FLAG        PIC X.
             88 DTL-IS-RETURN       VALUE 'R'.
          05 FILLER                 PIC X(14).
       01 SALES-TRL-REC.
          05 TRL-TYPE               PIC X.
             88 REC-TRAILER         VALUE 'T'.
          05 TRL-RECORD-COUNT       PIC 9(7).
          05 FILLER                 PIC X(24).
       WORKING-STORAGE SECTION.
       01 WS-PARM-CARD.
          05 PARM-FROM-DATE         PIC 9(8).
          05 FILLER                 PIC X.
          05 PARM-TO-DATE           PIC 9(8).
          05 FILLER                 PIC X(63).
       01 WS-SALES-STATUS           PIC XX.
          88 SALES-OK               VALUE '00'.
          88 SALES-EOF              VALUE '10'.
       01 WS-PREV-REGION            PIC X(3) VALUE SPACES.
       01 WS-COUNTERS.
          05 READS                  PIC 9(6) VALUE 0.
          05 WS-DETAILS             PIC 9(6) VALUE 0.
          05 WS-IN-RANGE            PIC 9(6) VALUE 0.
          05 WS-OUT-OF-RANGE        PIC 9(6) VALUE 0.
          05 WS-RETURNS             PIC 9(6) VALUE 0.
          05 WS-REGIONS             PIC 9(6) VALUE 0.
          05 WS-BAD-TYPES           PIC 9(6) VALUE 0.
       01 WS-TRAILER-SW             PIC X VALUE 'N'.
          88 TRAILER-SEEN           VALUE 'Y'.
       01 WS-REGION-TOTAL           PIC S9(9)V99 COMP-3 VALUE 0.
       01 WS-GRAND-TOTAL            PIC S9(11)V99 COMP-3 VALUE 0.
       01 WS-AMOUNT-SHOWN           PIC -(11)9.99.
       PROCEDURE DIVISION.
       0000-MAIN.
           ACCEPT WS-PARM-CARD.
           IF PARM-FROM-DATE NOT NUMERIC
              OR PARM-TO-DATE NOT NUMERIC
               DISPLAY 'BAD DATE ON PARM CARD'
               MOVE 8 TO RETURN-CODE
               STOP RUN
           END-IF.
           IF PARM-FROM-DATE > PARM-TO-DATE
               DISPLAY 'FROM DATE AFTER TO DATE'
               MOVE 8 TO RETURN-CODE
               STOP RUN
           END-IF.
           OPEN INPUT SALES-FILE.
           IF NOT SALES-OK
               DISPLAY 'SALES OPEN FAILED ' WS-SALES-STATUS
               MOVE 12 TO RETURN-CODE
               STOP RUN
           END-IF.
           PERFORM 1000-READ-SALES.
           IF SALES-EOF OR NOT REC-HEADER
               DISPLAY 'SALES FILE HAS NO HEADER'
               CLOSE SALES-FILE
               MOVE 16 TO RETURN-CODE
               STOP RUN
           END-IF.
           DISPLAY 'SALES FROM ' HDR-SOURCE ' OF ' HDR-RUN-DATE.
           PERFORM 1000-READ-SALES.
           PERFORM 2000-PROCESS UNTIL SALES-EOF OR TRAILER-SEEN.
           IF WS-PREV-REGION NOT = SPACES
               PERFORM 3000-REGION-BREAK
           END-IF.
           CLOSE SALES-FILE.
           MOVE WS-GRAND-TOTAL TO WS-AMOUNT-SHOWN.
           DISPLAY 'READS=' READS.
           DISPLAY 'WS-DETAILS=' WS-DETAILS.
           DISPLAY 'WS-IN-RANGE=' WS-IN-RANGE.
           DISPLAY 'WS-OUT-OF-RANGE=' WS-OUT-OF-RANGE.
           DISPLAY 'WS-RETURNS=' WS-RETURNS.
           DISPLAY 'WS-REGIONS=' WS-REGIONS.
           DISPLAY 'WS-BAD-TYPES=' WS-BAD-TYPES.
           DISPLAY 'GRAND TOTAL ' WS-AMOUNT-SHOWN.
           IF NOT TRAILER-SEEN
               DISPLAY 'SALES FILE HAS NO TRAILER'
               MOVE 4 TO RETURN-CODE
           END-IF.
           STOP RUN.
       1000-READ-SALES.
           READ SALES-FILE
               AT END SET SALES-EOF TO TRUE
           END-READ.
           ADD 1 TO READS.
       2000-PROCESS.
           EVALUATE TRUE
               WHEN REC-DETAIL
                   PERFORM 2100-DETAIL
               WHEN REC-TRAILER
                   SET TRAILER-SEEN TO TRUE
                   IF TRL-RECORD-COUNT NOT = WS-DETAILS
                       DISPLAY 'TRAILER COUNT ' TRL-RECORD-COUNT
                           ' DETAILS READ ' WS-DETAILS
                       MOVE 4 TO RETURN-CODE
                   END-IF
               WHEN OTHER
                   ADD 1 TO WS-BAD-TYPES
           END-EVALUATE.
           IF NOT TRAILER-SEEN
               PERFORM 1000-READ-SALES
           END-IF.
       2100-DETAIL.
           ADD 1 TO WS-DETAILS.
           IF DTL-REGION NOT = WS-PREV-REGION
               IF WS-PREV-REGION NOT = SPACES
                   PERFORM 3000-REGION-BREAK
               END-IF
               MOVE DTL-REGION TO WS-PREV-REGION
           END-IF.
           IF DTL-SALE-DATE < PARM-FROM-DATE
              OR DTL-SALE-DATE > PARM-TO-DATE
               ADD 1 TO WS-OUT-OF-RANGE
           ELSE
               ADD 1 TO WS-IN-RANGE
               IF DTL-IS-RETURN
                   SUBTRACT DTL-AMOUNT FROM WS-REGION-TOTAL
                   ADD 1 TO WS-RETURNS
               ELSE
                   ADD DTL-AMOUNT TO WS-REGION-TOTAL
               END-IF
           END-IF.
       3000-REGION-BREAK.
           MOVE WS-REGION-TOTAL TO WS-AMOUNT-SHOWN.
           DISPLAY 'REGION ' WS-PREV-REGION ' TOTAL ' WS-AMOUNT-SHOWN.
           ADD WS-REGION-TOTAL TO WS-GRAND-TOTAL.
           MOVE 0 TO WS-REGION-TOTAL.
           ADD 1 TO WS-REGIONS.
