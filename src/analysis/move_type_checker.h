// MOVE type checking: every pair of a MOVE statement (its sending item and
// one of its receiving items) judged against COBOL's MOVE rules by the data
// categories of the two operands.
//
//     const MoveTypeReport report = MoveTypeChecker().check(program);
//
// The walk covers the program's own PROCEDURE DIVISION (never its contained
// programs), on an explicit stack. Operands are the parser's texts: a data
// name with OF/IN qualifiers, subscripts and a reference modification, a
// literal, a figurative constant, LENGTH OF x or RETURN-CODE. Names are
// resolved once against one map of the program's declared items (built at
// the first MOVE) and compared upper-cased; a name that matches no declared
// item or several is unresolved, and an unresolved pair is counted, never
// judged. Categories, digit counts and signs come from the record layout's
// classification; lengths from PICTURE sizes and, for groups, from the data
// item model's layout of the record, laid out once per record.
//
// MOVE CORRESPONDING is skipped and counted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace trellan::models {
class CobolProgram;
}

namespace trellan::analysis {

// A figurative constant, singular or plural (ALL before one is dropped).
enum class Figurative { NONE, ZERO, SPACE, HIGH_VALUE, LOW_VALUE, QUOTE, NULL_VALUE };

// What one operand text stands for.
struct MoveOperand {
    std::string text;        // as the parser gave it
    bool resolved = false;   // false: unresolved, nothing below applies
    // "group", "alphabetic", "alphanumeric", "alphanumeric-edited",
    // "national", "numeric-integer", "numeric-decimal", "numeric-edited",
    // "float", "index", "pointer", "condition-name", "alphanumeric literal",
    // "numeric-integer literal", "numeric-decimal literal" or
    // "figurative constant".
    std::string category;
    Figurative figurative = Figurative::NONE;
    bool is_literal = false;   // a quoted or numeric literal (ALL included)
    bool fills = false;        // a figurative constant or ALL literal: fills the receiver
    std::optional<std::int64_t> length;          // character positions (group: bytes)
    std::optional<std::int64_t> integer_digits;  // numeric operands whose digits are known
    std::optional<std::int64_t> decimal_digits;
    bool is_signed = false;     // a signed item (S, or a sign-editing picture)
    bool is_negative = false;   // a numeric literal below zero
    bool all_digits = false;    // a quoted literal of digits only
};

// One broken rule of one MOVE pair.
struct MoveFinding {
    std::string rule;      // "TRUNCATION", ...
    std::string severity;  // "error", "warning" or "info"
    std::optional<std::string> paragraph;
    std::optional<std::int64_t> line;
    std::optional<std::int64_t> column;
    // The copybook of a MOVE that comes from one; "file" after "column".
    std::optional<std::string> file;
    std::string source;
    std::string source_category;
    std::string target;
    std::string target_category;
    std::string message;

    // {"rule", "severity", "paragraph", "line", "column", "file" when set,
    //  "source", "source_category", "target", "target_category", "message"}
    platform::Json to_dict() const;
    bool operator==(const MoveFinding&) const = default;
};

struct MoveTypeReport {
    std::vector<MoveFinding> findings;  // in statement order, then target order, then rule order
    std::int64_t move_statements = 0;       // every MOVE, CORRESPONDING included
    std::int64_t move_pairs = 0;            // source-target pairs of the other MOVEs
    std::int64_t checked_pairs = 0;         // pairs with both operands resolved
    std::int64_t unresolved_pairs = 0;      // the rest
    // The pairs no rule could judge: the unresolved ones, and the checked
    // ones between alphanumeric-class operands of which one has no known
    // length (a reference modification of no literal length, a group with
    // no layout), so that a truncation goes unseen.
    std::int64_t unchecked = 0;
    std::int64_t corresponding_skipped = 0; // MOVE CORRESPONDING statements

    std::int64_t count(std::string_view severity) const;

    // {"findings", "summary": {"move_statements", "move_pairs",
    //  "checked_pairs", "unresolved_pairs", "unchecked", "corresponding_skipped",
    //  "error_count", "warning_count", "info_count"}}
    platform::Json to_dict() const;
};

// The rule, severity and message of each finding of one pair of resolved
// operands, in rule order: at most one error (then nothing else), else every
// warning and info that applies.
struct MoveVerdict {
    std::string rule;
    std::string severity;
    std::string message;
};
std::vector<MoveVerdict> judge_move(const MoveOperand& source, const MoveOperand& target);

// The literal, figurative constant or special register `text` stands for;
// unresolved for a data name or anything else.
MoveOperand read_constant_operand(std::string_view text);

class MoveTypeChecker {
public:
    MoveTypeReport check(const models::CobolProgram& program) const;
};

}  // namespace trellan::analysis
