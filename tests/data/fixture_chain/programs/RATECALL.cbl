       IDENTIFICATION DIVISION.
       PROGRAM-ID. RATECALL.
      * Opens a session with the rate service, then asks it for the
      * day's rate; either answer other than a success stops the run.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 SVC-AREA.
          05 OPER                   PIC X.
          05 RC                     PIC XX.
          05 RATE                   PIC 9(3).
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE 'O' TO OPER
           CALL 'RATESVC' USING SVC-AREA
           IF RC = '00'
               CONTINUE
           ELSE
               DISPLAY 'E1 ' RC
               STOP RUN
           END-IF
           MOVE 'R' TO OPER
           CALL 'RATESVC' USING SVC-AREA
           IF RC = '00'
               CONTINUE
           ELSE
               DISPLAY 'E2 ' RC
               STOP RUN
           END-IF
           DISPLAY 'RATE=' RATE
           STOP RUN.
