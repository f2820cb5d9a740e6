// Redundancy: the dead procedures and unused data items of a program, with
// the ratios they make, and the groups of whole paragraphs that are clones.
//
// Two paragraphs are clones when their fingerprints are equal. A fingerprint
// keeps the shape of the control flow (IF branches, EVALUATE and SEARCH arms,
// inline PERFORM bodies) and, of every other statement (a leaf), its type,
// its operand texts and the rest of its own document (a COMPUTE's
// expression, a SET's value, an EXEC block's text, ...), locations and
// metadata aside, followed by the statements of each of its conditional
// phrases (AT END, INVALID KEY, ON SIZE ERROR, their NOT forms, ...), which
// count among the paragraph's leaves. Texts are compared verbatim
// for Type-1 clones; for Type-2 clones every name outside quoted literals
// first becomes a placeholder ID1, ID2, ... numbered per paragraph in order
// of first occurrence.
//
// A fingerprint is one string: an injective encoding of the nested value
// (texts length-prefixed, a marker for none, brackets for tuples), written
// into one buffer from an explicit stack, so that equal strings mean equal
// values and arbitrarily deep statement trees need no recursion.
//
//     analysis::RedundancyAnalyzer analyzer;
//     analysis::RedundancyReport report = analyzer.analyze(program);
//     json_out(report.to_dict(), ...);   // {"program_name", "palvane", ...}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/dead_code.h"
#include "analysis/unused_variables.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/source_location.h"
#include "models/statements/control.h"
#include "platform/json.h"

namespace trellan::analysis {

// ---------------------------------------------------------------------------
// Report

struct CloneMember {
    // Upper-cased paragraph name.
    std::string name;
    // The paragraph's; none only for a paragraph built without one.
    std::optional<models::SourceLocation> location;

    bool operator==(const CloneMember&) const = default;
    // {"name", "location"}; "location" is null without one.
    platform::Json to_dict() const;
};

struct CloneGroup {
    // "TYPE_1" or "TYPE_2".
    std::string clone_type;
    // Leaf statements of one member.
    std::int64_t statement_count = 0;
    std::vector<CloneMember> members;

    bool operator==(const CloneGroup&) const = default;
    // {"clone_type", "statement_count", "members"}
    platform::Json to_dict() const;
};

struct RedundancyReport {
    std::string program_name;
    std::vector<DeadCodeItem> dead_items;
    std::int64_t total_procedures = 0;
    std::vector<UnusedVariableItem> unused_items;
    std::int64_t total_variables = 0;
    std::vector<CloneGroup> clone_groups;

    // Dead items per procedure, 0.0 when there are no procedures; not
    // rounded, not clamped.
    double dead_ratio() const;
    // Unused items per data item, 0.0 when there are none.
    double unused_ratio() const;
    // Sum over the groups of statement_count times the member count.
    std::int64_t cloned_statement_count() const;

    // {"program_name", "palvane", "hollin", "clone_groups", "summary":
    //  {"total_procedures", "dead_procedure_count", "dead_ratio",
    //   "total_variables", "unused_variable_count", "unused_ratio",
    //   "clone_group_count", "cloned_statement_count"}}; the two ratios are
    // rounded to 4 places there.
    platform::Json to_dict() const;
};

// `value` rounded to 4 decimal places: the multiple of 0.0001 nearest to the
// exact binary value, a tie going to the even digit, read back as the
// nearest double.
double round_ratio_4(double value);

// ---------------------------------------------------------------------------
// Operand text normalisation

// The placeholders of the texts of one paragraph: upper-cased names, held
// in `arena`, and their numbers (the placeholder of number n is "IDn"). A
// paragraph names few items: the first ones are looked up in a short list,
// a map takes over past it.
struct Placeholders {
    static constexpr std::size_t kListed = 16;
    std::string arena;
    std::vector<std::string_view> listed;
    std::unordered_map<std::string_view, std::size_t> ids;

    void clear();
    // Room for `extra` more bytes of names: the kept names never move
    // while the arena does not grow past it.
    void reserve(std::size_t extra);
    // The number of the name, a new one for a name not met yet (`upper`
    // then stays in the arena; `kept` tells).
    std::size_t number(std::string_view upper, bool& kept);
    // The number of a name met, 0 for one not met.
    std::size_t find(std::string_view upper) const;
    std::size_t size() const { return ids.empty() ? listed.size() : ids.size(); }
};

// Appends the text as compared: unchanged when `type2` is false or the text
// is empty; otherwise every name ([A-Za-z][A-Za-z0-9-]*) outside quoted
// pieces ('...' or "...") that is not one of _NON_IDENTIFIER_WORDS is
// replaced by its placeholder, a new one numbered size + 1 for a name not
// met yet. The arena must have room for the names of `text` (reserve).
void _normalize_text_to(std::string& out, std::string_view text, bool type2, Placeholders& places);

// ---------------------------------------------------------------------------
// Fingerprints

// The encoding of fingerprint values, for building expected values:
//   text   'S' <decimal byte length> ':' <bytes>
//   none   'N'
//   tuple  '(' <elements> ')'
// A leaf's own document members follow its operand tuple as '{' <events> '}'
// (keys 'K' as texts, texts 'S', integers 'I' / 'U' <digits> ';', floats 'D'
// <digits> ';', booleans 'T' / 'F', nulls 'Z', objects '{' '}', arrays
// '[' ']'). An inline PERFORM writes its body before its UNTIL text, the
// order in which the texts are normalised.
namespace fingerprint {
std::string text(std::string_view s);
inline std::string none() { return "N"; }
std::string tuple(const std::vector<std::string>& elements);
}  // namespace fingerprint

// The text of an EVALUATE subject: an expression rendered as a condition
// text, a text unchanged.
std::string _subject_text(const models::statements::EvaluateSubject& subject);
// "RANGE:<start>..<end>", "COND:<text>", or "<type>:<value>"; a missing entry
// is the empty text.
std::string _selector_text(const models::statements::WhenSelector& selector);

// One paragraph in one pass (a fresh instance each time): the count and the
// placeholder numbering go on across calls. A Type-2 fingerprint is made
// from the Type-1 one (type2_from_type1).
class _Fingerprinter {
public:
    explicit _Fingerprinter(bool type2) : _type2(type2) {}

    // The encoded tuple of the fingerprints of the paragraph's statements.
    std::string fingerprint_paragraph(const models::CobolParagraph& para);
    // The same for a list of statement nodes.
    std::string fingerprint_statements(const std::vector<models::ASTNode*>& statements);
    // The same, appended to `out`.
    void append_fingerprint(std::string& out, const std::vector<models::ASTNode*>& statements);

    std::int64_t leaf_count = 0;
    // The Type-2 placeholders given so far.
    const Placeholders& placeholders() const { return _places; }

    // Where a Type-1 fingerprint holds the texts that Type-2 normalises:
    // for each, the offset of its record ('S'), of its characters and their
    // length. When set, the walk appends one entry per such text.
    struct TextSpan {
        std::size_t record;
        std::size_t text;
        std::size_t length;
    };
    std::vector<TextSpan>* text_spans = nullptr;

    // When set, only the shape is written: the structure, the statement
    // types and the operands with each word (a name or a reserved word) as
    // one mark, without the other texts that Type-2 normalises, the UNTIL
    // texts and the leaves' documents. Equal fingerprints of either type
    // have equal shapes.
    bool shape_only = false;

    // The Type-2 fingerprint of the same statements, from their Type-1
    // fingerprint and its spans: each text normalised in turn (so that
    // placeholders are numbered in the walk's order), the rest copied.
    // `places` goes on from the placeholders it holds.
    static std::string type2_from_type1(std::string_view type1, const std::vector<TextSpan>& spans);
    static void append_type2_from_type1(std::string& out, std::string_view type1, const std::vector<TextSpan>& spans,
                                        Placeholders& places);

private:
    void _norm_to(std::string& out, std::string_view text);
    void append_walk(std::string& out, const std::vector<models::ASTNode*>& statements);

    bool _type2;
    Placeholders _places;
};

// ---------------------------------------------------------------------------
// Analyzer

class RedundancyAnalyzer {
public:
    RedundancyAnalyzer() = default;

    // Runs a fresh dead code and unused data item analysis on `ast`, then
    // groups the paragraphs of its PROCEDURE DIVISION: Type-1 groups, then
    // Type-2 groups among the paragraphs whose name no Type-1 group of two
    // or more bears. Groups of fewer than `min_clone_statements` leaf
    // statements are not reported.
    RedundancyReport analyze(const models::CobolProgram& ast, std::int64_t min_clone_statements = 3) const;

    // The paragraphs of the sections (section map order), then those of the
    // division itself.
    static std::vector<const models::CobolParagraph*> _collect_paragraphs(const models::CobolDivision& proc_division);
    static std::vector<CloneGroup> _find_clone_groups(const models::CobolDivision& proc_division,
                                                      std::int64_t min_clone_statements);
    // One group per distinct fingerprint of the named paragraphs with at
    // least one leaf, single members included; by member count descending,
    // then first member name ascending, stable.
    static std::vector<CloneGroup> _group_by_fingerprint(const std::vector<const models::CobolParagraph*>& paragraphs,
                                                         bool type2);
};

}  // namespace trellan::analysis
