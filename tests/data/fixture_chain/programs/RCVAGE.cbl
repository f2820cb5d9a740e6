       IDENTIFICATION DIVISION.
       PROGRAM-ID. RCVAGE.
      *----------------------------------------------------------------
      * RECEIVABLES AGING.  OPEN INVOICES LIE IN A RELATIVE FILE, ONE
      * SLOT PER INVOICE NUMBER.  THE CONTROL FILE HOLDS A RUN RECORD
      * (THE FIRST SLOT TO AGE) AND ANY NUMBER OF CUSTOMER HOLD RECORDS.
      * FROM THE FIRST SLOT ON, EVERY OPEN INVOICE IS PUT IN AN AGE
      * BUCKET, SORTED BY CUSTOMER AND TOTALLED PER CUSTOMER.
      *----------------------------------------------------------------
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CONTROL-FILE ASSIGN TO 'AGECTL.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-CTL-STATUS.
           SELECT INVOICE-FILE ASSIGN TO 'INVOICE.REL'
               ORGANIZATION IS RELATIVE
               ACCESS MODE IS DYNAMIC
               RELATIVE KEY IS WS-INV-SLOT
               FILE STATUS IS WS-INV-STATUS.
           SELECT SORT-FILE ASSIGN TO 'SORTWK2'.
           SELECT AGING-REPORT ASSIGN TO 'AGING.RPT'
               ORGANIZATION IS LINE SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD  CONTROL-FILE.
       01  CTL-RUN-REC.
           05  CR-TYPE                 PIC X.
           05  CR-FIRST-SLOT           PIC 9(5).
           05  CR-AS-OF-DAYS           PIC 9(5).
           05  FILLER                  PIC X(9).
       01  CTL-HOLD-REC.
           05  CH-TYPE                 PIC X.
           05  CH-CUSTOMER             PIC X(6).
           05  CH-REASON               PIC X(13).
       FD  INVOICE-FILE.
       01  INV-RECORD.
           05  INV-NUMBER              PIC 9(5).
           05  INV-CUSTOMER            PIC X(6).
           05  INV-STATE               PIC X.
               88  INV-OPEN            VALUE 'O'.
               88  INV-PAID            VALUE 'P'.
           05  INV-DUE-DAYS            PIC 9(5).
           05  INV-AMOUNT              PIC 9(7)V99.
       SD  SORT-FILE.
       01  SRT-RECORD.
           05  SRT-CUSTOMER            PIC X(6).
           05  SRT-BUCKET              PIC 9.
           05  SRT-AMOUNT              PIC 9(7)V99.
       FD  AGING-REPORT.
       01  AGING-LINE                  PIC X(72).
       WORKING-STORAGE SECTION.
       01  WS-CTL-STATUS               PIC XX.
       01  WS-INV-STATUS               PIC XX.
           88  INV-READ-OK             VALUE '00'.
           88  INV-NO-MORE             VALUE '10' '23'.
       01  WS-INV-SLOT                 PIC 9(5) VALUE 0.
       01  WS-FLAGS.
           05  WS-INV-EOF              PIC X VALUE 'N'.
               88  INVOICES-DONE       VALUE 'Y'.
           05  WS-SORT-EOF             PIC X VALUE 'N'.
               88  SORTED-DONE         VALUE 'Y'.
           05  WS-CTL-EOF              PIC X VALUE 'N'.
               88  CONTROL-DONE        VALUE 'Y'.
       01  WS-AS-OF-DAYS               PIC 9(5) VALUE 0.
       01  WS-AGE                      PIC S9(5) VALUE 0.
       01  WS-HOLD-COUNT               PIC 99 VALUE 0.
       01  WS-HOLDS.
           05  WS-HOLD OCCURS 20 TIMES INDEXED BY HOLD-IX
                                       PIC X(6).
       01  WS-CURRENT-CUSTOMER         PIC X(6) VALUE SPACES.
       01  WS-BUCKET-TOTALS.
           05  WS-BUCKET OCCURS 4 TIMES PIC 9(8)V99.
       01  WS-REPORT-LINE.
           05  RL-CUSTOMER             PIC X(6).
           05  RL-BUCKET OCCURS 4 TIMES.
               10  FILLER              PIC XX.
               10  RL-AMOUNT           PIC Z(7)9.99.
           05  RL-HOLD                 PIC X(6).
       01  WS-COUNTS.
           05  WS-AGED                 PIC 9(6) VALUE 0.
           05  WS-CUSTOMERS            PIC 9(6) VALUE 0.
       PROCEDURE DIVISION.
       0000-MAIN.
           OPEN INPUT CONTROL-FILE
           IF WS-CTL-STATUS NOT = '00'
               DISPLAY 'RCVAGE: NO CONTROL FILE ' WS-CTL-STATUS
               MOVE 16 TO RETURN-CODE
               STOP RUN
           END-IF
           READ CONTROL-FILE
               AT END
                   DISPLAY 'RCVAGE: EMPTY CONTROL FILE'
                   MOVE 16 TO RETURN-CODE
                   CLOSE CONTROL-FILE
                   STOP RUN
           END-READ
           IF CR-TYPE NOT = 'R'
               DISPLAY 'RCVAGE: CONTROL FILE STARTS WITH ' CR-TYPE
               MOVE 12 TO RETURN-CODE
               CLOSE CONTROL-FILE
               STOP RUN
           END-IF
           MOVE CR-FIRST-SLOT TO WS-INV-SLOT
           MOVE CR-AS-OF-DAYS TO WS-AS-OF-DAYS
           PERFORM 1000-LOAD-HOLDS UNTIL CONTROL-DONE
           CLOSE CONTROL-FILE
           OPEN INPUT INVOICE-FILE
           IF WS-INV-STATUS NOT = '00'
               DISPLAY 'RCVAGE: INVOICE FILE OPEN ' WS-INV-STATUS
               MOVE 16 TO RETURN-CODE
               STOP RUN
           END-IF
           OPEN OUTPUT AGING-REPORT
           SORT SORT-FILE ON ASCENDING KEY SRT-CUSTOMER SRT-BUCKET
               INPUT PROCEDURE IS 2000-AGE-INVOICES THRU 2000-EXIT
               OUTPUT PROCEDURE IS 3000-TOTAL-CUSTOMERS THRU 3000-EXIT
           CLOSE INVOICE-FILE AGING-REPORT
           DISPLAY 'RCVAGE: AGED ' WS-AGED ' CUSTOMERS ' WS-CUSTOMERS
           STOP RUN.

       1000-LOAD-HOLDS.
           READ CONTROL-FILE
               AT END SET CONTROL-DONE TO TRUE
           END-READ
           IF NOT CONTROL-DONE
               IF CH-TYPE = 'H' AND WS-HOLD-COUNT < 20
                   ADD 1 TO WS-HOLD-COUNT
                   MOVE CH-CUSTOMER TO WS-HOLD (WS-HOLD-COUNT)
               END-IF
           END-IF.

       2000-AGE-INVOICES.
           START INVOICE-FILE KEY IS NOT LESS THAN WS-INV-SLOT
               INVALID KEY SET INVOICES-DONE TO TRUE
           END-START
           PERFORM 2100-NEXT-INVOICE UNTIL INVOICES-DONE
           GO TO 2000-EXIT.
       2100-NEXT-INVOICE.
           READ INVOICE-FILE NEXT RECORD
               AT END SET INVOICES-DONE TO TRUE
           END-READ
           IF NOT INVOICES-DONE AND INV-OPEN
               COMPUTE WS-AGE = WS-AS-OF-DAYS - INV-DUE-DAYS
               EVALUATE TRUE
                   WHEN WS-AGE < 31
                       MOVE 1 TO SRT-BUCKET
                   WHEN WS-AGE < 61
                       MOVE 2 TO SRT-BUCKET
                   WHEN WS-AGE < 91
                       MOVE 3 TO SRT-BUCKET
                   WHEN OTHER
                       MOVE 4 TO SRT-BUCKET
               END-EVALUATE
               MOVE INV-CUSTOMER TO SRT-CUSTOMER
               MOVE INV-AMOUNT TO SRT-AMOUNT
               RELEASE SRT-RECORD
               ADD 1 TO WS-AGED
           END-IF.
       2000-EXIT.
           EXIT.

       3000-TOTAL-CUSTOMERS.
           PERFORM 3100-RETURN-ONE
           PERFORM 3200-ADD-ONE THRU 3290-NEXT UNTIL SORTED-DONE
           IF WS-CURRENT-CUSTOMER NOT = SPACES
               PERFORM 3300-WRITE-CUSTOMER
           END-IF
           GO TO 3000-EXIT.
       3100-RETURN-ONE.
           RETURN SORT-FILE
               AT END SET SORTED-DONE TO TRUE
           END-RETURN.
       3200-ADD-ONE.
           IF SRT-CUSTOMER NOT = WS-CURRENT-CUSTOMER
               IF WS-CURRENT-CUSTOMER NOT = SPACES
                   PERFORM 3300-WRITE-CUSTOMER
               END-IF
               MOVE SRT-CUSTOMER TO WS-CURRENT-CUSTOMER
               INITIALIZE WS-BUCKET-TOTALS
           END-IF
           GO TO 3210-CURRENT 3220-PAST-30 3230-PAST-60 3240-PAST-90
               DEPENDING ON SRT-BUCKET.
       3210-CURRENT.
           ADD SRT-AMOUNT TO WS-BUCKET (1)
           GO TO 3290-NEXT.
       3220-PAST-30.
           ADD SRT-AMOUNT TO WS-BUCKET (2)
           GO TO 3290-NEXT.
       3230-PAST-60.
           ADD SRT-AMOUNT TO WS-BUCKET (3)
           GO TO 3290-NEXT.
       3240-PAST-90.
           ADD SRT-AMOUNT TO WS-BUCKET (4).
       3290-NEXT.
           PERFORM 3100-RETURN-ONE.
       3300-WRITE-CUSTOMER.
           ADD 1 TO WS-CUSTOMERS
           MOVE SPACES TO WS-REPORT-LINE
           MOVE WS-CURRENT-CUSTOMER TO RL-CUSTOMER
           MOVE WS-BUCKET (1) TO RL-AMOUNT (1)
           MOVE WS-BUCKET (2) TO RL-AMOUNT (2)
           MOVE WS-BUCKET (3) TO RL-AMOUNT (3)
           MOVE WS-BUCKET (4) TO RL-AMOUNT (4)
           SET HOLD-IX TO 1
           SEARCH WS-HOLD
               AT END CONTINUE
               WHEN WS-HOLD (HOLD-IX) = WS-CURRENT-CUSTOMER
                   MOVE 'HOLD' TO RL-HOLD
           END-SEARCH
           WRITE AGING-LINE FROM WS-REPORT-LINE.
       3000-EXIT.
           EXIT.
