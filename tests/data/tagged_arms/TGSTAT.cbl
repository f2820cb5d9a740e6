       IDENTIFICATION DIVISION.
       PROGRAM-ID. TGSTAT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT INFILE ASSIGN TO 'IN.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-STAT.
       DATA DIVISION.
       FILE SECTION.
       FD INFILE.
       01 IN-REC.
          05 IN-FLAG    PIC X.
             88 FLAG-ON VALUE 'Y'.
          05 IN-AMT     PIC 9(5).
          05 IN-NAME    PIC X(6).
          05 IN-DATE    PIC X(10).
          05 IN-CODE    PIC X(2).
       WORKING-STORAGE SECTION.
       01 WS-STAT.
          05 WS-STAT1   PIC X.
          05 WS-STAT2   PIC X.
       01 WS-KEY        PIC X(2) VALUE 'QQ'.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT INFILE
           IF WS-STAT NOT = '00'
               DISPLAY '@27/THEN'
               STOP RUN
           END-IF
           READ INFILE
           IF WS-STAT = '10'
               DISPLAY '@32/THEN'
               CLOSE INFILE
               STOP RUN
           END-IF
           IF NOT FLAG-ON
               DISPLAY '@37/THEN'
           ELSE
               DISPLAY '@37/ELSE'
               PERFORM FLAG-PARA
           END-IF
           IF NOT (IN-AMT > 100 AND IN-CODE = 'AB')
               DISPLAY '@43/THEN'
           ELSE
               DISPLAY '@43/ELSE'
           END-IF
           EVALUATE TRUE
               WHEN IN-AMT IS GREATER THAN OR EQUAL TO 90000
                   DISPLAY '@48/WHEN_1'
               WHEN IN-AMT IS LESS THAN 10 AND IN-CODE NOT = 'AB'
                   DISPLAY '@48/WHEN_2'
               WHEN OTHER
                   DISPLAY '@48/WHEN_OTHER'
           END-EVALUATE
           IF IN-NAME IS NUMERIC
               DISPLAY '@56/THEN'
           ELSE
               DISPLAY '@56/ELSE'
           END-IF
           IF IN-NAME IS ALPHABETIC
               DISPLAY '@61/THEN'
           ELSE
               DISPLAY '@61/ELSE'
           END-IF
           IF IN-DATE > '2024-06-30'
               DISPLAY '@66/THEN'
           ELSE
               DISPLAY '@66/ELSE'
           END-IF
           IF IN-CODE = WS-KEY
               DISPLAY '@71/THEN'
           END-IF
           IF IN-NAME = 'IT''S'
               DISPLAY '@74/THEN'
           END-IF
           CLOSE INFILE
           STOP RUN.
       FLAG-PARA.
           IF IN-AMT = 77
               DISPLAY '@80/THEN'
           ELSE
               DISPLAY '@80/ELSE'
           END-IF.
