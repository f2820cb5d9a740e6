// Unused data items: the named items of the FILE, WORKING-STORAGE,
// LOCAL-STORAGE and LINKAGE sections that no statement and no other data
// description refers to, with the items that came from copybooks marked or
// set aside.
//
// An item counts as used when its own name is referenced, when one of its
// level-88 condition names is, when one of its subordinate items is used,
// or when a declared item that REDEFINES it is used. The names written in
// OCCURS ... DEPENDING ON clauses, level-66 RENAMES entries and EXEC SQL
// blocks of the four sections are references in their own right, and so
// are the formal parameters of the PROCEDURE DIVISION header. Names compare upper-cased
// and unqualified: a referenced name counts for every declared item that
// bears it. The statements scanned are those of get_all_statements, which
// include the statements of contained programs, so a name used only in a
// contained program counts for the program that contains it.
//
// Names are drawn out of operand texts generously: every word that is not
// one of _NON_IDENTIFIER_WORDS counts, so an item wrongly reported unused
// is rarer than an unused item that is missed.
//
//     analysis::UnusedVariableAnalyzer analyzer;
//     analysis::UnusedVariableReport report = analyzer.analyze(program);
//     json_out(report.to_dict(), ...);   // {"hollin": [...], "summary": {...}}
//
// Every walk here is iterative (no recursion over the data hierarchy or
// expression trees) and linear in what it reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "models/data_item.h"
#include "models/program.h"
#include "models/source_location.h"
#include "models/statements/base.h"
#include "models/statements/control.h"
#include "platform/json.h"

namespace trellan::analysis {

// Hashes std::string and std::string_view alike, so a lookup by view
// builds no string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A set of upper-cased data names: no order, each name once.
using NameSet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

// The sections in scope, compared with the upper-cased section name.
inline constexpr std::array<std::string_view, 4> _DATA_SECTION_NAMES = {"FILE", "WORKING-STORAGE",
                                                                        "LOCAL-STORAGE", "LINKAGE"};
// True when `upper_name` is one of _DATA_SECTION_NAMES.
bool is_data_section_name(std::string_view upper_name);

// Words that are never taken as data names (figurative constants,
// qualification, special registers, FUNCTION, the words of raw condition
// text), in their declared order. Compared exactly with upper-cased words.
inline constexpr std::array<std::string_view, 39> _NON_IDENTIFIER_WORDS = {
    "SPACE",     "SPACES",     "ZERO",          "ZEROS",   "ZEROES",           "HIGH-VALUE",
    "HIGH-VALUES", "LOW-VALUE", "LOW-VALUES",   "QUOTE",   "QUOTES",           "NULL",
    "NULLS",     "ALL",        "OF",            "IN",      "FUNCTION",         "LENGTH",
    "ADDRESS",   "AND",        "OR",            "NOT",     "IS",               "ARE",
    "NUMERIC",   "ALPHABETIC", "ALPHABETIC-LOWER", "ALPHABETIC-UPPER", "POSITIVE", "NEGATIVE",
    "THRU",      "THROUGH",    "TRUE",          "FALSE",   "EQUAL",            "GREATER",
    "LESS",      "THAN",       "TO",
};
// True when `upper_word` is one of _NON_IDENTIFIER_WORDS (a hash lookup).
bool is_non_identifier_word(std::string_view upper_word);

// ---------------------------------------------------------------------------
// Report

// One data item reported as never referenced.
struct UnusedVariableItem {
    std::string name;  // as declared (case unchanged)
    std::int64_t level = 0;
    std::string section;  // the owning section's name, "UNKNOWN" when none
    models::SourceLocation location;
    bool from_copybook = false;

    bool operator==(const UnusedVariableItem&) const = default;
    // {"name", "level", "section", "location", "from_copybook"}
    platform::Json to_dict() const;
};

struct UnusedVariableReport {
    std::vector<UnusedVariableItem> unused_items;  // in declaration order
    std::int64_t total_variables = 0;
    std::int64_t referenced_variables = 0;
    std::int64_t skipped_copybook_count = 0;

    std::int64_t unused_count() const { return static_cast<std::int64_t>(unused_items.size()); }
    bool has_unused_variables() const { return !unused_items.empty(); }

    bool operator==(const UnusedVariableReport&) const = default;
    // {"hollin": [item documents], "summary": {"total_variables",
    //  "referenced_variables", "hollin" (unused_count),
    //  "skipped_copybook_variables"}}
    platform::Json to_dict() const;
};

// ---------------------------------------------------------------------------
// Declared items

// Every data item of the program's own FILE, WORKING-STORAGE, LOCAL-STORAGE
// and LINKAGE sections (section names compared upper-cased; other sections
// and contained programs are not read): sections in division order, each
// top-level item followed by its subordinate data items in pre-order. FILLER
// entries and entries whose upper-cased name begins with "ANONYMOUS-" are
// left out, though their named subordinates stay. The items belong to the
// tree, which must outlive the list.
std::vector<const models::CobolDataItem*> collect_declared_items(const models::CobolProgram& ast);

// ---------------------------------------------------------------------------
// Identifier extraction

// The candidate data names of one operand text, upper-cased: quoted
// literals ('...' or "...", taken left to right; an opening quote never
// closed is passed over) are dropped, and every word as the scanner reads
// it (letters of any script, digits, "-" and "_", starting at a letter, at
// "_" or at digits that open a word, such as 1ST-TOTAL) counts unless it
// is one of _NON_IDENTIFIER_WORDS. Numbers (1E5 included) give nothing.
// One pass over the text.
NameSet _extract_identifiers(std::string_view operand);
NameSet _extract_identifiers(const std::string& operand);
NameSet _extract_identifiers(const char* operand);
NameSet _extract_identifiers(const std::optional<std::string>& operand);
// The same names added to `out`.
void extract_identifiers_into(std::string_view operand, NameSet& out);

// The names of every leaf of a condition or arithmetic tree (null: none):
// AND/OR nodes give both sides, function calls their arguments,
// comparison and arithmetic nodes their two operands (texts or nodes); a
// comparison or arithmetic node without either operand gives the names of
// its "raw_condition" metadata (the undecomposed condition text). Any other
// expression node gives the names of its operand texts, or of its
// "raw_condition" metadata when it has none. Walked with an explicit stack.
NameSet _walk_expression_operands(const models::statements::CobolExpression* expr);
void walk_expression_operands_into(const models::statements::CobolExpression* expr, NameSet& out);

// A value that may be a text or a tree: a tree is walked, a text scanned.
NameSet _names_from_value(const models::statements::ExprOperand& value);
NameSet _names_from_value(const models::statements::EvaluateSubject& value);
void names_from_value_into(const models::statements::ExprOperand& value, NameSet& out);

// The texts a PERFORM loop names: each UNTIL condition through `condition`,
// the VARYING and AFTER fields, their FROM and BY values, through
// `out.text`.
template <class Out, class Condition>
void perform_loop_texts(const models::statements::PerformStatement& p, Out& out, Condition&& condition) {
    condition(p.until_condition.get());
    if (p.varying_clause) {
        out.text(p.varying_clause->variable);
        out.text(p.varying_clause->from_value);
        out.text(p.varying_clause->by_value);
    }
    for (const models::statements::PerformAfter& after : p.after_clauses) {
        condition(after.until_condition.get());
        out.text(after.variable);
        out.text(after.from_value);
        out.text(after.by_value);
    }
}

// The names the texts of each statement of the program refer to, as the
// analyzer reads them, handed to `visit` statement by statement (in the
// order of get_all_statements); then once more, with no statement, the
// names of the EXEC CICS and EXEC DLI blocks and of the SELECT entries.
// CORRESPONDING statements give only the names they write.
void for_each_statement_references(
    const models::CobolProgram& ast,
    const std::function<void(const models::statements::CobolStatement*, const NameSet&)>& visit);

// ---------------------------------------------------------------------------
// Analyzer

struct UnusedVariableOptions {
    // False: unused items from copybooks are left out of the list and counted.
    bool include_copybook_variables = true;
    // The upper-cased names that came from an expanded COPY; none when no
    // copybook provenance is known.
    std::optional<NameSet> copybook_item_names;
};

class UnusedVariableAnalyzer {
public:
    UnusedVariableAnalyzer() = default;

    // The report of one program tree. A program without declared items
    // gives the empty report at once. Reads the tree only (the program
    // keeps its statement walk).
    UnusedVariableReport analyze(const models::CobolProgram& ast, const UnusedVariableOptions& options = {}) const;

    // The upper-cased names the statements of the program refer to (its
    // own and its contained programs'), and the items named in its SELECT
    // entries (FILE STATUS, RECORD, ALTERNATE and RELATIVE KEY, ASSIGN TO).
    // The statements include the EXEC CICS blocks (every option argument)
    // and the EXEC DLI blocks (every argument that may name a data item);
    // a MOVE, ADD or SUBTRACT CORRESPONDING refers to the subordinate items
    // the rule pairs. analyze also counts the formal parameters of the
    // PROCEDURE DIVISION header (USING and RETURNING) as used.
    NameSet _collect_referenced_names(const models::CobolProgram& ast) const;
    // The names one EVALUATE selector names: "Identifier" and "Literal" its
    // "value", "Range" its "start" and "end", "Condition" its "text"; any
    // other type nothing.
    static NameSet _selector_identifiers(const models::statements::WhenSelector& selector);
    // The names written in the OCCURS ... DEPENDING ON clauses of the four
    // sections (FILLER and unnamed entries included), in their level-66
    // RENAMES entries (both ends) and in their EXEC SQL blocks (the host
    // variables and null indicators of a DECLARE CURSOR in WORKING-STORAGE).
    NameSet _collect_data_division_references(const models::CobolProgram& ast) const;
    // The name of the nearest section above the item, or "UNKNOWN" when
    // there is none or its name is empty.
    static std::string _section_of(const models::CobolDataItem& item);
};

// ---------------------------------------------------------------------------
// The statement fields read beside `operands`, by class. No listed class
// derives from another, so each row is one class test.

// Where the walks of the statements put the texts that may name data
// items; the receiver draws the names out of each (extract_identifiers_into).
class NameTexts {
public:
    virtual void text(std::string_view text) = 0;

protected:
    ~NameTexts() = default;
};

// A class and its fields that each hold one operand text.
struct StrAttrExtras {
    std::string_view class_name;
    std::string_view attributes;  // the fields, for reading
    bool (*is_instance)(const models::statements::CobolStatement&);
    // Hands the texts of the fields of a statement of the class on.
    void (*add_names)(const models::statements::CobolStatement&, NameTexts&);
};

// A class, one of its fields that holds a list of records, and the entries
// of each record that hold one operand text.
struct DictListExtras {
    std::string_view class_name;
    std::string_view attribute;
    std::string_view keys;  // the entries, for reading
    bool (*is_instance)(const models::statements::CobolStatement&);
    void (*add_names)(const models::statements::CobolStatement&, NameTexts&);
};

extern const std::array<StrAttrExtras, 12> _STR_ATTR_EXTRAS;
extern const std::array<DictListExtras, 7> _DICT_LIST_EXTRAS;

}  // namespace trellan::analysis
