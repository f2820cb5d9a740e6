       IDENTIFICATION DIVISION.
       PROGRAM-ID. RATESVC.
      * The rate service: 'O' opens a session, 'R' returns the rate.
       DATA DIVISION.
       LINKAGE SECTION.
       01 LK-AREA.
          05 LK-OPER                PIC X.
          05 LK-RC                  PIC XX.
          05 LK-RATE                PIC 9(3).
       PROCEDURE DIVISION USING LK-AREA.
       MAIN-PARA.
           EVALUATE LK-OPER
               WHEN 'O'
                   MOVE '00' TO LK-RC
               WHEN 'R'
                   MOVE '00' TO LK-RC
                   MOVE 42 TO LK-RATE
               WHEN OTHER
                   MOVE '99' TO LK-RC
           END-EVALUATE
           GOBACK.
