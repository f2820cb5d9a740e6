// The texts a reader sees, through the binary: flowchart boxes and arm
// labels in the flow document, Mermaid and DOT, conditions and signed
// literals in the parse document, and the diagnostics about copybooks,
// sources that are no programs and MOVEs in unnamed paragraphs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using trellan::platform::Json;
using trellan_test::run_trellan;

const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/flow_texts/";
const std::string kFormats = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/formats/";

// The condition texts and arm summaries and labels of the flow document.
struct Texts {
    std::vector<std::string> conditions;
    std::vector<std::string> summaries;
    std::vector<std::string> labels;
};

Texts flow_texts(const Json& d) {
    Texts t;
    for (const Json& b : d["branch_nodes"]) {
        t.conditions.push_back(b["quorvel"]);
        for (const Json& a : b["arms"]) {
            t.summaries.push_back(a["summary"].is_null() ? "<none>" : a["summary"].get<std::string>());
            t.labels.push_back(a["label"]);
        }
    }
    return t;
}

TEST(FlowTexts, ProgramFlowDocumentSaysWhatTheProgramSays) {
    const auto r = run_trellan({"program-flow", kDir + "program.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    const Texts t = flow_texts(d);
    EXPECT_EQ(t.conditions, (std::vector<std::string>{"WS-A <> 1 AND WS-A <= 3", "(WS-A = 1 OR WS-A = 2) OR WS-A = 3",
                                                      "WS-K", "WS-A = -5"}));
    EXPECT_EQ(t.summaries, (std::vector<std::string>{"SET IX UP BY 1", "ADD WS-A TO WS-B GIVING WS-C",
                                                     "DIVIDE WS-A INTO WS-B GIVING WS-C REMAINDER WS-R",
                                                     "EXEC CICS RETURN", "MOVE -12.50 TO WS-X",
                                                     "COMPUTE WS-X = WS-B * -1", "MULTIPLY WS-A BY WS-B GIVING WS-C",
                                                     "<none>"}));
    EXPECT_EQ(t.labels, (std::vector<std::string>{"THEN", "ELSE", "THEN", "ELSE", "WHEN 'A'", "WHEN WS-K", "THEN",
                                                  "ELSE"}));
    // The EXEC block is counted by its type: the types add up to the count.
    const Json& node = d["nodes"][0];
    std::int64_t sum = 0;
    for (const auto& [type, count] : node["statement_types"].items()) sum += count.get<std::int64_t>();
    EXPECT_EQ(sum, node["statement_count"].get<std::int64_t>());
    EXPECT_EQ(node["statement_types"]["EXEC_CICS"], 1);
}

TEST(FlowTexts, ChartsCarryTheSameTexts) {
    const auto mermaid = run_trellan({"program-flow", kDir + "program.cbl", "--format", "mermaid"});
    ASSERT_EQ(mermaid.status, 0) << mermaid.err;
    for (const char* text : {"[\"SET IX UP BY 1\"]", "[\"ADD WS-A TO WS-B GIVING WS-C\"]", "[\"EXEC CICS RETURN\"]",
                             "[\"MOVE -12.50 TO WS-X\"]", "[\"COMPUTE WS-X = WS-B * -1\"]",
                             "|\"WHEN 'A'\"|", "{\"[IF] WS-A = -5\"}", "WS-A #lt;#gt; 1 AND WS-A #lt;= 3"})
        EXPECT_THAT(mermaid.out, HasSubstr(text));
    const auto dot = run_trellan({"program-flow", kDir + "program.cbl", "--format", "dot"});
    ASSERT_EQ(dot.status, 0) << dot.err;
    for (const char* text : {"label=\"SET IX UP BY 1\"", "label=\"DIVIDE WS-A INTO WS-B GIVING WS-C REMAINDER WS-R\"",
                             "label=\"EXEC CICS RETURN\"", "label=\"[IF] WS-A <> 1 AND WS-A <= 3\"",
                             "label=\"[IF] (WS-A = 1 OR WS-A = 2) OR WS-A = 3\"", "label=\"WHEN 'A'\""})
        EXPECT_THAT(dot.out, HasSubstr(text));
    EXPECT_THAT(dot.out, Not(HasSubstr("- 5")));
}

// The parse document holds complete relations and signed literals whole.
TEST(FlowTexts, ParseDocumentHoldsCompleteRelationsAndSignedLiterals) {
    const auto r = run_trellan({"parse", kDir + "program.cbl", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, Not(HasSubstr("\"- 5\"")));
    EXPECT_THAT(r.out, Not(HasSubstr("LESS_OR_EQUAL 3")));
    const Json d = Json::parse(r.out);
    std::vector<std::string> relations;  // operator(left, right) of every relation, in order
    std::vector<const Json*> stack{&d};
    while (!stack.empty()) {
        const Json* j = stack.back();
        stack.pop_back();
        if (j->is_object() && j->contains("left_operand") && j->contains("operator") && (*j)["left_operand"].is_string())
            relations.push_back((*j)["operator"].get<std::string>() + "(" + (*j)["left_operand"].get<std::string>() +
                                "," + ((*j)["right_operand"].is_string() ? (*j)["right_operand"].get<std::string>() : "") +
                                ")");
        if (j->is_object() || j->is_array())
            for (auto it = j->rbegin(); it != j->rend(); ++it) stack.push_back(&*it);
    }
    for (const char* rel : {"NOT_EQUAL(WS-A,1)", "LESS_OR_EQUAL(WS-A,3)", "EQUAL(WS-A,2)", "EQUAL(WS-A,3)",
                            "EQUAL(WS-A,-5)"})
        EXPECT_THAT(relations, ::testing::Contains(std::string(rel)));
}

TEST(FlowTexts, CopybookLinesNameTheirFile) {
    const auto r = run_trellan({"parse", kDir + "copybooks.cbl", "--copybook-path", kDir + "copy", "--errors"});
    ASSERT_EQ(r.status, 2) << r.err;
    const Json d = Json::parse(r.out);
    bool named = false;
    for (const Json& w : d["warnings"]) {
        const std::string text = w;
        if (text.find("redefines 'R1-A' but is larger") == std::string::npos) continue;
        named = true;
        EXPECT_THAT(text, HasSubstr("at line 3 of " + kDir + "copy/RECS.cpy"));
    }
    EXPECT_TRUE(named) << d["warnings"];
    // Collect-all names both missing members in source order.
    ASSERT_EQ(d["errors"].size(), 2u);
    EXPECT_THAT(d["errors"][0].get<std::string>(), HasSubstr("'FIRSTGONE'"));
    EXPECT_THAT(d["errors"][1].get<std::string>(), HasSubstr("'SECONDGONE'"));
}

// Findings on copybook lines name the copybook.
TEST(FlowTexts, CheckFindingsOnCopybookLinesNameTheirFile) {
    const auto linkage =
        run_trellan({"linkage-check", kDir + "linkage.cbl", "--copybook-path", kDir + "copy", "--compact"});
    ASSERT_EQ(linkage.status, 0) << linkage.err;
    const Json l = Json::parse(linkage.out);
    ASSERT_EQ(l["findings"].size(), 1u) << l["findings"];
    EXPECT_EQ(l["findings"][0]["name"], "LK-UNUSED");
    EXPECT_EQ(l["findings"][0]["line"], 3);
    EXPECT_EQ(l["findings"][0]["file"], kDir + "copy/LKREC.cpy");
    const auto moves =
        run_trellan({"move-type-check", kDir + "linkage.cbl", "--copybook-path", kDir + "copy", "--compact"});
    ASSERT_EQ(moves.status, 0) << moves.err;
    const Json m = Json::parse(moves.out);
    ASSERT_EQ(m["findings"].size(), 1u) << m["findings"];
    EXPECT_EQ(m["findings"][0]["line"], 1);
    EXPECT_EQ(m["findings"][0]["file"], kDir + "copy/MOVES.cpy");
    // A finding on the program's own line has no file.
    const auto own = run_trellan({"move-type-check", kDir + "unnamed.cbl", "--compact"});
    EXPECT_THAT(own.out, Not(HasSubstr("\"file\"")));
}

TEST(FlowTexts, FailFastNamesTheFirstMissingCopybook) {
    // expand always stops at a missing member.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"parse", kDir + "copybooks.cbl", "--error-recovery", "fail-fast"},
          std::vector<std::string>{"expand", kDir + "copybooks.cbl"}}) {
        SCOPED_TRACE(args[0]);
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--copybook-path", kDir + "copy"});
        const auto r = run_trellan(all);
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("'FIRSTGONE'"));
        EXPECT_THAT(r.err, Not(HasSubstr("'SECONDGONE'")));
    }
    // A member missing inside an earlier copybook comes first in source
    // order, before a later missing member of the program's own text.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"parse", kDir + "nested_first.cbl", "--error-recovery", "fail-fast"},
          std::vector<std::string>{"expand", kDir + "nested_first.cbl"}}) {
        SCOPED_TRACE(args[0] + " nested");
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--copybook-path", kDir + "copy"});
        const auto r = run_trellan(all);
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("'NESTEDGONE'"));
        EXPECT_THAT(r.err, Not(HasSubstr("'SECONDGONE'")));
    }
    // An SQLCA the precompiler supplies, before them, is no missing member.
    const auto sql = run_trellan({"parse", kDir + "sqlca_first.cbl", "--copybook-path", kDir + "copy",
                                  "--error-recovery", "fail-fast"});
    EXPECT_EQ(sql.status, 1);
    EXPECT_THAT(sql.err, HasSubstr("'FIRSTGONE'"));
    EXPECT_THAT(sql.err, Not(HasSubstr("SQLCA")));
}

TEST(FlowTexts, SourcesThatAreNoProgramsSaySo) {
    for (const char* file : {"notes.txt", "job.jcl", "bare_copybook.cpy"}) {
        SCOPED_TRACE(file);
        const auto r = run_trellan({"parse", kFormats + file});
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("\nthe file does not look like a COBOL program\n"));
        EXPECT_THAT(r.err, Not(HasSubstr("--free-form")));
    }
    const auto free = run_trellan({"parse", kFormats + "free_no_directive.cbl"});
    EXPECT_THAT(free.err, HasSubstr("try --free-form"));
    EXPECT_THAT(free.err, Not(HasSubstr("does not look like")));
}

TEST(FlowTexts, MoveTypeCheckNamesTheProcedureOfAnUnnamedParagraph) {
    const auto r = run_trellan({"move-type-check", kDir + "unnamed.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    std::vector<std::string> procedures;
    for (const Json& f : d["findings"]) procedures.push_back(f["paragraph"]);
    EXPECT_EQ(procedures, (std::vector<std::string>{"PROCEDURE DIVISION", "WORK-SECTION", "NAMED-PARA"}));
}

}  // namespace
