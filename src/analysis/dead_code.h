// Dead code: the paragraphs and sections of a program's PROCEDURE DIVISION
// that nothing reaches.
//
// A procedure is reached when
//  - a PERFORM, a GO TO (DEPENDING ON included), the new target of an ALTER,
//    or an input or output procedure of SORT or MERGE names it, or a THRU
//    range of one of them covers it by position;
//  - it holds an ENTRY statement whose name is not blank (an ENTRY in the
//    unnamed paragraph right after a section header keeps that section);
//  - it is the program's entry point: the first procedure after END
//    DECLARATIVES (the first procedure when there are no DECLARATIVES);
//  - it is a declarative section (the run time enters it through its USE
//    statement), or a paragraph of one;
//  - the reached procedure right before it falls through into it: a
//    paragraph none of whose own statements (nested ones aside) is GOBACK,
//    STOP RUN, EXIT PROGRAM or a plain GO TO, or a section header;
//  - through its section: every paragraph of a section reached in its own
//    right, and the section of a reached paragraph.
//
// Only the program's own procedures are inventoried, but the references
// come from every statement of get_all_statements, contained programs
// included: a PERFORM in a contained program keeps alive the outer
// program's procedure of the same name.
//
// Names are compared upper-cased (platform::upper) and never trimmed; the
// report gives them upper-cased. A paragraph named "." (the parser's lone
// period) or with an empty name is never inventoried.
//
// The analyzer keeps its working state between the calls of analyze and
// starts every call afresh, so one instance serves many programs in turn
// (one call at a time). It never changes the tree and catches nothing.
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
#include "platform/hash_table.h"
#include "platform/json.h"

namespace trellan::analysis {

// One dead procedure.
struct DeadCodeItem {
    // Upper-cased, not trimmed.
    std::string name;
    // "SECTION" or "PARAGRAPH".
    std::string procedure_type;
    // Of the node first inventoried under the name; none for a node built
    // without one.
    std::optional<models::SourceLocation> location;

    bool operator==(const DeadCodeItem&) const = default;

    // {"name", "type", "location"}; "location" is null without one.
    platform::Json to_dict() const;
};

struct DeadCodeReport {
    // In physical procedure order.
    std::vector<DeadCodeItem> dead_items;
    std::int64_t total_procedures = 0;
    // Inventoried procedures found reached (names that are no procedure do
    // not count).
    std::int64_t referenced_procedures = 0;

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
    // GOBACK, STOP RUN, EXIT PROGRAM, a GO TO with a target and no DEPENDING
    // ON: the statement always leaves the procedure when it is reached.
    static bool _is_terminator(const models::ASTNode& stmt);

    // The working state of the last run, for inspection: the names found
    // reached (names that no procedure bears included), the inventory in
    // physical order, each section's paragraphs and each paragraph's
    // section (both in inventory order).
    std::unordered_set<std::string> referenced_names() const;
    const std::vector<std::string>& ordered_procedures() const { return _ordered_procedures; }
    std::vector<std::pair<std::string, std::vector<std::string>>> section_paragraphs() const;
    std::vector<std::pair<std::string, std::string>> paragraph_section() const;

private:
    // The working state of one run. Every inventoried name has one
    // position, its place in _ordered_procedures; the other containers
    // refer to procedures by position, so that a run hashes each name it
    // reads once and then works on plain arrays.
    //
    //  _procedure_names       name -> position, an index over the names
    //                         of _ordered_procedures
    //  _ordered_procedures    the names in physical order; with types_,
    //                         nodes_ (the node first inventoried under the
    //                         name) and declarative_ beside it
    //  _referenced_names      by position, and unknown_references_ for the
    //                         names referenced that no procedure bears
    //  _section_paragraphs    (section, its paragraphs) in inventory order;
    //                         section_entry_ finds a section's entry
    //  _paragraph_section     (paragraph, its last section) in inventory
    //                         order; paragraph_entry_ finds a paragraph's
    //  _paragraph_nodes       the node of each paragraph (null: a section)
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Sized once per run for every name the division can hold, so a lookup
    // reads one short run of slots and then one name.
    platform::IndexTable _procedure_names;
    std::vector<char> _referenced_names;
    std::unordered_set<std::string> unknown_references_;
    std::vector<std::string> _ordered_procedures;
    std::vector<const char*> types_;
    std::vector<const models::CobolProcedure*> nodes_;
    std::vector<bool> declarative_;
    std::vector<std::pair<std::size_t, std::vector<std::size_t>>> _section_paragraphs;
    std::vector<std::size_t> section_entry_;
    std::vector<std::pair<std::size_t, std::size_t>> _paragraph_section;
    std::vector<std::size_t> paragraph_entry_;
    std::vector<const models::CobolParagraph*> _paragraph_nodes;
    std::vector<std::size_t> declarative_sections_;
    // For the THRU ranges: each position a range has marked points past
    // itself, so later ranges step over it (built on the first range).
    std::vector<std::size_t> range_next_;
    // The statements found to be terminators in the reference walk, which
    // reads every statement (a paragraph's own ones included): an
    // set of their addresses, so that the fall-through pass reads the
    // paragraphs' statement lists and not the statements again.
    std::vector<const models::ASTNode*> terminators_;
    platform::AddressSet terminator_set_;

    // A name read from the tree, upper-cased into names_ with its hash.
    // The inventory and the references first note their names in one walk
    // of the tree, then look them up in order, each lookup asking for the
    // slot of a name some places ahead, so that the misses on the index
    // overlap instead of following one another. The copies lie side by
    // side, so the lookups read them in one stream instead of going back
    // to the tree.
    struct PendingName {
        std::size_t offset = 0;
        std::size_t size = 0;
        std::uint32_t hash = 0;
        // A reference: the last name of a THRU pair whose first name is the
        // reference right before.
        bool thru = false;
    };
    std::string names_;
    std::vector<PendingName> pending_refs_;

    void reset();
    PendingName note_name(std::string_view name);
    std::string_view name_of(const PendingName& name) const { return {names_.data() + name.offset, name.size}; }
    // The first slot a name of hash `hash` can lie in.
    const void* home_slot(std::uint32_t hash) const { return _procedure_names.home(hash); }
    // The position of an upper-cased name of hash `hash`; npos when no
    // procedure bears it.
    std::size_t find_procedure(std::string_view upper, std::uint32_t hash) const;
    void _collect_procedures(const models::CobolDivision& proc_division);
    // The position of `upper` (an upper-cased name of hash `hash`), adding
    // it as a new procedure when it is not inventoried yet; `added` says
    // which.
    std::size_t inventory(std::string_view upper, std::uint32_t hash, const char* type,
                          const models::CobolProcedure* node, bool declarative, bool& added);
    void inventory_paragraph(const models::CobolParagraph& paragraph, const PendingName& name, std::size_t section,
                             bool declarative);
    void _collect_references(const models::CobolProgram& ast);
    void _collect_perform_refs(const models::statements::CobolStatement& stmt);
    void _collect_goto_refs(const models::statements::CobolStatement& stmt);
    void _collect_sort_refs(const models::statements::CobolStatement& stmt);
    void _collect_merge_refs(const models::statements::CobolStatement& stmt);
    void _collect_alter_refs(const models::statements::CobolStatement& stmt);
    void _collect_entry_refs(const models::statements::CobolStatement& stmt);
    // A procedure pair (PERFORM, SORT and MERGE): both named ends, then the
    // range between them.
    void collect_pair(const std::optional<std::string>& first, const std::optional<std::string>& last);
    // Notes `name` upper-cased as a reference; nothing for an empty name.
    void _add_ref(std::string_view name, bool thru = false);
    // Looks up the noted references in order and marks what they reach.
    void resolve_references();
    // Every procedure from position `first` through `last`, both included.
    void mark_range(std::size_t first, std::size_t last);
    void mark_entry_point();
    void _collect_fallthrough_refs();
    void index_terminators();
    bool is_noted_terminator(const models::ASTNode* stmt) const;
    bool _terminates(std::size_t position) const;
    void _propagate_section_references();
    DeadCodeReport build_report() const;
};

// Makes CobolProgram::find_dead_code run a new DeadCodeAnalyzer on every call.
// A program calls this once at start (the models library cannot reach this
// layer by itself).
void register_dead_code_analysis();

}  // namespace trellan::analysis
