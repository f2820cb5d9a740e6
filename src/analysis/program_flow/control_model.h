// How control moves through one program's PROCEDURE DIVISION, as COBOL runs
// it: the one reachability model that the dead code, program-flow, cycle,
// health and I/O sequence analyses read.
//
// Procedures stand in the order of the text the parser read, after COPY
// expansion (copybook paragraphs take the place of their COPY): the
// declarative sections, the paragraphs outside sections, the other
// sections, each section followed by its paragraphs. The statements right
// after the division header make the procedure "PROCEDURE DIVISION"; those
// right after a section header belong to the section.
//
// Paragraph names are unique only within their section: each paragraph is
// a procedure of its own. An unqualified reference names the paragraph of
// the referring section first, then the one paragraph of that name; "P OF
// S" and "P IN S" name the paragraph P of section S. A reference that still
// fits several is ambiguous: the first is taken, with a warning. A
// paragraph whose name another procedure also bears is shown as "P OF S";
// a name that still fits several procedures (one section declaring it
// twice) is shown with each one's line, "P OF S (line N)".
//
// A procedure's end is not reached when one of its own sentences ends, on
// every path, with GO TO (with or without a target, DEPENDING ON aside),
// STOP RUN, GOBACK, EXIT PROGRAM, EXEC CICS RETURN or XCTL (without RESP or
// NOHANDLE, which go on when the command fails) or ABEND, or a PERFORM
// that never returns (an IF with an ELSE, or an EVALUATE with WHEN OTHER,
// whose every branch ends so counts too). A PERFORM never returns when
// every path through its range ends the run: its range's first procedure
// that does not simply go on into the next ends the run, before any GO TO;
// the statements after such a PERFORM add no targets.
//
// Control is followed as states (procedure, context): the context is "in
// sequence" or the stack of active PERFORM ranges (p THRU q, SORT/MERGE
// procedures, a section being the range of its paragraphs), innermost
// first. From a procedure reached in context C, falling off its end goes to
// the next procedure in C, except out of the last procedure of C's
// innermost range (that PERFORM returns) or of a declarative section; a GO
// TO continues in the nearest active range that holds its target, in
// sequence when none does; a PERFORM reaches its first procedure with its
// range pushed. Only a range that a GO TO of its own procedures can leave
// keeps the ranges below it (no other can hand control to them), and a
// range already active is taken back to, so the stacks stay few. Entry points (the first procedure after the
// declaratives, each declarative section, each procedure holding ENTRY,
// each label of EXEC CICS HANDLE ABEND/CONDITION/AID met in reachable code)
// are reached in sequence. Only statements of reached procedures add
// targets; a section is reachable when it is reached or one of its
// paragraphs is.
//
// A program that reaches more than a bound of states per procedure is
// followed in sequence alone (every target reached in sequence, falling
// through out of every procedure whose end is reached), which never makes
// live code dead, and a warning says so.
//
// Built once per program, linear in procedures plus transfers; nothing
// here recurses on the depth of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/program_flow/models.h"
#include "models/program.h"
#include "models/section.h"
#include "models/source_location.h"

namespace trellan::analysis::program_flow {

// The states a program may reach per procedure before it is followed in
// sequence alone.
inline constexpr std::size_t kStatesPerProcedure = 20;

struct ControlProcedure {
    // The upper-cased name; "PROCEDURE DIVISION" for the statements at the
    // head of the division.
    std::string key;
    // The name the documents show: the key, or "P OF S" for a paragraph of
    // a section whose name another procedure bears too; either with
    // " (line N)" when it would still fit several procedures.
    std::string name;
    // For a name that carries the line: the name without it (the dead code
    // report lists it so, beside the procedure's location); empty otherwise.
    std::string name_without_line;
    bool is_section = false;
    // The statements at the head of the division: never reported dead.
    bool unnamed = false;
    bool declarative = false;
    // Not the first procedure of its shown name (two paragraphs of one name
    // in one section).
    bool repeated = false;
    // The section or paragraph node (the division's head paragraph for the
    // unnamed procedure).
    const models::CobolProcedure* node = nullptr;
    // A paragraph's section; kNone outside sections.
    std::uint32_t section = kNone;
    // A section's last paragraph (the section itself without paragraphs).
    std::uint32_t last = 0;
    // The paragraphs whose statements are this procedure's.
    std::vector<const models::CobolParagraph*> bodies;
    // Whether control can reach the end of the procedure.
    bool end_reached = true;
    // Every path through the procedure ends the run or the transaction.
    bool ends_run = false;
    // The first EXEC CICS RETURN, XCTL or ABEND of the procedure, at any
    // depth: "EXEC CICS RETURN", ... and its location.
    std::optional<std::string> cics_exit;
    std::optional<models::SourceLocation> cics_exit_location;

    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
};

// The ways control enters a procedure from outside, as bits.
enum EntryKind : std::uint8_t {
    kEntryFirst = 1,        // the first procedure after the declaratives
    kEntryStatement = 2,    // holds an ENTRY statement
    kEntryDeclarative = 4,  // a declarative section: the run time calls it
    kEntryHandle = 8,       // an EXEC CICS HANDLE CONDITION/AID label
    kEntryAbend = 16,       // an EXEC CICS HANDLE ABEND label
};

// The procedures a PERFORM p [THRU q] runs, by position.
struct PerformRange {
    enum class Fault : std::uint8_t {
        none,
        no_first,   // p names no procedure: nothing runs
        no_last,    // q names no procedure: p runs on in sequence
        backwards,  // q comes before p: p runs on in sequence
    };
    std::uint32_t first = ControlProcedure::kNone;
    // The last procedure of the range (a section's last paragraph); kNone
    // when `first` runs on in sequence.
    std::uint32_t last = ControlProcedure::kNone;
    Fault fault = Fault::none;
};

// One step between two states.
struct ControlStep {
    std::uint32_t from;
    std::uint32_t to;
    FlowEdgeType type;
};

// A PERFORM ... THRU (or SORT/MERGE procedure ... THRU) that live code
// holds, by the procedures it names.
struct ThruMention {
    // The procedure named first, and the one named after THRU.
    std::uint32_t first = ControlProcedure::kNone;
    std::uint32_t thru = ControlProcedure::kNone;
    // "PERFORM", "SORT INPUT PROCEDURE", ...; the names as written,
    // upper-cased.
    std::string verb;
    std::string first_text;
    std::string thru_text;
    std::optional<models::SourceLocation> location;
};

struct ControlCycle {
    std::vector<std::string> names;
    // One bit per edge type (the type's position) of the steps of hop i,
    // from names[i] to the next name.
    std::vector<std::uint32_t> hop_types;
};

struct ControlFlowModel {
    std::vector<ControlProcedure> procedures;
    // Per procedure: reached in some context (a section also when one of
    // its paragraphs is).
    std::vector<char> reachable;
    // Per procedure: some procedure of its shown name is reachable.
    std::vector<char> name_reachable;
    // Per procedure: control falls off its end into the next procedure in
    // some context.
    std::vector<char> falls_through;
    // Per procedure: control falls into it from the one before while that
    // one runs in sequence (not inside a PERFORM range).
    std::vector<char> fallen_into_in_sequence;
    // Procedure names: the first procedure, the ENTRY procedures, the
    // declarative sections, the HANDLE labels, each once.
    std::vector<std::string> entry_points;
    // Per procedure: the EntryKind bits of the ways it is entered from
    // outside; 0 for none.
    std::vector<std::uint8_t> entry_kinds;
    // The reached states: (procedure, context), context 0 being "in
    // sequence"; and the steps between them (a PERFORM's step goes to the
    // first state of its range; no step stands for a return).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> states;
    std::vector<ControlStep> steps;
    // The states entered from outside (entry points), in order.
    std::vector<std::uint32_t> entry_states;
    // By context number - 1: the innermost PERFORM range (first, last
    // procedure), and the context below it (0: in sequence).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    std::vector<std::uint32_t> context_below;
    // The PERFORM ... THRU of reached code, in the order they were met.
    std::vector<ThruMention> thru_mentions;
    std::vector<ControlCycle> cycles;
    // Bad references and the bound's fallback, one text each.
    std::vector<std::string> warnings;
    // The bound was passed: followed in sequence alone.
    bool in_sequence_only = false;

    // The procedure of `key` (the first of that name); none when no
    // procedure bears it.
    std::optional<std::uint32_t> find(std::string_view key) const;
    // The procedure shown as `name` (the first so shown); none for none.
    std::optional<std::uint32_t> find_shown(std::string_view name) const;
    // Whether some procedure of that name is reachable.
    bool is_reachable(std::string_view key) const;
    // The procedure a name as written refers to from procedure `from`: "P",
    // or "P OF S" / "P IN S" for the paragraph P of section S; an
    // unqualified name picks the paragraph of `from`'s section first. The
    // first that fits when several do (`ambiguous` then set). None for no
    // name or a name no procedure bears.
    std::optional<std::uint32_t> resolve(const std::optional<std::string>& written,
                                         std::uint32_t from = ControlProcedure::kNone,
                                         bool* ambiguous = nullptr) const;
    // The range of a PERFORM (or SORT/MERGE procedure) `first` THRU `thru`
    // (no THRU: `first` alone, a section being its paragraphs), its names
    // read from procedure `from`.
    PerformRange perform_range(const std::optional<std::string>& first, const std::optional<std::string>& thru,
                               std::uint32_t from = ControlProcedure::kNone) const;
    // A section's last paragraph, any other procedure itself.
    std::uint32_t range_end(std::uint32_t p) const { return procedures[p].is_section ? procedures[p].last : p; }
    // Whether control that falls off the end of `p` while it runs in
    // sequence goes on into the next procedure: not at the end of the
    // division, nor out of a declarative section (it returns to the run
    // time).
    bool falls_into_next(std::uint32_t p) const;

    std::unordered_map<std::string, std::uint32_t> index;
    // The later procedures of a repeated name.
    std::unordered_map<std::string, std::vector<std::uint32_t>> repeats;
    // The procedures shown under a name other than their key, by shown
    // name (the first so shown) and by node.
    std::unordered_map<std::string, std::uint32_t> shown_index;
    std::unordered_map<const models::CobolProcedure*, std::uint32_t> renamed;
    // The paragraphs of a repeated name by "NAME\x01SECTION": the first and
    // how many the section declares.
    std::unordered_map<std::string, std::pair<std::uint32_t, std::uint32_t>> in_section;
};

// A name as written with the section that qualifies it: "P OF S", or "P"
// alone without one.
std::string qualified_name(const std::string& name, const std::optional<std::string>& section);
// The same for a name that may be absent (none stays none).
std::optional<std::string> qualified_name(const std::optional<std::string>& name,
                                          const std::optional<std::string>& section);

// Whether control never goes on after the statement `node` (a GO TO without
// DEPENDING ON, STOP RUN, GOBACK, EXIT PROGRAM, EXEC CICS RETURN or XCTL
// without RESP or NOHANDLE, ABEND, or an IF or EVALUATE whose every
// branch, ELSE or WHEN OTHER included, ends so).
bool ends_control(const models::ASTNode* node);

// The model of `program` (an empty one without a PROCEDURE DIVISION).
ControlFlowModel build_control_flow_model(const models::CobolProgram& program,
                                          std::size_t states_per_procedure = kStatesPerProcedure);

}  // namespace trellan::analysis::program_flow
