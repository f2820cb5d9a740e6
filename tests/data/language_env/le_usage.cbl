       IDENTIFICATION DIVISION.
       PROGRAM-ID. LEUSAGE.
      * Intrinsic functions in either case, a data name that begins
      * with FUNCTION, and Language Environment services called
      * statically (one outside the service table) and through a
      * data name whose VALUE is a service.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-NAME          PIC X(20).
       01  WS-UPPER         PIC X(20).
       01  WS-DATE          PIC X(21).
       01  FUNCTIONAL-AREA  PIC X(10).
       01  WS-TARGET        PIC X(10).
       01  WS-SVC           PIC X(8) VALUE 'CEEGMT'.
       01  WS-LILIAN        PIC S9(9) COMP.
       01  WS-SECS          COMP-2.
       01  WS-FC            PIC X(12).
       01  WS-PIC           PIC X(20).
       01  WS-OUT           PIC X(80).
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE FUNCTION CURRENT-DATE TO WS-DATE.
           MOVE function upper-case(ws-name) TO WS-UPPER.
           MOVE FUNCTIONAL-AREA TO WS-TARGET.
           CALL 'CEEDATM' USING WS-SECS WS-PIC WS-OUT WS-FC.
           CALL 'CEENEWSV' USING WS-FC.
           CALL 'SUBPROG' USING WS-FC.
           CALL WS-SVC USING WS-LILIAN WS-SECS WS-FC.
           GOBACK.
