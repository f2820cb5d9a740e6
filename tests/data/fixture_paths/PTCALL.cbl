       IDENTIFICATION DIVISION.
       PROGRAM-ID. PTCALL.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 WS-OP PIC X VALUE 'R'.
       01 WS-REC.
          05 WS-CODE PIC X.
          05 WS-AMT PIC 9(5).
       01 WS-STAT PIC XX.
       PROCEDURE DIVISION.
       MAIN-PARA.
           CALL 'PTFILE' USING WS-OP WS-REC WS-STAT
           IF WS-CODE = 'A'
              DISPLAY '@13/THEN'
           ELSE
              DISPLAY '@13/ELSE'
           END-IF
           IF WS-AMT > 500
              DISPLAY '@18/THEN'
           ELSE
              DISPLAY '@18/ELSE'
           END-IF
           IF WS-STAT = '99'
              DISPLAY '@23/THEN'
              STOP RUN
           END-IF
           CALL 'PTFILE' USING WS-OP WS-REC WS-STAT
           STOP RUN.
