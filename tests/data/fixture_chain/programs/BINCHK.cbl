       IDENTIFICATION DIVISION.
       PROGRAM-ID. BINCHK.
      *----------------------------------------------------------------
      * BIN MOVE CHECKS.  OPERATION 'V' VALIDATES A MOVE (A BIN IN THE
      * RANGE OF THE RACKS AND A QUANTITY ABOVE ZERO), 'L' LOGS IT.
      * RESULT '00' WHEN THE MOVE MAY GO ON, '10' OR '20' WHEN NOT.
      *----------------------------------------------------------------
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-LOGGED                   PIC 9(6) VALUE 0.
       LINKAGE SECTION.
       01  LK-CHECK-AREA.
           05  LK-OPERATION            PIC X.
           05  LK-BIN                  PIC 9(4).
           05  LK-QTY                  PIC 9(7).
           05  LK-RESULT               PIC XX.
       PROCEDURE DIVISION USING LK-CHECK-AREA.
       0000-CHECK.
           EVALUATE LK-OPERATION
               WHEN 'V'
                   IF LK-BIN = 0 OR LK-BIN > 5000
                       MOVE '10' TO LK-RESULT
                   ELSE
                       IF LK-QTY = 0
                           MOVE '20' TO LK-RESULT
                       ELSE
                           MOVE '00' TO LK-RESULT
                       END-IF
                   END-IF
               WHEN 'L'
                   ADD 1 TO WS-LOGGED
                   MOVE '00' TO LK-RESULT
               WHEN OTHER
                   MOVE '99' TO LK-RESULT
           END-EVALUATE
           GOBACK.
