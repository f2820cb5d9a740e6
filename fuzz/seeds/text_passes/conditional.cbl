       >>DEFINE FLAG AS 1
       >>IF DEBUG
       DISPLAY "D".
       >>ELSE
       DISPLAY "N".
       >>END-IF
       >>EVALUATE LEVEL
       >>WHEN 3
       DISPLAY 3.
       >>WHEN OTHER
       DISPLAY 0.
       >>END-EVALUATE
       >>IF ENV = 'PROD' AND NOT FLAG > 2 OR (LEVEL IS DEFINED)
       >>END-IF
       >>IF
       >>ELSE
