       IDENTIFICATION DIVISION.
       PROGRAM-ID. MOVEFIX.
      * One MOVE per rule of the move-type-check report, with clean
      * moves, an unresolved name and a MOVE CORRESPONDING around them.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01 CUST-REC.
          05 CUST-NAME        PIC X(20).
          05 CUST-INITIALS    PIC A(3).
          05 CUST-BALANCE     PIC S9(5)V99 COMP-3.
          05 CUST-STATUS      PIC X.
             88 CUST-ACTIVE   VALUE 'A'.
       01 PRINT-REC.
          05 CUST-NAME        PIC X(12).
          05 PRT-BALANCE      PIC ZZZ9.9.
          05 PRT-DATE         PIC XX/XX/XX.
       01 WS-COUNT            PIC 9(3).
       01 WS-RATE             PIC 9V9(4).
       01 WS-LETTERS          PIC A(6).
       01 WS-WIDE             PIC N(4).
       01 WS-FLOAT            USAGE COMP-2.
       01 WS-PTR              USAGE POINTER.
       PROCEDURE DIVISION.
       MAIN-PARA.
           MOVE CUST-NAME OF CUST-REC TO CUST-NAME OF PRINT-REC
           MOVE CUST-BALANCE TO PRT-BALANCE
           MOVE CUST-INITIALS TO WS-COUNT
           MOVE 0.125 TO CUST-STATUS
           MOVE WS-COUNT TO WS-LETTERS
           MOVE WS-PTR TO WS-COUNT
           MOVE WS-FLOAT TO CUST-STATUS
           PERFORM CHECK-PARA
           STOP RUN.
       CHECK-PARA.
           MOVE WS-WIDE TO CUST-STATUS
           MOVE HIGH-VALUES TO WS-COUNT
           MOVE 12345 TO WS-COUNT
           MOVE -1 TO WS-RATE
           MOVE 'ABC' TO WS-LETTERS
           MOVE ZERO TO WS-COUNT, PRT-BALANCE
           MOVE UNKNOWN-ITEM TO WS-COUNT
           MOVE CORRESPONDING CUST-REC TO PRINT-REC
           IF CUST-ACTIVE
               MOVE SPACES TO PRT-DATE
           END-IF.
