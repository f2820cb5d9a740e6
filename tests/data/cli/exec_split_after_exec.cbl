      * EXEC blocks whose kind word stands on the line after EXEC.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SPLITEX.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 W-A PIC X(10).
       01 H-A PIC X(10).
       PROCEDURE DIVISION.
           EXEC
             SQL DELETE FROM TAB1 WHERE C1 = :H-A
           END-EXEC.
           EXEC
               CICS SEND TEXT FROM('HELLO   WORLD') ERASE
           END-EXEC.
           EXEC
               DLI GU USING PCB(1) SEGMENT(A) END-EXEC.
           GOBACK.
