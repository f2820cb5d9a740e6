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
002200 01  WS-ERROR-TEXT           PIC X(40) VALUE                      CUSTINQ 
002300     'MOVE IT: IF THIS READS AS CODE, THE SCAN IS WRONG'.         CUSTINQ 
002400 01  WS-ORDER-TABLE.                                              CUSTINQ 
002500     05  WS-ORDER OCCURS 20 TIMES INDEXED BY ORD-IX.              CUSTINQ 
002600         10  WS-ORDER-NO     PIC X(10).                           CUSTINQ 
002700         10  WS-ORDER-AMT    PIC S9(7)V99 COMP-3.                 CUSTINQ 
002800     COPY DFHAID.                                                 CUSTINQ 
002900     COPY DFHBMSCA.                                               CUSTINQ 
003000     EXEC SQL                                                     CUSTINQ 
003100         INCLUDE SQLCA                                            CUSTINQ 
003200     END-EXEC.                                                    CUSTINQ 
003300     EXEC SQL DECLARE CUSTOMER TABLE                              CUSTINQ 
003400       ( CUST_ID        CHAR(10)      NOT NULL,                   CUSTINQ 
003500         CUST_NAME      VARCHAR(40)   NOT NULL,                   CUSTINQ 
003600         CUST_BALANCE   DECIMAL(11,2) )                           CUSTINQ 
003700     END-EXEC.                                                    CUSTINQ 
003800 01  HV-CUSTOMER.                                                 CUSTINQ 
003900     05  HV-CUST-ID          PIC X(10).                           CUSTINQ 
004000     05  HV-CUST-NAME        PIC X(40).                           CUSTINQ 
004100     05  HV-CUST-BALANCE     PIC S9(9)V99 COMP-3.                 CUSTINQ 
004200 01  HV-ORDER-NO             PIC X(10).                           CUSTINQ 
004300 01  HV-ORDER-AMT            PIC S9(7)V99 COMP-3.                 CUSTINQ 
004400     EXEC SQL DECLARE ORDCSR CURSOR FOR                           CUSTINQ 
004500         SELECT ORDER_NO, ORDER_AMT                               CUSTINQ 
004600           FROM ORDERS                                            CUSTINQ 
004700          WHERE CUST_ID = :HV-CUST-ID                             CUSTINQ 
004800          ORDER BY ORDER_NO                                       CUSTINQ 
004900     END-EXEC.                                                    CUSTINQ 
005000 LINKAGE SECTION.                                                 CUSTINQ 
005100 01  DFHCOMMAREA.                                                 CUSTINQ 
005200     05  CA-CUST-ID          PIC X(10).                           CUSTINQ 
005300     05  CA-STATE            PIC X.                               CUSTINQ 
005400 PROCEDURE DIVISION.                                              CUSTINQ 
005500 0000-MAIN SECTION.                                               CUSTINQ 
005600 0000-START.                                                      CUSTINQ 
005700     EXEC CICS HANDLE ABEND                                       CUSTINQ 
005800          LABEL(9999-ABEND)                                       CUSTINQ 
005900     END-EXEC                                                     CUSTINQ 
006000     IF EIBCALEN = ZERO                                           CUSTINQ 
006100        EXEC CICS SEND MAP('CUSTM1') MAPSET('CUSTMS')             CUSTINQ 
006200             ERASE                                                CUSTINQ 
006300        END-EXEC                                                  CUSTINQ 
006400        EXEC CICS RETURN TRANSID('CINQ') END-EXEC                 CUSTINQ 
006500     END-IF                                                       CUSTINQ 
006600     EVALUATE TRUE                                                CUSTINQ 
006700       WHEN EIBAID = DFHPF3                                       CUSTINQ 
006800         MOVE 'EXIT' TO WS-MESSAGE                                CUSTINQ 
006900         EXEC CICS XCTL PROGRAM(WS-MENU-PGM) END-EXEC             CUSTINQ 
007000       WHEN EIBAID = DFHCLEAR                                     CUSTINQ 
007100         EXEC SQL COMMIT END-EXEC                                 CUSTINQ 
007200         EXEC CICS RETURN END-EXEC                                CUSTINQ 
007300       WHEN EIBAID = DFHENTER                                     CUSTINQ 
007400         PERFORM 1000-READ-CUSTOMER                               CUSTINQ 
007500         PERFORM 2000-LIST-ORDERS                                 CUSTINQ 
007600       WHEN OTHER                                                 CUSTINQ 
007700         MOVE 'INVALID KEY PRESSED' TO WS-MESSAGE                 CUSTINQ 
007800         EXEC CICS SYNCPOINT ROLLBACK END-EXEC                    CUSTINQ 
007900         EXEC CICS LINK PROGRAM('ERRLOG')                         CUSTINQ 
008000              COMMAREA(WS-MESSAGE)                                CUSTINQ 
008100         END-EXEC                                                 CUSTINQ 
008200     END-EVALUATE                                                 CUSTINQ 
008300     PERFORM 3000-SEND-MAP.                                       CUSTINQ 
008400 0000-EXIT.                                                       CUSTINQ 
008500     EXEC CICS RETURN TRANSID('CINQ')                             CUSTINQ 
008600          COMMAREA(DFHCOMMAREA)                                   CUSTINQ 
008700     END-EXEC.                                                    CUSTINQ 
008800 1000-READ-CUSTOMER SECTION.                                      CUSTINQ 
008900 1000-START.                                                      CUSTINQ 
009000     MOVE CA-CUST-ID TO HV-CUST-ID                                CUSTINQ 
009100     EXEC SQL                                                     CUSTINQ 
009200         SELECT CUST_NAME, CUST_BALANCE                           CUSTINQ 
009300           INTO :HV-CUST-NAME, :HV-CUST-BALANCE                   CUSTINQ 
009400           FROM CUSTOMER                                          CUSTINQ 
009500          WHERE CUST_ID = :HV-CUST-ID                             CUSTINQ 
009600     END-EXEC                                                     CUSTINQ 
009700     MOVE SQLCODE TO WS-SQLCODE                                   CUSTINQ 
009800     EVALUATE WS-SQLCODE                                          CUSTINQ 
009900       WHEN 0                                                     CUSTINQ 
010000         CONTINUE                                                 CUSTINQ 
010100       WHEN 100                                                   CUSTINQ 
010200         MOVE 'CUSTOMER NOT FOUND' TO WS-MESSAGE                  CUSTINQ 
010300         EXEC CICS SEND TEXT FROM(WS-MESSAGE) ERASE END-EXEC      CUSTINQ 
010400         EXEC CICS RETURN END-EXEC                                CUSTINQ 
010500       WHEN OTHER                                                 CUSTINQ 
010600         PERFORM 9000-SQL-ERROR                                   CUSTINQ 
010700     END-EVALUATE.                                                CUSTINQ 
010800 1000-EXIT.                                                       CUSTINQ 
010900     EXIT.                                                        CUSTINQ 
011000 2000-LIST-ORDERS SECTION.                                        CUSTINQ 
011100 2000-START.                                                      CUSTINQ 
011200     EXEC SQL OPEN ORDCSR END-EXEC                                CUSTINQ 
011300     MOVE ZERO TO WS-ORDER-COUNT                                  CUSTINQ 
011400     SET ORD-IX TO 1                                              CUSTINQ 
011500     PERFORM UNTIL WS-EOF                                         CUSTINQ 
011600        EXEC SQL                                                  CUSTINQ 
011700            FETCH ORDCSR INTO :HV-ORDER-NO, :HV-ORDER-AMT         CUSTINQ 
011800        END-EXEC                                                  CUSTINQ 
011900        IF SQLCODE = 100                                          CUSTINQ 
012000           SET WS-EOF TO TRUE                                     CUSTINQ 
012100        ELSE                                                      CUSTINQ 
012200           ADD 1 TO WS-ORDER-COUNT                                CUSTINQ 
012300           MOVE HV-ORDER-NO TO WS-ORDER-NO (ORD-IX)               CUSTINQ 
012400           MOVE HV-ORDER-AMT TO WS-ORDER-AMT (ORD-IX)             CUSTINQ 
012500           SET ORD-IX UP BY 1                                     CUSTINQ 
012600        END-IF                                                    CUSTINQ 
012700     END-PERFORM                                                  CUSTINQ 
012800     EXEC SQL CLOSE ORDCSR END-EXEC                               CUSTINQ 
012900     SET ORD-IX TO 1                                              CUSTINQ 
013000     SEARCH WS-ORDER                                              CUSTINQ 
013100       AT END                                                     CUSTINQ 
013200         MOVE 'NO OPEN ORDER' TO WS-MESSAGE                       CUSTINQ 
013300       WHEN WS-ORDER-AMT (ORD-IX) > ZERO                          CUSTINQ 
013400         MOVE 'OPEN ORDERS FOUND' TO WS-MESSAGE                   CUSTINQ 
013500         EXEC CICS WRITEQ TS QUEUE('CINQLOG')                     CUSTINQ 
013600              FROM(WS-MESSAGE)                                    CUSTINQ 
013700         END-EXEC                                                 CUSTINQ 
013800     END-SEARCH.                                                  CUSTINQ 
013900 2000-EXIT.                                                       CUSTINQ 
014000     EXIT.                                                        CUSTINQ 
014100 3000-SEND-MAP SECTION.                                           CUSTINQ 
014200 3000-START.                                                      CUSTINQ 
014300     EXEC CICS SEND MAP('CUSTM1') MAPSET('CUSTMS')                CUSTINQ 
014400          FROM(HV-CUSTOMER) DATAONLY                              CUSTINQ 
014500          RESP(WS-RESP)                                           CUSTINQ 
014600     END-EXEC                                                     CUSTINQ 
014700     IF WS-RESP NOT = DFHRESP(NORMAL)                             CUSTINQ 
014800        DISPLAY 'CUSTINQ: SEND MAP FAILED ' WS-RESP               CUSTINQ 
014900        EXEC CICS ABEND ABCODE('CIQ1') END-EXEC                   CUSTINQ 
015000     END-IF.                                                      CUSTINQ 
015100 9000-SQL-ERROR SECTION.                                          CUSTINQ 
015200 9000-START.                                                      CUSTINQ 
015300     MOVE SQLCODE TO WS-SQLCODE                                   CUSTINQ 
015400     STRING 'SQL ERROR ' DELIMITED BY SIZE                        CUSTINQ 
015500            WS-PROGRAM DELIMITED BY SPACE                         CUSTINQ 
015600       INTO WS-MESSAGE                                            CUSTINQ 
015700     END-STRING                                                   CUSTINQ 
015800     EXEC SQL ROLLBACK END-EXEC                                   CUSTINQ 
015900     EXEC CICS SYNCPOINT ROLLBACK END-EXEC                        CUSTINQ 
016000     GO TO 9999-ABEND.                                            CUSTINQ 
016100 9999-ABEND SECTION.                                              CUSTINQ 
016200 9999-START.                                                      CUSTINQ 
016300     EXEC CICS ABEND ABCODE('CIQ9') NODUMP END-EXEC               CUSTINQ 
016400     GOBACK.                                                      CUSTINQ 
