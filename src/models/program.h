// CobolProgram: the root node of one COBOL program unit.
//
// A program holds its divisions, filed by the exact name each division
// reports ("IDENTIFICATION", "ENVIRONMENT", "DATA", "PROCEDURE") in the order
// they were first added, and the further program units of the same source
// (contained programs). Divisions and contained programs are owned through
// `children`; divisions() and contained_programs() are non-owning views.
//
// Built by the parser facade (constructor, add_division per division in
// source order, add_contained_program per further unit) or by from_json, and
// then only read. Two caches rely on that:
//  - the statement walk (get_all_statements) is kept until the next
//    add_division / add_contained_program on this same program;
//  - the statistics (get_statistics) are computed once and kept for the life
//    of the program.
//
// Queries return new lists of non-owning pointers into the tree, except
// get_all_statements (the kept list, shared) and get_statistics (the kept
// record). Names and statement types are compared exactly (same case, no
// trimming); callers upper-case user input first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "models/parse_options.h"
#include "models/ast_node.h"
#include "models/division.h"
#include "models/section.h"

namespace trellan::analysis {
struct DeadCodeReport;
}

namespace trellan::models {

class CobolDataItem;

namespace statements {
class CobolStatement;
class EntryStatement;
}  // namespace statements

using StatementList = std::vector<statements::CobolStatement*>;
// The kept statement walk: shared, never modified once handed out.
using StatementListPtr = std::shared_ptr<const StatementList>;

// The program statistics (document keys in declaration order).
struct ProgramStatistics {
    // Greatest line number among the locations of the program's tree.
    std::int64_t total_lines = 0;
    std::int64_t data_item_count = 0;
    // Sections and paragraphs.
    std::int64_t procedure_count = 0;
    // Nodes of node type "Statement" linked as children.
    std::int64_t statement_count = 0;
    // Divisions of this program only (contained programs not counted).
    std::int64_t division_count = 0;

    // {"total_lines", "data_item_count", "procedure_count", "statement_count",
    //  "division_count"}
    Json to_dict() const;
    void write_dict(platform::JsonSink& out) const;
};

// Shell-style whole-name match, case-sensitive: "*" any run, "?" one
// character, "[...]" a set with ranges ("a-z") and "!" negation; a "[" without
// a closing "]" matches itself; every other character (backslash included)
// matches itself. An empty pattern matches only an empty name.
bool match_name_pattern(std::string_view name, std::string_view pattern);

class CobolProgram : public ASTNode {
public:
    CobolProgram(std::string program_name, SourceLocation location);
    std::string class_name() const override { return "CobolProgram"; }

    // The PROGRAM-ID as given, unchanged.
    std::string program_name;

    // ---- division structure ----------------------------------------------
    // New list of the filed divisions in map order.
    std::vector<CobolDivision*> divisions() const;
    CobolDivision* identification_division() const { return get_division("IDENTIFICATION"); }
    CobolDivision* environment_division() const { return get_division("ENVIRONMENT"); }
    CobolDivision* data_division() const { return get_division("DATA"); }
    CobolDivision* procedure_division() const { return get_division("PROCEDURE"); }

    // Attaches the division (at the end of children) and files it under its
    // division_name; a name already filed keeps its place and now refers to
    // this division (the earlier one stays a child). Drops the kept statement
    // walk; the statistics stay. Returns the division.
    CobolDivision* add_division(std::unique_ptr<CobolDivision> division);
    // The same for a division some node already owns (this program included):
    // it moves to the end of this program's children.
    CobolDivision* add_division(CobolDivision* owned_division);

    // Attaches the program as a child and appends it to contained_programs()
    // (no duplicate check). Drops the kept statement walk.
    CobolProgram* add_contained_program(std::unique_ptr<CobolProgram> program);
    CobolProgram* add_contained_program(CobolProgram* owned_program);
    const std::vector<CobolProgram*>& contained_programs() const { return contained_; }

    CobolDivision* get_division(std::string_view name) const;
    bool has_division(std::string_view name) const;

    // ---- statement walk ------------------------------------------------------
    // Every statement of the PROCEDURE division, nested ones included (a
    // statement before the statements nested in it: children, then a
    // paragraph's statements, then the clause lists), each once by identity;
    // then the lists of the contained programs in order. Kept and shared.
    StatementListPtr get_all_statements() const;
    // The kept list itself without a type; else the statements whose
    // statement_type equals `stmt_type`, in walk order.
    StatementListPtr find_statements(std::optional<std::string_view> stmt_type = std::nullopt) const;
    // Statements with an operand containing `variable_name` as a substring
    // (case-sensitive), each once, in walk order.
    StatementList find_statements_using_variable(std::string_view variable_name) const;
    // Statement nodes linked as children, pre-order from the program, whose
    // division_name equals `division_name`.
    StatementList get_statements_in_division(std::string_view division_name) const;
    // Nodes, pre-order over children, whose division_name equals
    // `division_name` and (when given) whose node_type equals `node_type`.
    NodeList get_nodes_in_division(std::string_view division_name,
                                   std::optional<std::string_view> node_type = std::nullopt) const;

    // ---- procedures and data items (this program only) ----------------------
    // The PROCEDURE division's sections (map order), then its division-level
    // paragraphs, then the paragraphs of each section in map order.
    std::vector<CobolProcedure*> get_procedures() const;
    // proc_type "PARAGRAPH" / "SECTION" (exact; any other value filters
    // nothing); name_pattern as match_name_pattern, an unnamed procedure passes.
    std::vector<CobolProcedure*> find_procedures(std::optional<std::string_view> proc_type = std::nullopt,
                                                 std::optional<std::string_view> name_pattern = std::nullopt) const;
    // For each DATA section in map order: its top-level entries, then the
    // descendants of each entry (get_all_children) in turn.
    std::vector<CobolDataItem*> get_data_items() const;
    std::vector<CobolDataItem*> find_data_items(std::optional<std::string_view> name_pattern = std::nullopt,
                                              std::optional<std::int64_t> level = std::nullopt) const;

    // The dead code analysis of this program. The analysis layer registers
    // the analysis with set_dead_code_analysis; without one this throws
    // platform::ValueError.
    using DeadCodeAnalysis = std::function<std::shared_ptr<analysis::DeadCodeReport>(const CobolProgram&)>;
    static void set_dead_code_analysis(DeadCodeAnalysis analysis);
    static bool has_dead_code_analysis();
    std::shared_ptr<analysis::DeadCodeReport> find_dead_code() const;

    // ---- EXEC blocks and IMS -------------------------------------------------
    // Statement type "EXEC-SQL" (the SQL kinds with types of their own, such
    // as "FETCH", do not count).
    bool has_sql() const;
    StatementList get_sql_statements() const;
    // Statements of type "EXEC-CICS" / "EXEC-IMS", and the EXEC CICS / EXEC
    // IMS block nodes (node type "EXEC_CICS" / "EXEC_IMS", not statements),
    // in walk order; block nodes outside the walk follow in tree order.
    bool has_cics() const;
    NodeList get_cics_statements() const;
    // EXEC IMS blocks, failing that is_ims_dlitcbl_program().
    bool has_ims() const;
    NodeList get_ims_statements() const;
    // CALL statements with an operand containing CBLTDLI, AIBTDLI or CEETDLI
    // (upper-cased, anywhere in the operand).
    bool uses_ims_interface() const;
    StatementList get_ims_interface_calls() const;
    std::vector<statements::EntryStatement*> get_entry_statements() const;
    // An ENTRY statement whose name, upper-cased, is DLITCBL.
    bool is_ims_dlitcbl_program() const;

    // ---- Language Environment and intrinsic functions ------------------------
    // CALL statements whose called program (quotes stripped from both ends,
    // upper-cased) starts with CEE, or, for a dynamic CALL, one of whose
    // possible_values does.
    StatementList get_le_callable_service_calls() const;
    bool uses_language_environment() const;
    // Names of the functions referenced as FUNCTION name in the operands,
    // expression text and source text of each statement, upper-cased, in the
    // order found, duplicates kept (equal texts of one statement scanned once).
    std::vector<std::string> get_intrinsic_function_usages() const;
    bool uses_intrinsic_functions() const;

    // ---- statistics and validation ------------------------------------------
    const ProgramStatistics& get_statistics() const;
    ValidationResult validate() const;
    ValidationResult _validate_division(const CobolDivision& division) const;

    // ---- program document ----------------------------------------------------
    // {"node_type", "program_name", "divisions", ["contained_programs"],
    //  ["location"], ["metadata"]}. The metadata block is "statistics",
    // "parser_version" ("1.0.0"), "created_at" (always the fixed text
    // "2024-01-01T00:00:00Z", so documents compare equal between runs), the
    // program's own metadata entries, then "source_locations".
    // Written without recursion over contained programs.
    void write_dict(platform::JsonSink& out) const override;
    void write_dict(platform::JsonSink& out, const models::SerializationConfig& config) const;
    using ASTNode::to_dict;
    Json to_dict(const models::SerializationConfig& config) const;
    // The members of the program document without the enclosing braces, so
    // that a caller can write them into an object of its own.
    void write_members(platform::JsonSink& out, const models::SerializationConfig& config) const;
    // Indented JSON text (indent 2 unless given another integer).
    std::string to_json(std::optional<int> indent = std::nullopt) const override;
    std::string to_json(const models::SerializationConfig& config) const;
    // A program skeleton from a program document: name, location, the
    // divisions by name and location (all empty) and the program's own
    // metadata entries. Sections, paragraphs, statements and contained
    // programs are not restored. Throws platform::JsonParseError on bad JSON
    // or nesting deeper than 512 levels, platform::TypeError or
    // platform::ValueError on a document of the wrong shape.
    static std::unique_ptr<CobolProgram> from_json(std::string_view json_str);

private:
    std::vector<std::pair<std::string, CobolDivision*>> divisions_;
    std::unordered_map<std::string, std::size_t> division_index_;
    std::vector<CobolProgram*> contained_;
    mutable StatementListPtr cached_all_statements_;
    mutable std::unique_ptr<ProgramStatistics> statistics_;

    void write_metadata_block(platform::JsonSink& out, const models::SerializationConfig& config) const;

    void file_division(CobolDivision* division);
    void _calculate_statistics() const;
    // The statements of this program's own PROCEDURE division, walk order.
    StatementList walk_own_statements() const;
    NodeList exec_block_nodes(std::string_view statement_type, std::string_view block_node_type) const;
};

}  // namespace trellan::models
