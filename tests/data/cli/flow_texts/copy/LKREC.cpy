       01 LK-REC.
          05 LK-A PIC X(4).
       01 LK-UNUSED PIC X(4).
