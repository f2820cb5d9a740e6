      * Entries whose data name stands on the line after the level
      * number, and alphanumeric items edited by B, 0 and / insertion.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. ENTRIES.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       77
           W-SEVEN PIC X(3) VALUE 'ABC'.
       01 R-ONE.
           05 R-A PIC X(2). 05
              R-B PIC X(2).
           05
              R-C PIC 9(3).
       01 U-ONE.
           05 U-A PIC X(2). 05
              U-B PIC X(2).
       01 E-ONE.
           05 E-A PIC XBX.
           05 E-B PIC X(3)/X(2).
           05 E-C PIC X(2)0X.
           05 E-D PIC XXBX0X.
           05 E-X PIC X(4).
       PROCEDURE DIVISION.
           MOVE 'AB' TO R-A
           MOVE 'CD' TO R-B
           MOVE 123 TO R-C
           MOVE 'PQ' TO E-A
           MOVE 'ABCDE' TO E-B
           MOVE 'XYZ' TO E-C
           MOVE 'KLMN' TO E-D
           MOVE 'WXYZ' TO E-X
           MOVE 'UV' TO U-B
           DISPLAY W-SEVEN
           DISPLAY R-ONE
           DISPLAY U-B
           DISPLAY E-ONE
           STOP RUN.
