       IDENTIFICATION DIVISION.
       PROGRAM-ID. HDTRPT.
      * A header, details and a trailer in one file: the record type
      * picks the view of the body. Every arm says its tag.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'HDTIN.DAT'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-FS.
       DATA DIVISION.
       FILE SECTION.
       FD  IN-FILE.
       01  IN-REC.
           05  REC-TYPE            PIC X.
               88  REC-HEADER      VALUE 'H'.
               88  REC-DETAIL      VALUE 'D'.
               88  REC-TRAILER     VALUE 'T'.
           05  REC-BODY.
               10  HDR-DATE        PIC 9(8).
               10  HDR-NAME        PIC X(11).
           05  DTL-BODY REDEFINES REC-BODY.
               10  DTL-ACCT        PIC X(10).
               10  DTL-ACCT-PARTS REDEFINES DTL-ACCT.
                   15  DTL-COMPANY PIC 99.
                   15  DTL-COSTC   PIC 999.
                   15  DTL-NUMBER  PIC 9(5).
               10  DTL-AMOUNT      PIC S9(5)V99.
               10  DTL-DAY-X       PIC XX.
               10  DTL-DAY REDEFINES DTL-DAY-X PIC 99.
                   88  DTL-DAY-OK  VALUE 1 THRU 28.
           05  TRL-BODY REDEFINES REC-BODY.
               10  TRL-COUNT       PIC 9(5).
               10  TRL-TOTAL       PIC S9(9)V99 COMP-3.
               10  FILLER          PIC X(9).
       WORKING-STORAGE SECTION.
       01  WS-FS                   PIC XX.
       01  WS-EOF                  PIC X VALUE 'N'.
       01  WS-TOTAL                PIC S9(9)V99 VALUE 0.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT IN-FILE.
           IF WS-FS NOT = '00'
               DISPLAY '@43/THEN'
               STOP RUN ELSE DISPLAY '@43/ELSE'
           END-IF.
           PERFORM UNTIL WS-EOF = 'Y'
               READ IN-FILE
                   AT END MOVE 'Y' TO WS-EOF
                   NOT AT END PERFORM DO-REC
               END-READ
           END-PERFORM.
           CLOSE IN-FILE.
           DISPLAY 'TOTAL ' WS-TOTAL.
           STOP RUN.
       DO-REC.
           EVALUATE TRUE
               WHEN REC-HEADER
                   DISPLAY '@57/WHEN_1'
                   PERFORM DO-HEADER
               WHEN REC-DETAIL
                   DISPLAY '@57/WHEN_2'
                   ADD DTL-AMOUNT TO WS-TOTAL
                   PERFORM DO-DETAIL
               WHEN REC-TRAILER
                   DISPLAY '@57/WHEN_3'
                   ADD TRL-TOTAL TO WS-TOTAL
               WHEN OTHER
                   DISPLAY '@57/WHEN_OTHER'
           END-EVALUATE.
       DO-HEADER.
           IF HDR-DATE > 20200101
               DISPLAY '@72/THEN'
           ELSE
               DISPLAY '@72/ELSE'
           END-IF.
       DO-DETAIL.
           IF DTL-COMPANY = 42
               DISPLAY '@78/THEN'
           ELSE
               DISPLAY '@78/ELSE'
           END-IF.
           IF DTL-DAY-OK
               DISPLAY '@83/THEN'
           ELSE
               DISPLAY '@83/ELSE'
           END-IF.
           IF DTL-AMOUNT > 500
               DISPLAY '@88/THEN'
           ELSE
               DISPLAY '@88/ELSE'
           END-IF.
