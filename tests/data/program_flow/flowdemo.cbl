       IDENTIFICATION DIVISION.
       PROGRAM-ID. FLOWDEMO.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO "IN.DAT".
           SELECT SORT-FILE ASSIGN TO "SORT.TMP".
           SELECT MERGE-FILE ASSIGN TO "MERGE.TMP".
           SELECT OUT-FILE ASSIGN TO "OUT.DAT".
       DATA DIVISION.
       FILE SECTION.
       FD  IN-FILE.
       01  IN-REC              PIC X(20).
       SD  SORT-FILE.
       01  SORT-REC.
           05  SORT-KEY        PIC X(5).
           05  SORT-DATA       PIC X(15).
       SD  MERGE-FILE.
       01  MERGE-REC.
           05  MERGE-KEY       PIC X(5).
           05  MERGE-DATA      PIC X(15).
       FD  OUT-FILE.
       01  OUT-REC             PIC X(20).
       WORKING-STORAGE SECTION.
       01  WS-EOF              PIC X VALUE "N".
       01  WS-CODE             PIC 9 VALUE 1.
       01  WS-COUNT            PIC 99 VALUE 0.
       01  WS-PROG             PIC X(8) VALUE "SUBPROG".
       01  WS-TABLE.
           05  WS-ENTRY        PIC X(5) OCCURS 5 INDEXED BY WS-IDX.
       PROCEDURE DIVISION.
       DECLARATIVES.
       IN-ERROR SECTION.
           USE AFTER STANDARD ERROR PROCEDURE ON IN-FILE.
       IN-ERROR-REPORT.
           DISPLAY "IN-FILE ERROR"
           PERFORM ERROR-COUNT.
       ERROR-COUNT.
           ADD 1 TO WS-COUNT.
       END DECLARATIVES.
           DISPLAY "FLOWDEMO START"
           MOVE 0 TO WS-COUNT.
       SETUP-PARA.
           PERFORM INIT-PARA THRU INIT-EXIT
           PERFORM LOOP-PARA UNTIL WS-EOF = "Y"
           ALTER DISPATCH-PARA TO PROCEED TO SORT-PARA.
       INIT-PARA.
           MOVE "N" TO WS-EOF.
       INIT-EXIT.
           EXIT.
       LOOP-PARA.
           ADD 1 TO WS-COUNT
           IF WS-COUNT > 3
               MOVE "Y" TO WS-EOF
               IF WS-CODE = 1
                   CALL "SUBPROG" USING WS-COUNT
               ELSE
                   CALL WS-PROG
               END-IF
           END-IF.
       MAIN-LOGIC SECTION.
           EVALUATE WS-CODE
               WHEN 1
                   PERFORM CHECK-PARA
               WHEN 2 THRU 4
                   IF WS-EOF = "Y"
                       ALTER DISPATCH-PARA TO PROCEED TO MERGE-PARA
                   END-IF
               WHEN OTHER
                   CALL "SUBPROG"
           END-EVALUATE
           CANCEL "SUBPROG".
       DISPATCH-PARA.
           GO TO SORT-PARA.
       CHECK-PARA.
           SET WS-IDX TO 1
           SEARCH WS-ENTRY
               AT END
                   DISPLAY "NOT FOUND"
               WHEN WS-ENTRY (WS-IDX) = "ABC"
                   PERFORM RECHECK-PARA
           END-SEARCH.
       RECHECK-PARA.
           IF WS-COUNT < 2
               PERFORM CHECK-PARA
           END-IF.
       RETRY-PARA.
           ADD 1 TO WS-COUNT
           GO TO RETRY-TEST.
       RETRY-TEST.
           IF WS-COUNT > 9
               GO TO SORT-PARA
           END-IF
           GO TO RETRY-PARA.
       SORT-PARA.
           SORT SORT-FILE ON ASCENDING KEY SORT-KEY
               INPUT PROCEDURE IS SORT-IN THRU SORT-IN-EXIT
               OUTPUT PROCEDURE IS SORT-OUT.
       MERGE-PARA.
           MERGE MERGE-FILE ON ASCENDING KEY MERGE-KEY
               USING IN-FILE OUT-FILE
               OUTPUT PROCEDURE IS MERGE-OUT.
       BRANCH-PARA.
           GO TO FINISH-PARA ABEND-PARA
               DEPENDING ON WS-CODE.
       FINISH-PARA.
           DISPLAY "FLOWDEMO END"
           STOP RUN.
       ABEND-PARA.
           DISPLAY "FLOWDEMO ABEND"
           GOBACK.
       SORT-WORK SECTION.
       SORT-IN.
           RELEASE SORT-REC.
       SORT-IN-EXIT.
           EXIT.
       SORT-OUT.
           RETURN SORT-FILE
               AT END
                   MOVE "Y" TO WS-EOF
                   PERFORM LOOP-PARA
           END-RETURN.
       MERGE-OUT.
           RETURN MERGE-FILE
               AT END
                   MOVE "Y" TO WS-EOF
           END-RETURN
           EXIT PROGRAM.
       ALT-ENTRY-PARA.
           ENTRY "FLOWALT".
           DISPLAY "ENTERED THROUGH FLOWALT"
           GOBACK.
       ORPHAN-PARA.
           DISPLAY "NEVER REACHED".
