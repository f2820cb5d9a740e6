       IDENTIFICATION DIVISION.
       PROGRAM-ID. PLAINP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-USED               PIC X(4).
       01  WS-IDLE               PIC X(4).
       PROCEDURE DIVISION.
       MAIN-PARA.
           DISPLAY WS-USED
           STOP RUN.
