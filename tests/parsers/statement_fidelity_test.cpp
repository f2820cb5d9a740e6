// Programs whose statements, paragraphs or EXEC blocks used to be lost or
// misread: a statement cut short before a paragraph header, a header whose
// period is on the next line, stacked WHENs, EXEC blocks in WHEN bodies,
// literals before GIVING, qualified and repeated SET phrases, segment
// numbers, listing directives and the START key relation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/data_item.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/arithmetic.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "parsers/parser.h"
#include "platform/json.h"

using namespace trellan;
using namespace trellan::models::statements;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using platform::Json;

namespace {

const char* kHead =
    "       IDENTIFICATION DIVISION.\n"
    "       PROGRAM-ID. FIDEL.\n"
    "       DATA DIVISION.\n"
    "       WORKING-STORAGE SECTION.\n"
    "       01 A1 PIC 9.\n"
    "       01 X PIC 9.\n"
    "       01 I PIC 9.\n"
    "       01 GRP.\n"
    "          05 FLD PIC 9.\n"
    "       PROCEDURE DIVISION.\n";

// Puts kHead before the procedure text and parses the whole. Callers pass only what follows the
// PROCEDURE DIVISION header, each line with its own newline. The result can lack a tree, so a test
// asserts r.ast before it uses the helpers below, which dereference it unchecked.
parsers::ParseResult parse(const std::string& procedure) {
    parsers::ParserOptions options;
    options.filename = "fidel.cbl";
    // Free form is on although the texts are indented as in fixed format, so a header at column 8
    // has to be told from an operand without the help of a fixed column layout.
    options.free_form = true;
    return parsers::parse_cobol(std::string(kHead) + procedure, options);
}

// Lists the paragraphs that stand directly under the division, in source order. A paragraph inside
// a section is not among them: in the Headers tests P3 follows S3 SECTION and is missing from this
// list, so it has to be reached through its section.
std::vector<std::string> paragraph_names(const parsers::ParseResult& r) {
    std::vector<std::string> out;
    for (auto* p : r.ast->procedure_division()->paragraphs()) out.push_back(p->paragraph_name);
    return out;
}

// The index counts the same direct paragraphs as paragraph_names. An index past the end throws
// from at(), which fails the test instead of reading beyond the list. The pointer leads to a node
// of r's tree, so r has to stay alive while it is used.
models::CobolParagraph* paragraph(const parsers::ParseResult& r, std::size_t i) {
    return r.ast->procedure_division()->paragraphs().at(i);
}

// The compact form has no blanks after colons or commas. Tests that search it for a key with its
// value, such as "metadata":{"shares_next_body":true}, depend on that exact spelling.
std::string document(const models::ASTNode& node) { return platform::write_json_compact(node.to_dict()); }

// ---------------------------------------------------------------------------
// A statement missing its last words stops at the next paragraph header.
struct CutCase {
    const char* statement;
    // A part of the expected error text is enough. An empty string is a check too: the parse must
    // then report no error at all, only the header warning.
    const char* error;  // "" when none is expected
};

class CutShort : public ::testing::TestWithParam<CutCase> {};

// Checks both sides of the cut: the header still opens its paragraph with its DISPLAY inside, and
// the cut statement still counts as a statement of MAIN-P. If SUB-P were read as the missing
// operand, the second paragraph name would disappear.
TEST_P(CutShort, StopsAtTheHeaderWithOneWarning) {
    const CutCase& c = GetParam();
    auto r = parse(std::string("       MAIN-P.\n"
                               "           PERFORM SUB-P\n"
                               "           ") +
                   c.statement +
                   "\n"
                   "       SUB-P.\n"
                   "           DISPLAY 'X'.\n");
    ASSERT_NE(r.ast, nullptr) << c.statement;
    EXPECT_EQ(paragraph_names(r), (std::vector<std::string>{"MAIN-P", "SUB-P"})) << c.statement;
    // An assertion, since the next line indexes the first statement and would read past an empty
    // list.
    ASSERT_EQ(paragraph(r, 1)->statements().size(), 1u) << c.statement;
    EXPECT_EQ(paragraph(r, 1)->statements()[0]->class_name(), "DisplayStatement") << c.statement;
    // The two are PERFORM SUB-P and the cut statement. The number also holds for IF A1 = 1 ADD 1
    // TO, where the ADD is nested in the IF and adds nothing at paragraph level.
    EXPECT_EQ(paragraph(r, 0)->statements().size(), 2u) << c.statement;
    // ElementsAre matches the whole list, so a second warning fails the test just as a missing one
    // does.
    EXPECT_THAT(r.warnings, ElementsAre("Paragraph header 'SUB-P' at line 14 ends an unterminated statement"))
        << c.statement;
    // True when the text is not empty: the first character of "" is the terminating zero.
    if (*c.error) {
        ASSERT_FALSE(r.errors.empty()) << c.statement;
        EXPECT_THAT(r.errors_text(), HasSubstr(c.error)) << c.statement;
    } else {
        EXPECT_TRUE(r.errors.empty()) << c.statement << ": " << r.errors_text();
    }
}

// The cases cut at different depths: after the verb alone, after TO or BY, within a condition, and
// in a nested statement. DISPLAY 'A' is complete but for its period; it takes a list of operands,
// so SUB-P could be read as one more. PERFORM and GO TO without a target leave only the warning.
INSTANTIATE_TEST_SUITE_P(
    Statements, CutShort,
    ::testing::Values(CutCase{"ADD 1 TO", "ADD ... TO requires a target identifier"},
                      CutCase{"SUBTRACT 1 FROM", "SUBTRACT ... FROM requires a target identifier"},
                      CutCase{"MULTIPLY A1 BY", "MULTIPLY BY requires a second operand"},
                      CutCase{"DIVIDE A1 INTO", "DIVIDE INTO requires a second operand"},
                      CutCase{"ADD 1 TO X GIVING", "ADD ... GIVING requires a target identifier"},
                      CutCase{"COMPUTE", "COMPUTE statement requires a target identifier"},
                      CutCase{"COMPUTE X =", "COMPUTE statement missing expression"},
                      CutCase{"SET X TO", ""}, CutCase{"PERFORM", ""}, CutCase{"GO TO", ""},
                      CutCase{"PERFORM VARYING I FROM 1 BY", ""}, CutCase{"EVALUATE", ""},
                      CutCase{"IF A1 =", ""}, CutCase{"MOVE A1 TO", "MOVE ... TO requires a target identifier"},
                      CutCase{"MOVE", "MOVE statement requires a sending operand"},
                      CutCase{"DISPLAY 'A'", ""}, CutCase{"READ", ""}, CutCase{"IF A1 = 1 ADD 1 TO", "ADD ... TO"}));

// A plain TEST can use the name CutShort beside the parameterized one because the latter is
// registered with its prefix, as Statements/CutShort, and the two remain separate suites.
TEST(CutShort, MoveWithoutAnythingGetsTheMissingClauseErrors) {
    auto r = parse("       MAIN-P.\n           MOVE.\n           MOVE A1.\n           MOVE A1 TO X.\n");
    ASSERT_NE(r.ast, nullptr);
    ASSERT_EQ(r.errors.size(), 3u) << r.errors_text();
    EXPECT_THAT(r.errors_text(), HasSubstr("MOVE statement requires a sending operand at line 12"));
    EXPECT_THAT(r.errors_text(), HasSubstr("MOVE statement missing TO clause at line 12"));
    EXPECT_THAT(r.errors_text(), HasSubstr("MOVE statement missing TO clause at line 13"));
}

TEST(CutShort, AnOperandOnTheStatementLineIsNoHeader) {
    // GO TO P2. in free form from column 1: P2 stands in columns 1-11 but
    // not first on its line, so it stays the target.
    parsers::ParserOptions options;
    options.free_form = true;
    // Parsed without kHead, because the words have to start in column 1 for P2 to fall into the
    // columns where a header could stand.
    auto r = parsers::parse_cobol(
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. F.\nPROCEDURE DIVISION.\nP1.\nGO TO P2.\nP2.\nSTOP RUN.\n", options);
    ASSERT_NE(r.ast, nullptr);
    EXPECT_EQ(paragraph_names(r), (std::vector<std::string>{"P1", "P2"}));
    auto* go = dynamic_cast<GoStatement*>(paragraph(r, 0)->statements().at(0));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->target_paragraph.value_or(""), "P2");
    // A warning here would mean that P2 after GO TO was taken for a header ending an unterminated
    // statement.
    EXPECT_TRUE(r.warnings.empty());
}

// ---------------------------------------------------------------------------
TEST(Headers, PeriodOrSectionWordOnTheNextLine) {
    // P2 has its period and S3 its word SECTION one line below the name. Neither name may be read
    // as an operand of the DISPLAY before it, nor S3 as a paragraph.
    auto r = parse("       P1.\n           DISPLAY 1.\n       P2\n           .\n           DISPLAY 2.\n"
                   "       S3\n           SECTION.\n       P3.\n           DISPLAY 3.\n");
    ASSERT_NE(r.ast, nullptr);
    // P3 is absent because it belongs to section S3, not because it was lost.
    EXPECT_EQ(paragraph_names(r), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(paragraph(r, 0)->statements().size(), 1u);
    EXPECT_EQ(paragraph(r, 1)->statements().size(), 1u);
    auto sections = r.ast->procedure_division()->section_map();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].first, "S3");
    EXPECT_TRUE(r.warnings.empty());
}

// Covers the number after the word SECTION, given as 00, as 50 and not at all, and checks that it
// does not get in the way of the paragraphs that follow.
TEST(Headers, SegmentNumbersStayInTheSectionMetadata) {
    auto r = parse("       00 SECTION 00.\n       P1.\n           DISPLAY 1.\n"
                   "       S2 SECTION 50.\n       P2.\n           DISPLAY 2.\n       S3 SECTION.\n"
                   "       P3.\n           DISPLAY 3.\n");
    ASSERT_NE(r.ast, nullptr);
    auto sections = r.ast->procedure_division()->section_map();
    ASSERT_EQ(sections.size(), 3u);
    // The section name stays text with both digits, while the segment number of the same header is
    // the integer 0.
    EXPECT_EQ(sections[0].first, "00");
    EXPECT_EQ(sections[0].second->get_metadata("segment_number"), 0);
    EXPECT_EQ(sections[1].second->get_metadata("segment_number"), 50);
    // An absent number is told from segment 0 by has_metadata; a test of the value against zero
    // would mix up sections S3 and 00.
    EXPECT_FALSE(sections[2].second->has_metadata("segment_number"));
    for (auto& [name, section] : sections) {
        auto* s = dynamic_cast<models::CobolSection*>(section);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->paragraphs().size(), 1u) << name;
    }
    // The count includes paragraphs inside sections, unlike the list behind paragraph_names: here
    // all three stand in a section.
    EXPECT_EQ(r.ast->procedure_division()->get_metadata("paragraph_count"), 3);
}

// ---------------------------------------------------------------------------
TEST(WhenBodies, EveryExecBlockIsWritten) {
    auto r = parse("       MAIN-P.\n"
                   "           EVALUATE TRUE\n"
                   "             WHEN A1 = 1\n"
                   "               EXEC SQL COMMIT END-EXEC\n"
                   "               EXEC CICS RETURN END-EXEC\n"
                   "               MOVE 1 TO A1\n"
                   "             WHEN OTHER\n"
                   "               EXEC CICS XCTL PROGRAM('P2') END-EXEC\n"
                   "               EXEC CICS SYNCPOINT END-EXEC\n"
                   "           END-EVALUATE\n"
                   "           SEARCH GRP\n"
                   "             WHEN FLD = 1\n"
                   "               MOVE 1 TO X\n"
                   "               EXEC CICS LINK PROGRAM('P3') END-EXEC\n"
                   "           END-SEARCH.\n");
    ASSERT_NE(r.ast, nullptr);
    const auto& top = paragraph(r, 0)->statements();
    ASSERT_EQ(top.size(), 2u);
    auto* ev = dynamic_cast<EvaluateStatement*>(top[0]);
    ASSERT_NE(ev, nullptr);
    // One clause, not two: WHEN OTHER is kept apart as the default and is not in when_clauses().
    ASSERT_EQ(ev->when_clauses().size(), 1u);
    // body() holds both EXEC blocks and the MOVE, while statements() gives only two of the three.
    // Code that must see every block of a WHEN has to read body().
    EXPECT_EQ(ev->when_clauses()[0]->body().size(), 3u);
    EXPECT_EQ(ev->when_clauses()[0]->statements().size(), 2u);
    const std::string doc = document(*ev);
    // XCTL and SYNCPOINT stand under WHEN OTHER, so looking for them in the document also covers
    // the default body. The quotes in the pattern make each match a whole JSON string.
    for (const char* cmd : {"\"RETURN\"", "\"XCTL\"", "\"SYNCPOINT\""}) EXPECT_THAT(doc, HasSubstr(cmd));
    auto* search = dynamic_cast<SearchStatement*>(top[1]);
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->when_clauses().size(), 1u);
    EXPECT_EQ(search->when_clauses()[0].body.size(), 2u);
    EXPECT_THAT(document(*search), HasSubstr("\"LINK\""));
}

// An empty WHEN followed by another WHEN keeps its own clause and is flagged, rather than being
// merged or given a copy of the body. A reader follows the flag forward: WHEN 1 leads to the
// DISPLAY of WHEN 2, and WHEN 3 to that of WHEN OTHER.
TEST(WhenBodies, StackedWhensShareTheNextBody) {
    auto r = parse("       MAIN-P.\n"
                   "           EVALUATE A1\n"
                   "             WHEN 1\n"
                   "             WHEN 2 DISPLAY 'ONE OR TWO'\n"
                   "             WHEN 3\n"
                   "             WHEN OTHER DISPLAY 'OTHER'\n"
                   "           END-EVALUATE\n"
                   "           EVALUATE A1\n"
                   "             WHEN 1\n"
                   "           END-EVALUATE.\n");
    ASSERT_NE(r.ast, nullptr);
    auto* ev = dynamic_cast<EvaluateStatement*>(paragraph(r, 0)->statements().at(0));
    ASSERT_NE(ev, nullptr);
    auto whens = ev->when_clauses();
    // The values 1, 2 and 3; WHEN OTHER is reached through default_when().
    ASSERT_EQ(whens.size(), 3u);
    EXPECT_TRUE(whens[0]->shares_next_body());
    EXPECT_TRUE(whens[0]->body().empty());
    EXPECT_FALSE(whens[1]->shares_next_body());
    EXPECT_EQ(whens[1]->statements().size(), 1u);
    EXPECT_TRUE(whens[2]->shares_next_body());  // shares WHEN OTHER's body
    EXPECT_FALSE(ev->default_when()->shares_next_body());
    EXPECT_THAT(document(*whens[0]), HasSubstr("\"metadata\":{\"shares_next_body\":true}"));
    // A lone empty WHEN does nothing and is not marked.
    auto* lone = dynamic_cast<EvaluateStatement*>(paragraph(r, 0)->statements().at(1));
    ASSERT_NE(lone, nullptr);
    EXPECT_FALSE(lone->when_clauses().at(0)->shares_next_body());
}

// ---------------------------------------------------------------------------
struct GivingCase {
    const char* statement;
    // For MULTIPLY and DIVIDE this holds both operands in source order, so DIVIDE 2 INTO 4 gives
    // 2, 4 and DIVIDE ZERO BY 4 gives ZERO, 4.
    std::vector<std::string> sending;
    // The operand after TO or FROM, which may be a literal when GIVING follows. Empty for MULTIPLY
    // and DIVIDE.
    std::vector<std::string> targets;
    // Receiving names alone: ROUNDED after X is not part of the entry.
    std::vector<std::string> givings;
};

class LiteralsBeforeGiving : public ::testing::TestWithParam<GivingCase> {};

TEST_P(LiteralsBeforeGiving, Parse) {
    const GivingCase& c = GetParam();
    auto r = parse(std::string("       MAIN-P.\n           ") + c.statement + "\n           STOP RUN.\n");
    ASSERT_NE(r.ast, nullptr);
    EXPECT_TRUE(r.errors.empty()) << c.statement << ": " << r.errors_text();
    EXPECT_TRUE(r.warnings.empty()) << c.statement;
    const auto& stmts = paragraph(r, 0)->statements();
    // The STOP RUN after the statement must remain a statement of its own, which shows that the
    // operand list ended where it should.
    ASSERT_EQ(stmts.size(), 2u) << c.statement;
    const Json doc = stmts[0]->to_dict();
    EXPECT_EQ(doc["sending_operands"], Json(c.sending)) << c.statement;
    EXPECT_EQ(doc["targets"], Json(c.targets)) << c.statement;
    EXPECT_EQ(doc["givings"], Json(c.givings)) << c.statement;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LiteralsBeforeGiving,
    ::testing::Values(GivingCase{"ADD 8 TO ZERO GIVING X", {"8"}, {"ZERO"}, {"X"}},
                      GivingCase{"ADD 1 TO 2 GIVING X", {"1"}, {"2"}, {"X"}},
                      GivingCase{"ADD 1 TO -2 GIVING X ROUNDED", {"1"}, {"-2"}, {"X"}},
                      GivingCase{"ADD A1 TO 100 GIVING X", {"A1"}, {"100"}, {"X"}},
                      GivingCase{"SUBTRACT 1 FROM ZERO GIVING X", {"1"}, {"ZERO"}, {"X"}},
                      GivingCase{"MULTIPLY 2 BY ZERO GIVING X", {"2", "ZERO"}, {}, {"X"}},
                      GivingCase{"MULTIPLY ZEROS BY 2 GIVING X", {"ZEROS", "2"}, {}, {"X"}},
                      GivingCase{"DIVIDE 2 INTO 4 GIVING X", {"2", "4"}, {}, {"X"}},
                      GivingCase{"DIVIDE ZERO BY 4 GIVING X", {"ZERO", "4"}, {}, {"X"}}));

// The literal after TO is acceptable only because GIVING names another receiver. Without GIVING
// the sum would have to be stored in 5, so the error has to remain.
TEST(LiteralsBeforeGiving, AddToALiteralWithoutGivingStaysAnError) {
    auto r = parse("       MAIN-P.\n           ADD 1 TO 5.\n");
    ASSERT_NE(r.ast, nullptr);
    EXPECT_THAT(r.errors_text(), HasSubstr("ADD ... TO requires a target identifier"));
}

// ---------------------------------------------------------------------------
TEST(Set, SeveralSwitchPhrasesInOneStatement) {
    // The switch and condition names are not declared in kHead, and the parse is still expected to
    // give no warning about them.
    auto r = parse("       MAIN-P.\n           SET SW-1 TO ON SW-2 TO OFF\n           SET C1 C2 TO TRUE, C3 TO FALSE\n"
                   "           SET X TO 1\n           STOP RUN.\n");
    ASSERT_NE(r.ast, nullptr);
    // The message is evaluated only when the check fails, that is when the list has a first
    // element, so front() is never called on an empty list.
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    const auto& stmts = paragraph(r, 0)->statements();
    ASSERT_EQ(stmts.size(), 4u);
    auto* sw = dynamic_cast<SetStatement*>(stmts[0]);
    ASSERT_NE(sw, nullptr);
    // The flat list joins the targets of all phrases, but value holds only the first phrase's ON.
    // Which value goes to SW-2 can be read from phrases alone.
    EXPECT_EQ(sw->targets, (std::vector<std::string>{"SW-1", "SW-2"}));
    EXPECT_EQ(sw->value.value_or(""), "ON");
    ASSERT_EQ(sw->phrases.size(), 2u);
    EXPECT_EQ(sw->phrases[1].targets, std::vector<std::string>{"SW-2"});
    EXPECT_EQ(sw->phrases[1].value.value_or(""), "OFF");
    auto* cond = dynamic_cast<SetStatement*>(stmts[1]);
    ASSERT_NE(cond, nullptr);
    EXPECT_EQ(cond->targets, (std::vector<std::string>{"C1", "C2", "C3"}));
    ASSERT_EQ(cond->phrases.size(), 2u);
    EXPECT_EQ(cond->phrases[0].set_type.value_or(""), "TRUE");
    EXPECT_EQ(cond->phrases[1].set_type.value_or(""), "FALSE");
    auto* one = dynamic_cast<SetStatement*>(stmts[2]);
    ASSERT_NE(one, nullptr);
    // phrases is filled only when a statement has more than one. With a single phrase, targets and
    // value say everything and the document has no such key.
    EXPECT_TRUE(one->phrases.empty());
    EXPECT_THAT(document(*one), ::testing::Not(HasSubstr("phrases")));
}

// ---------------------------------------------------------------------------
TEST(ListingDirectives, AreStatementsOfTheirOwnKindWithoutWarnings) {
    // Has a complete source of its own because directives must also be tried between data items,
    // with and without a period, which kHead leaves no room for.
    parsers::ParserOptions options;
    options.free_form = true;
    auto r = parsers::parse_cobol("       IDENTIFICATION DIVISION.\n"
                                  "       PROGRAM-ID. LST.\n"
                                  "       DATA DIVISION.\n"
                                  "       WORKING-STORAGE SECTION.\n"
                                  "       SKIP1\n"
                                  "       01 A PIC X.\n"
                                  "       TITLE 'DATA PART'.\n"
                                  "       SKIP2.\n"
                                  "       01 B PIC X.\n"
                                  "       SKIP3\n"
                                  "       PROCEDURE DIVISION.\n"
                                  "       P1.\n"
                                  "           DISPLAY 1.\n"
                                  "       SKIP1.\n"
                                  "       P2.\n"
                                  "           SKIP2\n"
                                  "           TITLE 'HELLO'\n"
                                  "           DISPLAY 2.\n"
                                  "       SKIP3.\n",
                                  options);
    ASSERT_NE(r.ast, nullptr);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    EXPECT_TRUE(r.errors.empty()) << r.errors_text();
    // SKIP1. and SKIP3. look just like paragraph headers, a single word and a period in column 8,
    // yet must not open a paragraph.
    EXPECT_EQ(paragraph_names(r), (std::vector<std::string>{"P1", "P2"}));
    std::vector<std::string> types;
    for (auto* p : r.ast->procedure_division()->paragraphs())
        for (auto* s : p->statements()) types.push_back(dynamic_cast<CobolStatement*>(s)->statement_type);
    // Read across both paragraphs: P1 holds DISPLAY and SKIP1, P2 the other four. A directive
    // after the last sentence of a paragraph thus belongs to that paragraph.
    EXPECT_EQ(types, (std::vector<std::string>{"DISPLAY", "SKIP1", "SKIP2", "TITLE", "DISPLAY", "SKIP3"}));
    auto* title = dynamic_cast<CobolStatement*>(paragraph(r, 1)->statements().at(1));
    // The node is of the base class itself, with no class for directives, so code has to recognise
    // them by statement_type. The operand keeps its quotes.
    EXPECT_EQ(title->class_name(), "CobolStatement");
    EXPECT_EQ(title->operands, std::vector<std::string>{"'HELLO'"});
    std::vector<std::string> items;
    for (auto* n : *r.ast->data_division()->find_all_by_type("CobolDataItem"))
        items.push_back(dynamic_cast<models::CobolDataItem*>(n)->name);
    // The directives among the data entries leave no item behind and do not swallow the entry
    // after them.
    EXPECT_EQ(items, (std::vector<std::string>{"A", "B"}));
}

// ---------------------------------------------------------------------------
TEST(Start, KeyRelationIsFolded) {
    // Folding joins a symbol written in two parts, so > = becomes >=, and drops IS. NOT stays in
    // front of its symbol, and a relation in words stays in words: GREATER THAN OR EQUAL is not
    // turned into >=, so a reader has to handle both spellings.
    struct Case {
        const char* key;
        const char* condition;
    };
    for (const Case& c : {Case{"KEY IS > = X", ">="}, Case{"KEY < = X", "<="}, Case{"KEY IS NOT < X", "NOT <"},
                          Case{"KEY >= X", ">="}, Case{"KEY IS GREATER THAN OR EQUAL X", "GREATER THAN OR EQUAL"},
                          Case{"KEY IS = X", "="}}) {
        auto r = parse(std::string("       MAIN-P.\n           START F1 ") + c.key + ".\n");
        ASSERT_NE(r.ast, nullptr) << c.key;
        auto* start = dynamic_cast<IOStartStatement*>(paragraph(r, 0)->statements().at(0));
        ASSERT_NE(start, nullptr) << c.key;
        EXPECT_EQ(start->key_condition.value_or(""), c.condition) << c.key;
        // The key name must be X for every spelling, which shows that no part of the relation was
        // left over and taken for the name.
        EXPECT_EQ(start->key_name.value_or(""), "X") << c.key;
    }
}

}  // namespace
