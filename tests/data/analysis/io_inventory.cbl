       IDENTIFICATION DIVISION.
       PROGRAM-ID. IOINV.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT CUST-FILE ASSIGN TO CUSTIN
               ORGANIZATION IS INDEXED
               ACCESS MODE IS DYNAMIC
               RECORD KEY IS CUST-KEY.
           SELECT REPORT-FILE ASSIGN TO RPTOUT.
       DATA DIVISION.
       FILE SECTION.
       FD  CUST-FILE.
       01  CUST-REC.
           05 CUST-KEY       PIC X(8).
           05 CUST-NAME      PIC X(30).
       FD  REPORT-FILE.
       01  REPORT-LINE       PIC X(80).
       WORKING-STORAGE SECTION.
           EXEC SQL INCLUDE SQLCA END-EXEC.
       01  WS-CUST           PIC X(38).
       01  WS-LINE           PIC X(80).
       01  WS-PGM            PIC X(8) VALUE 'SUBPGM2'.
       01  WS-ID             PIC 9(6).
       01  WS-NAME           PIC X(30).
       01  WS-AMOUNT         PIC S9(7)V99 COMP-3.
       01  WS-COUNT          PIC S9(4) COMP.
       01  WS-RC             PIC S9(4) COMP.
       01  WS-LEN            PIC S9(4) COMP.
       01  WS-DATE           PIC 9(6).
       01  WS-EOF            PIC X VALUE 'N'.
       LINKAGE SECTION.
       01  LK-AREA           PIC X(100).
       01  LK-CODE           PIC X(4).
       PROCEDURE DIVISION.
       MAIN-PARA.
           OPEN INPUT CUST-FILE OUTPUT REPORT-FILE
           CALL 'SUBPGM' USING BY REFERENCE WS-CUST
                               BY CONTENT WS-ID
                               BY VALUE WS-LEN
               RETURNING WS-RC
           CALL WS-PGM USING WS-CUST GIVING WS-RC
           CALL 'NOARGS'
           EXEC SQL
               SELECT NAME, AMOUNT INTO :WS-NAME, :WS-AMOUNT
                 FROM CUSTOMER WHERE ID = :WS-ID
           END-EXEC
           EXEC SQL OPEN CUST-CUR END-EXEC
           EXEC SQL FETCH CUST-CUR INTO :WS-NAME END-EXEC
           EXEC SQL
               INSERT INTO AUDIT_LOG (ID, NOTE)
                 VALUES (:WS-ID, 'INTO :WS-COUNT')
           END-EXEC
           EXEC SQL COMMIT END-EXEC
           READ CUST-FILE INTO WS-CUST
               AT END MOVE 'Y' TO WS-EOF
           END-READ
           IF WS-EOF = 'N'
               CALL 'CHECKER' USING WS-CUST
               READ CUST-FILE NEXT RECORD
                   AT END MOVE 'Y' TO WS-EOF
               END-READ
           END-IF
           WRITE REPORT-LINE FROM WS-LINE
           REWRITE CUST-REC
           DELETE CUST-FILE RECORD
           START CUST-FILE KEY IS >= CUST-KEY
           UNLOCK CUST-FILE
           ACCEPT WS-DATE FROM DATE
           DISPLAY 'RUN DATE ' WS-DATE UPON CONSOLE
           CLOSE CUST-FILE REPORT-FILE
           GOBACK.
       ALT-ENTRY-PARA.
           ENTRY 'ALTENTRY' USING LK-AREA LK-CODE
           GOBACK.
