       PROCEDURE DIVISION.
       MAIN-LOGIC.
           STOP RUN.
