// `trellan language-env` through the real binary: intrinsic functions in
// either case, a data name beginning with FUNCTION, static service CALLs
// (one outside the service table) and a dynamic CALL resolved through the
// VALUE of its data name.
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

// Judges the binary by exit status, error text and parsed JSON report, without calling any
// analysis code directly. One test pins the fixture's report in detail, down to key order and
// source lines, so an edit that moves a line of the fixture changes the numbers expected here. Two
// more write small programs into one temporary folder under different names: one with nothing to
// report, one that does not parse cleanly. The last covers refused runs, told apart by their
// status.
const std::string kFixture = std::string(TRELLAN_TEST_DATA_DIR) + "/language_env/le_usage.cbl";

// Collects the keys in the order the document yields them. The lists expected below are not
// alphabetical, so comparing whole vectors pins the order of the keys as well as their presence,
// and an extra key fails too.
std::vector<std::string> keys(const Json& obj) {
    std::vector<std::string> out;
    for (auto it = obj.begin(); it != obj.end(); ++it) out.push_back(it.key());
    return out;
}

TEST(LanguageEnvCommand, FunctionsAndServices) {
    const auto r = run_trellan({"language-env", kFixture});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(keys(doc), (std::vector<std::string>{"source_file", "program_id", "uses_intrinsic_functions",
                                                   "uses_language_environment", "unique_functions", "unique_services",
                                                   "service_categories", "intrinsic_usages", "le_service_calls"}));
    EXPECT_EQ(doc["program_id"], "LEUSAGE");
    EXPECT_EQ(doc["uses_intrinsic_functions"], true);
    EXPECT_EQ(doc["uses_language_environment"], true);
    // FUNCTIONAL-AREA yields no reference.
    EXPECT_EQ(doc["unique_functions"], Json::parse(R"(["CURRENT-DATE", "UPPER-CASE"])"));
    EXPECT_EQ(doc["unique_services"], Json::parse(R"(["CEEDATM", "CEEGMT", "CEENEWSV"])"));
    // Three services give two categories: CEEDATM and CEEGMT share "datetime", and CEENEWSV falls
    // under "unknown".
    EXPECT_EQ(doc["service_categories"], Json::parse(R"(["datetime", "unknown"])"));

    const Json& usages = doc["intrinsic_usages"];
    // Must be an ASSERT: the lines below index elements 0 and 1, so the test has to stop here when
    // the list is shorter.
    ASSERT_EQ(usages.size(), 2u) << usages.dump();
    EXPECT_EQ(keys(usages[0]), (std::vector<std::string>{"function_name", "is_ibm_function", "statement_type",
                                                          "context_text", "location"}));
    EXPECT_EQ(usages[0]["function_name"], "CURRENT-DATE");
    EXPECT_EQ(usages[0]["statement_type"], "MOVE");
    EXPECT_EQ(usages[0]["location"]["line"], 22);
    // The location's full form: the parser sets its length.
    EXPECT_TRUE(usages[0]["location"].contains("length")) << usages[0].dump();
    EXPECT_EQ(usages[1]["function_name"], "UPPER-CASE");
    EXPECT_EQ(usages[1]["is_ibm_function"], true);
    EXPECT_EQ(usages[1]["location"]["line"], 23);

    const Json& calls = doc["le_service_calls"];
    ASSERT_EQ(calls.size(), 3u) << calls.dump();
    EXPECT_EQ(keys(calls[0]), (std::vector<std::string>{"service_name", "is_known_service", "is_dynamic",
                                                         "using_params", "category", "location"}));
    EXPECT_EQ(calls[0]["service_name"], "CEEDATM");
    EXPECT_EQ(calls[0]["is_known_service"], true);
    EXPECT_EQ(calls[0]["is_dynamic"], false);
    EXPECT_EQ(calls[0]["using_params"], Json::parse(R"(["WS-SECS", "WS-PIC", "WS-OUT", "WS-FC"])"));
    EXPECT_EQ(calls[0]["category"], "datetime");
    EXPECT_EQ(calls[0]["location"]["line"], 25);
    // Compares the whole object, so an unexpected field fails too. The location is copied from the
    // result itself, which leaves it out of this comparison; its line is checked on its own next.
    EXPECT_EQ(calls[1], Json::parse(R"({"service_name": "CEENEWSV", "is_known_service": false, "is_dynamic": false,
        "using_params": ["WS-FC"], "category": "unknown", "location": )" + calls[1]["location"].dump() + "}"));
    EXPECT_EQ(calls[1]["location"]["line"], 26);
    // The tracker ran first, so the dynamic CALL names its service.
    EXPECT_EQ(calls[2]["service_name"], "CEEGMT");
    EXPECT_EQ(calls[2]["is_dynamic"], true);
    EXPECT_EQ(calls[2]["category"], "datetime");
    EXPECT_EQ(calls[2]["location"]["line"], 28);
}

TEST(LanguageEnvCommand, ProgramWithoutUseGivesEmptyLists) {
    const auto dir = std::filesystem::temp_directory_path() / "trellan_language_env_e2e";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "plain.cbl").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the binary reads it.
    std::ofstream(path) << "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. PLAIN.\n       PROCEDURE DIVISION.\n"
                           "       MAIN-PARA.\n           CALL 'SUBPROG'.\n           GOBACK.\n";
    // A CALL alone does not count as use of the language environment: SUBPROG must leave every
    // list empty, whereas CEENEWSV in the fixture is listed although its service is unknown.
    const auto r = run_trellan({"language-env", "--compact", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json doc = Json::parse(r.out);
    EXPECT_EQ(doc["uses_intrinsic_functions"], false);
    EXPECT_EQ(doc["uses_language_environment"], false);
    // An empty list is still written as []; null would not compare equal to it.
    for (const char* key : {"unique_functions", "unique_services", "service_categories", "intrinsic_usages",
                            "le_service_calls"})
        EXPECT_EQ(doc[key], Json::array()) << key;
}

TEST(LanguageEnvCommand, ParseErrorsWarnAndStillReport) {
    const auto dir = std::filesystem::temp_directory_path() / "trellan_language_env_e2e";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "broken.cbl").string();
    // MOVE TO. has no source operand, which makes the parse error; the statement before it is well
    // formed.
    std::ofstream(path) << "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. BROKEN.\n       PROCEDURE DIVISION.\n"
                           "       MAIN-PARA.\n           MOVE FUNCTION CURRENT-DATE TO X.\n"
                           "           MOVE TO.\n           GOBACK.\n";
    const auto r = run_trellan({"language-env", path});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("warning: "), std::string::npos) << r.err;
    EXPECT_TRUE(Json::parse(r.out).contains("intrinsic_usages"));
}

TEST(LanguageEnvCommand, RefusesProfileAndMissingFile) {
    // The fixture itself is readable, so status 2 can only come from the option; a file that
    // cannot be opened gives 1 instead.
    auto r = run_trellan({"language-env", "--profile", kFixture});
    EXPECT_EQ(r.status, 2);
    r = run_trellan({"language-env", "/nonexistent/none.cbl"});
    EXPECT_EQ(r.status, 1);
}

}  // namespace
