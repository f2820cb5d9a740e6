       IDENTIFICATION DIVISION.
       PROGRAM-ID. STARTKEY.
      * A browse of the account master from the first key the card on
      * standard input gives, by START and READ NEXT.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ACCT-FILE ASSIGN TO 'ACCT.IDX'
               ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC
               RECORD KEY IS ACCT-ID
               FILE STATUS IS WS-AFS.
       DATA DIVISION.
       FILE SECTION.
       FD ACCT-FILE.
       01 ACCT-REC.
          05 ACCT-ID      PIC X(6).
          05 ACCT-OWNER   PIC X(10).
          05 ACCT-BAL     PIC 9(5).
       WORKING-STORAGE SECTION.
       01 WS-AFS          PIC XX.
       01 WS-SEEN         PIC 9(4) VALUE 0.
       01 WS-CARD.
          05 WS-FROM-ID   PIC X(6).
       PROCEDURE DIVISION.
       MAIN-PARA.
           ACCEPT WS-CARD.
           OPEN INPUT ACCT-FILE.
           MOVE WS-FROM-ID TO ACCT-ID.
           START ACCT-FILE KEY IS NOT LESS THAN ACCT-ID
               INVALID KEY
                   DISPLAY 'MISSING FROM ' WS-FROM-ID
           END-START.
           PERFORM UNTIL WS-AFS NOT = '00'
               READ ACCT-FILE NEXT
                   AT END CONTINUE
                   NOT AT END
                       ADD 1 TO WS-SEEN
                       IF ACCT-BAL > 1000
                           DISPLAY 'RICH ' ACCT-ID
                       END-IF
               END-READ
           END-PERFORM.
           CLOSE ACCT-FILE.
           DISPLAY 'SEEN=' WS-SEEN.
           STOP RUN.
