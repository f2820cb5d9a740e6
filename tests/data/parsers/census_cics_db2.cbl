000100 IDENTIFICATION DIVISION.                                         CUSTINQ 
000200 PROGRAM-ID. CUSTINQ.                                             CUSTINQ 
000300 AUTHOR. J. O'BRIEN.                                              CUSTINQ 
000400*---------------------------------------------------------------- CUSTINQ 
000500*  CUSTOMER INQUIRY: PSEUDO-CONVERSATIONAL CICS TRANSACTION OVER  CUSTINQ 
000600*  DB2. READS THE CUSTOMER ROW, BROWSES ITS ORDERS THROUGH A      CUSTINQ 
000700*  CURSOR, AND PASSES CONTROL TO THE MENU ON PF3.                 CUSTINQ 
000800*---------------------------------------------------------------- CUSTINQ 
000900 ENVIRONMENT DIVISION.                                            CUSTINQ 
001000 CONFIGURATION SECTION.                                           CUSTINQ 
001100 SOURCE-COMPUTER. IBM-370.                                        CUSTINQ 
001200 DATA DIVISION.                                                   CUSTINQ 
001300 WORKING-STORAGE SECTION.                                         CUSTINQ 
001400 01  WS-PROGRAM              PIC X(8) VALUE 'CUSTINQ'.            CUSTINQ 
001500 01  WS-MENU-PGM             PIC X(8) VALUE 'CUSTMENU'.           CUSTINQ 
001600 01  WS-RESP                 PIC S9(8) COMP.                      CUSTINQ 
001700 01  WS-SQLCODE              PIC S9(9) COMP VALUE ZERO.           CUSTINQ 
001800 01  WS-ORDER-COUNT          PIC S9(4) COMP VALUE ZERO.           CUSTINQ 
001900 01  WS-EOF-SW               PIC X VALUE 'N'.                     CUSTINQ 
002000     88  WS-EOF              VALUE 'Y'.                           CUSTINQ 
002100 01  WS-MESSAGE              PIC X(79) VALUE SPACES.              CUSTINQ 
002200 01  WS-XML-DOC              PIC X(512).                          CUSTINQ 
002300 01  WS-XML-LEN              PIC S9(8) COMP.                      CUSTINQ 
002400 01  WS-ERROR-TEXT           PIC X(40) VALUE                      CUSTINQ 
002500     'MOVE IT: IF THIS READS AS CODE, THE SCAN IS WRONG'.         CUSTINQ 
002600 01  WS-ORDER-TABLE.                                              CUSTINQ 
002700     05  WS-ORDER OCCURS 20 TIMES INDEXED BY ORD-IX.              CUSTINQ 
002800         10  WS-ORDER-NO     PIC X(10).                           CUSTINQ 
002900         10  WS-ORDER-AMT    PIC S9(7)V99 COMP-3.                 CUSTINQ 
003000     COPY DFHAID.                                                 CUSTINQ 
003100     COPY DFHBMSCA.                                               CUSTINQ 
003200     EXEC SQL                                                     CUSTINQ 
003300         INCLUDE SQLCA                                            CUSTINQ 
003400     END-EXEC.                                                    CUSTINQ 
003500     EXEC SQL DECLARE CUSTOMER TABLE                              CUSTINQ 
003600       ( CUST_ID        CHAR(10)      NOT NULL,                   CUSTINQ 
003700         CUST_NAME      VARCHAR(40)   NOT NULL,                   CUSTINQ 
003800         CUST_BALANCE   DECIMAL(11,2) )                           CUSTINQ 
003900     END-EXEC.                                                    CUSTINQ 
004000 01  HV-CUSTOMER.                                                 CUSTINQ 
004100     05  HV-CUST-ID          PIC X(10).                           CUSTINQ 
004200     05  HV-CUST-NAME        PIC X(40).                           CUSTINQ 
004300     05  HV-CUST-BALANCE     PIC S9(9)V99 COMP-3.                 CUSTINQ 
004400 01  HV-ORDER-NO             PIC X(10).                           CUSTINQ 
004500 01  HV-ORDER-AMT            PIC S9(7)V99 COMP-3.                 CUSTINQ 
004600     EXEC SQL DECLARE ORDCSR CURSOR FOR                           CUSTINQ 
004700         SELECT ORDER_NO, ORDER_AMT                               CUSTINQ 
004800           FROM ORDERS                                            CUSTINQ 
004900          WHERE CUST_ID = :HV-CUST-ID                             CUSTINQ 
005000          ORDER BY ORDER_NO                                       CUSTINQ 
005100     END-EXEC.                                                    CUSTINQ 
005200 LINKAGE SECTION.                                                 CUSTINQ 
005300 01  DFHCOMMAREA.                                                 CUSTINQ 
005400     05  CA-CUST-ID          PIC X(10).                           CUSTINQ 
005500     05  CA-STATE            PIC X.                               CUSTINQ 
005600 PROCEDURE DIVISION.                                              CUSTINQ 
005700 0000-MAIN SECTION.                                               CUSTINQ 
005800 0000-START.                                                      CUSTINQ 
005900     EXEC CICS HANDLE ABEND                                       CUSTINQ 
006000          LABEL(9999-ABEND)                                       CUSTINQ 
006100     END-EXEC                                                     CUSTINQ 
006200     IF EIBCALEN = ZERO                                           CUSTINQ 
006300        EXEC CICS SEND MAP('CUSTM1') MAPSET('CUSTMS')             CUSTINQ 
006400             ERASE                                                CUSTINQ 
006500        END-EXEC                                                  CUSTINQ 
006600        EXEC CICS RETURN TRANSID('CINQ') END-EXEC                 CUSTINQ 
006700     END-IF                                                       CUSTINQ 
006800     EVALUATE TRUE                                                CUSTINQ 
006900       WHEN EIBAID = DFHPF3                                       CUSTINQ 
007000         MOVE 'EXIT' TO WS-MESSAGE                                CUSTINQ 
007100         EXEC CICS XCTL PROGRAM(WS-MENU-PGM) END-EXEC             CUSTINQ 
007200       WHEN EIBAID = DFHCLEAR                                     CUSTINQ 
007300         EXEC SQL COMMIT END-EXEC                                 CUSTINQ 
007400         EXEC CICS RETURN END-EXEC                                CUSTINQ 
007500       WHEN EIBAID = DFHENTER                                     CUSTINQ 
007600         PERFORM 1000-READ-CUSTOMER                               CUSTINQ 
007700         PERFORM 2000-LIST-ORDERS                                 CUSTINQ 
007800       WHEN OTHER                                                 CUSTINQ 
007900         MOVE 'INVALID KEY PRESSED' TO WS-MESSAGE                 CUSTINQ 
008000         EXEC CICS SYNCPOINT ROLLBACK END-EXEC                    CUSTINQ 
008100         EXEC CICS LINK PROGRAM('ERRLOG')                         CUSTINQ 
008200              COMMAREA(WS-MESSAGE)                                CUSTINQ 
008300         END-EXEC                                                 CUSTINQ 
008400     END-EVALUATE                                                 CUSTINQ 
008500     PERFORM 3000-SEND-MAP.                                       CUSTINQ 
008600 0000-EXIT.                                                       CUSTINQ 
008700     EXEC CICS RETURN TRANSID('CINQ')                             CUSTINQ 
008800          COMMAREA(DFHCOMMAREA)                                   CUSTINQ 
008900     END-EXEC.                                                    CUSTINQ 
009000 1000-READ-CUSTOMER SECTION.                                      CUSTINQ 
009100 1000-START.                                                      CUSTINQ 
009200     MOVE CA-CUST-ID TO HV-CUST-ID                                CUSTINQ 
009300     EXEC SQL                                                     CUSTINQ 
009400         SELECT CUST_NAME, CUST_BALANCE                           CUSTINQ 
009500           INTO :HV-CUST-NAME, :HV-CUST-BALANCE                   CUSTINQ 
009600           FROM CUSTOMER                                          CUSTINQ 
009700          WHERE CUST_ID = :HV-CUST-ID                             CUSTINQ 
009800     END-EXEC                                                     CUSTINQ 
009900     MOVE SQLCODE TO WS-SQLCODE                                   CUSTINQ 
010000     EVALUATE WS-SQLCODE                                          CUSTINQ 
010100       WHEN 0                                                     CUSTINQ 
010200         CONTINUE                                                 CUSTINQ 
010300       WHEN 100                                                   CUSTINQ 
010400         MOVE 'CUSTOMER NOT FOUND' TO WS-MESSAGE                  CUSTINQ 
010500         EXEC CICS SEND TEXT FROM(WS-MESSAGE) ERASE END-EXEC      CUSTINQ 
010600         EXEC CICS RETURN END-EXEC                                CUSTINQ 
010700       WHEN OTHER                                                 CUSTINQ 
010800         PERFORM 9000-SQL-ERROR                                   CUSTINQ 
010900     END-EVALUATE.                                                CUSTINQ 
011000 1000-EXIT.                                                       CUSTINQ 
011100     EXIT.                                                        CUSTINQ 
011200 2000-LIST-ORDERS SECTION.                                        CUSTINQ 
011300 2000-START.                                                      CUSTINQ 
011400     EXEC SQL OPEN ORDCSR END-EXEC                                CUSTINQ 
011500     MOVE ZERO TO WS-ORDER-COUNT                                  CUSTINQ 
011600     SET ORD-IX TO 1                                              CUSTINQ 
011700     PERFORM UNTIL WS-EOF                                         CUSTINQ 
011800        EXEC SQL                                                  CUSTINQ 
011900            FETCH ORDCSR INTO :HV-ORDER-NO, :HV-ORDER-AMT         CUSTINQ 
012000        END-EXEC                                                  CUSTINQ 
012100        IF SQLCODE = 100                                          CUSTINQ 
012200           SET WS-EOF TO TRUE                                     CUSTINQ 
012300        ELSE                                                      CUSTINQ 
012400           ADD 1 TO WS-ORDER-COUNT                                CUSTINQ 
012500           MOVE HV-ORDER-NO TO WS-ORDER-NO (ORD-IX)               CUSTINQ 
012600           MOVE HV-ORDER-AMT TO WS-ORDER-AMT (ORD-IX)             CUSTINQ 
012700           SET ORD-IX UP BY 1                                     CUSTINQ 
012800        END-IF                                                    CUSTINQ 
012900     END-PERFORM                                                  CUSTINQ 
013000     EXEC SQL CLOSE ORDCSR END-EXEC                               CUSTINQ 
013100     SET ORD-IX TO 1                                              CUSTINQ 
013200     SEARCH WS-ORDER                                              CUSTINQ 
013300       AT END                                                     CUSTINQ 
013400         MOVE 'NO OPEN ORDER' TO WS-MESSAGE                       CUSTINQ 
013500       WHEN WS-ORDER-AMT (ORD-IX) > ZERO                          CUSTINQ 
013600         MOVE 'OPEN ORDERS FOUND' TO WS-MESSAGE                   CUSTINQ 
013700         EXEC CICS WRITEQ TS QUEUE('CINQLOG')                     CUSTINQ 
013800              FROM(WS-MESSAGE)                                    CUSTINQ 
013900         END-EXEC                                                 CUSTINQ 
014000     END-SEARCH.                                                  CUSTINQ 
014100 2000-EXIT.                                                       CUSTINQ 
014200     EXIT.                                                        CUSTINQ 
014300 3000-SEND-MAP SECTION.                                           CUSTINQ 
014400 3000-START.                                                      CUSTINQ 
014500     EXEC CICS SEND MAP('CUSTM1') MAPSET('CUSTMS')                CUSTINQ 
014600          FROM(HV-CUSTOMER) DATAONLY                              CUSTINQ 
014700          RESP(WS-RESP)                                           CUSTINQ 
014800     END-EXEC                                                     CUSTINQ 
014900     XML GENERATE WS-XML-DOC FROM HV-CUSTOMER                     CUSTINQ 
015000         COUNT IN WS-XML-LEN                                      CUSTINQ 
015100       ON EXCEPTION                                               CUSTINQ 
015200         MOVE 'XML GENERATE FAILED' TO WS-MESSAGE                 CUSTINQ 
015300         PERFORM 9000-SQL-ERROR                                   CUSTINQ 
015400       NOT ON EXCEPTION                                           CUSTINQ 
015500         EXEC CICS WRITEQ TS QUEUE('CINQXML')                     CUSTINQ 
015600              FROM(WS-XML-DOC) LENGTH(WS-XML-LEN)                 CUSTINQ 
015700         END-EXEC                                                 CUSTINQ 
015800     END-XML                                                      CUSTINQ 
015900     IF WS-RESP NOT = DFHRESP(NORMAL)                             CUSTINQ 
016000        DISPLAY 'CUSTINQ: SEND MAP FAILED ' WS-RESP               CUSTINQ 
016100        EXEC CICS ABEND ABCODE('CIQ1') END-EXEC                   CUSTINQ 
016200     END-IF.                                                      CUSTINQ 
016300 9000-SQL-ERROR SECTION.                                          CUSTINQ 
016400 9000-START.                                                      CUSTINQ 
016500     MOVE SQLCODE TO WS-SQLCODE                                   CUSTINQ 
016600     STRING 'SQL ERROR ' DELIMITED BY SIZE                        CUSTINQ 
016700            WS-PROGRAM DELIMITED BY SPACE                         CUSTINQ 
016800       INTO WS-MESSAGE                                            CUSTINQ 
016900     END-STRING                                                   CUSTINQ 
017000     EXEC SQL ROLLBACK END-EXEC                                   CUSTINQ 
017100     EXEC CICS SYNCPOINT ROLLBACK END-EXEC                        CUSTINQ 
017200     GO TO 9999-ABEND.                                            CUSTINQ 
017300 9999-ABEND SECTION.                                              CUSTINQ 
017400 9999-START.                                                      CUSTINQ 
017500     EXEC CICS ABEND ABCODE('CIQ9') NODUMP END-EXEC               CUSTINQ 
017600     GOBACK.                                                      CUSTINQ 
