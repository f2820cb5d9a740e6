       01  OUTER-REC.
           05  OUTER-A          PIC X(4).
           COPY NESTEDGONE.
