      * Clauses whose data names are qualified, each qualifier starting
      * a line of its own: OCCURS DEPENDING ON and RENAMES ... THRU. Two
      * records declare a V-LEN, so only the qualifier makes the
      * DEPENDING ON object unique. (GnuCOBOL refuses a qualified KEY
      * name, which IBM allows: the keys here are plain, split over
      * lines.) Each record's LENGTH OF is displayed as "NAME LENGTH".
       IDENTIFICATION DIVISION.
       PROGRAM-ID. QUALIFS.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-A.
           02  V-LEN     PIC 9(3) VALUE 5.
           02  V-TEXT.
               03  V-CHAR    PIC X
                           OCCURS 0 TO 256 TIMES
                           DEPENDING ON V-LEN
                              of WS-A.
       01  WS-B.
           02  V-HOLD.
               03  V-LEN PIC 9(3) VALUE 7.
           02  V-ROW     OCCURS 1 TO 9 TIMES
                         DEPENDING ON V-LEN
                            IN V-HOLD
                            OF WS-B.
               03  V-CELL    PIC X(4).
       01  KEYED.
           05  K-ENTRY   OCCURS 4 TIMES
                         ASCENDING KEY IS
                            K-ID
                         DESCENDING KEY
                            K-NAME
                         INDEXED BY K-IX.
               10  K-ID      PIC 9(4).
               10  K-NAME    PIC X(6).
           05  K-TAIL    PIC X.
       01  RN-REC.
           05  RN-A      PIC X(2).
           05  RN-B      PIC X(3).
           05  RN-C      PIC X(4).
       66  RN-ALIAS  RENAMES RN-A
                        OF RN-REC
                     THRU RN-B
                        OF RN-REC.
       01  LEN       PIC 9(9).
       PROCEDURE DIVISION.
           MOVE 256 TO V-LEN OF WS-A
           MOVE LENGTH OF WS-A TO LEN
           DISPLAY "WS-A " LEN
           MOVE 9 TO V-LEN OF WS-B
           MOVE LENGTH OF WS-B TO LEN
           DISPLAY "WS-B " LEN
           MOVE LENGTH OF KEYED TO LEN
           DISPLAY "KEYED " LEN
           MOVE LENGTH OF RN-REC TO LEN
           DISPLAY "RN-REC " LEN
           MOVE LENGTH OF LEN TO LEN
           DISPLAY "LEN " LEN
           STOP RUN.
