       IDENTIFICATION DIVISION.
       PROGRAM-ID. ERRP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  W-ONE                     PIC X(2).
       PROCEDURE DIVISION.
           MOVE TO TO.
           STOP RUN.
