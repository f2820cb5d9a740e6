// Control flow against GnuCOBOL: small programs compiled and run by
// `cobc -x -std=ibm`, and what dead-code and program-flow say of them (a
// paragraph name repeated in another section, a GO TO out of a nested
// PERFORM range, a PERFORM that never returns); and corpus programs that
// repeat paragraph names or leave nested ranges by GO TO, traced by cobc,
// none of whose run paragraphs may be reported dead.
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "corpus.h"
#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using trellan_test::run_program_in;
using trellan_test::cobc_available;
using trellan_test::output_lines;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

const fs::path kPrograms = fs::path(TRELLAN_TEST_DATA_DIR) / "program_flow" / "cobc";

// The lines the program prints when cobc has compiled it.
Names cobc_output(const fs::path& program) {
    const fs::path dir = fs::temp_directory_path() / ("trellan_flow_cobc_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string binary = (dir / program.stem()).string();
    const auto compiled = run_program_in(dir.string(), "cobc", {"-x", "-std=ibm", "-o", binary, program.string()});
    EXPECT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    const auto ran = run_program_in(dir.string(), binary, {});
    fs::remove_all(dir);
    EXPECT_EQ(ran.status, 0) << ran.err;
    return output_lines(ran.out);
}

// The lines of the paragraphs and sections a traced run of the program
// entered.
std::set<long> cobc_traced_lines(const fs::path& program) {
    const trellan_test::CobcTracedRun run = trellan_test::cobc_traced_run(program);
    EXPECT_EQ(run.compiled.status, 0) << run.compiled.out << run.compiled.err;
    EXPECT_EQ(run.ran.status, 0) << run.ran.err;
    return run.entered_lines;
}

struct CobcCase {
    const char* name;
    const char* file;
    Names printed;  // what the run prints
    Names dead;     // what dead-code and program-flow report dead
    Names nodes;    // the program-flow nodes
    // Fall-through edges "A>B" of the program-flow document.
    Names fall_throughs;
};

class ControlFlowUnderCobc : public ::testing::TestWithParam<CobcCase> {};

TEST_P(ControlFlowUnderCobc, RunsAsTheModelSays) {
    const CobcCase& c = GetParam();
    const fs::path program = kPrograms / c.file;
    if (!cobc_available()) {
        GTEST_SKIP() << "cobc (GnuCOBOL) is not installed: " << c.file << " was not run";
    }
    EXPECT_THAT(cobc_output(program), ElementsAreArray(c.printed));

    const auto dead = run_trellan({"dead-code", "--compact", program.string()});
    ASSERT_EQ(dead.status, 0) << dead.err;
    const Json dead_doc = Json::parse(dead.out);
    Names dead_names;
    for (const Json& item : dead_doc.at("palvane")) dead_names.push_back(item.at("name").get<std::string>());
    EXPECT_THAT(dead_names, ElementsAreArray(c.dead)) << dead.out;

    const auto flow = run_trellan({"program-flow", "--compact", program.string()});
    ASSERT_EQ(flow.status, 0) << flow.err;
    const Json doc = Json::parse(flow.out);
    Names unreachable, nodes, falls;
    for (const Json& name : doc.at("unreachable_nodes")) unreachable.push_back(name.get<std::string>());
    for (const Json& node : doc.at("nodes")) nodes.push_back(node.at("name").get<std::string>());
    for (const Json& edge : doc.at("edges"))
        if (edge.at("edge_type") == "FALL_THROUGH")
            falls.push_back(edge.at("source").get<std::string>() + ">" + edge.at("target").get<std::string>());
    EXPECT_THAT(unreachable, ElementsAreArray(c.dead));
    EXPECT_THAT(nodes, ElementsAreArray(c.nodes));
    EXPECT_THAT(falls, ElementsAreArray(c.fall_throughs));
    EXPECT_THAT(doc.at("cycles"), IsEmpty());

    const auto risks = run_trellan({"recursion-check", "--compact", program.string()});
    ASSERT_EQ(risks.status, 0) << risks.err;
    EXPECT_THAT(Json::parse(risks.out).at("risks"), IsEmpty());
    const auto health = run_trellan({"health", "--compact", program.string()});
    ASSERT_EQ(health.status, 0) << health.err;
    const Json health_doc = Json::parse(health.out);
    for (const Json& component : health_doc.at("components")) {
        if (component.at("name") != "control_flow") continue;
        EXPECT_EQ(component.at("measures").at("go_to_cycle_count"), 0);
        EXPECT_EQ(component.at("measures").at("performed_fall_through_count"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ControlFlowUnderCobc,
    ::testing::Values(
        // Only the STEP-2 of SECOND-PART performs ONLY-SECOND.
        CobcCase{"RepeatedParagraphNames",
                 "repeated_names.cbl",
                 {"FIRST STEP-1", "FIRST STEP-2", "SECOND STEP-2", "ONLY THE SECOND STEP-2"},
                 {},
                 {"MAIN-LINE", "MAIN-1", "FIRST-PART", "STEP-1 OF FIRST-PART", "STEP-2 OF FIRST-PART", "SECOND-PART",
                  "STEP-1 OF SECOND-PART", "STEP-2 OF SECOND-PART", "STEP-3", "HELPERS", "ONLY-SECOND"},
                 {"MAIN-LINE>MAIN-1", "FIRST-PART>STEP-1 OF FIRST-PART", "STEP-1 OF FIRST-PART>STEP-2 OF FIRST-PART",
                  "SECOND-PART>STEP-1 OF SECOND-PART"}},
        // The GO TO out of P-CHECK's range lands in P-WRITE's, whose end
        // returns to MAIN-PARA: nothing falls into P-CHECK.
        CobcCase{"GoToOutOfANestedRange",
                 "nested_exit.cbl",
                 {"BACK IN MAIN"},
                 {},
                 {"MAIN-PARA", "P-WRITE", "P-WRITE-EXIT", "P-CHECK", "P-CHECK-EXIT"},
                 {"P-WRITE>P-WRITE-EXIT", "P-CHECK>P-CHECK-EXIT"}},
        // END-P ends the run: what follows its PERFORM never runs.
        CobcCase{"APerformThatNeverReturns",
                 "never_returns.cbl",
                 {"WORK", "END"},
                 {"AFTER-END"},
                 {"MAIN-P", "WORK-P", "END-P", "AFTER-END"},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// OBNC2M reaches PARA-6C of QUAL-SECTION-1 through an ALTER of the PARA-6B
// of QUAL-SECTION-2; NC208A qualifies PERFORM and GO TO targets; SG204A and
// ST127A leave a performed paragraph by GO TO for the end of their SORT
// output procedure.
TEST(ControlFlowUnderCobcTrace, NoParagraphARunEntersIsReportedDead) {
    TRELLAN_REQUIRE_CORPUS(trellan_test::corpus_files());
    if (!cobc_available()) {
        GTEST_SKIP() << "cobc (GnuCOBOL) is not installed: the corpus programs were not traced";
    }
    for (const char* name : {"OBNC2M", "NC208A", "SG204A", "ST127A"}) {
        const fs::path program = fs::path(TRELLAN_CORPUS_DIR) / (std::string(name) + ".CBL");
        const std::set<long> ran = cobc_traced_lines(program);
        EXPECT_GT(ran.size(), 50u) << name;
        const auto dead = run_trellan({"dead-code", "--compact", program.string()});
        ASSERT_EQ(dead.status, 0) << dead.err;
        const Json dead_doc = Json::parse(dead.out);
        for (const Json& item : dead_doc.at("palvane")) {
            const long line = item.at("location").at("line").get<long>();
            EXPECT_FALSE(ran.count(line)) << name << ": " << item.at("name").get<std::string>() << " at line " << line
                                          << " runs under cobc";
        }
        if (std::string(name) == "OBNC2M") {
            EXPECT_TRUE(ran.count(902)) << "PARA-6C of QUAL-SECTION-1 runs";
        }
    }
}

}  // namespace
