       IDENTIFICATION DIVISION.
       PROGRAM-ID. WHOLEP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WH-USED               PIC X(4).
       01  WH-IDLE               PIC X(4).
       PROCEDURE DIVISION.
       MAIN-PARA.
           DISPLAY WH-USED
           STOP RUN.
