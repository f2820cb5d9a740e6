       IDENTIFICATION DIVISION.
       PROGRAM-ID. DLIBATCH.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  GU-FUNC             PIC X(4) VALUE 'GU  '.
       01  GN-FUNC             PIC X(4).
       01  IO-AREA             PIC X(200).
       01  SSA-1.
           05  SSA-1-SEG       PIC X(8) VALUE 'CUSTOMER'.
           05  FILLER          PIC X    VALUE '('.
       01  SSA-2.
           05  SSA-2-SEG       PIC X(8).
           05  FILLER          PIC X    VALUE SPACE.
       01  SSA-3               PIC X(9).
       LINKAGE SECTION.
       01  IO-PCB              PIC X(40).
       01  DB-PCB              PIC X(40).
       01  AIB-BLOCK           PIC X(40).
       PROCEDURE DIVISION.
       MAIN-PARA.
           ENTRY 'DLITCBL' USING IO-PCB DB-PCB.
           MOVE 'GN' TO GN-FUNC.
           IF GN-FUNC = 'GN'
               MOVE 'ORDER   ' TO SSA-3
           END-IF.
           CALL 'CBLTDLI' USING GU-FUNC DB-PCB IO-AREA SSA-1 SSA-2.
           CALL 'CBLTDLI' USING GN-FUNC DB-PCB IO-AREA SSA-3.
           CALL 'AIBTDLI' USING 'ISRT' AIB-BLOCK IO-AREA.
           GOBACK.
