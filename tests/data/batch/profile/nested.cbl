       IDENTIFICATION DIVISION.
       PROGRAM-ID. NESTED.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 WS-A PIC 9(3) VALUE 1.
       01 WS-B PIC 9(3) VALUE 2.
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE 5 TO WS-A
           IF WS-A > 1
               IF WS-B > 1
                   IF WS-A > WS-B
                       DISPLAY "BIG"
                   END-IF
               END-IF
           END-IF
           DISPLAY WS-A
           MOVE 7 TO WS-B
           STOP RUN.
