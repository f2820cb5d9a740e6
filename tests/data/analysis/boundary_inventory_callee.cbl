       IDENTIFICATION DIVISION.
       PROGRAM-ID. BNDSUB.
      * The callee of the boundary inventory's fixture: one parameter
      * written, one read, one both, one unused.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-COPY              PIC X(10).
       LINKAGE SECTION.
       01  P-WRITTEN            PIC X(10).
       01  P-READ               PIC X(10).
       01  P-BOTH.
           05  P-BOTH-NUM       PIC 9(4).
       01  P-UNUSED             PIC X(10).
       PROCEDURE DIVISION USING P-WRITTEN P-READ P-BOTH P-UNUSED.
       MAIN-PARA.
           MOVE 'DONE' TO P-WRITTEN.
           MOVE P-READ TO WS-COPY.
           ADD 1 TO P-BOTH-NUM.
           GOBACK.
