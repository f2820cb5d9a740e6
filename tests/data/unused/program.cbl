       IDENTIFICATION DIVISION.
       PROGRAM-ID. UNUSEDP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-LOCAL-USED         PIC X(4).
       01  WS-LOCAL-IDLE         PIC X(4).
       01  CB-SHARED             PIC X(2).
           COPY CUSTREC.
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE 'ABCD' TO WS-LOCAL-USED
           DISPLAY CB-NAME
           STOP RUN.
