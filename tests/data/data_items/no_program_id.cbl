       IDENTIFICATION DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  W-ONE                     PIC X.
       PROCEDURE DIVISION.
           STOP RUN.
