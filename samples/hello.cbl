       IDENTIFICATION DIVISION.
       PROGRAM-ID. HELLO.
      * A small program to show what trellan reads.
       ENVIRONMENT DIVISION.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-COUNTER          PIC 9(4) VALUE ZERO.
       01  WS-NAME             PIC X(20) VALUE 'WORLD'.
       01  WS-FLAG             PIC X.
           88  WS-DONE         VALUE 'Y'.
       PROCEDURE DIVISION.
       MAIN-PARA.
           PERFORM GREET-PARA 3 TIMES
           IF WS-DONE
               DISPLAY 'DONE'
           ELSE
               MOVE 'Y' TO WS-FLAG
           END-IF
           STOP RUN.
       GREET-PARA.
           ADD 1 TO WS-COUNTER
           DISPLAY 'HELLO, ' WS-NAME.
