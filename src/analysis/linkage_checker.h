// Linkage check: the LINKAGE SECTION of one program against the USING lists
// of its PROCEDURE DIVISION header and ENTRY statements, and the arguments
// of its CALL statements.
//
// A level-01 or level-77 LINKAGE item has no storage of its own: it is
// addressed when it stands in the PROCEDURE or an ENTRY USING list or is
// the RETURNING item; when a SET names it as a receiving item (SET ADDRESS
// OF X TO ...: the SET node keeps X alone); when a CALL passes ADDRESS OF
// it; when ALLOCATE names it; when an EXEC CICS block writes ADDRESS OF it;
// for DFHCOMMAREA and DFHEIBLK, when the program has EXEC CICS blocks; and
// when it shares storage through REDEFINES with an item that is addressed.
//
// Only the program's own PROCEDURE DIVISION is walked (contained programs
// and their ENTRY statements belong to their own check), once, on an
// explicit stack. The names the program references are those of the unused
// data analysis; the byte lengths come from the byte layout. Names compare
// upper-cased, a qualified or subscripted operand by its first name.
//
//     analysis::LinkageReport report = analysis::LinkageChecker().check(program);
//     json_out(report.to_dict(), ...);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "models/program.h"
#include "models/source_location.h"
#include "platform/json.h"

namespace trellan::analysis {

// One finding: a rule broken at one place.
struct LinkageFinding {
    std::string rule;      // "USING_NOT_IN_LINKAGE", ...
    std::string severity;  // "error" or "warning"
    std::string name;      // the name as written
    std::optional<std::int64_t> line;
    std::string message;
    // The copybook of a line that comes from one; "file" after "line".
    std::optional<std::string> file;

    bool operator==(const LinkageFinding&) const = default;
    // {"rule", "severity", "name", "line", "file" when set, "message"}
    platform::Json to_dict() const;
};

// One item of the PROCEDURE DIVISION USING list.
struct LinkageUsingItem {
    std::string name;
    std::string passing_mode;  // "REFERENCE" or "VALUE"

    bool operator==(const LinkageUsingItem&) const = default;
    // {"name", "passing_mode"}
    platform::Json to_dict() const;
};

// One ENTRY statement of the program's own PROCEDURE DIVISION.
struct LinkageEntryPoint {
    std::string name;  // without its quotes; "" when the ENTRY names nothing
    std::vector<std::string> using_names;
    std::optional<models::SourceLocation> location;

    bool operator==(const LinkageEntryPoint&) const = default;
    // {"name", "using", "location"}
    platform::Json to_dict() const;
};

// One level-01 or level-77 item of the LINKAGE SECTION.
struct LinkageItem {
    std::string name;
    int level = 0;
    std::optional<models::SourceLocation> location;
    std::int64_t byte_length = 0;
    bool in_procedure_using = false;
    std::vector<std::string> in_entry_using;  // the names of the ENTRY statements
    bool address_set = false;                 // addressed by any of the ways above
    bool referenced = false;                  // it or an item below it is referenced

    bool operator==(const LinkageItem&) const = default;
    // {"name", "level", "location", "byte_length", "in_procedure_using",
    //  "in_entry_using", "address_set", "referenced"}
    platform::Json to_dict() const;
};

struct LinkageReport {
    std::vector<LinkageUsingItem> procedure_using;
    std::optional<std::string> procedure_returning;
    std::vector<LinkageEntryPoint> entry_points;
    std::vector<LinkageItem> linkage_items;  // in declaration order
    std::vector<LinkageFinding> findings;    // by line, in order found within a line
    std::int64_t call_count = 0;

    std::int64_t error_count() const;
    std::int64_t warning_count() const;

    bool operator==(const LinkageReport&) const = default;
    // {"procedure_using", "procedure_returning", "entry_points",
    //  "linkage_items", "findings", "summary": {"linkage_item_count",
    //  "using_count", "entry_count", "call_count", "error_count",
    //  "warning_count"}}
    platform::Json to_dict() const;
};

class LinkageChecker {
public:
    LinkageChecker() = default;

    // The report of one program tree; the tree is only read.
    LinkageReport check(const models::CobolProgram& program) const;
};

}  // namespace trellan::analysis
