      * Dead code fixture: DECLARATIVES, sections, PERFORM THRU, GO TO
      * DEPENDING ON, ALTER, SORT procedures, ENTRY and a contained
      * program. The dead procedures are marked DEAD in a comment.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. DEADFIX.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO "IN.DAT".
           SELECT SORT-FILE ASSIGN TO "SORT.TMP".
       DATA DIVISION.
       FILE SECTION.
       FD  IN-FILE.
       01  IN-REC              PIC X(80).
       SD  SORT-FILE.
       01  SORT-REC.
           05  SORT-KEY        PIC X(10).
           05  FILLER          PIC X(70).
       WORKING-STORAGE SECTION.
       01  WS-IX               PIC 9 VALUE 1.
       PROCEDURE DIVISION.
       DECLARATIVES.
       IN-ERROR SECTION.
           USE AFTER STANDARD ERROR PROCEDURE ON IN-FILE.
       IN-ERROR-PARA.
           DISPLAY "IN-FILE ERROR".
           STOP RUN.
       END DECLARATIVES.
       MAIN-LINE SECTION.
       MAIN-START.
           PERFORM STEP-1 THRU STEP-3.
           ALTER SWITCH-PARA TO PROCEED TO ALTERED-TARGET.
           SORT SORT-FILE ON ASCENDING KEY SORT-KEY
               INPUT PROCEDURE IS SORT-IN
               OUTPUT PROCEDURE IS SORT-OUT THRU SORT-OUT-END.
           PERFORM SWITCH-PARA.
           GO TO CHOICE-A CHOICE-B DEPENDING ON WS-IX.
       MAIN-END.
           STOP RUN.
       WORK-PARAS SECTION.
       STEP-1.
           DISPLAY "STEP 1".
       STEP-2.
           DISPLAY "STEP 2".
       STEP-3.
           GO TO CHOICE-A.
      * DEAD: STEP-3 ends in GO TO and nothing names it.
       AFTER-GO-TO.
           DISPLAY "NOT REACHED".
       CHOICE-A.
           DISPLAY "CHOICE A".
           STOP RUN.
      * DEAD: cut off by the STOP RUN above.
       CUT-OFF.
           DISPLAY "CUT OFF".
       CHOICE-B.
           GOBACK.
       SWITCH-PARA.
           GO TO ORIGINAL-TARGET.
       ORIGINAL-TARGET.
           GOBACK.
       ALTERED-TARGET.
           GOBACK.
       ALT-ENTRY.
           ENTRY "ALTENTRY".
           GOBACK.
      * DEAD: a blank ENTRY is no entry point.
       BLANK-ENTRY.
           ENTRY "  ".
           GOBACK.
       OUTER-ONLY.
           DISPLAY "PERFORMED BY THE CONTAINED PROGRAM".
           GOBACK.
      * DEAD: the section and its paragraph.
       DEAD-SECTION SECTION.
       DEAD-IN-SECTION.
           DISPLAY "DEAD".
       SORT-PROCS SECTION.
       SORT-IN.
           MOVE SPACES TO SORT-REC.
           RELEASE SORT-REC.
       SORT-IN-EXIT.
           EXIT.
       SORT-OUT.
           GO TO SORT-OUT-END.
       SORT-OUT-MID.
           DISPLAY "IN THE RANGE".
       SORT-OUT-END.
           EXIT.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       PROCEDURE DIVISION.
       INNER-MAIN.
           PERFORM OUTER-ONLY.
           GOBACK.
       END PROGRAM INNER.
       END PROGRAM DEADFIX.
