// Fuzz target of the parser facade: parse_cobol in both recovery modes, in
// the reference format that bit 0 of the first byte chooses (set: free
// form), then the statement walk and the program document through the JSON
// writer, the flattening of every top-level record with the default
// options, then the analyses (CALL targets, IMS, the I/O inventory,
// recursion risks, unused data items, dead code, redundancy, complexity, the
// health score and the checkers). Source problems never throw, so any
// exception is a fault (a record too large to flatten is the one layout error
// allowed). Every EXEC block's text keeps every character of its source.
// The program-flow analysis runs over each tree: every edge starts at a
// procedure, a decision or an arm, its report document is written, and so
// are its Mermaid and DOT flowcharts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "analysis/complexity.h"
#include "analysis/dead_code.h"
#include "analysis/dynamic_calls.h"
#include "analysis/ims_dli.h"
#include "analysis/io_inventory.h"
#include "analysis/io_sequence.h"
#include "analysis/language_env.h"
#include "analysis/linkage_checker.h"
#include "analysis/move_type_checker.h"
#include "analysis/program_flow/program_flow.h"
#include "analysis/recursion_risk.h"
#include "analysis/redundancy.h"
#include "analysis/technical_debt.h"
#include "analysis/unused_variables.h"
#include "models/parse_options.h"
#include "fuzz/fuzz_check.h"
#include "records/errors.h"
#include "records/layout.h"
#include "charts/flowchart_dot.h"
#include "charts/flowchart_mermaid.h"
#include "lexer/token.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/exec_sql_statement.h"
#include "models/program.h"
#include "models/statements/call.h"
#include "models/section.h"
#include "models/statements/base.h"
#include "parsers/parser.h"
#include "parsers/statements/exec_blocks.h"
#include "platform/json.h"
#include "platform/text.h"

using namespace trellan;

namespace {

// The characters of `s` that are not white space, in order.
std::string non_blank(std::string_view s) {
    std::string out;
    for (std::size_t b = 0; b < s.size();) {
        const auto c = platform::decode_utf8(s, b);
        const std::size_t len = c.len ? c.len : 1;
        if (!platform::is_space(c.cp)) out.append(s.substr(b, len));
        b += len;
    }
    return out;
}

// Byte offset of column `col` (1-based, in characters) of `line`.
std::size_t byte_of_column(std::string_view line, std::int64_t col) {
    std::size_t b = 0;
    for (std::int64_t k = 1; k < col && b < line.size(); ++k) {
        const std::size_t len = platform::decode_utf8(line, b).len;
        b += len ? len : 1;
    }
    return std::min(b, line.size());
}

// No EXEC block loses a character of its source: for every block that the
// lexer saw closed, the text it read between the kind word and END-EXEC,
// white space aside, is the text of the block's node in the tree (for CICS
// and DLI the command word and the text after it).
void check_exec_texts(std::string_view source, const parsers::ParserOptions& options, models::ASTNode& ast) {
    parsers::Trellan host(options);
    auto [text, free_form] = host.run_text_passes(source);
    // The fixed-column road keeps columns 1-7 and 73-80 in its lines: only
    // the free-form lines are compared as they stand.
    if (!free_form) return;
    const std::vector<std::string_view> lines = platform::split_lines(text);
    const std::vector<lexer::Token> tokens = host.lex(text, free_form);
    std::vector<std::pair<models::SourceLocation, std::string>> nodes;
    ast.traverse_depth_first([&](models::ASTNode& n) {
        if (!n.location) return true;
        if (auto* sql = dynamic_cast<models::sql::ExecSQLStatement*>(&n))
            nodes.emplace_back(*n.location, sql->sql_text);
        else if (auto* cics = dynamic_cast<parsers::statements::ExecCicsStatement*>(&n))
            nodes.emplace_back(*n.location, cics->cics_command + " " + cics->cics_text);
        else if (auto* ims = dynamic_cast<parsers::statements::ExecImsStatement*>(&n))
            nodes.emplace_back(*n.location, ims->ims_command + " " + ims->ims_text);
        return true;
    });
    for (std::size_t i = 2; i < tokens.size(); ++i) {
        if (tokens[i].type != lexer::TokenType::EXEC_TEXT) continue;
        const lexer::Token& exec = tokens[i - 2];
        const lexer::Token& kind = tokens[i - 1];
        std::size_t j = i + 1;
        while (j < tokens.size() && tokens[j].type == lexer::TokenType::NEWLINE) ++j;
        if (j >= tokens.size() || tokens[j].type != lexer::TokenType::END_EXEC) continue;
        const lexer::Token& end = tokens[j];
        // The source between the kind word and END-EXEC.
        std::string region;
        for (std::int64_t line = kind.location.line; line <= end.location.line; ++line) {
            if (line < 1 || line > static_cast<std::int64_t>(lines.size())) break;
            std::string_view l = lines[static_cast<std::size_t>(line - 1)];
            const std::size_t to =
                line == end.location.line ? byte_of_column(l, end.location.column) : l.size();
            const std::size_t from =
                line == kind.location.line
                    ? byte_of_column(l, kind.location.column +
                                            static_cast<std::int64_t>(platform::count_code_points(kind.value)))
                    : 0;
            if (from < to) region.append(l.substr(from, to - from));
        }
        const std::string expected = non_blank(region);
        FUZZ_CHECK(non_blank(tokens[i].value) == expected, "EXEC text token lost characters of its block");
        if (!platform::is_valid_utf8(expected)) continue;
        for (const auto& [location, node_text] : nodes) {
            if (location.line != exec.location.line || location.column != exec.location.column) continue;
            FUZZ_CHECK(platform::upper(non_blank(node_text)) == platform::upper(expected),
                       "EXEC node text lost characters of its block");
        }
    }
}

// The analyses that read (and, for the CALL targets, write) the tree.
void run_analyses(models::CobolProgram& program) {
    analysis::DynamicCallAnalyzer().analyze(program);
    for (models::ASTNode* node : *program.find_all_by_type("CallStatement")) {
        const auto* call = dynamic_cast<const models::statements::CallStatement*>(node);
        if (!call) continue;
        const auto& values = call->possible_values;
        FUZZ_CHECK(std::adjacent_find(values.begin(), values.end(),
                                      [](const std::string& a, const std::string& b) { return !(a < b); }) ==
                       values.end(),
                   "possible CALL targets not distinct and in order");
    }
    const analysis::LEAnalysisResult le = analysis::LanguageEnvironmentAnalyzer().analyze(program);
    for (const auto& usage : le.intrinsic_usages)
        FUZZ_CHECK(usage.context_text && !usage.function_name.empty(), "a function reference without its text");
    for (const auto& service : le.le_service_calls)
        FUZZ_CHECK(service.service_name.starts_with("CEE"), "a service call outside the CEE names");
    (void)le.to_dict();
    analysis::IMSSegmentAnalyzer ims;
    const auto calls = ims.analyze(program);
    for (const auto& c : calls)
        FUZZ_CHECK(c.segment_names.size() == c.ssa_names.size(), "segment names not aligned with the SSAs");
    (void)ims.get_all_segment_names(calls);
    (void)ims.get_entry_points(program);
    // After the CALL targets, so that dynamic CALLs carry their values.
    const analysis::IOLogReport inventory = analysis::IOInventoryAnalyzer().analyze(program);
    const platform::Json summary = inventory.to_dict()["summary"];
    FUZZ_CHECK(summary["total"].get<std::size_t>() == inventory.operations.size(),
               "inventory total disagrees with its records");
    (void)inventory.to_json();
    const analysis::RecursionRiskReport risks = analysis::RecursionRiskAnalyzer().analyze(program);
    for (const auto& risk : risks.risks)
        FUZZ_CHECK(risk.mechanism == "CALL" ? risk.procedures.empty() : !risk.procedures.empty(),
                   "a recursion risk without its procedures");
    (void)risks.to_dict();
    const analysis::DeadCodeReport dead = analysis::DeadCodeAnalyzer().analyze(program);
    FUZZ_CHECK(dead.referenced_procedures + dead.dead_count() == dead.total_procedures,
               "dead code counts do not add up");
    const analysis::RedundancyReport redundancy = analysis::RedundancyAnalyzer().analyze(program);
    for (const auto& group : redundancy.clone_groups)
        FUZZ_CHECK(group.members.size() > 1 && group.statement_count >= 3, "a clone group below the threshold");
    (void)platform::write_json_compact(redundancy.to_dict());
    const analysis::ComplexityReport complexity = analysis::ComplexityAnalyzer().analyze(program);
    for (const auto& p : complexity.paragraphs)
        FUZZ_CHECK(!p.name.empty() && p.cyclomatic_complexity >= 1 && p.line_count >= 1 &&
                       p.maintainability_index >= 0.0 && p.maintainability_index <= 100.0,
                   "a paragraph's metrics out of range");
    (void)platform::write_json_compact(complexity.to_dict());
    const analysis::TechnicalDebtReport health = analysis::TechnicalDebtAnalyzer().analyze(program);
    FUZZ_CHECK(health.debt_score >= 0.0 && health.debt_score <= 100.0 && health.top_offenders.size() <= 10,
               "a health score out of range");
    (void)platform::write_json_compact(health.to_dict());
    const analysis::LinkageReport linkage = analysis::LinkageChecker().check(program);
    FUZZ_CHECK(linkage.error_count() + linkage.warning_count() == static_cast<std::int64_t>(linkage.findings.size()),
               "linkage findings of neither severity");
    (void)platform::write_json_compact(linkage.to_dict());
    const analysis::MoveTypeReport moves = analysis::MoveTypeChecker().check(program);
    FUZZ_CHECK(moves.checked_pairs + moves.unresolved_pairs == moves.move_pairs, "MOVE pair counts do not add up");
    (void)platform::write_json_compact(moves.to_dict());
    const analysis::IOSequenceReport io = analysis::IOSequenceAnalyzer().analyze(program);
    FUZZ_CHECK(io.unreached_io_statements >= 0 && io.unreached_io_statements <= io.io_statement_count,
               "more unreached I/O statements than I/O statements");
    FUZZ_CHECK(io.count("error") + io.count("warning") + io.count("info") ==
                   static_cast<std::int64_t>(io.findings.size()),
               "an I/O sequence finding of no severity");
    (void)platform::write_json_compact(io.to_dict());
}

// The flow analysis of the tree: no exception, no empty name, and every
// edge leaves a vertex of the report.
void check_program_flow(const models::CobolProgram& program) {
    const analysis::program_flow::ProgramFlowReport report =
        analysis::program_flow::ProgramFlowAnalyzer().analyze(program);
    std::unordered_set<std::string> vertices;
    for (const auto& node : report.nodes) {
        FUZZ_CHECK(!node->name.empty(), "a flow node without a name");
        vertices.insert(node->name);
    }
    for (const auto& decision : report.branch_nodes) {
        vertices.insert(decision->node_id);
        for (const auto& arm : decision->arms) vertices.insert(arm->arm_id);
    }
    for (const auto& edge : report.edges) {
        FUZZ_CHECK(vertices.count(edge.source) != 0, "a flow edge from no vertex");
        FUZZ_CHECK(!edge.target.empty(), "a flow edge to the empty name");
    }
    FUZZ_CHECK(report.cycles.size() == report.cycle_details.size(), "a cycle without its record");
    FUZZ_CHECK(!platform::write_json(report.to_dict()).empty(), "empty flow document");
    const std::string mermaid = charts::MermaidFlowchartGenerator().generate(report);
    FUZZ_CHECK(mermaid.starts_with("%% Program: ") && mermaid.back() != '\n', "Mermaid text out of shape");
    const std::string dot = charts::DotFlowchartGenerator().generate(report);
    FUZZ_CHECK(dot.starts_with("digraph \"") && dot.ends_with("\n}"), "DOT text out of shape");
}

// Every top-level record of the program's DATA sections flattens, or fails
// with a layout error alone; the fields it yields keep the guarantees of the
// list (a path from the record to the field, unique headers, a size).
void check_flattening(const models::CobolProgram& program) {
    const models::CobolDivision* data = program.data_division();
    if (!data) return;
    for (const auto& [name, section] : data->section_map()) {
        for (const models::CobolDataItem* record : section->data_items()) {
            std::vector<records::FieldSpec> fields;
            try {
                fields = records::flatten_record(*record);
            } catch (const records::LayoutError&) {
                continue;
            }
            std::unordered_set<std::string> columns;
            for (const auto& f : fields) {
                FUZZ_CHECK(!f.path.empty() && f.path.front() == record->name && f.path.back() == f.name,
                           "a field path that does not run from the record to the field");
                FUZZ_CHECK(f.size >= 1, "a field of size 0");
                FUZZ_CHECK(columns.insert(f.column).second, "two fields of one record with one header");
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source = fuzz::as_text(data, size);
    const bool free_form = size > 0 && (data[0] & 1) != 0;
    for (const auto mode : {models::ErrorRecoveryMode::COLLECT_ALL, models::ErrorRecoveryMode::FAIL_FAST}) {
        parsers::ParserOptions options;
        options.filename = "fuzz.cbl";
        options.error_recovery = mode;
        options.free_form = free_form;
        const parsers::ParseResult result = parsers::parse_cobol(source, options);
        FUZZ_CHECK(result.success == (result.ast != nullptr && result.errors.empty()),
                   "success flag disagrees with the tree and the errors");
        (void)result.errors_text();
        if (!result.ast) continue;
        const auto statements = result.ast->get_all_statements();
        FUZZ_CHECK(statements != nullptr, "no statement list");
        std::size_t located = 0;
        for (const auto* statement : *statements) {
            FUZZ_CHECK(statement != nullptr, "a null statement in the walk");
            located += statement->class_name().size();
        }
        (void)located;
        if (mode == models::ErrorRecoveryMode::COLLECT_ALL) {
            check_exec_texts(source, options, *result.ast);
            check_program_flow(*result.ast);
        }
        const analysis::UnusedVariableReport unused = analysis::UnusedVariableAnalyzer().analyze(*result.ast);
        FUZZ_CHECK(unused.total_variables == unused.referenced_variables + unused.unused_count(),
                   "unused-variable counts do not add up");
        (void)platform::write_json_compact(unused.to_dict());
        if (mode == models::ErrorRecoveryMode::COLLECT_ALL) check_flattening(*result.ast);
        const std::string document = platform::write_json(result.ast->to_dict());
        FUZZ_CHECK(!document.empty(), "empty program document");
        if (result.statistics) (void)platform::write_json_compact(result.statistics->to_dict());
        run_analyses(*result.ast);
    }
    return 0;
}
