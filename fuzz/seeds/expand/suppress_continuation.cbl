       IDENTIFICATION DIVISION.
       PROGRAM-ID. EXP.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY MEMA SUPPRESS.
       COPY "MEM
      -    "B".
       01 X PIC X(40) VALUE "AAAA
      -    "BBBB".
       PROCEDURE DIVISION.
           DISPLAY A.
           STOP RUN.

%%%%
       01 A PIC X.

%%%%
       01 B PIC X.
