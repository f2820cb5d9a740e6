       IDENTIFICATION DIVISION.
       PROGRAM-ID. CUSTRANK.
      *----------------------------------------------------------------
      * CUSTOMER BALANCE RANKING.  A PARAMETER CARD NAMES ONE REGION
      * (FUNCTION 'R') OR ASKS FOR EVERY CUSTOMER (FUNCTION 'A').  THE
      * ACTIVE CUSTOMERS OF THE MASTER ARE SORTED BY BALANCE, HIGHEST
      * FIRST, AND LISTED WITH THEIR REGION NAME AND CREDIT TIER.
      *----------------------------------------------------------------
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CUST-MASTER ASSIGN TO 'CUSTMAST.IDX'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS CM-ID
               ALTERNATE RECORD KEY IS CM-REGION WITH DUPLICATES
               FILE STATUS IS WS-CM-STATUS.
           SELECT SORT-WORK ASSIGN TO 'SORTWK1'.
           SELECT RANK-REPORT ASSIGN TO 'RANKING.RPT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-RPT-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  CUST-MASTER.
       01  CM-RECORD.
           05  CM-ID                   PIC X(6).
           05  CM-NAME                 PIC X(20).
           05  CM-REGION               PIC XX.
           05  CM-STATUS               PIC X.
               88  CM-ACTIVE           VALUE 'A'.
               88  CM-CLOSED           VALUE 'C'.
           05  CM-TIER                 PIC 9.
           05  CM-BALANCE              PIC 9(7)V99.
       SD  SORT-WORK.
       01  SW-RECORD.
           05  SW-BALANCE              PIC 9(7)V99.
           05  SW-ID                   PIC X(6).
           05  SW-NAME                 PIC X(20).
           05  SW-REGION               PIC XX.
           05  SW-TIER-NAME            PIC X(8).
       FD  RANK-REPORT.
       01  RPT-LINE                    PIC X(80).
       WORKING-STORAGE SECTION.
       01  WS-CM-STATUS                PIC XX.
           88  CM-OK                   VALUE '00' '02'.
           88  CM-AT-END               VALUE '10'.
       01  WS-RPT-STATUS               PIC XX.
       01  WS-PARM-CARD.
           05  PC-FUNCTION             PIC X.
               88  PC-ONE-REGION       VALUE 'R'.
               88  PC-ALL-REGIONS      VALUE 'A'.
           05  PC-REGION               PIC XX.
           05  FILLER                  PIC X(77).
       01  WS-SWITCHES.
           05  WS-MASTER-EOF           PIC X VALUE 'N'.
               88  MASTER-DONE         VALUE 'Y'.
           05  WS-SORT-EOF             PIC X VALUE 'N'.
               88  SORT-DONE           VALUE 'Y'.
       01  WS-COUNTS.
           05  WS-READ-COUNT           PIC 9(6) VALUE 0.
           05  WS-RELEASED             PIC 9(6) VALUE 0.
           05  WS-LISTED               PIC 9(6) VALUE 0.
       01  WS-TIER-NAME                PIC X(8).
       01  WS-REGION-TABLE.
           05  FILLER PIC X(12) VALUE 'CECENTRAL   '.
           05  FILLER PIC X(12) VALUE 'EAEAST      '.
           05  FILLER PIC X(12) VALUE 'NONORTH     '.
           05  FILLER PIC X(12) VALUE 'SOSOUTH     '.
           05  FILLER PIC X(12) VALUE 'WEWEST      '.
       01  WS-REGIONS REDEFINES WS-REGION-TABLE.
           05  RG-ENTRY OCCURS 5 TIMES
                   ASCENDING KEY IS RG-CODE INDEXED BY RG-IX.
               10  RG-CODE             PIC XX.
               10  RG-NAME             PIC X(10).
       01  WS-DETAIL.
           05  DL-RANK                 PIC ZZZZZ9.
           05  FILLER                  PIC XX VALUE SPACES.
           05  DL-ID                   PIC X(6).
           05  FILLER                  PIC X VALUE SPACE.
           05  DL-NAME                 PIC X(20).
           05  FILLER                  PIC X VALUE SPACE.
           05  DL-REGION               PIC X(10).
           05  FILLER                  PIC X VALUE SPACE.
           05  DL-TIER                 PIC X(8).
           05  FILLER                  PIC X VALUE SPACE.
           05  DL-BALANCE              PIC Z,ZZZ,ZZ9.99.
           05  FILLER                  PIC X(12) VALUE SPACES.
       PROCEDURE DIVISION.
       0000-MAIN.
           ACCEPT WS-PARM-CARD
           IF NOT PC-ONE-REGION AND NOT PC-ALL-REGIONS
               DISPLAY 'CUSTRANK: BAD FUNCTION ' PC-FUNCTION
               MOVE 8 TO RETURN-CODE
               STOP RUN
           END-IF
           OPEN INPUT CUST-MASTER
           IF WS-CM-STATUS NOT = '00'
               DISPLAY 'CUSTRANK: MASTER OPEN ' WS-CM-STATUS
               MOVE 16 TO RETURN-CODE
               STOP RUN
           END-IF
           OPEN OUTPUT RANK-REPORT
           SORT SORT-WORK
               ON DESCENDING KEY SW-BALANCE
               INPUT PROCEDURE IS 2000-SELECT-CUSTOMERS
               OUTPUT PROCEDURE IS 3000-WRITE-RANKING
           CLOSE CUST-MASTER RANK-REPORT
           DISPLAY 'CUSTRANK: READ ' WS-READ-COUNT
               ' RELEASED ' WS-RELEASED ' LISTED ' WS-LISTED
           STOP RUN.

       2000-SELECT-CUSTOMERS SECTION.
       2000-START.
           IF PC-ONE-REGION
               MOVE PC-REGION TO CM-REGION
               START CUST-MASTER KEY IS = CM-REGION
                   INVALID KEY
                       DISPLAY 'CUSTRANK: NO CUSTOMER IN ' PC-REGION
                       MOVE 'Y' TO WS-MASTER-EOF
               END-START
           ELSE
               MOVE LOW-VALUES TO CM-ID
               START CUST-MASTER KEY IS NOT LESS THAN CM-ID
                   INVALID KEY MOVE 'Y' TO WS-MASTER-EOF
               END-START
           END-IF
           PERFORM 2100-NEXT-CUSTOMER UNTIL MASTER-DONE.
           GO TO 2000-EXIT.
       2100-NEXT-CUSTOMER.
           READ CUST-MASTER NEXT RECORD
               AT END MOVE 'Y' TO WS-MASTER-EOF
           END-READ
           IF NOT MASTER-DONE
               ADD 1 TO WS-READ-COUNT
               IF PC-ONE-REGION AND CM-REGION NOT = PC-REGION
                   MOVE 'Y' TO WS-MASTER-EOF
               ELSE
                   IF CM-ACTIVE
                       PERFORM 2200-RELEASE-CUSTOMER THRU 2299-EXIT
                   END-IF
               END-IF
           END-IF.
       2200-RELEASE-CUSTOMER.
           GO TO 2210-GOLD 2220-SILVER 2230-BRONZE
               DEPENDING ON CM-TIER.
           MOVE 'UNRATED' TO WS-TIER-NAME
           GO TO 2290-RELEASE.
       2210-GOLD.
           MOVE 'GOLD' TO WS-TIER-NAME
           GO TO 2290-RELEASE.
       2220-SILVER.
           MOVE 'SILVER' TO WS-TIER-NAME
           GO TO 2290-RELEASE.
       2230-BRONZE.
           MOVE 'BRONZE' TO WS-TIER-NAME.
       2290-RELEASE.
           MOVE CM-BALANCE TO SW-BALANCE
           MOVE CM-ID TO SW-ID
           MOVE CM-NAME TO SW-NAME
           MOVE CM-REGION TO SW-REGION
           MOVE WS-TIER-NAME TO SW-TIER-NAME
           RELEASE SW-RECORD
           ADD 1 TO WS-RELEASED.
       2299-EXIT.
           EXIT.
       2000-EXIT.
           EXIT.

       3000-WRITE-RANKING SECTION.
       3000-START.
           PERFORM 3100-RETURN-ONE
           PERFORM 3200-LIST-ONE UNTIL SORT-DONE.
           GO TO 3000-EXIT.
       3100-RETURN-ONE.
           RETURN SORT-WORK
               AT END MOVE 'Y' TO WS-SORT-EOF
           END-RETURN.
       3200-LIST-ONE.
           ADD 1 TO WS-LISTED
           MOVE WS-LISTED TO DL-RANK
           MOVE SW-ID TO DL-ID
           MOVE SW-NAME TO DL-NAME
           MOVE SW-TIER-NAME TO DL-TIER
           MOVE SW-BALANCE TO DL-BALANCE
           SEARCH ALL RG-ENTRY
               AT END MOVE 'UNKNOWN' TO DL-REGION
               WHEN RG-CODE (RG-IX) = SW-REGION
                   MOVE RG-NAME (RG-IX) TO DL-REGION
           END-SEARCH
           WRITE RPT-LINE FROM WS-DETAIL
           PERFORM 3100-RETURN-ONE.
       3000-EXIT.
           EXIT.
