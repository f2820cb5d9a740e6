       IDENTIFICATION DIVISION.
       PROGRAM-ID. COPYP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  OWN-REC.
           05  OWN-KEY               PIC X(3).
           COPY PARTREC.
       PROCEDURE DIVISION.
           STOP RUN.
