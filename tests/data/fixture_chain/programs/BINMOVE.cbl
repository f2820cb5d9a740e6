       IDENTIFICATION DIVISION.
       PROGRAM-ID. BINMOVE.
      *----------------------------------------------------------------
      * NIGHTLY BIN RELOCATION.  APPLIES THE DAY'S MOVE TICKETS TO THE
      * RELATIVE BIN FILE, ONE SLOT PER BIN NUMBER.  THE TICKET FILE
      * HOLDS A HEADER, MOVE DETAILS AND A TRAILER, TOLD APART BY THEIR
      * FIRST BYTE.  BINCHK VALIDATES EACH MOVE BEFORE IT IS APPLIED
      * AND LOGS IT AFTER.
      *----------------------------------------------------------------
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TICKET-FILE ASSIGN TO 'TICKETS.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-TKT-STATUS.
           SELECT BIN-FILE ASSIGN TO 'BINS.REL'
               ORGANIZATION IS RELATIVE
               ACCESS MODE IS RANDOM
               RELATIVE KEY IS WS-SLOT
               FILE STATUS IS WS-BIN-STATUS.
           SELECT EXCEPT-FILE ASSIGN TO 'EXCEPT.RPT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-EXC-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  TICKET-FILE.
       01  TKT-HEADER.
           05  TH-TYPE                 PIC X.
           05  TH-RUN-DATE             PIC 9(8).
           05  TH-WAREHOUSE            PIC X(3).
           05  FILLER                  PIC X(28).
       01  TKT-MOVE.
           05  TM-TYPE                 PIC X.
           05  TM-ACTION               PIC 9.
           05  TM-FROM-BIN             PIC 9(4).
           05  TM-TO-BIN               PIC 9(4).
           05  TM-ITEM                 PIC X(8).
           05  TM-QTY                  PIC 9(5).
           05  TM-REASON               PIC XX.
           05  FILLER                  PIC X(15).
       01  TKT-TRAILER.
           05  TT-TYPE                 PIC X.
           05  TT-COUNT                PIC 9(6).
           05  FILLER                  PIC X(33).
       FD  BIN-FILE.
       01  BIN-REC.
           05  BIN-NUMBER              PIC 9(4).
           05  BIN-ITEM                PIC X(8).
           05  BIN-QTY                 PIC 9(7).
           05  BIN-ZONE                PIC X.
               88  BIN-COLD            VALUE 'C'.
               88  BIN-DRY             VALUE 'D'.
           05  BIN-LOCKED              PIC X.
               88  BIN-IS-LOCKED       VALUE 'Y'.
       FD  EXCEPT-FILE.
       01  EXCEPT-LINE                 PIC X(60).
       WORKING-STORAGE SECTION.
       01  WS-STATUSES.
           05  WS-TKT-STATUS           PIC XX.
           05  WS-BIN-STATUS           PIC XX.
           05  WS-EXC-STATUS           PIC XX.
       01  WS-SLOT                     PIC 9(4) VALUE 0.
       01  WS-FLAGS.
           05  WS-EOF-FLAG             PIC X VALUE 'N'.
               88  END-OF-TICKETS      VALUE 'Y'.
           05  WS-BIN-OPEN-FLAG        PIC X VALUE 'N'.
               88  BIN-FILE-OPEN       VALUE 'Y'.
           05  WS-FROM-FLAG            PIC X VALUE 'N'.
               88  FROM-FOUND          VALUE 'Y'.
           05  WS-WH-FLAG              PIC X VALUE 'N'.
               88  WAREHOUSE-KNOWN     VALUE 'Y'.
       01  WS-COUNTS.
           05  WS-MOVES                PIC 9(6) VALUE 0.
           05  WS-REJECTS              PIC 9(6) VALUE 0.
           05  WS-APPLIED              PIC 9(6) VALUE 0.
       01  WS-WAREHOUSE-TABLE.
           05  FILLER PIC X(6) VALUE 'NORC01'.
           05  FILLER PIC X(6) VALUE 'SOUD02'.
           05  FILLER PIC X(6) VALUE 'EASC03'.
           05  FILLER PIC X(6) VALUE 'WESD04'.
       01  WS-WAREHOUSES REDEFINES WS-WAREHOUSE-TABLE.
           05  WH-ENTRY OCCURS 4 TIMES INDEXED BY WH-IX.
               10  WH-CODE             PIC X(3).
               10  WH-ZONE             PIC X.
               10  WH-DOCK             PIC 99.
       01  WS-CHECK-AREA.
           05  CK-OPERATION            PIC X.
           05  CK-BIN                  PIC 9(4).
           05  CK-QTY                  PIC 9(7).
           05  CK-RESULT               PIC XX.
               88  CK-PASSED           VALUE '00'.
       01  WS-EXC-DETAIL.
           05  EX-BIN                  PIC 9(4).
           05  FILLER                  PIC X VALUE SPACE.
           05  EX-TEXT                 PIC X(30).
           05  FILLER                  PIC X(25) VALUE SPACES.
       PROCEDURE DIVISION.
       0000-MAIN.
           PERFORM 1000-OPEN-FILES
           PERFORM 2000-READ-TICKET
           IF END-OF-TICKETS
               DISPLAY 'BINMOVE: NO TICKETS TODAY'
               GO TO 9000-CLOSE
           END-IF
           IF TH-TYPE NOT = 'H'
               DISPLAY 'BINMOVE: FIRST RECORD IS NOT A HEADER'
               MOVE 12 TO RETURN-CODE
               GO TO 9000-CLOSE
           END-IF
           PERFORM 1500-CHECK-WAREHOUSE
           PERFORM 2000-READ-TICKET
           PERFORM 3000-PROCESS-TICKET UNTIL END-OF-TICKETS
           GO TO 9000-CLOSE.

       1000-OPEN-FILES.
           OPEN INPUT TICKET-FILE
           IF WS-TKT-STATUS NOT = '00'
               DISPLAY 'BINMOVE: TICKETS OPEN ' WS-TKT-STATUS
               MOVE 16 TO RETURN-CODE
               STOP RUN
           END-IF
           OPEN I-O BIN-FILE
           IF WS-BIN-STATUS = '00'
               MOVE 'Y' TO WS-BIN-OPEN-FLAG
           END-IF
           IF NOT BIN-FILE-OPEN
               DISPLAY 'BINMOVE: BIN FILE OPEN ' WS-BIN-STATUS
               CLOSE TICKET-FILE
               MOVE 16 TO RETURN-CODE
               STOP RUN
           END-IF
           OPEN OUTPUT EXCEPT-FILE.

       1500-CHECK-WAREHOUSE.
           SET WH-IX TO 1
           SEARCH WH-ENTRY
               AT END
                   DISPLAY 'BINMOVE: UNKNOWN WAREHOUSE ' TH-WAREHOUSE
               WHEN WH-CODE (WH-IX) = TH-WAREHOUSE
                   MOVE 'Y' TO WS-WH-FLAG
           END-SEARCH.

       2000-READ-TICKET.
           READ TICKET-FILE
               AT END MOVE 'Y' TO WS-EOF-FLAG
           END-READ.

       3000-PROCESS-TICKET.
           EVALUATE TM-TYPE
               WHEN 'M'
                   ADD 1 TO WS-MOVES
                   PERFORM 3100-DISPATCH THRU 3100-EXIT
               WHEN 'T'
                   IF TT-COUNT NOT = WS-MOVES
                       DISPLAY 'BINMOVE: TRAILER COUNT ' TT-COUNT
                   END-IF
               WHEN OTHER
                   ADD 1 TO WS-REJECTS
           END-EVALUATE
           PERFORM 2000-READ-TICKET.

       3100-DISPATCH.
           GO TO 3110-RELOCATE 3120-RECOUNT 3130-CLEAR
               DEPENDING ON TM-ACTION.
           MOVE TM-FROM-BIN TO EX-BIN
           MOVE 'UNKNOWN ACTION' TO EX-TEXT
           PERFORM 8000-WRITE-EXCEPTION
           GO TO 3100-EXIT.

       3110-RELOCATE.
           MOVE TM-FROM-BIN TO WS-SLOT
           READ BIN-FILE
               INVALID KEY MOVE 'N' TO WS-FROM-FLAG
               NOT INVALID KEY MOVE 'Y' TO WS-FROM-FLAG
           END-READ
           IF NOT FROM-FOUND
               MOVE TM-FROM-BIN TO EX-BIN
               MOVE 'FROM BIN NOT ON FILE' TO EX-TEXT
               PERFORM 8000-WRITE-EXCEPTION
               GO TO 3100-EXIT
           END-IF
           IF BIN-IS-LOCKED
               MOVE TM-FROM-BIN TO EX-BIN
               MOVE 'FROM BIN LOCKED' TO EX-TEXT
               PERFORM 8000-WRITE-EXCEPTION
               GO TO 3100-EXIT
           END-IF
           MOVE 'V' TO CK-OPERATION
           MOVE TM-FROM-BIN TO CK-BIN
           MOVE TM-QTY TO CK-QTY
           CALL 'BINCHK' USING WS-CHECK-AREA
           IF NOT CK-PASSED
               MOVE TM-FROM-BIN TO EX-BIN
               MOVE 'REJECTED BY BINCHK' TO EX-TEXT
               PERFORM 8000-WRITE-EXCEPTION
               GO TO 3100-EXIT
           END-IF
           IF BIN-QTY < TM-QTY
               MOVE 0 TO BIN-QTY
           ELSE
               SUBTRACT TM-QTY FROM BIN-QTY
           END-IF
           REWRITE BIN-REC
               INVALID KEY DISPLAY 'BINMOVE: REWRITE ' WS-BIN-STATUS
           END-REWRITE
           MOVE 'L' TO CK-OPERATION
           MOVE TM-TO-BIN TO CK-BIN
           CALL 'BINCHK' USING WS-CHECK-AREA
           IF CK-PASSED
               ADD 1 TO WS-APPLIED
           ELSE
               DISPLAY 'BINMOVE: LOG FAILED ' CK-RESULT
           END-IF
           GO TO 3100-EXIT.

       3120-RECOUNT.
           MOVE TM-FROM-BIN TO WS-SLOT
           READ BIN-FILE
               INVALID KEY
                   MOVE TM-FROM-BIN TO EX-BIN
                   MOVE 'RECOUNT OF AN EMPTY BIN' TO EX-TEXT
                   PERFORM 8000-WRITE-EXCEPTION
                   GO TO 3100-EXIT
           END-READ
           IF BIN-COLD
               DISPLAY 'BINMOVE: COLD BIN RECOUNT ' BIN-NUMBER
           END-IF
           MOVE TM-QTY TO BIN-QTY
           REWRITE BIN-REC
           ADD 1 TO WS-APPLIED
           GO TO 3100-EXIT.

       3130-CLEAR.
           MOVE TM-FROM-BIN TO WS-SLOT
           DELETE BIN-FILE RECORD
               INVALID KEY
                   MOVE TM-FROM-BIN TO EX-BIN
                   MOVE 'CLEAR OF AN EMPTY BIN' TO EX-TEXT
                   PERFORM 8000-WRITE-EXCEPTION
               NOT INVALID KEY
                   ADD 1 TO WS-APPLIED
           END-DELETE.

       3100-EXIT.
           EXIT.

       8000-WRITE-EXCEPTION.
           ADD 1 TO WS-REJECTS
           WRITE EXCEPT-LINE FROM WS-EXC-DETAIL.

       9000-CLOSE.
           IF BIN-FILE-OPEN
               CLOSE BIN-FILE EXCEPT-FILE
           END-IF
           CLOSE TICKET-FILE
           DISPLAY 'BINMOVE: MOVES ' WS-MOVES ' APPLIED ' WS-APPLIED
               ' REJECTED ' WS-REJECTS
           STOP RUN.
