000100 IDENTIFICATION DIVISION.
000200 PROGRAM-ID. DEEP.
000300 PROCEDURE DIVISION.
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           IF A = 1
           DISPLAY "X"
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           END-IF
           STOP RUN.
