       IDENTIFICATION DIVISION.
       PROGRAM-ID. GODEPEND.
      * Routes each record by its category through GO TO DEPENDING ON.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'CATIN.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-IN-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD IN-FILE.
       01 IN-REC.
          05 IN-CAT                 PIC 9.
          05 IN-AMT                 PIC 9(3).
       WORKING-STORAGE SECTION.
       01 WS-IN-STATUS              PIC XX.
       01 WS-EOF                    PIC X VALUE 'N'.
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
           GO TO P1 P2 P3 DEPENDING ON IN-CAT.
           DISPLAY 'BAD CATEGORY'
           GO TO DO-REC-EXIT.
       P1.
           DISPLAY 'ONE'
           GO TO DO-REC-EXIT.
       P2.
           DISPLAY 'TWO'
           GO TO DO-REC-EXIT.
       P3.
           IF IN-AMT > 500
               DISPLAY 'HIGH'
           ELSE
               DISPLAY 'LOW'
           END-IF.
       DO-REC-EXIT.
           PERFORM READ-IN.
