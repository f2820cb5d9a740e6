       IDENTIFICATION DIVISION.
       PROGRAM-ID. IMSSUMM.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  GN-FUNC             PIC X(4) VALUE 'GN  '.
       01  SUMMARY-SEG.
           05  SUM-KEY         PIC X(10).
           05  SUM-TOTAL       PIC 9(7)V99.
           05  FILLER          PIC X(81).
       01  DETAIL-SEG.
           05  DET-KEY         PIC X(10).
           05  DET-AMT         PIC 9(5)V99.
           05  DET-NOTE        PIC X(183).
       LINKAGE SECTION.
       01  DB-PCB.
           05  PCB-DBD         PIC X(8).
           05  PCB-LEVEL       PIC XX.
           05  PCB-STATUS      PIC XX.
       PROCEDURE DIVISION.
       MAIN-PARA.
           ENTRY 'DLITCBL' USING DB-PCB.
           CALL 'CBLTDLI' USING GN-FUNC DB-PCB SUMMARY-SEG.
           IF SUM-TOTAL > 1000
               DISPLAY 'BIG'
           END-IF.
           CALL 'CBLTDLI' USING GN-FUNC DB-PCB DETAIL-SEG.
           IF DET-AMT > 50
               DISPLAY 'DET'
           END-IF.
           GOBACK.
