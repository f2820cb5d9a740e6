       IDENTIFICATION DIVISION.
       PROGRAM-ID. DYNCALLS.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-PGM              PIC X(8) VALUE 'PROGA'.
       01  WS-OTHER            PIC X(8) VALUE 'OTHERPGM'.
       01  WS-INPUT            PIC X(8).
       01  WS-TERM             PIC X(8).
       01  WS-FLAG             PIC X.
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE 'progb' TO WS-PGM.
           MOVE WS-INPUT TO WS-OTHER.
           ACCEPT WS-TERM.
           CALL 'SUBPGM'.
           CALL WS-PGM.
           CALL WS-OTHER.
           IF WS-FLAG = 'Y'
               CALL WS-TERM
           END-IF.
           GOBACK.
