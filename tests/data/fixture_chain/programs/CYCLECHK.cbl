       IDENTIFICATION DIVISION.
       PROGRAM-ID. CYCLECHK.
      * Reads the run's control card; a billing cycle that is not a
      * day from 1 to 28 stops the run.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 CONTROL-CARD.
          05 CC-CYCLE               PIC XX.
          05 CC-CYCLE-N REDEFINES CC-CYCLE PIC 99.
             88 CC-VALID-CYCLE      VALUE 1 THRU 28.
          05 CC-RUN-TYPE            PIC X.
             88 CC-FULL-RUN         VALUE 'F'.
       PROCEDURE DIVISION.
       MAIN-PARA.
           ACCEPT CONTROL-CARD
           IF CC-CYCLE IS NOT NUMERIC OR NOT CC-VALID-CYCLE
               DISPLAY 'BAD CYCLE ' CC-CYCLE
               MOVE 8 TO RETURN-CODE
               STOP RUN
           END-IF
           IF CC-FULL-RUN
               DISPLAY 'FULL RUN, CYCLE ' CC-CYCLE-N
           ELSE
               DISPLAY 'DELTA RUN, CYCLE ' CC-CYCLE-N
           END-IF
           STOP RUN.
