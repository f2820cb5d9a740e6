       IDENTIFICATION DIVISION.
       PROGRAM-ID. STOCKRUN.
      * Nightly stock run. The movement file holds a batch header, one
      * detail per movement and a batch trailer, each its own record
      * told apart by the type byte. A detail names the bin it moves
      * stock out of (the bin file is RELATIVE, by bin number) and the
      * supplier by its short name (an alternate key of the supplier
      * master). Then the supplier master is listed from the first
      * supplier code the run card names, by START and READ NEXT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT MOVE-FILE ASSIGN TO 'MOVES.DAT'
               FILE STATUS IS WS-MOVE-FS.
           SELECT BIN-FILE ASSIGN TO 'BINS.REL'
               ORGANIZATION IS RELATIVE ACCESS MODE IS RANDOM
               RELATIVE KEY IS WS-BIN-SLOT
               FILE STATUS IS WS-BIN-FS.
           SELECT SUPP-FILE ASSIGN TO 'SUPP.IDX'
               ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC
               RECORD KEY IS SUP-CODE
               ALTERNATE RECORD KEY IS SUP-SHORT-NAME
               FILE STATUS IS WS-SUPP-FS.
       DATA DIVISION.
       FILE SECTION.
       FD MOVE-FILE.
       01 MV-HEADER.
          05 MV-H-TYPE        PIC X.
          05 MV-H-BATCH       PIC 9(5).
          05 MV-H-DATE        PIC 9(8).
          05 FILLER           PIC X(10).
       01 MV-DETAIL.
          05 MV-D-TYPE        PIC X.
          05 MV-D-ITEM        PIC X(6).
          05 MV-D-BIN         PIC 9(3).
          05 MV-D-QTY         PIC 9(4).
          05 MV-D-SUPPLIER    PIC X(10).
       01 MV-TRAILER.
          05 MV-T-TYPE        PIC X.
          05 MV-T-COUNT       PIC 9(5).
       FD BIN-FILE.
       01 BIN-REC.
          05 BIN-LOCATION     PIC X(8).
          05 BIN-ON-HAND      PIC 9(5).
          05 BIN-STATUS       PIC X.
             88 BIN-FROZEN    VALUE 'F'.
       FD SUPP-FILE.
       01 SUPP-REC.
          05 SUP-CODE         PIC X(5).
          05 SUP-SHORT-NAME   PIC X(10).
          05 SUP-RATING       PIC 9.
       WORKING-STORAGE SECTION.
       01 WS-MOVE-FS          PIC XX.
       01 WS-BIN-FS           PIC XX.
       01 WS-SUPP-FS          PIC XX.
       01 WS-BIN-SLOT         PIC 9(4).
       01 WS-COUNTS.
          05 WS-DETAILS       PIC 9(5) VALUE 0.
          05 WS-PICKED        PIC 9(5) VALUE 0.
          05 WS-LISTED        PIC 9(5) VALUE 0.
       01 WS-RUN-CARD.
          05 WS-CARD-FROM     PIC X(5).
       PROCEDURE DIVISION.
       0000-MAIN.
           ACCEPT WS-RUN-CARD.
           OPEN INPUT MOVE-FILE BIN-FILE SUPP-FILE.
           IF WS-MOVE-FS NOT = '00'
               DISPLAY 'MOVES OPEN ' WS-MOVE-FS
               STOP RUN
           END-IF.
           PERFORM 1000-NEXT-MOVE UNTIL WS-MOVE-FS NOT = '00'.
           PERFORM 3000-LIST-SUPPLIERS.
           CLOSE MOVE-FILE BIN-FILE SUPP-FILE.
           DISPLAY 'DETAILS=' WS-DETAILS.
           DISPLAY 'PICKED=' WS-PICKED.
           STOP RUN.
       1000-NEXT-MOVE.
           READ MOVE-FILE
               AT END CONTINUE
               NOT AT END
                   EVALUATE MV-H-TYPE
                       WHEN 'H'
                           DISPLAY 'BATCH ' MV-H-BATCH
                       WHEN 'D'
                           PERFORM 2000-ONE-DETAIL
                       WHEN 'T'
                           DISPLAY 'TRAILER ' MV-T-COUNT
                       WHEN OTHER
                           DISPLAY 'BAD RECORD TYPE ' MV-H-TYPE
                   END-EVALUATE
           END-READ.
       2000-ONE-DETAIL.
           ADD 1 TO WS-DETAILS.
           MOVE MV-D-BIN TO WS-BIN-SLOT.
           READ BIN-FILE
               INVALID KEY DISPLAY 'MISSING BIN ' WS-BIN-SLOT
               NOT INVALID KEY
                   IF BIN-FROZEN
                       DISPLAY 'FROZEN ' BIN-LOCATION
                   ELSE
                       ADD 1 TO WS-PICKED
                   END-IF
           END-READ.
           MOVE MV-D-SUPPLIER TO SUP-SHORT-NAME.
           READ SUPP-FILE KEY IS SUP-SHORT-NAME
               INVALID KEY DISPLAY 'MISSING SUPPLIER ' MV-D-SUPPLIER
               NOT INVALID KEY
                   IF SUP-RATING < 3
                       DISPLAY 'WATCH ' SUP-CODE
                   END-IF
           END-READ.
       3000-LIST-SUPPLIERS.
           MOVE WS-CARD-FROM TO SUP-CODE.
           START SUPP-FILE KEY IS NOT LESS THAN SUP-CODE
               INVALID KEY DISPLAY 'MISSING FROM ' WS-CARD-FROM
           END-START.
           PERFORM UNTIL WS-SUPP-FS NOT = '00'
               READ SUPP-FILE NEXT
                   AT END CONTINUE
                   NOT AT END ADD 1 TO WS-LISTED
               END-READ
           END-PERFORM.
