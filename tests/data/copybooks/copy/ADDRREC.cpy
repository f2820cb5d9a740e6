000010     05  :TAG:.
000020         10  :TAG:-STREET    PIC X(30).
000030         10  :TAG:-CITY      PIC X(20).
