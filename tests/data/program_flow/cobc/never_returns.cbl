       IDENTIFICATION DIVISION.
       PROGRAM-ID. NEVERRET.
       PROCEDURE DIVISION.
       MAIN-P.
           PERFORM WORK-P
           PERFORM END-P
           DISPLAY 'NEVER SHOWN'
           PERFORM AFTER-END.
       WORK-P.
           DISPLAY 'WORK'.
       END-P.
           DISPLAY 'END'
           GOBACK.
       AFTER-END.
           DISPLAY 'NEVER SHOWN EITHER'.
