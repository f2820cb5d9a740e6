      * Records whose lengths IBM Enterprise COBOL and GnuCOBOL agree
      * on: SIGN spellings, clauses continued on the next line, an
      * insertion period, a group USAGE, REDEFINES and OCCURS DEPENDING
      * ON at its maximum. Each record's LENGTH OF is displayed as
      * "NAME LENGTH".
       IDENTIFICATION DIVISION.
       PROGRAM-ID. CLAUSES.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  SIGNS.
           05  S-A   PIC S9(3) LEADING SEPARATE.
           05  S-B   PIC S9 TRAILING VALUE ZERO.
           05  S-C   PIC S9(3) SIGN IS LEADING
                     SEPARATE CHARACTER.
           05  S-D   PIC S9(5) SIGN TRAILING SEPARATE.
           05  S-E   PIC S9(4) TRAILING.
       01  GROUP-SIGN SIGN IS LEADING SEPARATE.
           05  G-A   PIC S9(3).
           05  G-B   PIC 9(3).
           05  G-C   PIC X(2).
       01  SPLIT-OCCURS.
           05  T     PIC X(2) OCCURS
                     6 TIMES.
           05  T-D   PIC X.
       01  INSERTION.
           05  I-F   PIC 9(3)..
           05  I-G   PIC ZZ9.99.
           05  I-H   PIC 9.
       01  PACKED USAGE COMP-3.
           05  P-A   PIC S9(5).
           05  P-B   PIC 9(2).
           05  P-C   PIC S9(7)V99.
       01  BINARY-REC.
           05  B-A   PIC S9(4) COMP.
           05  B-B   PIC S9(9) BINARY.
           05  B-C   PIC S9(18) COMP-5.
           05  B-D   COMP-1.
           05  B-E   COMP-2.
       01  OVERLAY.
           05  O-A   PIC X(6).
           05  O-B   REDEFINES O-A.
               10  O-B1  PIC 9(2).
               10  O-B2  PIC 9(4).
           05  O-C   PIC X(3).
       01  VARIABLE.
           05  V-N   PIC 9(2).
           05  V-T   OCCURS 1 TO 10 TIMES DEPENDING ON
                     V-N.
               10  V-E   PIC X(5).
       01  LEN       PIC 9(9).
       PROCEDURE DIVISION.
           MOVE LENGTH OF SIGNS TO LEN
           DISPLAY "SIGNS " LEN
           MOVE LENGTH OF GROUP-SIGN TO LEN
           DISPLAY "GROUP-SIGN " LEN
           MOVE LENGTH OF SPLIT-OCCURS TO LEN
           DISPLAY "SPLIT-OCCURS " LEN
           MOVE LENGTH OF INSERTION TO LEN
           DISPLAY "INSERTION " LEN
           MOVE LENGTH OF PACKED TO LEN
           DISPLAY "PACKED " LEN
           MOVE LENGTH OF BINARY-REC TO LEN
           DISPLAY "BINARY-REC " LEN
           MOVE LENGTH OF OVERLAY TO LEN
           DISPLAY "OVERLAY " LEN
           MOVE 10 TO V-N
           MOVE LENGTH OF VARIABLE TO LEN
           DISPLAY "VARIABLE " LEN
           MOVE LENGTH OF LEN TO LEN
           DISPLAY "LEN " LEN
           STOP RUN.
