       IDENTIFICATION DIVISION.
       PROGRAM-ID. ACCTSVC.
      * The account service: one operation per call, picked by the
      * request's operation code. 'B' checks a balance against its
      * limit, 'F' works out a fee; any other code is refused.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 WS-FEE-RATE               PIC V999 VALUE .015.
       LINKAGE SECTION.
       01 LK-REQUEST.
          05 LK-OP                  PIC X.
             88 LK-OP-BALANCE       VALUE 'B'.
             88 LK-OP-FEE           VALUE 'F'.
          05 LK-ACCT-ID             PIC 9(8).
          05 LK-AMOUNT              PIC S9(7)V99 COMP-3.
          05 LK-LIMIT               PIC S9(7)V99 COMP-3.
       01 LK-RESULT.
          05 LK-RESULT-CODE         PIC XX.
          05 LK-RESULT-AMOUNT       PIC S9(7)V99 COMP-3.
       PROCEDURE DIVISION USING LK-REQUEST LK-RESULT.
       0000-START.
           EVALUATE TRUE
             WHEN LK-OP-BALANCE PERFORM 1000-BALANCE THRU 1999-EXIT
             WHEN LK-OP-FEE PERFORM 2000-FEE THRU 2999-EXIT
             WHEN OTHER GO TO 9000-REFUSE.
           GO TO 9999-GOBACK.
       1000-BALANCE.
           MOVE 0 TO LK-RESULT-AMOUNT.
           IF LK-AMOUNT > LK-LIMIT
               MOVE 'OV' TO LK-RESULT-CODE
               GO TO 1999-EXIT
           END-IF.
           MOVE 'OK' TO LK-RESULT-CODE.
       1999-EXIT.
           EXIT.
       2000-FEE.
           IF LK-AMOUNT NOT > 0
               MOVE 'NF' TO LK-RESULT-CODE
               MOVE 0 TO LK-RESULT-AMOUNT
               GO TO 2999-EXIT
           END-IF.
           COMPUTE LK-RESULT-AMOUNT ROUNDED = LK-AMOUNT * WS-FEE-RATE.
           MOVE 'FE' TO LK-RESULT-CODE.
       2999-EXIT.
           EXIT.
       9000-REFUSE.
           MOVE 'XX' TO LK-RESULT-CODE.
           MOVE 0 TO LK-RESULT-AMOUNT.
       9999-GOBACK.
           GOBACK.
