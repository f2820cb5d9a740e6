       IDENTIFICATION DIVISION.
       PROGRAM-ID. E2EPROG.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 WS-ID PIC 9(4).
       01 WS-NAME PIC X(20).
       01 WS-I PIC 9.
       01 WS-FLAG PIC X.
          88 WS-DONE VALUE 'Y'.
       01 WS-RESP PIC S9(8) COMP.
       PROCEDURE DIVISION.
       DECLARATIVES.
       ERR-HANDLING SECTION.
           USE AFTER STANDARD ERROR PROCEDURE ON IN-FILE.
       ERR-PARA.
           DISPLAY 'I/O ERROR'.
       END DECLARATIVES.
       MAIN-LOGIC SECTION.
       START-PARA.
           PERFORM INIT-PARA THRU INIT-EXIT
           IF WS-I > 1
              EVALUATE WS-FLAG
                 WHEN 'Y'
                    PERFORM UNTIL WS-DONE
                       MOVE 'Y' TO WS-FLAG
                       DISPLAY 'LOOP'
                    END-PERFORM
                 WHEN OTHER
                    CONTINUE
              END-EVALUATE
           ELSE
              GO TO P1 P2 DEPENDING ON WS-I
           END-IF
           CALL 'SUBPROG' USING BY CONTENT WS-ID
              ON EXCEPTION DISPLAY 'NO SUBPROG'
           END-CALL
           EXEC SQL
              SELECT NAME INTO :WS-NAME FROM EMP WHERE ID = :WS-ID
           END-EXEC
           EXEC CICS SEND MAP('MAP1') MAPSET('SET1') RESP(WS-RESP)
           END-EXEC
           STOP RUN.
       INIT-PARA.
           MOVE 0 TO WS-I.
       INIT-EXIT.
           EXIT.
       P1.
           DISPLAY 'P1'.
       P2.
           DISPLAY 'P2'.
