// The file I/O sequence check: each file's lifecycle (OPEN, READ, WRITE,
// REWRITE, DELETE, START, CLOSE) followed along the order of execution of
// one program's own PROCEDURE DIVISION.
//
// Files are the SELECT entries of FILE-CONTROL; a WRITE or REWRITE names a
// record, which belongs to the file of its FD (the record's metadata
// "fd_file_name"). SD files, and files named only in SORT or MERGE USING
// and GIVING, take no lifecycle checks. A GLOBAL file is also a file of
// the programs its program contains (unless one declares that name
// itself): the statements of those name it too, in its program's count of
// them and for its use, and a contained program finds it declared. As
// either opens and closes it between the other's statements, neither
// follows its lifecycle, as for an EXTERNAL file.
//
// The state of a file is the set of modes it may be in: CLOSED, INPUT,
// OUTPUT, I-O, EXTEND; every file starts CLOSED. CLOSE REEL and CLOSE UNIT
// leave the file open in its mode (they end a reel or unit; a disk file
// gets status 07); any other CLOSE closes it. The walk follows control
// on the flow analyses' model's states: a procedure and the stack of
// active PERFORM ranges it runs in. It starts at each entry point (the
// first procedure after the declaratives and each procedure holding ENTRY,
// with every file closed; each declarative section and EXEC CICS HANDLE
// label, in the union of the states at the places the run time can pass
// control to it from) and goes through fall-through, PERFORM ranges (loops
// until the state stops growing, joined with zero iterations), SORT and
// MERGE procedures, GO TO and the arms of IF, EVALUATE, SEARCH and the
// conditional phrases, joining the states of the paths that meet. A
// PERFORM pushes its range as the model does; a GO TO continues in the
// nearest active range that holds its target (a GO TO out of a nested
// range may so end the PERFORM of an enclosing one); falling off the last
// procedure of a range returns from the PERFORM that pushed it. A GO TO
// to a procedure outside every active range keeps the ranges active, so
// the PERFORM returns when control meets its range's end again; a THRU
// that comes before the first returns at the end of the THRU procedure,
// and one that names no procedure runs on in sequence (the statement
// after it going on in the state before it). An altered GO TO goes where
// it is written until an ALTER sends it elsewhere: the walk keeps, with
// the files' modes, the targets each altered GO TO may go to. So the walk
// enters only procedures the model reaches (a program followed in
// sequence alone is walked with each PERFORM's range alone).
// The state at a procedure's entry is the union of the states on the
// paths that reach it, never the state a run ended in; only a program a
// caller can call again (it takes parameters, is no batch or IMS main
// program, and returns) is entered again, in the states its returns left
// (its altered GO TOs going anywhere), once one run is walked: what only
// those later calls reach is reported apart, as "info" on re-entry. An IF
// that tests one condition of a dispatch item (an item whose level-88
// values are disjoint and that no statement sets) tells the walk which of
// its conditions can hold after the arm, so the arms of one value are
// never combined with another's in one call.
// A path ends at STOP RUN, GOBACK, EXIT PROGRAM, EXEC CICS RETURN, XCTL
// and ABEND, and at the end of the division; the end of a declarative
// section goes back to the run time. A procedure is walked once per
// context and entry state, a PERFORM's range once per entry state; a
// range entered again while it is being walked passes the state on
// unchanged (a GO TO back into it adds nothing). The walk stops after 100
// statement visits per statement of the division (at least 100,000), and
// the report then says "truncated".
//
// A rule is an error when every state reaching the statement breaks it and
// a warning when some do; the states of a finding are the union over every
// path that reached the statement. Statements the walk never reaches give
// no finding.
//
// The analyzer keeps nothing between calls and never changes the tree. Its
// stacks are explicit: no depth of nesting or of PERFORM chains deepens the
// call stack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/program.h"
#include "platform/json.h"

namespace trellan::analysis {

// One file declared by a SELECT.
struct IOSequenceFile {
    // Upper-cased.
    std::string name;
    // The SELECT's ORGANIZATION, "SEQUENTIAL" when it has none.
    std::string organization;
    // The modes OPEN statements give the file, sorted.
    std::vector<std::string> open_modes;
    // Statements naming the file, in the order OPEN, READ, WRITE, REWRITE,
    // DELETE, START, CLOSE; for a GLOBAL file those of the contained
    // programs included.
    std::int64_t operations[7] = {0, 0, 0, 0, 0, 0, 0};

    // {"name", "organization", "open_modes", "operations": {the seven verbs}}
    platform::Json to_dict() const;
};

struct IOSequenceFinding {
    // "READ_NOT_OPEN_INPUT", "WRITE_NOT_OPEN_OUTPUT", "REWRITE_NOT_OPEN_IO",
    // "DELETE_NOT_OPEN_IO", "OPEN_WHILE_OPEN", "CLOSE_WHILE_CLOSED",
    // "LEFT_OPEN", "UNDECLARED_FILE", "UNUSED_FILE".
    std::string rule;
    // "error", "warning" or "info".
    std::string severity;
    std::string file;
    // The verb ("READ"), the statement that ended the path ("STOP RUN",
    // "GOBACK", "EXIT PROGRAM", "EXEC CICS RETURN", "EXEC CICS XCTL",
    // "EXEC CICS ABEND", "END" for the end of the division), or "SELECT"
    // for an unused file.
    std::string operation;
    // The procedure holding the statement; none for an unused file.
    std::optional<std::string> paragraph;
    std::optional<std::int64_t> line;
    // Sorted.
    std::vector<std::string> states;
    std::string message;
    // Only a later call of a program called again can produce it (severity
    // "info"): one run never does.
    bool on_reentry = false;

    // {"rule", "severity", "file", "operation", "paragraph", "line",
    //  "states", "message"}, then "on_reentry": true for such a finding
    platform::Json to_dict() const;
};

struct IOSequenceReport {
    std::vector<IOSequenceFile> files;
    // By line, then rule, then file.
    std::vector<IOSequenceFinding> findings;
    bool truncated = false;
    std::int64_t io_statement_count = 0;
    std::int64_t unreached_io_statements = 0;
    // The procedures the walk entered, by the names the flow analyses show,
    // in the order of the text; not part of the document.
    std::vector<std::string> entered_procedures;

    std::int64_t count(const char* severity) const;

    // {"files", "findings", "truncated", "summary": {"file_count",
    //  "io_statement_count", "unreached_io_statements", "error_count",
    //  "warning_count", "info_count"}}
    platform::Json to_dict() const;
};

class IOSequenceAnalyzer {
public:
    IOSequenceAnalyzer() = default;

    IOSequenceReport analyze(const models::CobolProgram& program);

    // The walk's budget of statement visits; 0 (the default) is 100 visits
    // per statement of the division, at least 100,000. For tests.
    void set_visit_budget(std::int64_t visits) { visit_budget_ = visits; }

private:
    std::int64_t visit_budget_ = 0;
};

}  // namespace trellan::analysis
