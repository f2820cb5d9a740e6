000100 IDENTIFICATION DIVISION.                                         SEQCOLS1
000200 PROGRAM-ID. SEQ.                                                 SEQCOLS2
000300D    DISPLAY "DEBUG LINE"                                         ABCDEFGH
000400/ PAGE                                                                    
000500*COMMENT                                                          XXXXXXXX
000600 PROCEDURE DIVISION.                                              12345678
