      * A program that declares < its currency sign (CURRENCY without
      * SIGN): each PICTURE position of it counts as a $ would. Each
      * record's LENGTH OF is displayed as "NAME LENGTH".
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CURRENCY-LESS.
       ENVIRONMENT DIVISION.
       CONFIGURATION SECTION.
       SPECIAL-NAMES.
           CURRENCY "<".
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  AMOUNTS.
           05  A-L   PIC <(3),<<<.99.
           05  A-M   PIC <9999.
       01  LEN       PIC 9(9).
       PROCEDURE DIVISION.
           MOVE LENGTH OF AMOUNTS TO LEN
           DISPLAY "AMOUNTS " LEN
           STOP RUN.
