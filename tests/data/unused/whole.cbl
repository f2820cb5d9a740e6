           COPY WHOLEPRG.
