       IDENTIFICATION DIVISION.
       PROGRAM-ID. RELSLOT.
      * Stock moves: each move names the bin it is picked from, and the
      * bin file is a RELATIVE file read by that bin number.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT MOVE-FILE ASSIGN TO 'MOVES.DAT'
               FILE STATUS IS WS-MFS.
           SELECT BIN-FILE ASSIGN TO 'BINS.REL'
               ORGANIZATION IS RELATIVE ACCESS MODE IS RANDOM
               RELATIVE KEY IS WS-SLOT
               FILE STATUS IS WS-BFS.
       DATA DIVISION.
       FILE SECTION.
       FD MOVE-FILE.
       01 MOVE-REC.
          05 MV-ITEM      PIC X(6).
          05 MV-FROM-BIN  PIC 9(3).
          05 MV-QTY       PIC 9(4).
       FD BIN-FILE.
       01 BIN-REC.
          05 BIN-LOC      PIC X(8).
          05 BIN-ONHAND   PIC 9(5).
       WORKING-STORAGE SECTION.
       01 WS-MFS          PIC XX.
       01 WS-BFS          PIC XX.
       01 WS-SLOT         PIC 9(4).
       01 WS-FOUND        PIC 9(4) VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT MOVE-FILE BIN-FILE.
           PERFORM UNTIL WS-MFS NOT = '00'
               READ MOVE-FILE
                   AT END CONTINUE
                   NOT AT END PERFORM APPLY-MOVE
               END-READ
           END-PERFORM.
           CLOSE MOVE-FILE BIN-FILE.
           DISPLAY 'FOUND=' WS-FOUND.
           STOP RUN.
       APPLY-MOVE.
           MOVE MV-FROM-BIN TO WS-SLOT.
           READ BIN-FILE
               INVALID KEY DISPLAY 'MISSING BIN ' WS-SLOT
               NOT INVALID KEY
                   ADD 1 TO WS-FOUND
                   IF BIN-ONHAND > 100
                       DISPLAY 'PICK ' MV-ITEM
                   ELSE
                       DISPLAY 'SHORT ' MV-ITEM
                   END-IF
           END-READ.
