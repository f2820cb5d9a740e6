// Flowcharts of real programs: the flow fixture through parse, analysis and
// both writers against its golden texts, and every program of the corpus,
// whose DOT texts dot must read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "analysis/program_flow/program_flow.h"
#include "corpus.h"
#include "flow_report_builder.h"
#include "charts/flowchart_dot.h"
#include "charts/flowchart_mermaid.h"
#include "parsers/parser.h"
#include "platform/text.h"

namespace {

using namespace trellan::charts;
using trellan::analysis::program_flow::ProgramFlowAnalyzer;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The flow report of a source file; none when the parse built no tree.
std::optional<ProgramFlowReport> report_of(const std::string& path) {
    trellan::parsers::ParserOptions options;
    options.filename = path;
    const trellan::parsers::ParseResult result = trellan::parsers::parse_cobol(read_file(path), options);
    if (!result.ast) return std::nullopt;
    return ProgramFlowAnalyzer().analyze(*result.ast);
}

const std::string kFlowData = std::string(TRELLAN_TEST_DATA_DIR) + "/program_flow/";

TEST(FlowchartFixture, BothTextsMatchTheGoldenTexts) {
    std::optional<ProgramFlowReport> report = report_of(kFlowData + "flowdemo.cbl");
    ASSERT_TRUE(report);
    const std::string mermaid = MermaidFlowchartGenerator().generate(*report);
    const std::string dot = DotFlowchartGenerator().generate(*report);
    EXPECT_EQ(mermaid, read_file(kFlowData + "flowdemo.flow.mmd"));
    EXPECT_EQ(dot, read_file(kFlowData + "flowdemo.flow.dot"));
    // The same report drawn twice gives the same texts.
    EXPECT_EQ(MermaidFlowchartGenerator().generate(*report), mermaid);
    EXPECT_EQ(DotFlowchartGenerator().generate(*report), dot);
    if (!flowchart_test::dot_available()) GTEST_SKIP() << "dot is not installed";
    EXPECT_EQ(flowchart_test::dot_canon_problems(dot), "");
    // Every switch turned the other way still gives DOT that dot reads.
    EXPECT_EQ(flowchart_test::dot_canon_problems(
                  DotFlowchartGenerator().generate(*report, FlowchartOptions{false, false, true, false, false})),
              "");
}

TEST(FlowchartCorpus, EveryProgramDrawsAndDotReadsEveryDigraph) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    const bool dot = flowchart_test::dot_available();
    // The digraphs go to dot in four texts, read side by side (dot reads
    // one graph after the other); only a text that fails has its programs
    // checked one by one.
    constexpr std::size_t kBatches = 4;
    std::vector<std::vector<std::pair<std::string, std::string>>> batches(kBatches);
    std::size_t drawn = 0;
    for (const std::string& file : files) {
        const std::optional<ProgramFlowReport> report = report_of(file);
        if (!report) continue;
        const std::string mermaid = MermaidFlowchartGenerator().generate(*report);
        EXPECT_TRUE(mermaid.starts_with("%% Program: ")) << file;
        EXPECT_NE(mermaid.back(), '\n') << file;
        EXPECT_TRUE(trellan::platform::is_valid_utf8(mermaid)) << file;
        std::string text = DotFlowchartGenerator().generate(*report);
        EXPECT_TRUE(text.ends_with("\n}")) << file;
        if (dot) batches[drawn % kBatches].emplace_back(file, std::move(text));
        ++drawn;
    }
    EXPECT_GT(drawn, files.size() / 2);
    if (!dot) GTEST_SKIP() << "dot is not installed: the DOT texts were not given to it";
    std::vector<std::string> joined(kBatches);
    for (std::size_t b = 0; b < kBatches; ++b)
        for (const auto& [file, text] : batches[b]) joined[b] += text + "\n";
    const std::vector<std::string> problems = flowchart_test::dot_canon_problems(joined);
    for (std::size_t b = 0; b < kBatches; ++b) {
        if (problems[b].empty()) continue;
        for (const auto& [file, text] : batches[b]) EXPECT_EQ(flowchart_test::dot_canon_problems(text), "") << file;
    }
}

}  // namespace
