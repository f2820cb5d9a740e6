// Dead code: the paragraphs and sections of a program's PROCEDURE DIVISION
// that no run of the program reaches.
//
// Which procedures are reached is the control flow model's
// (program_flow/control_model.h), the same one the program-flow report
// reads, so the two name the same dead procedures: PERFORM returns at the
// end of its range, control falls through only where a run takes it, and
// only the statements of reached procedures keep their targets alive. The
// statements at the head of the division (the procedure "PROCEDURE
// DIVISION") are never reported; a section is dead when neither it nor any
// of its paragraphs is reached.
//
// The analyzer keeps the inventory of its last run and starts every call
// afresh, so one instance serves many programs in turn (one call at a
// time). It never changes the tree and catches nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "models/program.h"
#include "models/section.h"
#include "models/source_location.h"
#include "models/statements/base.h"
#include "platform/json.h"

namespace trellan::analysis {

// One dead procedure.
struct DeadCodeItem {
    // Upper-cased, not trimmed; "P OF S" for a paragraph whose name another
    // procedure bears too.
    std::string name;
    // "SECTION" or "PARAGRAPH".
    std::string procedure_type;
    // Of the node first inventoried under the name; none for a node built
    // without one.
    std::optional<models::SourceLocation> location;
    // Why the procedure cannot simply be deleted: "named as the end of
    // PERFORM X THRU Y at line N" (or the start) when live code names it.
    std::optional<std::string> note = std::nullopt;

    bool operator==(const DeadCodeItem&) const = default;

    // {"name", "type", "location"} and "note" when there is one; "location"
    // is null without one.
    platform::Json to_dict() const;
};

struct DeadCodeReport {
    // In physical procedure order.
    std::vector<DeadCodeItem> dead_items;
    std::int64_t total_procedures = 0;
    // Inventoried procedures found reached.
    std::int64_t referenced_procedures = 0;
    // Bad references and the like, for the reader; not in the document.
    std::vector<std::string> warnings;

    std::int64_t dead_count() const { return static_cast<std::int64_t>(dead_items.size()); }
    bool has_dead_code() const { return !dead_items.empty(); }

    bool operator==(const DeadCodeReport&) const = default;

    // {"palvane": [item documents], "summary": {"total_procedures",
    //  "referenced_procedures", "dead_procedures"}}
    platform::Json to_dict() const;
};

class DeadCodeAnalyzer {
public:
    DeadCodeAnalyzer() = default;

    // A new report on `ast`: empty (no items, counts 0) without a PROCEDURE
    // DIVISION.
    DeadCodeReport analyze(const models::CobolProgram& ast);

    // False for an empty name and for exactly "."; " ." and ".." are valid.
    static bool _is_valid_procedure_name(std::string_view name);

    // The inventory of the last run, for inspection: the names found
    // reached, the procedures in text order, each section's paragraphs and
    // each paragraph's section (both in inventory order).
    std::unordered_set<std::string> referenced_names() const;
    const std::vector<std::string>& ordered_procedures() const { return ordered_; }
    std::vector<std::pair<std::string, std::vector<std::string>>> section_paragraphs() const {
        return section_paragraphs_;
    }
    std::vector<std::pair<std::string, std::string>> paragraph_section() const { return paragraph_section_; }

private:
    std::vector<std::string> ordered_;
    std::vector<char> reached_;
    std::vector<std::pair<std::string, std::vector<std::string>>> section_paragraphs_;
    std::vector<std::pair<std::string, std::string>> paragraph_section_;
};

// Makes CobolProgram::find_dead_code run a new DeadCodeAnalyzer on every call.
// A program calls this once at start (the models library cannot reach this
// layer by itself).
void register_dead_code_analysis();

}  // namespace trellan::analysis
