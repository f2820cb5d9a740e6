       IDENTIFICATION DIVISION.
       PROGRAM-ID. CICSACCT.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-MSG              PIC X(20).
       LINKAGE SECTION.
       01  DFHCOMMAREA.
           05  CA-FUNC         PIC X(2).
           05  CA-ACCT         PIC 9(6).
           05  CA-AMT          PIC S9(5)V99 COMP-3.
       PROCEDURE DIVISION.
       MAIN-PARA.
           IF EIBCALEN = 0
               MOVE 'NO COMMAREA' TO WS-MSG
           ELSE
               IF CA-FUNC = 'IN'
                   MOVE 'INQUIRY' TO WS-MSG
               END-IF
           END-IF.
           EXEC CICS RETURN END-EXEC.
