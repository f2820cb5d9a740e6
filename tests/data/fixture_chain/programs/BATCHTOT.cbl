       IDENTIFICATION DIVISION.
       PROGRAM-ID. BATCHTOT.
      * Totals a remittance batch: a header names the batch, details
      * carry packed amounts, a trailer carries the control count.
      * The three record types are views of one body.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT BATCH-FILE ASSIGN TO 'REMIT.DAT'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-BATCH-STATUS.
           SELECT TOTAL-FILE ASSIGN TO 'REMITTOT.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-TOTAL-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD BATCH-FILE.
       01 BATCH-REC.
          05 BR-TYPE                PIC X.
             88 BR-HEADER           VALUE 'H'.
             88 BR-DETAIL           VALUE 'D'.
             88 BR-TRAILER          VALUE 'T'.
          05 BR-BODY                PIC X(23).
          05 BR-HEADER-VIEW REDEFINES BR-BODY.
             10 BH-BATCH-ID         PIC X(8).
             10 BH-BATCH-DATE       PIC 9(8).
             10 FILLER              PIC X(7).
          05 BR-DETAIL-VIEW REDEFINES BR-BODY.
             10 BD-PAYER            PIC X(10).
             10 BD-AMOUNT           PIC S9(7)V99 COMP-3.
             10 BD-METHOD           PIC X.
                88 BD-BY-CHEQUE     VALUE 'C'.
                88 BD-BY-TRANSFER   VALUE 'T'.
             10 FILLER              PIC X(7).
          05 BR-TRAILER-VIEW REDEFINES BR-BODY.
             10 BT-COUNT            PIC 9(6).
             10 FILLER              PIC X(17).
       FD TOTAL-FILE.
       01 TOTAL-LINE                PIC X(40).
       WORKING-STORAGE SECTION.
       01 WS-STATUSES.
          05 WS-BATCH-STATUS        PIC XX.
             88 BATCH-EOF           VALUE '10'.
          05 WS-TOTAL-STATUS        PIC XX.
       01 WS-COUNTS.
          05 READS                  PIC 9(6) VALUE 0.
          05 WS-HEADERS             PIC 9(6) VALUE 0.
          05 WS-DETAILS             PIC 9(6) VALUE 0.
          05 WS-CHEQUES             PIC 9(6) VALUE 0.
          05 WS-TRANSFERS           PIC 9(6) VALUE 0.
          05 WS-TRAILERS            PIC 9(6) VALUE 0.
          05 WS-UNKNOWN             PIC 9(6) VALUE 0.
       01 WS-SUM                    PIC S9(9)V99 COMP-3 VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT BATCH-FILE.
           IF WS-BATCH-STATUS NOT = '00'
               DISPLAY 'REMIT OPEN ' WS-BATCH-STATUS
               MOVE 8 TO RETURN-CODE
               STOP RUN
           END-IF.
           OPEN OUTPUT TOTAL-FILE.
           PERFORM READ-BATCH.
           PERFORM TALLY-REC UNTIL BATCH-EOF.
           MOVE SPACES TO TOTAL-LINE.
           STRING 'DETAILS ' WS-DETAILS DELIMITED BY SIZE
               INTO TOTAL-LINE.
           WRITE TOTAL-LINE.
           CLOSE BATCH-FILE TOTAL-FILE.
           DISPLAY 'READS=' READS.
           DISPLAY 'WS-HEADERS=' WS-HEADERS.
           DISPLAY 'WS-DETAILS=' WS-DETAILS.
           DISPLAY 'WS-CHEQUES=' WS-CHEQUES.
           DISPLAY 'WS-TRANSFERS=' WS-TRANSFERS.
           DISPLAY 'WS-TRAILERS=' WS-TRAILERS.
           DISPLAY 'WS-UNKNOWN=' WS-UNKNOWN.
           STOP RUN.
       READ-BATCH.
           READ BATCH-FILE
               AT END SET BATCH-EOF TO TRUE
           END-READ.
           ADD 1 TO READS.
       TALLY-REC.
           EVALUATE TRUE
               WHEN BR-HEADER
                   ADD 1 TO WS-HEADERS
               WHEN BR-DETAIL
                   ADD 1 TO WS-DETAILS
                   ADD BD-AMOUNT TO WS-SUM
                   IF BD-BY-CHEQUE
                       ADD 1 TO WS-CHEQUES
                   ELSE
                       ADD 1 TO WS-TRANSFERS
                   END-IF
               WHEN BR-TRAILER
                   ADD 1 TO WS-TRAILERS
               WHEN OTHER
                   ADD 1 TO WS-UNKNOWN
           END-EVALUATE.
           PERFORM READ-BATCH.
