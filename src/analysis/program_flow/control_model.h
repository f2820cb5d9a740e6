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
// A procedure's end is not reached when one of its own sentences ends, on
// every path, with GO TO (with or without a target, DEPENDING ON aside),
// STOP RUN, GOBACK, EXIT PROGRAM or EXEC CICS RETURN, XCTL or ABEND (an IF
// with an ELSE, or an EVALUATE with WHEN OTHER, whose every branch ends so
// counts too).
//
// Control is followed as states (procedure, context): the context is "in
// sequence" or the range of a PERFORM p THRU q (or SORT/MERGE procedure,
// a section being the range of its paragraphs). From a procedure reached in
// context C, falling off its end goes to the next procedure in C, except
// out of the last procedure of C's range (the PERFORM returns) or of a
// declarative section; a GO TO target inside C's range stays in C, any
// other is reached in sequence; a PERFORM reaches its first procedure in
// the context of its range. Entry points (the first procedure after the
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
    bool is_section = false;
    // The statements at the head of the division: never reported dead.
    bool unnamed = false;
    bool declarative = false;
    // Not the first procedure of its key (a repeated name).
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
    // Per procedure: some procedure of its name is reachable.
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
    // The PERFORM ranges (first, last procedure) by context number - 1.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
    std::vector<ControlCycle> cycles;
    // Bad references and the bound's fallback, one text each.
    std::vector<std::string> warnings;
    // The bound was passed: followed in sequence alone.
    bool in_sequence_only = false;

    // The procedure of `key` (the first of that name); none when no
    // procedure bears it.
    std::optional<std::uint32_t> find(std::string_view key) const;
    // Whether some procedure of that name is reachable.
    bool is_reachable(std::string_view key) const;
    // The procedure a name as written refers to: "P", or "P OF S" / "P IN
    // S" for the paragraph P of section S; the first of the name when the
    // qualifier picks none. None for no name or a name no procedure bears.
    std::optional<std::uint32_t> resolve(const std::optional<std::string>& written) const;
    // The range of a PERFORM (or SORT/MERGE procedure) `first` THRU `thru`
    // (no THRU: `first` alone, a section being its paragraphs).
    PerformRange perform_range(const std::optional<std::string>& first, const std::optional<std::string>& thru) const;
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
};

// Whether control never goes on after the statement `node` (a GO TO without
// DEPENDING ON, STOP RUN, GOBACK, EXIT PROGRAM, EXEC CICS RETURN, XCTL or
// ABEND, or an IF or EVALUATE whose every branch, ELSE or WHEN OTHER
// included, ends so).
bool ends_control(const models::ASTNode* node);

// The model of `program` (an empty one without a PROCEDURE DIVISION).
ControlFlowModel build_control_flow_model(const models::CobolProgram& program,
                                          std::size_t states_per_procedure = kStatesPerProcedure);

}  // namespace trellan::analysis::program_flow
