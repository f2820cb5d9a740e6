// The constant folder: which fields that a program displays or writes hold
// a value known exactly once its entry paragraph's chain has run, started
// from one scenario's input values.
//
//     ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
//     ConstantFoldResult r = ConstantFolder().fold(*ast, index, seeds);
//     for (const auto& [qualified_name, text] : r.known) ...
//
// A reported value is exact by construction, or absent. The walk follows
// the entry paragraph's statements once, non-looping PERFORMs (of
// paragraphs, THRU ranges and sections) inline; MOVE, ADD, SUBTRACT,
// MULTIPLY, DIVIDE and COMPUTE propagate exact decimal values; whatever may
// or may not run (a loop body, an IF, EVALUATE or SEARCH arm, a handler
// body, a SORT or MERGE procedure) makes every field it could write unknown
// ("poisoned") instead of being walked.
//
// Values from outside: ACCEPT, READ and RETURN (INTO and the file's
// records), EXEC SQL INTO, a CALL's BY REFERENCE arguments and RETURNING or
// GIVING item, and every field an EXEC CICS option or EXEC DLI argument
// names deliver a field. The walk gives a delivered field its seed, or
// makes it unknown; a seeded field that some statement delivers starts
// unknown, the others (LINKAGE parameters) at their seeds. I/O statements
// make their files' FILE STATUS fields unknown, EXEC SQL makes SQLCODE and
// SQLSTATE unknown.
//
// Writes: a receiving name is cut at its first "(" (subscripts, reference
// modification) and a cut name is only ever made unknown; a name that is
// no elementary field makes every field under it unknown; a write to a
// field whose record holds a REDEFINES, or shares its storage with other
// records (the records of one file, a level-01 REDEFINES), makes every
// other field of those records unknown.
//
// How the walk ends: at STOP RUN, GOBACK or EXIT PROGRAM nothing more is
// poisoned; when the entry list runs out and the division holds no GO TO
// or ALTER, what every later paragraph can write is poisoned (the
// fall-through); otherwise (a GO TO, an EXIT with a phrase, a STOP with a
// literal, a poisoned block that holds a jump or a stop, the bound of
// 1,000,000 statements) what every paragraph can write. In every case,
// what the declarative sections can write is poisoned as well.
//
// Arithmetic is exact or gives nothing: every operation that would round
// (28 significant digits) gives no value; DIVIDE keeps an exact quotient
// only; inside COMPUTE a "/" or "**" gives its exact value at the root of
// the expression and only a whole number below it. `known` lists the
// observed fields in the order they were first observed.
//
// Nothing throws for a statement that cannot be folded. Every walk uses an
// explicit stack: no input drives recursion.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "models/program.h"
#include "platform/decimal.h"
#include "platform/json.h"
#include "records/layout.h"
#include "records/layout_index.h"

namespace trellan::analysis {

struct ConstantFoldResult {
    // Qualified field name -> rendered value, in order of first observation.
    std::vector<std::pair<std::string, std::string>> known;

    // {"known": {name: value, ...}}
    platform::Json to_dict() const;
};

class ConstantFolder {
public:
    using Seeds = std::vector<std::pair<std::string, std::string>>;

    // `seed_values`: data name (any form resolve accepts) -> input text, in
    // order; a later seed of the same field wins.
    ConstantFoldResult fold(const models::CobolProgram& ast, records::ProgramLayoutIndex& index,
                            const Seeds& seed_values = {}) const;
};

// The folds of one program for many sets of seeds. What a fold works out
// from the program alone (the paragraph order, the storage that records
// share, the name resolutions, what each statement forgets) is worked out
// once, on the first fold that needs it; each fold gives what
// ConstantFolder::fold gives for the same seeds. `ast` and `index` must
// outlive it.
class PreparedFold {
public:
    PreparedFold(const models::CobolProgram& ast, records::ProgramLayoutIndex& index);
    PreparedFold(const PreparedFold&) = delete;
    PreparedFold& operator=(const PreparedFold&) = delete;
    ~PreparedFold();

    ConstantFoldResult fold(const ConstantFolder::Seeds& seed_values = {});

private:
    struct Folds;
    std::unique_ptr<Folds> folds_;
};

// The pieces of the fold, for the tests.
namespace folding {

using platform::Decimal;
using records::FieldSpec;
using records::ProgramLayoutIndex;
using records::ResolvedField;

// A known value: an exact decimal number or a text.
using KnownValue = std::variant<Decimal, std::string>;
using Env = std::unordered_map<std::string, KnownValue>;

// The most statements one fold walks and poisons before it ends as at a
// GO TO.
inline constexpr std::int64_t kStatementBound = 1'000'000;

enum class WalkEnd {
    ran_out,   // the entry list was exhausted
    stopped,   // STOP RUN, GOBACK or EXIT PROGRAM
    jumped,    // GO TO, EXIT with a phrase, STOP literal, a jump in a poisoned block, the bound
};

struct WalkState {
    Env env;
    std::vector<std::string> observed;              // first observation order
    std::unordered_set<std::string> observed_set;
    WalkEnd end = WalkEnd::ran_out;
    Env seeds;                                       // qualified name -> seed value
    std::int64_t statements = 0;                     // walked and poisoned so far

    // The walk has ended, at a stop or a jump.
    bool ended() const { return end != WalkEnd::ran_out; }
};

// None for an empty name or one of blanks and periods only; else resolve.
const ResolvedField* _safe_resolve(ProgramLayoutIndex& index, std::string_view name);
// The initial value of a field from one input cell, or none.
std::optional<KnownValue> _seed_value(const std::string& raw, const FieldSpec& layout_field);
// The field holds `value` exactly: NUMERIC, sign allowed, places and digits.
bool _fits_exactly(const Decimal& value, const FieldSpec& layout_field);
std::string _render(const KnownValue& value, const FieldSpec& layout_field);
std::string _render_numeric(const Decimal& value, const FieldSpec& layout_field);
// `^[+-]?\d+(\.\d+)?$`.
bool is_numeric_literal(std::string_view text);
// The text between matching quotes, or none.
std::optional<std::string_view> quoted_literal(std::string_view text);
// The exact quotient, or none (zero divisor, repeating expansion).
std::optional<Decimal> _exact_divide(const Decimal& dividend, const Decimal& divisor);

}  // namespace folding

}  // namespace trellan::analysis
