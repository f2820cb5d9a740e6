// The I/O operation inventory: every place where a program exchanges data
// with the outside (CALL and ENTRY linkage, EXEC SQL, file verbs, ACCEPT and
// DISPLAY) as records with a direction, for library callers.
//
//     IOInventoryAnalyzer inventory;
//     IOLogReport report = inventory.analyze(*result.ast);
//     std::string text = report.to_json();
//
// The inventory reads what the SQL model stored on each EXEC SQL node and
// the possible targets that the dynamic-CALL analysis stored on CALL nodes;
// it runs neither itself, so a caller that wants "possible_values" runs
// that analysis on the same tree first.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/program.h"
#include "platform/json.h"

namespace trellan::analysis {

using platform::Json;

// ---------------------------------------------------------------------------
// Categories, in the order analyze runs their collectors (also the key order
// of the summary's "by_category").
inline constexpr std::string_view CATEGORY_CALL = "CALL";
inline constexpr std::string_view CATEGORY_ENTRY = "ENTRY";
inline constexpr std::string_view CATEGORY_SQL = "SQL";
inline constexpr std::string_view CATEGORY_FILE_IO = "FILE-IO";
inline constexpr std::string_view CATEGORY_CONSOLE_IO = "CONSOLE-IO";
inline constexpr std::array<std::string_view, 5> CATEGORIES = {
    CATEGORY_CALL, CATEGORY_ENTRY, CATEGORY_SQL, CATEGORY_FILE_IO, CATEGORY_CONSOLE_IO};

inline constexpr std::string_view DIRECTION_INPUT = "INPUT";
inline constexpr std::string_view DIRECTION_OUTPUT = "OUTPUT";
inline constexpr std::string_view DIRECTION_BIDIRECTIONAL = "BIDIRECTIONAL";

// Direction of a CALL USING parameter by its passing mode (exact,
// case-sensitive); a mode that is not a key gives "BIDIRECTIONAL".
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> _PASSING_MODE_DIRECTION = {{
    {"REFERENCE", DIRECTION_BIDIRECTIONAL},
    {"CONTENT", DIRECTION_INPUT},
    {"VALUE", DIRECTION_INPUT},
}};

// The INTO list of an SQL text, matched without regard to case; group 1 is
// the run of colon-prefixed host variables. `_find_into_host_var_run` finds
// exactly what this pattern finds, in one pass (a backtracking engine takes
// time growing with the square of a blank run that no host variable
// follows). Here \s is platform::is_space and \w a letter, a digit
// (platform::is_alnum) or "_".
inline constexpr std::string_view _SQL_INTO_HOST_VARS_RE = R"(INTO\s*(:[\w-]+(?:\s*,?\s*:[\w-]+)*))";
// One host variable, case-sensitive; group 1 is the name without its colon.
// `_find_host_var_names` finds its matches.
inline constexpr std::string_view _SQL_HOST_VAR_RE = ":([A-Za-z][A-Za-z0-9-]*)";

// Group 1 of the first match of _SQL_INTO_HOST_VARS_RE in `sql` (a view into
// it); none when the pattern does not match. Linear in the text.
std::optional<std::string_view> _find_into_host_var_run(std::string_view sql);
// Group 1 of every match of _SQL_HOST_VAR_RE in `text`, left to right,
// repeats kept.
std::vector<std::string> _find_host_var_names(std::string_view text);

// ---------------------------------------------------------------------------
// One I/O operation.
struct IOOperation {
    std::string category;   // CATEGORIES, as the collectors set it
    std::string operation;  // the label ("CALL SUBPGM", "OPEN INPUT", "SELECT")
    std::string direction;  // "INPUT", "OUTPUT" or "BIDIRECTIONAL"
    std::vector<std::string> variables;
    std::optional<std::string> target;
    std::optional<std::int64_t> line;
    Json details = Json::object();  // collector's facts, in insertion order

    IOOperation(std::string category_, std::string operation_, std::string direction_,
                std::vector<std::string> variables_ = {}, std::optional<std::string> target_ = std::nullopt,
                std::optional<std::int64_t> line_ = std::nullopt, Json details_ = Json::object());

    // Field by field; the details compare as mappings (key order aside).
    bool operator==(const IOOperation& other) const;

    // {"category", "operation", "direction", "variables", "target", "line",
    //  "details"}, every key always present.
    Json to_dict() const;
};

// The inventory of one program.
struct IOLogReport {
    std::optional<std::string> program_name;
    std::vector<IOOperation> operations;  // collection order

    explicit IOLogReport(std::optional<std::string> program_name_, std::vector<IOOperation> operations_ = {});

    bool operator==(const IOLogReport&) const = default;

    // Views, worked out on each call from `operations`: the records (not
    // copies) whose field equals the value exactly, in their order.
    using View = std::vector<const IOOperation*>;
    View inputs() const;              // direction "INPUT"
    View outputs() const;             // direction "OUTPUT"
    View bidirectional() const;       // direction "BIDIRECTIONAL"
    View calls() const;               // category "CALL" or "ENTRY"
    View sql_operations() const;      // category "SQL"
    View file_operations() const;     // category "FILE-IO"
    View console_operations() const;  // category "CONSOLE-IO"

    // {"program_name", "operations", "summary": {"total", "inputs",
    //  "outputs", "bidirectional", "by_category": {the five categories}}}.
    // A direction or category outside the known values counts only in
    // "total".
    Json to_dict() const;
    // to_dict written with `indent` spaces per level, ASCII escapes, no
    // line end after the last brace.
    std::string to_json(int indent = 2) const;
};

// ---------------------------------------------------------------------------
// The analyzer. One instance serves one analyze at a time and can be reused.
class IOInventoryAnalyzer {
public:
    IOInventoryAnalyzer() = default;

    // The statement list is taken once; the collectors run over it in the
    // order below, so the records come grouped by collector (CALL, ENTRY,
    // SQL, FILE-IO, CONSOLE-IO) and in statement order within a group.
    // Statements of contained programs count under the outer program's name.
    IOLogReport analyze(const models::CobolProgram& ast);

    // The collectors: each walks the list once and appends its records to
    // _operations.
    // CALL: one record per USING parameter, then RETURNING, then GIVING;
    // a CALL with none of them gives one "BIDIRECTIONAL" record.
    void _collect_call_operations(const models::StatementList& statements);
    // ENTRY: one "BIDIRECTIONAL" record per USING name, or one without
    // variables.
    void _collect_entry_operations(const models::StatementList& statements);
    // EXEC SQL: the INTO record ("OUTPUT"), then the other host variables
    // ("INPUT"); a statement with neither gives one record whose direction
    // follows its SQL type. analyze runs it first over the DECLARE CURSOR
    // blocks of the DATA DIVISION (a cursor declared in WORKING-STORAGE),
    // then over the statements.
    void _collect_sql_operations(const models::StatementList& statements);
    // READ, WRITE, OPEN, CLOSE, REWRITE, DELETE, START, UNLOCK. An OPEN
    // gives each file the mode of its own mode group. A WRITE or REWRITE
    // that names no file names the file whose FD holds its record (the FDs
    // of the program above the statements and of its contained programs);
    // a START lists its KEY data name.
    void _collect_file_io_operations(const models::StatementList& statements);
    // ACCEPT and DISPLAY.
    void _collect_console_io_operations(const models::StatementList& statements);

    // The working list the collectors append to: started anew by every
    // analyze, whose report then takes its records (it is empty between
    // runs; a collector called on its own leaves its records here).
    std::vector<IOOperation> _operations;
};

}  // namespace trellan::analysis
