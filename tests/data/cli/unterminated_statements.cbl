       IDENTIFICATION DIVISION.
       PROGRAM-ID. UNTERM.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 WS-X PIC 9.
       PROCEDURE DIVISION.
       MAIN-PARA.
           PERFORM SUB-PARA
           ADD 1 TO
       SUB-PARA.
           DISPLAY 'SUB'
           MOVE WS-X TO
       NEXT-PARA.
           PERFORM
       LAST-PARA.
           DISPLAY 'LAST'.
