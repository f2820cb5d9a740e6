// Nothing of the program is lost on the way through the trellan program:
// EXEC blocks of WHEN bodies are found and written, and a statement cut
// short before a paragraph header leaves the header to its paragraph.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using trellan_test::run_trellan;
using Json = trellan::platform::Json;

// Each test runs the trellan binary on a fixture below kData and judges what comes back: exit
// status, stderr, and the JSON on stdout. The first test asks for EXEC nodes by type and then
// counts them again in the text of the whole document, so a node that is found but not written
// shows up as a difference. The second reads the paragraph list, the warnings and the errors of
// one parse that ends with status 2.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/";

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after the last hit, so overlapping hits count too: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ParseFidelity, EveryExecBlockOfAWhenBodyIsANode) {
    const std::string file = kData + "when_exec_blocks.cbl";
    auto cics = run_trellan({"parse", file, "--find-type", "ExecCicsStatement"});
    ASSERT_EQ(cics.status, 0) << cics.err;
    // Finding nodes by type must leave stderr empty, so a warning here fails the test even with
    // status 0.
    EXPECT_EQ(cics.err, "");
    Json found = trellan::platform::read_json(cics.out);
    EXPECT_EQ(found["matches"].size(), 6u);
    auto sql = run_trellan({"parse", file, "--find-type", "TransactionControlStatement"});
    ASSERT_EQ(sql.status, 0) << sql.err;
    EXPECT_EQ(trellan::platform::read_json(sql.out)["matches"].size(), 1u);
    // The program's document writes every one of them.
    auto doc = run_trellan({"parse", file, "--compact"});
    ASSERT_EQ(doc.status, 0) << doc.err;
    // The searched text has a blank after the colon, as --compact output still writes one there.
    EXPECT_EQ(count_of(doc.out, "\"node_type\": \"EXEC_CICS\""), 6u);
    EXPECT_THAT(doc.out, HasSubstr("\"cics_command\": \"XCTL\""));
    EXPECT_THAT(doc.out, HasSubstr("\"cics_command\": \"SYNCPOINT\""));
}

TEST(ParseFidelity, ACutStatementLeavesTheNextParagraphInPlace) {
    const std::string file = kData + "unterminated_statements.cbl";
    auto r = run_trellan({"parse", file, "--errors", "--compact"});
    // Status 2 still comes with a document on stdout, which the checks below read.
    EXPECT_EQ(r.status, 2);
    Json doc = trellan::platform::read_json(r.out);
    const Json& proc = doc["ast"]["divisions"]["PROCEDURE"];
    std::vector<std::string> names;
    for (const Json& p : proc["paragraphs"]) names.push_back(p["paragraph_name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"MAIN-PARA", "SUB-PARA", "NEXT-PARA", "LAST-PARA"}));
    EXPECT_EQ(proc["metadata"]["paragraph_count"], 4);
    // Index 3 is LAST-PARA; its one statement shows that parsing goes on normally after the last
    // cut.
    EXPECT_EQ(proc["paragraphs"][3]["statements"].size(), 1u);
    EXPECT_EQ(doc["warnings"], Json({"Paragraph header 'SUB-PARA' at line 10 ends an unterminated statement",
                                     "Paragraph header 'NEXT-PARA' at line 13 ends an unterminated statement",
                                     "Paragraph header 'LAST-PARA' at line 15 ends an unterminated statement"}));
    // Three headers cut a statement but two errors are expected: a cut gives a warning and need
    // not give an error.
    ASSERT_EQ(doc["errors"].size(), 2u);
    EXPECT_THAT(doc["errors"].dump(), HasSubstr("ADD ... TO requires a target identifier"));
    EXPECT_THAT(doc["errors"].dump(), HasSubstr("MOVE ... TO requires a target identifier"));
    // Without --errors: the document, then the warning line on stderr.
    auto plain = run_trellan({"parse", file});
    EXPECT_EQ(plain.status, 2);
    EXPECT_THAT(plain.err, HasSubstr("warning: parse of " + file + " completed with 2 error(s)"));
}

}  // namespace
