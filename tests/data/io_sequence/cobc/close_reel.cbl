       IDENTIFICATION DIVISION.
       PROGRAM-ID. CLOSEREEL.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT F ASSIGN TO 'REEL.DAT'
               FILE STATUS IS FS.
       DATA DIVISION.
       FILE SECTION.
       FD  F.
       01  R PIC X(4).
       WORKING-STORAGE SECTION.
       01  FS PIC XX.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN OUTPUT F
           MOVE 'AAAA' TO R
           WRITE R
           CLOSE F REEL
           DISPLAY 'CLOSE REEL ' FS
           MOVE 'BBBB' TO R
           WRITE R
           DISPLAY 'WRITE ' FS
           CLOSE F
           DISPLAY 'CLOSE ' FS
           OPEN INPUT F
           READ F
           DISPLAY 'READ ' FS ' ' R
           CLOSE F UNIT FOR REMOVAL
           DISPLAY 'CLOSE UNIT ' FS
           READ F
           DISPLAY 'READ ' FS ' ' R
           CLOSE F REEL FOR REMOVAL
           DISPLAY 'CLOSE REEL ' FS
           OPEN INPUT F
           DISPLAY 'OPEN ' FS
           CLOSE F
           DISPLAY 'CLOSE ' FS
           STOP RUN.
