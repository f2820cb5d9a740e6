       IDENTIFICATION DIVISION.
       PROGRAM-ID. REQREAD.
      * Reads the day's account requests and hands each to the
      * account service, counting what comes back.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT REQ-FILE ASSIGN TO 'ACCTREQ.DAT'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-REQ-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD REQ-FILE.
       01 REQ-REC.
          05 REQ-OP                 PIC X.
          05 REQ-ACCT-ID            PIC 9(8).
          05 REQ-AMOUNT             PIC S9(7)V99 COMP-3.
          05 REQ-LIMIT              PIC S9(7)V99 COMP-3.
          05 FILLER                 PIC X(1).
       WORKING-STORAGE SECTION.
       01 WS-REQ-STATUS             PIC XX.
          88 REQ-EOF                VALUE '10'.
       01 WS-REQUEST.
          05 WS-OP                  PIC X.
          05 WS-ACCT-ID             PIC 9(8).
          05 WS-AMOUNT              PIC S9(7)V99 COMP-3.
          05 WS-LIMIT               PIC S9(7)V99 COMP-3.
       01 WS-RESULT.
          05 WS-RESULT-CODE         PIC XX.
          05 WS-RESULT-AMOUNT       PIC S9(7)V99 COMP-3.
       01 READS                     PIC 9(6) VALUE 0.
       01 WS-ACCEPTED               PIC 9(6) VALUE 0.
       01 WS-FEES                   PIC 9(6) VALUE 0.
       01 WS-OVER                   PIC 9(6) VALUE 0.
       01 WS-REFUSED                PIC 9(6) VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT REQ-FILE.
           IF WS-REQ-STATUS NOT = '00'
               DISPLAY 'ACCTREQ OPEN ' WS-REQ-STATUS
               MOVE 12 TO RETURN-CODE
               STOP RUN
           END-IF.
           PERFORM READ-REQ.
           PERFORM SEND-REQ UNTIL REQ-EOF.
           CLOSE REQ-FILE.
           DISPLAY 'READS=' READS.
           DISPLAY 'WS-ACCEPTED=' WS-ACCEPTED.
           DISPLAY 'WS-FEES=' WS-FEES.
           DISPLAY 'WS-OVER=' WS-OVER.
           DISPLAY 'WS-REFUSED=' WS-REFUSED.
           STOP RUN.
       READ-REQ.
           READ REQ-FILE
               AT END SET REQ-EOF TO TRUE
           END-READ.
           ADD 1 TO READS.
       SEND-REQ.
           MOVE REQ-OP TO WS-OP.
           MOVE REQ-ACCT-ID TO WS-ACCT-ID.
           MOVE REQ-AMOUNT TO WS-AMOUNT.
           MOVE REQ-LIMIT TO WS-LIMIT.
           CALL 'ACCTSVC' USING WS-REQUEST WS-RESULT.
           EVALUATE WS-RESULT-CODE
               WHEN 'OK'
                   ADD 1 TO WS-ACCEPTED
               WHEN 'FE'
                   ADD 1 TO WS-FEES
               WHEN 'OV'
                   ADD 1 TO WS-OVER
               WHEN OTHER
                   ADD 1 TO WS-REFUSED
           END-EVALUATE.
           PERFORM READ-REQ.
