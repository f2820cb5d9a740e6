       IDENTIFICATION DIVISION.
       PROGRAM-ID. PTLOOK.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT TRAN ASSIGN TO 'PTTRAN.DAT'
               ORGANIZATION IS SEQUENTIAL FILE STATUS IS WS-TFS.
           SELECT MAST ASSIGN TO 'PTMAST.DAT'
               ORGANIZATION IS INDEXED ACCESS MODE IS RANDOM
               RECORD KEY IS M-KEY FILE STATUS IS WS-MFS.
       DATA DIVISION.
       FILE SECTION.
       FD TRAN.
       01 T-REC.
          05 T-KEY PIC X(4).
          05 T-TYPE PIC X.
       FD MAST.
       01 M-REC.
          05 M-KEY PIC X(4).
          05 M-NAME PIC X(6).
       WORKING-STORAGE SECTION.
       01 WS-TFS PIC XX.
       01 WS-MFS PIC XX.
       01 WS-EOF PIC X VALUE 'N'.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT TRAN
           IF WS-TFS NOT = '00'
              DISPLAY '@28/THEN'
              STOP RUN
           END-IF
           OPEN INPUT MAST
           PERFORM READ-TRAN
           PERFORM POST-TRAN UNTIL WS-EOF = 'Y'
           CLOSE TRAN
           CLOSE MAST
           STOP RUN.
       READ-TRAN.
           READ TRAN AT END MOVE 'Y' TO WS-EOF.
       POST-TRAN.
           MOVE T-KEY TO M-KEY
           READ MAST INVALID KEY DISPLAY 'NOT FOUND'.
           IF T-TYPE = 'Z'
              DISPLAY '@43/THEN'
              STOP RUN
           END-IF
           IF T-TYPE = 'A'
              DISPLAY '@47/THEN'
           ELSE
              DISPLAY '@47/ELSE'
           END-IF
           PERFORM READ-TRAN.
