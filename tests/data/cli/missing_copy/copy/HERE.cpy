       01  HERE-A PIC 9.
