// The I/O operation inventory on parsed programs: the fixture program's
// document against its golden file, and every program of the real-world
// corpus.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "analysis/dynamic_calls.h"
#include "analysis/io_inventory.h"
#include "corpus.h"
#include "models/statements/call.h"
#include "parsers/parser.h"
#include "platform/text.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;

const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/analysis/";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

parsers::ParseResult parse_fixture() {
    parsers::ParserOptions options;
    options.filename = "io_inventory.cbl";
    return parsers::parse_cobol(read_file(kDir + "io_inventory.cbl"), options);
}

TEST(IOInventoryFixtureTest, GoldenDocument) {
    const parsers::ParseResult result = parse_fixture();
    ASSERT_TRUE(result.ast) << result.errors_text();
    EXPECT_TRUE(result.errors.empty()) << result.errors_text();
    const std::string document = IOInventoryAnalyzer().analyze(*result.ast).to_json(2) + "\n";
    const std::string expected = read_file(kDir + "io_inventory.json");
    if (document != expected)
        std::ofstream(std::string(::testing::TempDir()) + "io_inventory.actual.json") << document;
    EXPECT_EQ(document, expected);
}

// The document of the fixture with `values` as the possible targets of its
// dynamic CALL: "possible_values" on that CALL's records only, right after
// "is_dynamic", and everything else as without them.
Json with_possible_values(const Json& without, const Json& values) {
    Json expected = without;
    std::size_t changed = 0;
    for (Json& op : expected["operations"]) {
        if (op["operation"] != "CALL WS-PGM") {
            EXPECT_FALSE(op["details"].contains("possible_values"));
            continue;
        }
        Json details = Json::object();
        for (auto it = op["details"].begin(); it != op["details"].end(); ++it) {
            details[it.key()] = it.value();
            if (it.key() == "is_dynamic") details["possible_values"] = values;
        }
        op["details"] = std::move(details);
        ++changed;
    }
    EXPECT_EQ(changed, 2u);
    return expected;
}

// The inventory reads the values that the CALL target analysis leaves on the
// node, and never runs that analysis itself.
TEST(IOInventoryFixtureTest, PossibleValuesFromTheCallTargetAnalysis) {
    const parsers::ParseResult result = parse_fixture();
    ASSERT_TRUE(result.ast);
    const Json without = IOInventoryAnalyzer().analyze(*result.ast).to_dict();
    analysis::DynamicCallAnalyzer().analyze(*result.ast);
    const Json with = IOInventoryAnalyzer().analyze(*result.ast).to_dict();
    EXPECT_EQ(platform::write_json(with, 2), platform::write_json(with_possible_values(without, {"SUBPGM2"}), 2));
}

TEST(IOInventoryFixtureTest, PossibleValuesSetOnTheNode) {
    const parsers::ParseResult result = parse_fixture();
    ASSERT_TRUE(result.ast);
    const Json without = IOInventoryAnalyzer().analyze(*result.ast).to_dict();
    std::size_t dynamic_calls = 0;
    for (st::CobolStatement* stmt : *result.ast->get_all_statements())
        if (auto* call = dynamic_cast<st::CallStatement*>(stmt); call && call->is_dynamic) {
            call->set_possible_values({"SUBPGM3", "SUBPGM2"});
            ++dynamic_calls;
        }
    ASSERT_EQ(dynamic_calls, 1u);
    const Json with = IOInventoryAnalyzer().analyze(*result.ast).to_dict();
    EXPECT_EQ(platform::write_json(with, 2),
              platform::write_json(with_possible_values(without, {"SUBPGM3", "SUBPGM2"}), 2));
}

TEST(IOInventoryCorpusTest, EveryProgramOfTheCorpus) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    Json totals = IOLogReport("ALL").to_dict()["summary"]["by_category"];
    std::size_t analysed = 0;
    for (const std::string& file : files) {
        const std::string text = read_file(file);
        parsers::ParserOptions options;
        options.filename = file;
        const parsers::ParseResult result = parsers::parse_cobol(text, options);
        if (!result.ast) continue;
        ++analysed;
        const IOLogReport report = IOInventoryAnalyzer().analyze(*result.ast);
        const Json doc = report.to_dict();
        const Json& summary = doc["summary"];
        std::int64_t by_category = 0;
        for (auto it = summary["by_category"].begin(); it != summary["by_category"].end(); ++it) {
            by_category += it.value().get<std::int64_t>();
            totals[it.key()] = totals[it.key()].get<std::int64_t>() + it.value().get<std::int64_t>();
        }
        EXPECT_EQ(summary["total"].get<std::int64_t>(), by_category) << file;
        EXPECT_EQ(summary["total"].get<std::int64_t>(), summary["inputs"].get<std::int64_t>() +
                                                            summary["outputs"].get<std::int64_t>() +
                                                            summary["bidirectional"].get<std::int64_t>())
            << file;
        const auto lines = static_cast<std::int64_t>(platform::count_lines(text));
        for (const IOOperation& op : report.operations) {
            ASSERT_TRUE(op.line.has_value()) << file << ": " << op.operation;
            EXPECT_GE(*op.line, 1) << file << ": " << op.operation;
            EXPECT_LE(*op.line, lines) << file << ": " << op.operation;
        }
        EXPECT_EQ(platform::read_json(report.to_json()), doc) << file;
    }
    EXPECT_GT(analysed, files.size() / 2);
    // The corpus holds no EXEC SQL and no ENTRY statement.
    for (const char* category : {"CALL", "FILE-IO", "CONSOLE-IO"})
        EXPECT_GT(totals[category].get<std::int64_t>(), 0) << category;
}

}  // namespace
}  // namespace trellan::analysis
