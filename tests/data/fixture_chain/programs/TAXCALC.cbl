       IDENTIFICATION DIVISION.
       PROGRAM-ID. TAXCALC.
      *----------------------------------------------------------------
      * SALES TAX.  'O' OPENS A RUN, 'C' COMPUTES THE TAX OF ONE
      * AMOUNT BY ITS TAX CODE (S STANDARD, R REDUCED, Z ZERO), 'F'
      * ENDS THE RUN.  RC '00' WHEN DONE, '20' FOR AN UNKNOWN TAX CODE,
      * '30' FOR A CALL OUTSIDE AN OPEN RUN.
      *----------------------------------------------------------------
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-OPEN                     PIC X VALUE 'N'.
       LINKAGE SECTION.
       01  LK-TAX-AREA.
           05  LK-OPERATION            PIC X.
           05  LK-TAX-CODE             PIC X.
           05  LK-AMOUNT               PIC 9(7)V99.
           05  LK-TAX                  PIC 9(7)V99.
           05  LK-RC                   PIC XX.
       PROCEDURE DIVISION USING LK-TAX-AREA.
       0000-TAX.
           MOVE '00' TO LK-RC
           EVALUATE LK-OPERATION
               WHEN 'O'
                   MOVE 'Y' TO WS-OPEN
               WHEN 'F'
                   MOVE 'N' TO WS-OPEN
               WHEN 'C'
                   IF WS-OPEN NOT = 'Y'
                       MOVE '30' TO LK-RC
                   ELSE
                       PERFORM 1000-COMPUTE
                   END-IF
               WHEN OTHER
                   MOVE '30' TO LK-RC
           END-EVALUATE
           GOBACK.
       1000-COMPUTE.
           EVALUATE LK-TAX-CODE
               WHEN 'S'
                   COMPUTE LK-TAX ROUNDED = LK-AMOUNT * 0.20
               WHEN 'R'
                   COMPUTE LK-TAX ROUNDED = LK-AMOUNT * 0.05
               WHEN 'Z'
                   MOVE 0 TO LK-TAX
               WHEN OTHER
                   MOVE 0 TO LK-TAX
                   MOVE '20' TO LK-RC
           END-EVALUATE.
