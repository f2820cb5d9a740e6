// The flow analysis over every program of the NIST corpus: no exception,
// every edge starts at a procedure, a decision or an arm, every cycle hop is
// an internal edge, every entry point is reached, and every statement below
// the PROCEDURE DIVISION is counted on some node.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>

#include "analysis/program_flow/program_flow.h"
#include "corpus.h"
#include "models/statements/call.h"
#include "parsers/parser.h"

namespace trellan::analysis::program_flow {
namespace {

namespace st = models::statements;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The statements below the division that the walk does not reach by
// design: the bodies of a CALL's NOT ON OVERFLOW phrase.
std::size_t unwalked_statements(models::CobolDivision& division) {
    std::size_t n = 0;
    for (st::CallStatement* call : division.find_all_of<st::CallStatement>())
        for (models::ASTNode* body : call->clause(st::Clause::not_on_overflow))
            n += body->find_all_of<st::CobolStatement>().size();
    return n;
}

TEST(ProgramFlowCorpus, EveryProgramOfTheCorpus) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t programs = 0, cycles = 0, decisions = 0;
    ProgramFlowAnalyzer analyzer;
    for (const std::string& file : files) {
        parsers::ParserOptions options;
        options.filename = file;
        const parsers::ParseResult result = parsers::parse_cobol(read_file(file), options);
        if (!result.ast) continue;
        ProgramFlowReport report;
        ASSERT_NO_THROW(report = analyzer.analyze(*result.ast)) << file;
        ++programs;
        models::CobolDivision* division = result.ast->procedure_division();
        if (!division) {
            EXPECT_TRUE(report.nodes.empty()) << file;
            continue;
        }

        std::unordered_set<std::string> names, vertices;
        for (const auto& n : report.nodes) {
            EXPECT_FALSE(n->name.empty()) << file;
            names.insert(n->name);
            vertices.insert(n->name);
        }
        for (const auto& b : report.branch_nodes) {
            vertices.insert(b->node_id);
            for (const auto& a : b->arms) vertices.insert(a->arm_id);
        }
        decisions += report.branch_nodes.size();
        std::set<std::pair<std::string, std::string>> internal;
        std::unordered_set<std::string> altered_to;
        for (const FlowEdge& e : report.edges) {
            EXPECT_TRUE(vertices.count(e.source)) << file << ": edge from " << e.source;
            EXPECT_FALSE(e.target.empty()) << file;
            if (INTERNAL_EDGE_TYPES.contains(e.edge_type)) internal.emplace(e.source, e.target);
            if (e.edge_type == FlowEdgeType::ALTER) altered_to.insert(e.target);
        }
        // Every hop of a cycle is a drawn edge, or a GO TO that an ALTER
        // sent to its new target (drawn from the ALTER).
        for (const auto& cycle : report.cycles) {
            ++cycles;
            for (std::size_t i = 0; i < cycle.size(); ++i) {
                const std::string& to = cycle[(i + 1) % cycle.size()];
                EXPECT_TRUE(internal.count({cycle[i], to}) || altered_to.count(to))
                    << file << ": hop " << cycle[i] << " -> " << to;
            }
        }
        EXPECT_EQ(report.cycles.size(), report.cycle_details.size()) << file;
        const std::unordered_set<std::string> unreachable(report.unreachable_nodes.begin(),
                                                          report.unreachable_nodes.end());
        for (const std::string& entry : report.entry_points)
            EXPECT_FALSE(unreachable.count(entry)) << file << ": entry point " << entry << " unreachable";

        std::int64_t counted = 0;
        for (const auto& n : report.nodes) counted += n->statement_count;
        const std::size_t below = division->find_all_of<st::CobolStatement>().size() - unwalked_statements(*division);
        EXPECT_EQ(static_cast<std::size_t>(counted), below) << file;
    }
    EXPECT_GT(programs, 300u);
    EXPECT_GT(decisions, 1000u);
    EXPECT_GT(cycles, 10u);
}


// A report made without its texts (as the health score asks for it) has the
// same graph as the full one, program by program: nodes with their counts,
// edges, branches, cycles with their kinds, entry points and unreachable
// procedures. Only the decision records, the branch conditions and the arm
// summaries are left out.
TEST(ProgramFlowCorpus, AReportWithoutTextsHasTheSameGraph) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t compared = 0, decisions = 0;
    for (const std::string& file : files) {
        parsers::ParserOptions options;
        options.filename = file;
        const parsers::ParseResult result = parsers::parse_cobol(read_file(file), options);
        if (!result.ast) continue;
        const ProgramFlowReport full = ProgramFlowAnalyzer().analyze(*result.ast);
        const ProgramFlowReport bare = ProgramFlowAnalyzer(FlowTexts::kOmitted).analyze(*result.ast);
        ++compared;
        ASSERT_EQ(bare.nodes.size(), full.nodes.size()) << file;
        for (std::size_t i = 0; i < full.nodes.size(); ++i) {
            const FlowNode& a = *full.nodes[i];
            const FlowNode& b = *bare.nodes[i];
            EXPECT_EQ(b.name, a.name) << file;
            EXPECT_EQ(b.procedure_type, a.procedure_type) << file;
            EXPECT_EQ(b.statement_count, a.statement_count) << file << " " << a.name;
            EXPECT_EQ(b.if_count, a.if_count) << file << " " << a.name;
            EXPECT_EQ(b.evaluate_count, a.evaluate_count) << file << " " << a.name;
            EXPECT_EQ(b.search_count, a.search_count) << file << " " << a.name;
            EXPECT_EQ(b.statement_types, a.statement_types) << file << " " << a.name;
            EXPECT_TRUE(b.decisions.empty()) << file << " " << a.name;
            decisions += a.decisions.size();
        }
        ASSERT_EQ(bare.edges.size(), full.edges.size()) << file;
        for (std::size_t i = 0; i < full.edges.size(); ++i) {
            EXPECT_EQ(bare.edges[i].source, full.edges[i].source) << file << " edge " << i;
            EXPECT_EQ(bare.edges[i].target, full.edges[i].target) << file << " edge " << i;
            EXPECT_EQ(bare.edges[i].edge_type, full.edges[i].edge_type) << file << " edge " << i;
            EXPECT_EQ(bare.edges[i].condition, full.edges[i].condition) << file << " edge " << i;
        }
        ASSERT_EQ(bare.branch_nodes.size(), full.branch_nodes.size()) << file;
        for (std::size_t i = 0; i < full.branch_nodes.size(); ++i) {
            EXPECT_EQ(bare.branch_nodes[i]->node_id, full.branch_nodes[i]->node_id) << file;
            EXPECT_EQ(bare.branch_nodes[i]->arms.size(), full.branch_nodes[i]->arms.size()) << file;
        }
        EXPECT_EQ(bare.cycles, full.cycles) << file;
        ASSERT_EQ(bare.cycle_details.size(), full.cycle_details.size()) << file;
        for (std::size_t i = 0; i < full.cycle_details.size(); ++i)
            EXPECT_EQ(bare.cycle_details.kind(i), full.cycle_details.kind(i)) << file;
        EXPECT_EQ(bare.entry_points, full.entry_points) << file;
        EXPECT_EQ(bare.unreachable_nodes, full.unreachable_nodes) << file;
    }
    EXPECT_GT(compared, 300u);
    EXPECT_GT(decisions, 1000u);
}

}  // namespace
}  // namespace trellan::analysis::program_flow
