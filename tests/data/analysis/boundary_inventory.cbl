       IDENTIFICATION DIVISION.
       PROGRAM-ID. BNDINV.
      * Every kind of place where this program exchanges data with
      * the outside: files, the console, SQL tables, CALLs, CICS and
      * DL/I, and its own LINKAGE parameters.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CUST-FILE ASSIGN TO CUSTIN
               FILE STATUS IS WS-CUST-STATUS.
           SELECT OUT-FILE ASSIGN TO CUSTOUT
               FILE STATUS IS WS-OUT-STATUS.
           SELECT IDX-FILE ASSIGN TO IDXDD
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS IDX-KEY
               FILE STATUS IS WS-IDX-STATUS.
           SELECT NOST-FILE ASSIGN TO NOSTDD.
           SELECT SORT-WORK ASSIGN TO SORTWK.
       DATA DIVISION.
       FILE SECTION.
       FD  CUST-FILE.
       01  CUST-REC.
           05  CUST-ID          PIC 9(6).
           05  CUST-NAME        PIC X(30).
       FD  OUT-FILE.
       01  OUT-REC              PIC X(80).
       FD  IDX-FILE.
       01  IDX-REC.
           05  IDX-KEY          PIC X(8).
           05  IDX-DATA         PIC X(72).
       FD  NOST-FILE.
       01  NOST-REC             PIC X(80).
       SD  SORT-WORK.
       01  SORT-REC.
           05  SORT-KEY         PIC X(8).
           05  SORT-DATA        PIC X(72).
       WORKING-STORAGE SECTION.
       01  WS-CUST-STATUS       PIC XX.
       01  WS-OUT-STATUS        PIC XX.
       01  WS-IDX-STATUS        PIC XX.
       01  WS-EOF               PIC X VALUE 'N'.
       01  WS-IN-AREA.
           05  WS-IN-ID         PIC 9(6).
           05  WS-IN-NAME       PIC X(30).
       01  WS-NOST-AREA         PIC X(80).
       01  WS-DATE              PIC 9(6).
       01  WS-MSG               PIC X(40).
       01  WS-CUST-NAME         PIC X(30).
       01  WS-CUST-ID           PIC 9(6).
       01  WS-ORDER-NO          PIC 9(8).
       01  WS-AMOUNT            PIC S9(7)V99 COMP-3.
       01  WS-SUB-AREA.
           05  WS-A             PIC X(10).
           05  WS-B             PIC X(10).
           05  WS-C             PIC X(10).
           05  WS-D             PIC X(10).
           05  WS-E             PIC X(10).
       01  WS-F                 PIC S9(4) COMP.
       01  WS-RC                PIC S9(4) COMP.
       01  WS-PGM               PIC X(8) VALUE 'DYNSUB'.
       01  WS-NEST              PIC X(10).
       01  WS-COMM              PIC X(100).
       01  WS-XCTL-COMM         PIC X(100).
       01  WS-FILE-AREA         PIC X(80).
       01  WS-MAP-AREA          PIC X(200).
       01  WS-SEG-AREA          PIC X(120).
       01  DLI-GU               PIC X(4) VALUE 'GU  '.
       01  DLI-ISRT             PIC X(4) VALUE 'ISRT'.
       01  DLI-ANY              PIC X(4).
           EXEC SQL DECLARE C1 CURSOR FOR
               SELECT ORDER_NO FROM ORDERS WHERE CUST_ID = :WS-CUST-ID
           END-EXEC.
       LINKAGE SECTION.
       01  LK-IN                PIC X(10).
       01  LK-OUT               PIC X(10).
       01  LK-BOTH.
           05  LK-BOTH-COUNT    PIC 9(4).
           05  LK-BOTH-TEXT     PIC X(20).
       01  LK-NONE              PIC X(10).
       01  LK-TAB.
           05  LK-ROW           PIC X(10) OCCURS 5 TIMES.
       01  LK-PCB.
           05  LK-PCB-DBD       PIC X(8).
           05  LK-PCB-STATUS    PIC XX.
       PROCEDURE DIVISION USING LK-IN LK-OUT LK-BOTH LK-NONE LK-TAB.
       MAIN SECTION.
           OPEN INPUT CUST-FILE IDX-FILE NOST-FILE
                OUTPUT OUT-FILE.
           READ CUST-FILE
               AT END MOVE 'Y' TO WS-EOF
           END-READ.
       READ-STEP.
           READ CUST-FILE INTO WS-IN-AREA
               NOT AT END CONTINUE
           END-READ.
           read nost-file into ws-nost-area.
           MOVE LK-IN TO WS-MSG.
           MOVE 'X' TO LK-OUT.
           ADD 1 TO LK-BOTH-COUNT.
           IF LK-TAB (3) = SPACES
               DISPLAY 'EMPTY ROW'
           END-IF.
       INDEX-STEP.
           MOVE 'KEY00001' TO IDX-KEY.
           READ IDX-FILE
               INVALID KEY DISPLAY 'NO KEY' UPON CONSOLE
           END-READ.
           REWRITE IDX-REC
               INVALID KEY CONTINUE
           END-REWRITE.
           DELETE IDX-FILE
               INVALID KEY CONTINUE
           END-DELETE.
           START IDX-FILE KEY IS EQUAL TO IDX-KEY
               INVALID KEY CONTINUE
           END-START.
           WRITE OUT-REC.
       CONSOLE-STEP.
           ACCEPT WS-DATE FROM DATE.
           DISPLAY 'DATE ' WS-DATE WS-MSG.
           DISPLAY WS-MSG UPON CONSOLE.
       SQL-STEP.
           EXEC SQL
               SELECT CUST_NAME INTO :WS-CUST-NAME
                 FROM CUSTOMER WHERE CUST_ID = :WS-CUST-ID
           END-EXEC.
           EXEC SQL FETCH C1 INTO :WS-ORDER-NO END-EXEC.
           EXEC SQL FETCH C9 INTO :WS-ORDER-NO END-EXEC.
           EXEC SQL
               INSERT INTO AUDIT (CUST_ID, AMOUNT)
                 VALUES (:WS-CUST-ID, :WS-AMOUNT)
           END-EXEC.
           EXEC SQL
               UPDATE CUSTOMER SET CUST_NAME = :WS-CUST-NAME
                 WHERE CUST_ID = :WS-CUST-ID
           END-EXEC.
           EXEC SQL
               DELETE FROM CUSTOMER WHERE CUST_ID = :WS-CUST-ID
           END-EXEC.
           EXEC SQL PREPARE STMT1 FROM :WS-MSG END-EXEC.
       CALL-STEP.
           CALL 'BNDSUB' USING WS-A WS-B WS-C WS-D WS-E.
           CALL 'BNDSUB' USING BY CONTENT WS-A BY VALUE WS-F
               OMITTED 'LIT' BY REFERENCE ADDRESS OF LK-IN
               RETURNING WS-RC
               ON EXCEPTION DISPLAY 'NO BNDSUB'
           END-CALL.
           CALL 'NOSUB' USING WS-A.
           CALL WS-PGM USING WS-B.
           CALL 'BNDNEST' USING WS-NEST.
       CICS-STEP.
           EXEC CICS READ FILE('CUSTF') INTO(WS-FILE-AREA)
                RIDFLD(WS-CUST-ID) END-EXEC.
           EXEC CICS READNEXT DATASET('CUSTF') INTO(WS-FILE-AREA)
                RIDFLD(WS-CUST-ID) END-EXEC.
           EXEC CICS RECEIVE MAP('MAP1') MAPSET('SET1')
                INTO(WS-MAP-AREA) END-EXEC.
           EXEC CICS REWRITE FILE('CUSTF') FROM(WS-FILE-AREA)
                END-EXEC.
           EXEC CICS SEND MAP('MAP1') MAPSET('SET1')
                FROM(WS-MAP-AREA) END-EXEC.
           EXEC CICS SEND FROM(WS-MSG) LENGTH(40) END-EXEC.
           EXEC CICS LINK PROGRAM('BNDSUB') COMMAREA(WS-COMM)
                END-EXEC.
           EXEC CICS ASKTIME END-EXEC.
           EXEC CICS XCTL PROGRAM('BNDNEXT') COMMAREA(WS-XCTL-COMM)
                END-EXEC.
       DLI-STEP.
           CALL 'CBLTDLI' USING DLI-GU LK-PCB WS-SEG-AREA.
           CALL 'CBLTDLI' USING DLI-ISRT LK-PCB WS-SEG-AREA.
           CALL 'CBLTDLI' USING DLI-ANY LK-PCB WS-SEG-AREA.
           EXEC DLI GU USING PCB(1) SEGMENT(CUSTSEG)
                INTO(WS-SEG-AREA) END-EXEC.
       SORT-STEP.
           SORT SORT-WORK ON ASCENDING KEY SORT-KEY
               USING CUST-FILE GIVING OUT-FILE.
           GOBACK.
       ENTRY 'BNDENT' USING LK-PCB.
           MOVE LK-PCB-STATUS TO WS-MSG.
           GOBACK.

       IDENTIFICATION DIVISION.
       PROGRAM-ID. BNDNEST.
       DATA DIVISION.
       LINKAGE SECTION.
       01  N-AREA               PIC X(10).
       PROCEDURE DIVISION USING N-AREA.
           MOVE 'FROM NEST' TO N-AREA.
           GOBACK.
       END PROGRAM BNDNEST.
       END PROGRAM BNDINV.
