       IDENTIFICATION DIVISION.
       PROGRAM-ID. EXP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY ../OUTSIDE.
       COPY "../OUTSIDE".
       COPY "../lib/../OUTSIDE.cpy".
       COPY OUTSIDE OF "..".
       COPY MEMA IN "/etc".
       COPY "/etc/passwd".
       COPY "lib/../../OUTSIDE".
       PROCEDURE DIVISION.
           DISPLAY A.
           STOP RUN.

%%%%
       01 A PIC X.
