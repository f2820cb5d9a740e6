       IDENTIFICATION DIVISION.
       PROGRAM-ID. KINDSTOP.
      * Stops on a record of an unknown kind; kind B records go on to a
      * second test.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'KINDIN.DAT'
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-IN-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD IN-FILE.
       01 IN-REC.
          05 C-KIND                 PIC X.
             88 C-A                 VALUE 'A'.
             88 C-B                 VALUE 'B'.
          05 C-AMT                  PIC 9(3).
       WORKING-STORAGE SECTION.
       01 WS-IN-STATUS              PIC XX.
       01 WS-EOF                    PIC X VALUE 'N'.
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT IN-FILE
           IF WS-IN-STATUS NOT = '00'
               DISPLAY 'OPEN ' WS-IN-STATUS
               STOP RUN
           END-IF
           PERFORM READ-IN
           PERFORM CHECK-KIND UNTIL WS-EOF = 'Y'
           CLOSE IN-FILE
           STOP RUN.
       READ-IN.
           READ IN-FILE AT END MOVE 'Y' TO WS-EOF END-READ.
       CHECK-KIND.
           EVALUATE TRUE
               WHEN C-A
                   DISPLAY 'KIND A'
               WHEN C-B
                   DISPLAY 'KIND B'
               WHEN OTHER
                   DISPLAY 'BAD KIND'
                   STOP RUN
           END-EVALUATE
           IF C-B
               IF C-AMT > 10
                   DISPLAY 'B BIG'
               ELSE
                   DISPLAY 'B SMALL'
               END-IF
           END-IF
           PERFORM READ-IN.
