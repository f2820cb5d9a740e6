      * A program that declares W its currency sign: each PICTURE
      * position of it counts as a $ would. Each record's LENGTH OF is
      * displayed as "NAME LENGTH".
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CURRENCY-W.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       SPECIAL-NAMES.
           CURRENCY SIGN IS "W".
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  AMOUNTS.
           05  A-J   PIC WWWWW.
           05  A-M   PIC W9999.
           05  A-E   PIC W,WW9.99.
       01  LEN       PIC 9(9).
       PROCEDURE DIVISION.
           MOVE LENGTH OF AMOUNTS TO LEN
           DISPLAY "AMOUNTS " LEN
           STOP RUN.
