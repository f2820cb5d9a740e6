000100 IDENTIFICATION DIVISION.                                         XYZW0001
000200 PROGRAM-ID. FIX80.                                               XYZW0002
000300*A COMMENT LINE THAT RUNS ALL THE WAY TO COLUMN SEVENTY-TWO ....  XYZW0003
000400/EJECTED PAGE TEXT                                                XYZW0004
000500 DATA DIVISION.                                                   XYZW0005
000600 WORKING-STORAGE SECTION.                                         XYZW0006
000700 01  WS-GREETING PIC X(80) VALUE "HELLO, THIS LITERAL IS CONTINUEDXYZW0007
000800-    "ON THE NEXT LINE".                                          XYZW0008
000900 01  WS-COUNT PIC 9(4) VALUE ZERO.                                XYZW0009
001000 PROCEDURE DIVISION.                                              XYZW0010
001100 MAIN-PARA.                                                       XYZW0011
001200D    DISPLAY WS-COUNT.                                            XYZW0012
001300     MOVE 1 TO WS-COUNT.                                          XYZW0013
001400     STOP RUN.                                                    XYZW0014
