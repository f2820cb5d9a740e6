       IDENTIFICATION DIVISION.
       PROGRAM-ID. REPEATN.
       PROCEDURE DIVISION.
       MAIN-LINE SECTION.
       MAIN-1.
           PERFORM FIRST-PART
           PERFORM SECOND-PART
           STOP RUN.
       FIRST-PART SECTION.
       STEP-1.
           DISPLAY 'FIRST STEP-1'.
       STEP-2.
           DISPLAY 'FIRST STEP-2'.
       SECOND-PART SECTION.
       STEP-1.
           PERFORM STEP-2.
           GO TO STEP-3.
       STEP-2.
           DISPLAY 'SECOND STEP-2'
           PERFORM ONLY-SECOND.
       STEP-3.
           EXIT.
       HELPERS SECTION.
       ONLY-SECOND.
           DISPLAY 'ONLY THE SECOND STEP-2'.
