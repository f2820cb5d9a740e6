       IDENTIFICATION DIVISION.
       PROGRAM-ID. EMBEDP.
      * A CICS transaction that reads an IMS segment and a DB2 cursor:
      * every item below but the *-IDLE items and CA-FUNCTION is named in
      * an EXEC block, a CORRESPONDING or the PROCEDURE DIVISION header.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-RESP              PIC S9(8) COMP.
       01  WS-KEY               PIC X(8).
       01  WS-REC               PIC X(80).
       01  WS-LEN               PIC S9(4) COMP.
       01  WS-MAPNAME           PIC X(8).
       01  WS-IDLE              PIC X.
       01  WS-PCB-NUM           PIC S9(4) COMP VALUE 1.
       01  WS-SEG-AREA          PIC X(60).
       01  WS-CUST-NO           PIC X(6).
       01  WS-DEPT              PIC X(3).
       01  WS-NAME              PIC X(20).
           EXEC SQL DECLARE EMP-CUR CURSOR FOR
                SELECT NAME FROM EMP WHERE DEPT = :WS-DEPT
           END-EXEC.
       01  WS-IN.
           05  WS-AMOUNT        PIC 9(5).
           05  WS-CODE          PIC X(2).
       01  WS-OUT.
           05  WS-CODE          PIC X(2).
           05  WS-AMOUNT        PIC 9(5).
       LINKAGE SECTION.
       01  DFHCOMMAREA.
           05  CA-FUNCTION      PIC X.
       01  LK-AREA              PIC X(100).
       01  LK-IDLE              PIC X.
       PROCEDURE DIVISION USING DFHCOMMAREA.
       MAIN-PARA.
           EXEC CICS ADDRESS SET(ADDRESS OF LK-AREA) END-EXEC.
           EXEC CICS READ FILE('CUSTFIL') INTO(WS-REC)
                RIDFLD(WS-KEY) LENGTH(WS-LEN) RESP(WS-RESP)
           END-EXEC.
           EXEC CICS SEND MAP(WS-MAPNAME) MAPSET('CUSTSET') ERASE
           END-EXEC.
           EXEC DLI GU USING PCB(WS-PCB-NUM) SEGMENT(CUSTOMER)
                INTO(WS-SEG-AREA) WHERE(CUSTNO = WS-CUST-NO)
           END-EXEC.
           EXEC SQL OPEN EMP-CUR END-EXEC.
           EXEC SQL FETCH EMP-CUR INTO :WS-NAME END-EXEC.
           MOVE CORRESPONDING WS-IN TO WS-OUT.
           EXEC CICS RETURN END-EXEC.
