       IDENTIFICATION DIVISION.
       PROGRAM-ID. FDDEPEND.
      * The record length of IN-FILE is held in REC-LEN of WS-B, named
      * only by the FD's RECORD VARYING clause, its qualifier on a line
      * of its own.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'IN.DAT'
               ORGANIZATION IS SEQUENTIAL.
       DATA DIVISION.
       FILE SECTION.
       FD IN-FILE
           RECORD VARYING FROM 1 TO 80 CHARACTERS
               DEPENDING ON REC-LEN
                  OF WS-B.
       01 IN-REC PIC X(80).
       WORKING-STORAGE SECTION.
       01 WS-B.
          05 REC-LEN PIC 9(4) COMP.
       01 WS-IDLE PIC X.
       PROCEDURE DIVISION.
           OPEN INPUT IN-FILE
           READ IN-FILE
           DISPLAY IN-REC
           CLOSE IN-FILE
           STOP RUN.
