       IDENTIFICATION DIVISION.
       PROGRAM-ID. BROKEN.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 WS-A PIC X(5).
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE "A" TO WS-A
           IF WS-A = "A"
               DISPLAY "X"
           ELSE ELSE ELSE.
           COMPUTE = = .
           STOP RUN.
