       IDENTIFICATION DIVISION.
       PROGRAM-ID. SIZES.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  WS-REC.
           05  WS-A                PIC X(4).
           05  WS-B REDEFINES WS-A PIC 9(4).
       77  WS-CTR                  PIC 9(4) COMP.
       77  WS-FLAG                 PIC X.
       01  WS-AMOUNTS              COMP-3.
           05  WS-AMT-1            PIC S9(5).
           05  WS-AMT-2            PIC S9(3).
       01  WS-LEAD                 PIC S9(5) SIGN LEADING SEPARATE.
       01  WS-TRAIL                PIC S9(5) SIGN TRAILING SEPARATE.
       PROCEDURE DIVISION.
           DISPLAY WS-REC.
           GOBACK.
