000100 IDENTIFICATION DIVISION.                                         
000200 PROGRAM-ID. DATADIV.                                             
000300 ENVIRONMENT DIVISION.                                            
000400 INPUT-OUTPUT SECTION.                                            
000500 FILE-CONTROL.                                                    
000600     SELECT IN-FILE ASSIGN TO 'IN.DAT'.                           
000700 DATA DIVISION.                                                   
000800 FILE SECTION.                                                    
000900 FD  IN-FILE                                                      
001000     LABEL RECORDS ARE STANDARD                                   
001100     BLOCK CONTAINS 10 RECORDS                                    
001200     RECORD CONTAINS 40 TO 80 CHARACTERS                          
001300     DATA RECORDS ARE IN-HEADER IN-DETAIL.                        
001400 01  IN-HEADER.                                                   
001500     05  HDR-TYPE          PIC X.                                 
001600         88  HDR-IS-HEADER VALUE 'H'.                             
001700     05  HDR-DATE          PIC 9(8).                              
001800 01  IN-DETAIL.                                                   
001900     05  DTL-TYPE          PIC X.                                 
002000         88  DTL-VALID     VALUE 'A' THRU 'F', 'X'.               
002100     05  DTL-AMOUNT        PIC S9(7)V99 COMP-3.                   
002200 WORKING-STORAGE SECTION.                                         
002300     EXEC SQL INCLUDE SQLCA END-EXEC.                             
002400 01  WS-COUNTERS.                                                 
002500     05  WS-COUNT          PIC 9(3) VALUE ZERO.                   
002600     05  WS-TABLE OCCURS 1 TO 50 TIMES DEPENDING ON WS-COUNT      
002700             ASCENDING KEY IS WS-KEY INDEXED BY WS-IX.            
002800         10  WS-KEY        PIC X(4).                              
002900         10  WS-VAL        PIC ZZ,ZZ9.99-.                        
003000 01  WS-DATE              PIC 9(8).                               
003100 01  WS-DATE-PARTS REDEFINES WS-DATE.                             
003200     05  WS-YEAR           PIC 9(4).                              
003300     05  WS-MONTH          PIC 99.                                
003400     05  WS-DAY            PIC 99.                                
003500 66  WS-YEAR-MONTH RENAMES WS-YEAR THRU WS-MONTH.                 
003600 SCREEN SECTION.                                                  
003700 01  MAIN-SCREEN.                                                 
003800     05  LINE 1 COLUMN 1 VALUE 'MENU'.                            
003900 PROCEDURE DIVISION.                                              
004000     STOP RUN.                                                    
