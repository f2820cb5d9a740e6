000100	IDENTIÿFICATION DIVISION.
		PROGRAM-ID. T.
0003VALUES00*	comment
=	01000100 IDENTIFICATION DIVISION.
000200 PROGRAM-ID. X.
0003¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼ A	PIC X.¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼¼00 PROCEDURE DþVISION.
000400    
 DISPLAY NC2054.2
000500-          N SIZE.
