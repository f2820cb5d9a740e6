       IDENTIFICATION DIVISION.
       PROGRAM-ID. RATECALC.
      * Applies a rate run to the rate file: the run's parameter card
      * comes on SYSIN and is checked before any file is read. A card
      * with a bad run type or a non-numeric percentage ends the run
      * with return code 8.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT RATE-FILE ASSIGN TO 'RATES.DAT'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-RATE-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD RATE-FILE.
       01 RATE-REC.
          05 RATE-CODE              PIC X(4).
          05 RATE-CLASS             PIC X.
             88 RATE-RETAIL         VALUE 'R'.
             88 RATE-WHOLESALE      VALUE 'W'.
          05 RATE-AMOUNT            PIC S9(5)V99 COMP-3.
          05 FILLER                 PIC X(11).
       WORKING-STORAGE SECTION.
       01 WS-PARM-CARD.
          05 PARM-RUN-TYPE          PIC X.
             88 PARM-RETAIL-RUN     VALUE 'R'.
             88 PARM-WHOLESALE-RUN  VALUE 'W'.
             88 PARM-VALID-RUN      VALUES 'R' 'W'.
          05 PARM-PERCENT           PIC 9(3).
          05 FILLER                 PIC X(76).
       01 WS-RATE-STATUS            PIC XX.
          88 RATE-EOF               VALUE '10'.
       01 READS                     PIC 9(6) VALUE 0.
       01 WS-CHANGED                PIC 9(6) VALUE 0.
       01 WS-SKIPPED                PIC 9(6) VALUE 0.
       01 WS-NEW-AMOUNT             PIC S9(7)V99 COMP-3.
       PROCEDURE DIVISION.
       0000-MAIN.
           ACCEPT WS-PARM-CARD.
           IF NOT PARM-VALID-RUN
               DISPLAY 'BAD RUN TYPE ' PARM-RUN-TYPE
               MOVE 8 TO RETURN-CODE
               STOP RUN
           END-IF.
           IF PARM-PERCENT NOT NUMERIC
               DISPLAY 'BAD PERCENT ' PARM-PERCENT
               MOVE 8 TO RETURN-CODE
               STOP RUN
           END-IF.
           OPEN INPUT RATE-FILE.
           IF WS-RATE-STATUS NOT = '00'
               DISPLAY 'RATES OPEN ' WS-RATE-STATUS
               MOVE 12 TO RETURN-CODE
               STOP RUN
           END-IF.
           PERFORM 1000-READ-RATE.
           PERFORM 2000-APPLY UNTIL RATE-EOF.
           CLOSE RATE-FILE.
           DISPLAY 'READS=' READS.
           DISPLAY 'WS-CHANGED=' WS-CHANGED.
           DISPLAY 'WS-SKIPPED=' WS-SKIPPED.
           STOP RUN.
       1000-READ-RATE.
           READ RATE-FILE
               AT END SET RATE-EOF TO TRUE
           END-READ.
           ADD 1 TO READS.
       2000-APPLY.
           IF (PARM-RETAIL-RUN AND RATE-RETAIL)
              OR (PARM-WHOLESALE-RUN AND RATE-WHOLESALE)
               COMPUTE WS-NEW-AMOUNT =
                   RATE-AMOUNT + RATE-AMOUNT * PARM-PERCENT / 100
               ADD 1 TO WS-CHANGED
           ELSE
               ADD 1 TO WS-SKIPPED
           END-IF.
           PERFORM 1000-READ-RATE.
