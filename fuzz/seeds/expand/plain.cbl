       IDENTIFICATION DIVISION.
       PROGRAM-ID. EXP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY MEMA.
       COPY MEMB REPLACING ==:P:== BY ==WS-==.
       PROCEDURE DIVISION.
           DISPLAY A.
           STOP RUN.

%%%%
       01 A PIC X.

%%%%
       01 :P:B PIC 9.
