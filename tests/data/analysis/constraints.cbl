       IDENTIFICATION DIVISION.
       PROGRAM-ID. CONSTRS.
      * Branch constraints: a read loop on an end-of-file flag, and
      * IF, EVALUATE and SEARCH on fields the input record feeds and on
      * internal fields.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CUST-FILE ASSIGN TO 'CUSTIN'.
           SELECT RPT-FILE ASSIGN TO 'RPTOUT'.
       DATA DIVISION.
       FILE SECTION.
       FD CUST-FILE.
       01 CUST-REC.
          05 CUST-ID        PIC 9(5).
          05 CUST-TYPE      PIC X.
             88 CUST-RETAIL VALUE 'R'.
             88 CUST-TRADE  VALUE 'T' 'W'.
          05 CUST-BALANCE   PIC S9(7)V99.
          05 CUST-REGION    PIC X(2).
          05 CUST-NAME      PIC X(20).
       FD RPT-FILE.
       01 RPT-LINE          PIC X(80).
       WORKING-STORAGE SECTION.
       01 WS-FLAGS.
          05 WS-EOF         PIC X VALUE 'N'.
             88 END-OF-CUST VALUE 'Y'.
          05 WS-COUNT       PIC 9(5) VALUE 0.
       01 WS-TABLE.
          05 WS-REGION-CODE PIC X(2) OCCURS 4 INDEXED BY WS-IX.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT CUST-FILE OUTPUT RPT-FILE
           PERFORM UNTIL WS-EOF = 'Y'
              READ CUST-FILE
                 AT END MOVE 'Y' TO WS-EOF
                 NOT AT END PERFORM CHECK-CUST
              END-READ
           END-PERFORM
           CLOSE CUST-FILE RPT-FILE
           STOP RUN.
       CHECK-CUST.
           ADD 1 TO WS-COUNT
           IF CUST-BALANCE > 1000 AND CUST-TYPE = 'R'
              MOVE 'BIG RETAIL' TO RPT-LINE
           ELSE
              IF WS-COUNT > 100
                 MOVE 'MANY' TO RPT-LINE
              END-IF
           END-IF
           IF CUST-TRADE
              MOVE 'TRADE' TO RPT-LINE
           END-IF
           EVALUATE CUST-REGION
              WHEN 'NE' MOVE 'NORTH EAST' TO RPT-LINE
              WHEN SPACES MOVE 'NONE' TO RPT-LINE
              WHEN 'A0' THRU 'A9' MOVE 'AREA' TO RPT-LINE
              WHEN OTHER MOVE 'ELSEWHERE' TO RPT-LINE
           END-EVALUATE
           EVALUATE WS-COUNT
              WHEN 1 MOVE 'FIRST' TO RPT-LINE
           END-EVALUATE
           SET WS-IX TO 1
           SEARCH WS-REGION-CODE
              AT END MOVE 'UNKNOWN' TO RPT-LINE
              WHEN CUST-REGION = 'SW' MOVE 'SOUTH WEST' TO RPT-LINE
              WHEN WS-COUNT = 0 MOVE 'NONE' TO RPT-LINE
           END-SEARCH
           IF CUST-ID IS NUMERIC
              WRITE RPT-LINE
           END-IF.
