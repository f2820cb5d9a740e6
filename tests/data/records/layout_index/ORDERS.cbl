       IDENTIFICATION DIVISION.
       PROGRAM-ID. ORDERS.
      * Orders read from a file, totalled per customer; the records
      * come partly from copybooks.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT ORDER-FILE ASSIGN TO 'orders.dat'
               ORGANIZATION IS SEQUENTIAL
               FILE STATUS IS WS-ORDER-STATUS.
           SELECT CUST-FILE ASSIGN TO 'cust.dat'
               ORGANIZATION IS INDEXED
               ACCESS MODE IS RANDOM
               RECORD KEY IS CUST-KEY
               ALTERNATE RECORD KEY IS CUST-NAME WITH DUPLICATES
               FILE STATUS IS WS-CUST-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  ORDER-FILE
           RECORD CONTAINS 40 CHARACTERS.
           COPY ORDREC.
       FD  CUST-FILE
           RECORD CONTAINS 30 TO 60 CHARACTERS.
       01  CUST-RECORD.
           05  CUST-KEY             PIC 9(6).
           05  CUST-NAME            PIC X(24).
       WORKING-STORAGE SECTION.
       01  WS-STATUSES.
           05  WS-ORDER-STATUS      PIC XX.
               88  ORDER-OK         VALUE '00'.
               88  ORDER-EOF        VALUE '10'.
           05  WS-CUST-STATUS       PIC XX.
               88  CUST-OK          VALUE '00'.
           COPY TOTALS.
       77  WS-COUNT                 PIC S9(7) COMP-3 VALUE 0.
       LINKAGE SECTION.
       01  LK-PARMS.
           05  LK-MODE              PIC X.
               88  LK-BATCH         VALUE 'B'.
           05  LK-LIMIT             PIC 9(5).
       PROCEDURE DIVISION USING LK-PARMS.
       MAIN-PARA.
           OPEN INPUT ORDER-FILE CUST-FILE.
           PERFORM UNTIL ORDER-EOF
               READ ORDER-FILE
                   AT END SET ORDER-EOF TO TRUE
               END-READ
           END-PERFORM.
           CLOSE ORDER-FILE CUST-FILE.
           GOBACK.
