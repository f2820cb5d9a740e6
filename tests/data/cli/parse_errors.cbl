       IDENTIFICATION DIVISION.
       PROGRAM-ID. ERRS.
       PROCEDURE DIVISION.
       MAIN-LOGIC.
           DISPLAY ~ 1
           DISPLAY ~ 2
           STOP RUN.
