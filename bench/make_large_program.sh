#!/usr/bin/env bash
# make_large_program.sh DIR [BYTES] [--copybooks]
#
# Writes a large fixed-format program for the peak-memory measurements to
# DIR/BIGPROG.cbl: 2,000 records of three fields in WORKING-STORAGE, then
# paragraph pairs (MOVE, IF/ELSE with ADD and DISPLAY, PERFORM; ADD and EXIT)
# until the program text reaches BYTES (default 20,971,520, 20 MB).
#
# With --copybooks the same text is split: the records go into 20 copybooks
# of 100 records (RECS01.cpy ...), the paragraphs into copybooks of 1,000
# pairs (PARAS001.cpy ...), and BIGPROG.cbl holds the COPY statements, so
# that `trellan parse --copybook-path DIR DIR/BIGPROG.cbl` parses the same
# program through the copybook expansion.
set -euo pipefail
dir=${1:?usage: make_large_program.sh DIR [BYTES] [--copybooks]}
bytes=${2:-20971520}
copybooks=0
[ "${3:-}" = --copybooks ] && copybooks=1
mkdir -p "$dir"
rm -f "$dir"/BIGPROG.cbl "$dir"/RECS*.cpy "$dir"/PARAS*.cpy
awk -v dir="$dir" -v limit="$bytes" -v cb="$copybooks" '
function out(line) {
    # Columns 1-6 sequence area, 7 indicator, program text from column 8.
    printf "%06d %s\n", ++seq % 1000000, line > target
    written += 8 + length(line)
}
BEGIN {
    main = dir "/BIGPROG.cbl"
    target = main
    out("IDENTIFICATION DIVISION.")
    out("PROGRAM-ID. BIGPROG.")
    out("DATA DIVISION.")
    out("WORKING-STORAGE SECTION.")
    for (r = 1; r <= 2000; r++) {
        if (cb && (r - 1) % 100 == 0) {
            name = sprintf("RECS%02d", int((r - 1) / 100) + 1)
            target = main; out("    COPY " name ".")
            target = dir "/" name ".cpy"
        }
        out(sprintf("01  REC-%04d.", r))
        out(sprintf("    05  FLD-%04d-A    PIC X(10).", r))
        out(sprintf("    05  FLD-%04d-B    PIC 9(5).", r))
        out(sprintf("    05  FLD-%04d-C    PIC S9(7)V99 COMP-3.", r))
    }
    target = main
    out("PROCEDURE DIVISION.")
    out("MAIN-PARA.")
    out("    PERFORM P-0000001.")
    out("    STOP RUN.")
    for (p = 1; written < limit; p++) {
        if (cb && (p - 1) % 1000 == 0) {
            name = sprintf("PARAS%03d", int((p - 1) / 1000) + 1)
            target = main; out("    COPY " name ".")
            target = dir "/" name ".cpy"
        }
        a = (p % 2000) + 1; b = ((p * 7) % 2000) + 1
        out(sprintf("P-%07d.", 2 * p - 1))
        out(sprintf("    MOVE FLD-%04d-A TO FLD-%04d-A.", a, b))
        out(sprintf("    IF FLD-%04d-B > 100", a))
        out(sprintf("        ADD 1 TO FLD-%04d-B", a))
        out("    ELSE")
        out(sprintf("        DISPLAY \"LOW \" FLD-%04d-B", a))
        out("    END-IF.")
        out(sprintf("    PERFORM P-%07d.", 2 * p))
        out(sprintf("P-%07d.", 2 * p))
        out(sprintf("    ADD FLD-%04d-C TO FLD-%04d-C.", a, b))
        out("    EXIT.")
    }
}'
ls -l "$dir"/BIGPROG.cbl | awk '{print $5 " bytes in BIGPROG.cbl"}'
