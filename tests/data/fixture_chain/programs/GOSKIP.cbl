       IDENTIFICATION DIVISION.
       PROGRAM-ID. GOSKIP.
      * Skips a record through GO TO before the checks that follow.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'SKIPIN.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-IN-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD IN-FILE.
       01 IN-REC.
          05 IN-CODE                PIC X.
          05 IN-B                   PIC X.
          05 IN-AMT                 PIC 9(3).
       WORKING-STORAGE SECTION.
       01 WS-IN-STATUS              PIC XX.
       01 WS-EOF                    PIC X VALUE 'N'.
       01 WS-FOUND                  PIC X VALUE 'N'.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT IN-FILE
           IF WS-IN-STATUS NOT = '00'
               DISPLAY 'OPEN ' WS-IN-STATUS
               STOP RUN
           END-IF
           PERFORM READ-IN
           PERFORM DO-REC THRU DO-REC-EXIT UNTIL WS-EOF = 'Y'
           CLOSE IN-FILE
           STOP RUN.
       READ-IN.
           READ IN-FILE AT END MOVE 'Y' TO WS-EOF END-READ.
       DO-REC.
           IF IN-CODE = 'X'
               GO TO DO-REC-EXIT
           END-IF
           IF IN-AMT > 500
               DISPLAY 'HIGH'
           ELSE
               DISPLAY 'LOW'
           END-IF
           IF IN-AMT > 900
               GO TO DO-REC-EXIT
           END-IF
           IF IN-AMT > 950
               DISPLAY 'TOP'
           ELSE
               DISPLAY 'NOT TOP'
           END-IF
           MOVE 'N' TO WS-FOUND
           IF IN-B = IN-CODE
               MOVE 'Y' TO WS-FOUND
           END-IF
           IF WS-FOUND = 'N'
               GO TO DO-REC-EXIT
           END-IF
           IF IN-B = 'Q'
               DISPLAY 'Q'
           ELSE
               DISPLAY 'NOT Q'
           END-IF.
       DO-REC-EXIT.
           PERFORM READ-IN.
