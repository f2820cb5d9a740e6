000100 IDENTIFICATION DIVISION.                                         HELLO001
000200 PROGRAM-ID. HELLO.                                               HELLO002
000300* A comment line.                                                 HELLO003
000400 DATA DIVISION.                                                   HELLO004
000500 WORKING-STORAGE SECTION.                                         HELLO005
000600 01  WS-NAME PIC X(10) VALUE 'WORLD'.                             HELLO006
000700 PROCEDURE DIVISION.                                              HELLO007
000800 MAIN-PARA.                                                       HELLO008
000900     DISPLAY 'HELLO, ' WS-NAME.                                   HELLO009
001000     STOP RUN.                                                    HELLO010
