       IDENTIFICATION DIVISION.
       PROGRAM-ID. CARDFUNC.
      * Runs one card per function: create, summary (by region or for
      * both), anything else; each reached a PERFORM below its test.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CARD-FILE ASSIGN TO 'FUNCCARD.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-CARD-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD CARD-FILE.
       01 CARD-REC.
          05 CD-FUNC                PIC X.
          05 CD-SCOPE               PIC X.
             88 CD-BY-REGION        VALUE 'R'.
             88 CD-BOTH             VALUE 'B'.
          05 CD-REGION              PIC X.
          05 CD-AMT                 PIC 9(3).
          05 CD-QTY                 PIC 9(2).
       WORKING-STORAGE SECTION.
       01 WS-CARD-STATUS            PIC XX.
       01 WS-EOF                    PIC X VALUE 'N'.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT CARD-FILE
           IF WS-CARD-STATUS NOT = '00'
               DISPLAY 'OPEN ' WS-CARD-STATUS
               STOP RUN
           END-IF
           PERFORM READ-CARD
           PERFORM DO-CARD UNTIL WS-EOF = 'Y'
           CLOSE CARD-FILE
           STOP RUN.
       READ-CARD.
           READ CARD-FILE AT END MOVE 'Y' TO WS-EOF END-READ.
       DO-CARD.
           EVALUATE CD-FUNC
               WHEN 'C'
                   PERFORM DO-CREATE
               WHEN 'S'
                   PERFORM DO-SUMMARY
               WHEN OTHER
                   PERFORM DO-OTHER
           END-EVALUATE
           PERFORM READ-CARD.
       DO-CREATE.
           IF CD-AMT > 100
               DISPLAY 'BIG'
           ELSE
               DISPLAY 'SMALL'
           END-IF.
       DO-SUMMARY.
           PERFORM SUM-SCOPE.
       SUM-SCOPE.
           IF CD-BY-REGION OR CD-BOTH
               PERFORM SUM-REGION
           END-IF.
       SUM-REGION.
           PERFORM REGION-LINE.
       REGION-LINE.
           IF CD-REGION = 'N'
               DISPLAY 'NORTH'
           ELSE
               DISPLAY 'SOUTH'
           END-IF.
       DO-OTHER.
           PERFORM OTHER-LINE.
       OTHER-LINE.
           IF CD-QTY > 5
               DISPLAY 'MANY'
           ELSE
               DISPLAY 'FEW'
           END-IF.
