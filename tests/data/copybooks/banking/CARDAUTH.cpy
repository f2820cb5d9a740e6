      *****************************************************************
      * CARDAUTH - CARD AUTHORIZATION MESSAGE                         *
      * RECORD LENGTH: 92 BYTES, SLACK BYTES INCLUDED                 *
      * BINARY FIELDS ARE SYNCHRONIZED FOR THE AUTHORIZATION SWITCH   *
      *****************************************************************
       01  CARD-AUTH-REC.
           05  AUTH-MSG-TYPE               PIC X(4).
           05  AUTH-FLAG                   PIC X.
               88  AUTH-IS-REVERSAL        VALUE 'R'.
           05  AUTH-SEQ-NO                 PIC S9(9) COMP SYNC.
           05  AUTH-RESP-CODE              PIC X(2).
           05  AUTH-RETRY-CNT              PIC S9(4) COMP SYNC.
           05  AUTH-IND                    PIC X.
           05  AUTH-AMOUNT                 PIC S9(18) BINARY SYNC.
           05  AUTH-LIMITS OCCURS 3 TIMES.
               10  AUTH-LIMIT-TYPE         PIC X.
               10  AUTH-LIMIT-AMT          PIC S9(9) COMP SYNC.
               10  AUTH-LIMIT-CUR          PIC X(3).
           05  AUTH-TERMINAL               PIC X(8).
           05  AUTH-FX-RATE                COMP-2 SYNC.
           05  FILLER                      PIC X(12).
