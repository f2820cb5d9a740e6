       IDENTIFICATION DIVISION.
       PROGRAM-ID. EXP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY MEMA.
       PROCEDURE DIVISION.
           DISPLAY A.
           STOP RUN.

%%%%
       COPY MEMB.

%%%%
       COPY MEMC.

%%%%
       COPY MEMA.
