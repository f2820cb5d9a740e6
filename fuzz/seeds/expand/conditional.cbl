       PROGRAM-ID. EXP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       >>IF DEBUG
       COPY MEMA.
       >>ELSE
       COPY MEMB.
       >>END-IF
       PROCEDURE DIVISION.
           DISPLAY A.
           STOP RUN.

%%%%
       01 A PIC X.

%%%%
       01 B PIC X.
