// The boundary inventory: every place where a program exchanges data with
// the outside (its LINKAGE parameters, files, the console, SQL tables, CALL
// arguments, CICS and DL/I), each with a direction seen from the program,
// the records that carry the data, its handlers and its FILE STATUS field.
//
//     ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
//     BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*ast, index);
//     for (const Boundary& b : report.boundaries) ... b.ref.name() ... b.direction ...
//
// What makes a boundary:
//  - PROCEDURE DIVISION USING p, ENTRY ... USING p: LINKAGE p, its direction
//    the program's use of p (read only: IN, written only: OUT, both:
//    BIDIRECTIONAL, neither: IN);
//  - OPEN (every file, every mode): OPEN f, STATUS_ONLY;
//  - READ f [INTO x]: READ f, IN, the INTO targets and then the file's FD
//    records (unless every READ of f has INTO), "AT_END" and "INVALID_KEY"
//    when a READ of f has the phrase;
//  - WRITE r, REWRITE r: WRITE / REWRITE keyed by the file of r, OUT;
//    DELETE f, START f: STATUS_ONLY with "INVALID_KEY";
//  - ACCEPT x: ACCEPT x, IN; DISPLAY ... [UPON d]: DISPLAY d (or SYSOUT), OUT,
//    the items that resolve;
//  - EXEC SQL SELECT ... INTO and FETCH c INTO: SQL keyed by the first table
//    (for FETCH the table of c's DECLARE CURSOR in either division, the first
//    declaration winning, else c), IN, the INTO variables; INSERT, UPDATE,
//    DELETE: SQL keyed by the table, OUT, the host variables;
//  - CALL 'p' (CALL p) and CALL identifier (DYNCALL): see the arguments below;
//  - EXEC CICS READ, READNEXT, READPREV, RECEIVE (IN, the INTO item) and
//    WRITE, REWRITE, SEND (OUT, the FROM item): CICS keyed by the FILE or
//    DATASET name, the MAP name, or TERMINAL; EXEC CICS LINK and XCTL
//    PROGRAM(p) COMMAREA(c): a CALL of p with c its one BY REFERENCE
//    argument (DYNCALL when p is a data name), wholly OUT after XCTL, which
//    never returns;
//  - DL/I CALLs ('CBLTDLI', 'AIBTDLI', 'CEETDLI') and EXEC DLI: DLI keyed by
//    the PCB (EXEC DLI: the segment), IN for GU, GN, GNP, GHU, GHN, GHNP,
//    OUT for ISRT, REPL, DLET, and OUT with a problem for any other or an
//    unknown function code; the I/O area carries the data.
// Nothing else does. SORT or MERGE USING and GIVING files, dynamic SQL and
// every other EXEC CICS command leave one text each in the report's own
// `unresolved`.
//
// CALL arguments: one CallArg per USING item in order; OMITTED, ADDRESS OF,
// LENGTH OF and literals give none but keep their position. BY CONTENT and
// BY VALUE are OUT. BY REFERENCE takes the callee's use of the parameter at
// that position (written only: IN, read only: OUT, both: BIDIRECTIONAL,
// neither: OUT); without the callee's source, or when the callee has no such
// parameter, it is BIDIRECTIONAL. RETURNING (or GIVING) x comes last, IN.
// The boundary is IN when every argument is, OUT when every one is (or
// there are none), else BIDIRECTIONAL; the IN and BIDIRECTIONAL arguments
// are its record names; "ON_EXCEPTION" stands for ON EXCEPTION and ON
// OVERFLOW. The callee is the `callee_asts` entry under the upper-cased
// target, read with its `callee_indexes` index; a callee's own CALLs are not
// followed, and a dynamic target has no callee.
//
// One boundary per use: per category, key and direction, and for CALL and
// DYNCALL per argument list. It stands at its first statement (paragraph
// and line); later statements add handlers, record names and problems.
// Order: the LINKAGE parameters of the PROCEDURE DIVISION header in USING
// order, then the PROCEDURE DIVISION's paragraphs (those outside sections
// first, then each section's), each statement before the statements nested
// in it. Contained programs are callees, never walked. Statements right
// after a section header or the division header (an unnamed paragraph)
// name the section, or "PROCEDURE DIVISION".
//
// Record names are resolved in the layout index: an elementary field by its
// qualified name (CUST-REC.CUST-ID), a top-level record by its name, a
// group inside a record by the qualified names of its elementary fields,
// each text once. A name that does not resolve stays as written, with a
// problem. Keys are upper-cased, quotes stripped.
//
// A WRITE of REC OF FILE (or IN FILE) is keyed by that file. The occurrences
// of one table field, which the index does not tell apart without their
// subscripts, give their one qualified name.
//
// Problems: a boundary's `unresolved` reads "CATEGORY KEY: problem" ("READ
// F: no FD record for the file", "SQL CUSTOMER: WS-X not found in the layout
// index" or "... is ambiguous in the layout index", "WRITE REC-X: record
// belongs to no FD", "CALL P: callee source not found; argument directions
// inferred from passing modes" or, for DYNCALL, "dynamic target; ...", each
// only when some BY REFERENCE argument went without evidence; "CALL P:
// callee P has no parameter 3; argument direction inferred from its passing
// mode", "SQL C1: cursor has no DECLARE CURSOR; table unknown", "DLI PCB-1:
// function code unknown; treated as output", "... function code one of
// GN/GU; ..." or "... function code CHKP moves no segment; ..."). The
// report's own texts read "STATEMENT at line N: problem" ("EXEC CICS ASKTIME
// at line 210: not inventoried"). DISPLAY items that do not resolve give
// none: they are left out.
//
// Limits: an OUT boundary gets only a stub fixture, so the INVALID KEY
// status of a WRITE or REWRITE reaches no fixture. CICS boundaries carry no
// status field: a RESP item is no FILE STATUS.
//
// One pass over the tree for the uses of the LINKAGE items and the cursor
// declarations, one for the boundaries, each on an explicit stack; a
// boundary is found again through a hash map, and each name is resolved
// once, so the work is linear in the statements and their operands. Each
// callee's parameter use is worked out once per analysis.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "models/program.h"
#include "platform/json.h"
#include "records/layout_index.h"

namespace trellan::analysis {

using platform::Json;

inline constexpr std::string_view kDirectionIn = "IN";
inline constexpr std::string_view kDirectionOut = "OUT";
inline constexpr std::string_view kDirectionBidirectional = "BIDIRECTIONAL";
inline constexpr std::string_view kDirectionStatusOnly = "STATUS_ONLY";

// --- records -----------------------------------------------------------------------

// Names a boundary: its category ("READ", "SQL", "CALL", ...) and key (the
// upper-cased file, table, program or data name), and where it was first
// found. Two references are equal when category and key are.
struct BoundaryRef {
    std::string category;
    std::string key;
    std::string paragraph;
    std::int64_t line = 0;

    // "CATEGORY:KEY", the name of the boundary in expectations.
    std::string name() const { return category + ":" + key; }
    friend bool operator==(const BoundaryRef& a, const BoundaryRef& b) {
        return a.category == b.category && a.key == b.key;
    }
    // {"category", "key", "paragraph", "line"}
    Json to_dict() const;
};

// One argument of a CALL: the name as written, its direction seen from the
// calling program, and how the direction was established.
struct CallArg {
    std::string name;
    std::string direction;
    std::string provenance;

    bool operator==(const CallArg&) const = default;
    // {"name", "direction", "provenance"}
    Json to_dict() const;
};

struct Boundary {
    BoundaryRef ref;
    std::string direction;                    // IN, OUT, BIDIRECTIONAL or STATUS_ONLY
    std::vector<std::string> record_names;    // the data names that carry the data
    std::vector<std::string> handlers;        // "AT_END", "INVALID_KEY", "ON_EXCEPTION"
    std::optional<std::string> status_field;  // the file's FILE STATUS name
    std::vector<std::string> unresolved;      // "CATEGORY KEY: problem"; empty when resolved
    std::vector<CallArg> call_args;           // CALL and DYNCALL, in USING order

    // {"ref", "direction", "record_names", "handlers", "status_field",
    //  "unresolved", "call_args"}
    Json to_dict() const;
};

struct BoundaryReport {
    std::vector<Boundary> boundaries;      // in inventory order
    std::vector<std::string> unresolved;   // "STATEMENT at line N: problem"

    // {"boundaries", "unresolved"}
    Json to_dict() const;
};

// --- the use of a name -------------------------------------------------------------

// One data name a statement stores into, as written (qualifiers, subscripts
// and reference modification included), and whether the statement reads
// the old value too.
struct ReceivingOperand {
    std::string_view text;
    bool also_read = false;
};

// Appends to `out` the receiving operands of one statement or EXEC block
// (not of the statements nested in it): MOVE and SET targets; the targets,
// GIVING and REMAINDER items of ADD, SUBTRACT, MULTIPLY, DIVIDE and COMPUTE
// (without GIVING the first four read their targets too); READ INTO, RETURN
// INTO, ACCEPT, EXEC SQL INTO; STRING INTO; UNSTRING INTO, DELIMITER IN and
// COUNT IN; the POINTER items of STRING and UNSTRING, UNSTRING TALLYING IN
// and INSPECT TALLYING counters (read too); INITIALIZE; the item of an
// INSPECT REPLACING or CONVERTING (read too); the BY REFERENCE arguments of
// a CALL (read too) and its RETURNING or GIVING item; the INTO item of an
// EXEC CICS or EXEC DLI block. The views point into the node.
void receiving_operands(const models::ASTNode& node, std::vector<ReceivingOperand>& out);

// How one program uses a data item.
struct NameUse {
    bool written = false;
    bool read = false;
    bool operator==(const NameUse&) const = default;
};

// The use of each LINKAGE record of one program by its own PROCEDURE
// DIVISION. The record is written when it, or a name under it, is a
// receiving operand, and read when it or a name under it is named anywhere
// else (conditions, subscripts and EXEC texts included). A name is under the
// record when it resolves in the program's index to a field of the record
// (subscripts and reference modification dropped first); a name under the
// record that does not resolve (an ambiguous one) counts for the record.
class LinkageUses {
public:
    // The LINKAGE records of `index`, none used yet.
    explicit LinkageUses(records::ProgramLayoutIndex& index);
    // Notes the names of one statement or EXEC block (not of the statements
    // nested in it).
    void note(const models::ASTNode& node);
    // Notes every statement of the program's own PROCEDURE DIVISION.
    void note_program(const models::CobolProgram& program);
    // The use of the LINKAGE record of that name (any letter case); none
    // when no LINKAGE record bears it.
    std::optional<NameUse> use_of(std::string_view record_name) const;

private:
    void note_text(std::string_view text, bool written, bool read);
    void note_name(std::string_view name, bool written, bool read);
    void note_expression(const models::ASTNode* expression);

    records::ProgramLayoutIndex* index_;
    std::vector<const models::CobolDataItem*> records_;
    std::vector<NameUse> uses_;
    std::unordered_map<std::string, std::uint32_t> record_ids_;         // upper-cased record name
    std::unordered_map<std::string, std::vector<std::uint32_t>> names_;  // upper-cased name under a record
    std::unordered_map<std::string, std::vector<std::uint32_t>> resolved_;  // upper-cased name -> its records
    // The lengths (63 for longer) and upper-cased first bytes of those
    // names, so that most words are passed over without a look-up.
    std::uint64_t name_lengths_ = 0;
    std::array<std::uint64_t, 4> first_bytes_{};
    std::vector<ReceivingOperand> receiving_;
    std::string scratch_;

    void add_candidate(std::string_view upper_name);
    bool may_be_candidate(std::string_view word) const;
};

// --- the analyzer --------------------------------------------------------------------

class BoundaryInventoryAnalyzer {
public:
    // Keyed by upper-cased program name; the two maps have the same keys.
    using CalleeIndexes = std::map<std::string, records::ProgramLayoutIndex*>;
    using CalleeAsts = std::map<std::string, const models::CobolProgram*>;

    BoundaryInventoryAnalyzer() = default;

    // The inventory of `ast`, whose layout index `index` is (its lookups
    // record ambiguities there, and in the callees' indexes). A callee with
    // a tree but no index gets one built for the analysis.
    BoundaryReport analyze(const models::CobolProgram& ast, records::ProgramLayoutIndex& index,
                           const CalleeIndexes& callee_indexes = {}, const CalleeAsts& callee_asts = {});
};

}  // namespace trellan::analysis
