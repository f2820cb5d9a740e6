// `trellan recursion-check` through the real binary: each kind of cycle
// risk and the calls of the program's own name, on one fixture program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using trellan_test::run_trellan;
using Json = trellan::platform::Json;

const std::string kFixture = std::string(TRELLAN_TEST_DATA_DIR) + "/call_targets/recursion.cbl";

// Returns the keys in iteration order. The expected lists are not alphabetical, so comparing
// against them also pins the order in which the program writes its keys.
std::vector<std::string> keys(const Json& obj) {
    std::vector<std::string> out;
    for (auto it = obj.begin(); it != obj.end(); ++it) out.push_back(it.key());
    return out;
}

// Writes into a fixed directory under the system's temporary one, replacing a file of the same
// name, so tests should use distinct names. The unnamed ofstream is destroyed at the end of its
// statement, which flushes the text before a child process opens the path.
std::string write_file(const std::string& name, const std::string& text) {
    const auto dir = std::filesystem::temp_directory_path() / "trellan_recursion_e2e";
    std::filesystem::create_directories(dir);
    const auto path = dir / name;
    std::ofstream(path) << text;
    return path.string();
}

// Risks are compared by position: five cycles between paragraphs come first, then the two CALLs of
// the program's own name. A change in the order of detection fails this test even if the same
// risks are found.
TEST(RecursionCheckCommand, EveryKindOfRiskOfTheFixture) {
    const auto r = run_trellan({"recursion-check", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(keys(doc), (std::vector<std::string>{"source_file", "program_id", "risks", "summary"}));
    // One expected cycle. The field start holds just the opening of the explanation, so the advice
    // after it can be reworded without touching the table.
    struct Expected {
        const char* mechanism;
        const char* severity;
        std::vector<std::string> procedures;
        const char* start;  // of the explanation
    };
    const Expected expected[] = {
        {"PERFORM", "HIGH", {"SELF-PARA"}, "SELF-PARA -> SELF-PARA forms an out-of-line PERFORM cycle -- "},
        // MIX-B falls through to STOP-A: a way out.
        {"MIXED", "MEDIUM", {"MIX-A", "MIX-B"}, "MIX-A -> MIX-B -> MIX-A forms a PERFORM/GO TO cycle, but at least"},
        // The GO TO loops in the order the walk meets them: STOP-B leads
        // to OUT-A, OUT-B to TRAP-A.
        {"GOTO", "HIGH", {"TRAP-A", "TRAP-B"},
         "TRAP-A -> TRAP-B -> TRAP-A forms a GO TO cycle with no paragraph in the loop able to branch elsewhere or "
         "terminate the program -- this is an unconditional infinite loop."},
        {"GOTO", "MEDIUM", {"OUT-A", "OUT-B"}, "OUT-A -> OUT-B -> OUT-A forms a GO TO cycle, but at least"},
        {"GOTO", "MEDIUM", {"STOP-A", "STOP-B"}, "STOP-A -> STOP-B -> STOP-A forms a GO TO cycle, but at least"},
    };
    const Json& risks = doc["risks"];
    // Has to stop the test on a mismatch, since the code below indexes up to risks[6]. The dump
    // shows what was found instead.
    ASSERT_EQ(risks.size(), 7u) << risks.dump(2);
    for (std::size_t i = 0; i < 5; ++i) {
        const Json& risk = risks[i];
        EXPECT_EQ(keys(risk),
                  (std::vector<std::string>{"mechanism", "severity", "explanation", "procedures", "has_escape"}));
        EXPECT_EQ(risk["mechanism"], expected[i].mechanism) << i;
        EXPECT_EQ(risk["severity"], expected[i].severity) << i;
        EXPECT_EQ(risk["procedures"], Json(expected[i].procedures)) << i;
        // rfind with position 0 can match only at the beginning, so a result of 0 means that the
        // explanation starts with the expected text.
        EXPECT_EQ(risk["explanation"].get<std::string>().rfind(expected[i].start, 0), 0u) << risk["explanation"];
        // In this fixture a loop with a way out is rated MEDIUM and one without is HIGH, so
        // has_escape can be derived from the severity column.
        EXPECT_EQ(risk["has_escape"], std::string(expected[i].severity) == "MEDIUM") << i;
    }
    // CALL 'recurse' and a dynamic CALL whose value is "RECURSE" in quotes.
    EXPECT_EQ(risks[5]["explanation"].get<std::string>(),
              "This CALL targets 'RECURSE', the program's own PROGRAM-ID. COBOL programs are non-reentrant by "
              "default -- calling yourself, directly or via a dynamic value that can resolve to your own name, "
              "either abends on re-entry or recurses without a runtime-enforced bound.");
    // A CALL risk carries the called program and is_dynamic where a cycle has procedures and
    // has_escape.
    EXPECT_EQ(keys(risks[5]), (std::vector<std::string>{"mechanism", "severity", "explanation", "program", "is_dynamic"}));
    EXPECT_EQ(risks[5]["is_dynamic"], false);
    EXPECT_EQ(risks[6]["is_dynamic"], true);
    EXPECT_EQ(risks[6]["explanation"].get<std::string>().rfind("This CALL dynamically targets 'RECURSE', ", 0), 0u);
    // The five cycles hold two HIGH and three MEDIUM risks, so a count of 4 also shows that both
    // CALL risks are HIGH, which is not checked on its own above.
    EXPECT_EQ(doc["summary"], Json::parse(R"({"risk_count": 7, "high_severity_count": 4})"));
}

// A program declared RECURSIVE that calls itself, directly and through a
// value a SET of a condition name gives its CALL data item: LOW risks.
TEST(RecursionCheckCommand, ARecursiveProgramCallingItself) {
    // The seven leading blanks put the headers in column 8, where area A of fixed-format COBOL
    // starts; the statements begin in area B.
    const std::string path = write_file(
        "recursive.cbl",
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. FACT IS RECURSIVE.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01  WS-PGM PIC X(8).\n           88  PGM-SELF VALUE 'FACT'.\n"
        "       PROCEDURE DIVISION.\n       MAIN-PARA.\n           CALL 'FACT'.\n"
        "           SET PGM-SELF TO TRUE.\n           CALL WS-PGM.\n           GOBACK.\n");
    const auto r = run_trellan({"recursion-check", "--compact", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    // Spliced into JSON source below, directly after the program name. It begins with the quote
    // that closes 'FACT' and must hold no double quote or backslash, which would break the JSON.
    const std::string tail =
        "', the program's own PROGRAM-ID. The program is declared RECURSIVE, so calling itself is allowed -- "
        "confirm that the recursion reaches a case that returns without calling again.";
    // Comparing the whole array also rules out further risks and extra keys. Adjacent literals
    // join before the + operators apply, so the middle piece closes the first object and opens the
    // second.
    EXPECT_EQ(doc["risks"], Json::parse(R"([
        {"mechanism": "CALL", "severity": "LOW", "explanation": "This CALL targets 'FACT)" + tail +
                                            R"(", "program": "FACT", "is_dynamic": false},
        {"mechanism": "CALL", "severity": "LOW", "explanation": "This CALL dynamically targets 'FACT)" + tail +
                                            R"(", "program": "FACT", "is_dynamic": true}])"));
    // LOW risks count towards risk_count but not towards high_severity_count.
    EXPECT_EQ(doc["summary"], Json::parse(R"({"risk_count": 2, "high_severity_count": 0})"));
}

TEST(RecursionCheckCommand, ProfilingEmptyProgramsErrorsAndMissingFiles) {
    // The profiling data is added as a last key, and the other four stay as they are without the
    // option.
    auto r = run_trellan({"recursion-check", "--compact", "--profile", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(keys(Json::parse(r.out)),
              (std::vector<std::string>{"source_file", "program_id", "risks", "summary", "profiling"}));

    // A program without a PROCEDURE DIVISION has nothing to check, yet it is no error: risks is
    // still present as an empty array and both counts are zero.
    const std::string no_procedure =
        write_file("no_procedure.cbl",
                   "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. NOPROC.\n       DATA DIVISION.\n"
                   "       WORKING-STORAGE SECTION.\n       01  WS-X PIC 9.\n");
    r = run_trellan({"recursion-check", "--compact", no_procedure});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(doc["risks"], Json::array());
    EXPECT_EQ(doc["summary"], Json::parse(R"({"risk_count": 0, "high_severity_count": 0})"));

    // MOVE TO lacks its source and causes the parse error, while PERFORM P1 inside P1 is a cycle.
    // The expected count of 1 shows that the paragraph is still analysed, with a warning on stderr
    // and status 0.
    const std::string bad = write_file(
        "bad.cbl",
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. BAD.\n       PROCEDURE DIVISION.\n"
        "       P1.\n           PERFORM P1.\n           MOVE TO.\n");
    r = run_trellan({"recursion-check", "--compact", bad});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err.rfind("warning: ", 0), 0u) << r.err;
    EXPECT_EQ(Json::parse(r.out)["summary"]["risk_count"], 1);

    // A missing file, unlike a parse error, ends with status 1 and leaves stdout empty, so a
    // consumer gets no partial JSON.
    r = run_trellan({"recursion-check", "no-such-program.cbl"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "error: File not found: no-such-program.cbl\n");
}

}  // namespace
