       IDENTIFICATION DIVISION.
       PROGRAM-ID. SQUERY.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-B                PIC 9(4).
       PROCEDURE DIVISION.
       S SECTION.
       P1.
           MOVE 1 TO WS-B.
       P2.
           MOVE 2 TO WS-B
           DISPLAY WS-B
           MOVE 3 TO WS-B.
       E SECTION.
