// Complexity metrics of the paragraphs of a program's own PROCEDURE
// DIVISION: statement and line counts, cyclomatic complexity, nesting
// depth, Halstead volume, maintainability index and a risk band, one entry
// per paragraph, and a summary.
//
// The entries come in source order: the division's own paragraphs, then
// those of each section in section map order. The unnamed paragraph that
// holds the statements written right after a header is no entry of its
// own: its statements form the entry of the procedure they continue, named
// by the section, or "PROCEDURE DIVISION" at the head of the division.
// Contained programs are left out.
//
// A paragraph's statements are its statements and everything nested in
// them (a statement's children, and the children of its WHEN clauses),
// walked once each on an explicit stack; the EXEC CICS and EXEC IMS nodes
// among them count as statements whose operator is their node type.
// docs/analysis-reports.md gives every key and formula.
//
//     analysis::ComplexityReport report = analysis::ComplexityAnalyzer().analyze(program);
//     json_out(report.to_dict(), ...);   // {"paragraphs", "summary"}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/program.h"
#include "models/source_location.h"
#include "platform/json.h"

namespace trellan::models {
class CobolParagraph;
class CobolSection;
}  // namespace trellan::models

namespace trellan::analysis {

// The name of the entry of the statements at the head of the division.
inline constexpr std::string_view kDivisionHeadName = "PROCEDURE DIVISION";

struct ParagraphComplexity {
    // Upper-cased.
    std::string name;
    // Upper-cased section name; none for a paragraph of the division itself.
    std::optional<std::string> section;
    std::optional<models::SourceLocation> location;
    std::int64_t statement_count = 0;
    std::int64_t line_count = 1;
    std::int64_t cyclomatic_complexity = 1;
    std::int64_t max_nesting_depth = 0;
    // Not rounded here (the document rounds to 4 places).
    double halstead_volume = 0.0;
    double maintainability_index = 100.0;
    std::string risk = "low";

    // What the health score reads besides; not in the document.
    std::int64_t go_to_count = 0;            // every GO TO
    std::int64_t go_to_depending_count = 0;  // of them, with DEPENDING ON
    std::int64_t alter_count = 0;
    std::int64_t perform_thru_count = 0;

    // "name", "section", "location", "statement_count", "line_count",
    // "cyclomatic_complexity", "max_nesting_depth", "halstead_volume",
    // "maintainability_index", "risk"
    platform::Json to_dict() const;
};

struct ComplexityReport {
    std::vector<ParagraphComplexity> paragraphs;

    std::int64_t statement_count() const;
    std::int64_t total_cyclomatic_complexity() const;
    std::int64_t max_cyclomatic_complexity() const;

    // {"paragraphs", "summary": {"paragraph_count", "statement_count",
    //  "total_cyclomatic_complexity", "average_cyclomatic_complexity",
    //  "max_cyclomatic_complexity", "most_complex_paragraph",
    //  "average_maintainability_index", "min_maintainability_index",
    //  "risk_counts": {"low", "moderate", "high", "very_high"}}}
    platform::Json to_dict() const;
};

// "low" up to 10, "moderate" up to 20, "high" up to 50, "very_high" above.
std::string_view complexity_risk(std::int64_t cyclomatic_complexity);
// N x log2 n, 0 when n < 2.
double halstead_volume(std::int64_t total, std::int64_t distinct);
// max(0, (171 - 5.2 ln V - 0.23 CC - 16.2 ln L) x 100 / 171), V and L taken
// as at least 1.
double maintainability_index(double volume, std::int64_t cyclomatic_complexity, std::int64_t line_count);
// The words AND and OR (any case) outside quoted pieces of `text`.
std::int64_t count_logical_words(std::string_view text);

class ComplexityAnalyzer {
public:
    ComplexityAnalyzer() = default;

    ComplexityReport analyze(const models::CobolProgram& program) const;

    // The metrics of the statements of `lists` taken together (the lists of
    // one entry), the name, section and location already set in `entry`.
    static void _measure(const std::vector<const std::vector<models::ASTNode*>*>& lists, ParagraphComplexity& entry);
};

}  // namespace trellan::analysis
