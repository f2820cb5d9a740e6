       IDENTIFICATION DIVISION.
       PROGRAM-ID. TGNEST.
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
          05 IN-QTY     PIC 9(4).
          05 IN-CODE    PIC X(2).
          05 IN-KIND    PIC X.
          05 IN-ALT     PIC X(4).
          05 IN-ALT-N REDEFINES IN-ALT PIC 9(4).
          05 IN-LEVEL   PIC 9(2).
       WORKING-STORAGE SECTION.
       01 WS-STAT       PIC XX.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT INFILE
           READ INFILE
           IF IN-QTY > 10
               DISPLAY '@25/THEN'
               IF IN-CODE = 'AB'
                   DISPLAY '@27/THEN'
                   IF IN-KIND = 'K'
                       DISPLAY '@29/THEN'
                   ELSE
                       DISPLAY '@29/ELSE'
                   END-IF
               ELSE
                   DISPLAY '@27/ELSE'
               END-IF
           ELSE
               DISPLAY '@25/ELSE'
           END-IF
           IF IN-LEVEL = 1
               DISPLAY '@40/THEN'
           ELSE
               IF IN-LEVEL = 2
                   DISPLAY '@43/THEN'
               ELSE
                   IF IN-LEVEL > 50
                       DISPLAY '@46/THEN'
                   ELSE
                       DISPLAY '@46/ELSE'
                   END-IF
               END-IF
           END-IF
           EVALUATE TRUE
               WHEN IN-QTY > 500
                   DISPLAY '@53/WHEN_1'
               WHEN IN-QTY > 100
                   DISPLAY '@53/WHEN_2'
               WHEN OTHER
                   DISPLAY '@53/WHEN_OTHER'
           END-EVALUATE
           EVALUATE IN-KIND
               WHEN 'A'
                   DISPLAY '@61/WHEN_1'
               WHEN 'B' THRU 'D'
                   DISPLAY '@61/WHEN_2'
               WHEN OTHER
                   DISPLAY '@61/WHEN_OTHER'
           END-EVALUATE
           IF IN-ALT = 'ABCD'
               DISPLAY '@69/THEN'
           END-IF
           IF IN-ALT-N > 5000
               DISPLAY '@72/THEN'
           END-IF
           IF IN-KIND = 'X' OR IN-KIND = 'Y' OR IN-CODE = 'ZZ'
               DISPLAY '@75/THEN'
           ELSE
               DISPLAY '@75/ELSE'
           END-IF
           CLOSE INFILE
           STOP RUN.
