       01 REC1.
          05 R1-A PIC X(2).
          05 R1-B REDEFINES R1-A PIC X(4).
