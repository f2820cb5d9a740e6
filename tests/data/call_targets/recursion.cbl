       IDENTIFICATION DIVISION.
       PROGRAM-ID. RECURSE.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-X                PIC 9.
       01  WS-PGM              PIC X(8).
       PROCEDURE DIVISION.
       MAIN-PARA.
           PERFORM SELF-PARA.
           PERFORM MIX-A.
           MOVE '"RECURSE"' TO WS-PGM.
           CALL 'recurse'.
           CALL WS-PGM.
           GO TO STOP-A.
       SELF-PARA.
           IF WS-X = 1
               PERFORM SELF-PARA
           END-IF.
       MIX-A.
           GO TO MIX-B.
       MIX-B.
           PERFORM MIX-A.
       STOP-A.
           GO TO STOP-B.
       STOP-B.
           IF WS-X = 1
               STOP RUN
           END-IF.
           IF WS-X = 3
               GO TO OUT-A
           END-IF.
           GO TO STOP-A.
       OUT-A.
           GO TO OUT-B.
       OUT-B.
           IF WS-X = 2
               GO TO DONE-PARA
           END-IF.
           IF WS-X = 4
               GO TO TRAP-A
           END-IF.
           GO TO OUT-A.
       TRAP-A.
           GO TO TRAP-B.
       TRAP-B.
           GO TO TRAP-A.
       DONE-PARA.
           GOBACK.
