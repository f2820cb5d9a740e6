       IDENTIFICATION DIVISION.
       PROGRAM-ID. GATEUP.
      * Posts transactions that pass a check two PERFORMs above the
      * posting: the gate is a switch the check sets.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TRAN-FILE ASSIGN TO 'GATETRAN.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-TRAN-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD TRAN-FILE.
       01 TRAN-REC.
          05 T-CODE                 PIC X.
          05 T-AMT                  PIC S9(5) SIGN LEADING SEPARATE.
       WORKING-STORAGE SECTION.
       01 WS-TRAN-STATUS            PIC XX.
       01 WS-EOF                    PIC X VALUE 'N'.
       01 FAIL                      PIC 999 VALUE 0.
       01 WS-POSTED                 PIC 9(4) VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT TRAN-FILE
           IF WS-TRAN-STATUS NOT = '00'
               DISPLAY 'OPEN ' WS-TRAN-STATUS
               STOP RUN
           END-IF
           PERFORM READ-TRAN
           PERFORM P-CHECK UNTIL WS-EOF = 'Y'
           CLOSE TRAN-FILE
           DISPLAY 'WS-POSTED=' WS-POSTED
           STOP RUN.
       READ-TRAN.
           READ TRAN-FILE AT END MOVE 'Y' TO WS-EOF END-READ.
       P-CHECK.
           MOVE 0 TO FAIL
           IF T-CODE = 'X'
               CONTINUE
           ELSE
               MOVE 102 TO FAIL
           END-IF
           IF FAIL = 0
               PERFORM P-POST
           END-IF
           PERFORM READ-TRAN.
       P-POST.
           PERFORM P-UPD.
       P-UPD.
           ADD 1 TO WS-POSTED
           IF T-AMT >= 0
               DISPLAY 'CREDIT'
           ELSE
               DISPLAY 'DEBIT'
           END-IF.
