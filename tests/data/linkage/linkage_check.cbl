       IDENTIFICATION DIVISION.
       PROGRAM-ID. LINKFIX.
      * A subprogram with two entry points: the USING lists, the
      * RETURNING item, a record addressed by SET, a REDEFINES of a
      * USING item, and a few faults.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 WS-PTR             USAGE POINTER.
       01 WS-COUNT           PIC 9(4) COMP.
       01 WS-AREA.
          05 WS-AREA-KEY     PIC X(8).
       LINKAGE SECTION.
       01 LK-REQUEST.
          05 LK-REQ-CODE     PIC X(4).
          05 LK-REQ-AMOUNT   PIC S9(7)V99 COMP-3.
       01 LK-REQ-TEXT REDEFINES LK-REQUEST PIC X(9).
       01 LK-LIMIT           PIC 9(4) COMP.
       01 LK-STATUS          PIC X(2) VALUE SPACES.
       01 LK-BUFFER.
          05 LK-BUF-DATA     PIC X(100).
       01 LK-ALT-PARM        PIC X(10).
       01 LK-SPARE           PIC X(10).
       01 LK-LOST            PIC X(10).
       PROCEDURE DIVISION USING BY REFERENCE LK-REQUEST
                                BY VALUE LK-LIMIT
                          RETURNING LK-STATUS.
       MAIN-PARA.
           MOVE LK-REQ-CODE TO WS-AREA-KEY
           SET ADDRESS OF LK-BUFFER TO WS-PTR
           MOVE SPACES TO LK-BUF-DATA
           DISPLAY LK-REQ-TEXT LK-LOST
           CALL 'LOGGER' USING WS-AREA BY CONTENT 'MAIN'
                               LENGTH OF WS-AREA
           CALL 'AUDIT' USING 'LITERAL' WS-MISSING
           GOBACK.
       ALT-ENTRY.
           ENTRY 'LINKALT' USING LK-ALT-PARM WS-COUNT.
           DISPLAY LK-ALT-PARM
           GOBACK.
