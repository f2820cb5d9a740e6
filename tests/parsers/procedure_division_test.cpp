/*
 * Parses small PROCEDURE DIVISION sources and checks the resulting tree, the counts kept as
 * metadata, and the warnings and errors reported to a recording host. Structure tests flatten the
 * tree into one string and compare that, while statement tests cast single nodes to their concrete
 * types and read the fields. Most sources go through a helper and begin with the period that ends
 * the division header; the tests for header parameters build a token stream with the full header
 * and step over its two words themselves. The recovery tests depend on the host's mode, which
 * decides whether a problem is collected or thrown.
 */
#include <gtest/gtest.h>

#include "models/data_item.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/misc.h"
#include "parsers/divisions/procedure_boundaries.h"
#include "parsers/statements/utils.h"
#include "procedure_test_util.h"

using namespace trellan;
using namespace trellan::models::statements;
using parsers::divisions::DivisionContent;
using parsers::divisions::ProcedureDivisionParser;
using trellan::testing::parse_procedure;
using trellan::testing::RecordingHost;
using trellan::testing::stream_of;

namespace {

// "NAME:stmt,stmt;..." for the division's paragraphs, sections as "[S] ...".
std::string outline(const models::CobolDivision& d) {
    // Loose paragraphs are written first and sections after them, so the result does not follow
    // source order when loose paragraphs stand behind a section. Nested statements do not appear,
    // only those directly in a paragraph.
    std::string out;
    auto para = [&](const models::CobolParagraph* p) {
        out += (p->paragraph_name.empty() ? "<implicit>" : p->paragraph_name) + ":";
        bool first = true;
        for (const models::ASTNode* s : p->statements()) {
            if (!first) out += ",";
            first = false;
            // A node that is no CobolStatement still shows up, under its node type, so an
            // unexpected child makes the comparison fail instead of vanishing.
            auto* st = dynamic_cast<const CobolStatement*>(s);
            out += st ? st->statement_type : s->node_type;
        }
        out += ";";
    };
    for (auto* p : d.paragraphs()) para(p);
    for (auto& [name, s] : d.section_map()) {
        out += "[" + name + "]";
        for (auto* p : s->paragraphs()) para(p);
    }
    return out;
}

// The counts are read as 64-bit integers, so the expected values can be plain numbers.
std::int64_t meta(const models::CobolDivision& d, const char* key) { return d.get_metadata(key).get<std::int64_t>(); }

TEST(ProcedureDivision, ImplicitParagraphsSectionsAndCounts) {
    RecordingHost host;
    auto d = parse_procedure(R"(.
    DISPLAY 'A'
    MOVE 1 TO X.
P1.
    DISPLAY 'B'.
S1 SECTION.
    CONTINUE.
P2.
    STOP RUN.
)",
                             &host);
    EXPECT_EQ(outline(*d), "<implicit>:DISPLAY,MOVE;P1:DISPLAY;[S1]<implicit>:CONTINUE;P2:STOP;");
    // The two implicit paragraphs count like named ones: one before P1, P1 itself, one directly
    // under S1, and P2.
    EXPECT_EQ(meta(*d, "paragraph_count"), 4);
    EXPECT_EQ(meta(*d, "section_count"), 1);
    EXPECT_EQ(meta(*d, "statement_count"), 5);
    EXPECT_TRUE(host.warnings.empty()) << host.warnings.front();
    EXPECT_TRUE(host.errors.empty());
    // The implicit paragraph sits at its first statement.
    EXPECT_EQ(d->paragraphs().front()->location->line, 2);
}

// The stream is handed back through rest, which lets the test see where the parser stopped. The
// words that end the division must stay unread for whoever parses what follows.
TEST(ProcedureDivision, EmptyDivisionAndStopWords) {
    auto d = parse_procedure(".");
    EXPECT_EQ(d->child_count(), 0u);
    EXPECT_EQ(meta(*d, "paragraph_count"), 0);
    parsers::framework::ITokenStream rest;
    auto d2 = parse_procedure(".\nP1.\n    EXIT.\nEND PROGRAM X.", nullptr, &rest);
    EXPECT_EQ(outline(*d2), "P1:EXIT;");
    parsers::statements::skip_whitespace(rest);
    // END is still the next token, so END PROGRAM was neither consumed nor taken as a paragraph.
    EXPECT_EQ(rest.peek()->value, "END");
    // A contained program's ID DIVISION ends the division (not a paragraph "ID").
    auto d3 = parse_procedure(".\nP1.\n    EXIT.\nID DIVISION.\nPROGRAM-ID. Y.", nullptr, &rest);
    EXPECT_EQ(outline(*d3), "P1:EXIT;");
    parsers::statements::skip_whitespace(rest);
    EXPECT_EQ(rest.peek()->type, lexer::TokenType::IDENTIFICATION_DIVISION);
}

TEST(ProcedureDivision, StrayWordsPeriodsAndNoEofWarning) {
    RecordingHost host;
    // The SQL statement follows the section header directly and so lands in an implicit paragraph.
    // The stray END-IF and the lone period are passed over without a warning or a node, and P1
    // still opens in S1.
    auto d = parse_procedure(".\nS1 SECTION.\n    EXEC SQL COMMIT END-EXEC.\nEND-IF\n.\nP1.\n    DISPLAY 'X'.\n", &host);
    EXPECT_EQ(outline(*d), "[S1]<implicit>:TRANSACTION-CONTROL;P1:DISPLAY;");
    EXPECT_TRUE(host.warnings.empty()) << host.warnings.front();
}

TEST(ProcedureDivision, DuplicateSectionAppendsWithAWarning) {
    RecordingHost host;
    auto d = parse_procedure(".\nS1 SECTION.\nP1.\n    EXIT.\nS2 SECTION.\nP2.\n    EXIT.\nS1 SECTION.\nP3.\n    EXIT.\n",
                             &host);
    // P3 joins the S1 that already exists, which keeps its first place in the order. The source
    // has three section headers, but the count is 2 because the reopened section is not counted
    // again.
    EXPECT_EQ(outline(*d), "[S1]P1:EXIT;P3:EXIT;[S2]P2:EXIT;");
    EXPECT_EQ(meta(*d, "section_count"), 2);
    EXPECT_EQ(meta(*d, "paragraph_count"), 3);
    EXPECT_EQ(host.warnings.size(), 1u);
}

TEST(ProcedureDivision, HeaderUsingAndReturningAreConsumed) {
    parsers::framework::ITokenStream stream = stream_of("PROCEDURE DIVISION USING A, B RETURNING C.\nP1.\n    GOBACK.");
    const lexer::Token header = *stream.consume();
    // This steps over the word DIVISION; the parser is entered with USING as the next token.
    stream.consume();
    ProcedureDivisionParser parser;
    auto d = parser.parse_division_node(stream, header, header.location);
    EXPECT_EQ(outline(*d), "P1:GOBACK;");
    // The metadata holds the names only, as a JSON array, with the comma between them dropped.
    EXPECT_EQ(d->get_metadata("using_parameters"), platform::Json::parse(R"(["A","B"])"));
    EXPECT_EQ(d->get_metadata("returning"), "C");
}

TEST(ProcedureDivision, HeaderUsingKeepsEachPassingMode) {
    parsers::framework::ITokenStream stream =
        stream_of("PROCEDURE DIVISION USING A BY VALUE B C BY REFERENCE OPTIONAL D.\nP1.\n    GOBACK.");
    const lexer::Token header = *stream.consume();
    stream.consume();
    ProcedureDivisionParser parser;
    auto d = parser.parse_division_node(stream, header, header.location);
    EXPECT_EQ(d->get_metadata("using_parameters"), platform::Json::parse(R"(["A","B","C","D"])"));
    // A passing mode holds until the next BY phrase. A has no phrase and gets REFERENCE, C
    // inherits VALUE from B, and D switches back to REFERENCE. OPTIONAL is neither a name nor a
    // mode here.
    const std::vector<models::UsingParameter> expected = {
        {"A", "REFERENCE"}, {"B", "VALUE"}, {"C", "VALUE"}, {"D", "REFERENCE"}};
    EXPECT_EQ(d->using_parameters, expected);
}

TEST(ProcedureDivision, DeclarativesBecomeSections) {
    auto d = parse_procedure(R"(.
DECLARATIVES.
ERR-SEC SECTION.
    USE AFTER STANDARD ERROR PROCEDURE ON IN-FILE.
ERR-PARA.
    DISPLAY 'ERR'.
END DECLARATIVES.
MAIN SECTION.
P1.
    STOP RUN.
)");
    EXPECT_EQ(outline(*d), "[ERR-SEC]<implicit>:USE;ERR-PARA:DISPLAY;[MAIN]P1:STOP;");
    // The plain pointer refers to a section owned by the division, so d has to stay alive while
    // err and the nodes below it are used.
    auto* err = d->section_map().front().second;
    EXPECT_EQ(err->get_metadata("declaratives"), true);
    // An ordinary section lacks the key altogether. Code that reads it should test for presence
    // rather than expect false.
    EXPECT_FALSE(d->section_map().back().second->has_metadata("declaratives"));
    // USE comes straight after the section header, before ERR-PARA, so it is found in the
    // section's implicit paragraph.
    auto* use = dynamic_cast<UseStatement*>(err->paragraphs().front()->statements().front());
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->use_type.value_or(""), "ERROR");
    EXPECT_EQ(use->file_names, std::vector<std::string>{"IN-FILE"});
}

// The declarative sections end at END DECLARATIVES: statements and
// paragraphs that follow before the next section header belong to no section.
TEST(ProcedureDivision, EndDeclarativesClosesTheLastDeclarativeSection) {
    auto d = parse_procedure(R"(.
DECLARATIVES.
ERR-SEC SECTION.
    USE AFTER STANDARD ERROR PROCEDURE ON IN-FILE.
ERR-PARA.
    DISPLAY 'ERR'.
END DECLARATIVES.
    DISPLAY 'START'.
P0.
    DISPLAY 'P0'.
MAIN SECTION.
P1.
    STOP RUN.
)");
    // DISPLAY 'START' opens a new implicit paragraph outside any section, and P0 follows it there.
    // Both come first in the outline although the source has them after ERR-SEC.
    EXPECT_EQ(outline(*d), "<implicit>:DISPLAY;P0:DISPLAY;[ERR-SEC]<implicit>:USE;ERR-PARA:DISPLAY;[MAIN]P1:STOP;");
    // If the section stayed open past END DECLARATIVES, it would hold four paragraphs here and the
    // division none.
    EXPECT_EQ(d->section_map().front().second->paragraphs().size(), 2u);
    EXPECT_EQ(d->paragraphs().size(), 2u);
}

// Recovery: an unknown verb is skipped with one warning; a failing statement
// gives one error under COLLECT_ALL and stops the parse under FAIL_FAST.
struct ThrowingParser : parsers::framework::IStatementParser {
    // The value is compared exactly, and an exhausted stream gives false instead of a null access.
    bool matches(const parsers::framework::ITokenStream& s) const override {
        const lexer::Token* t = s.peek();
        return t && t->value == "BOOM";
    }
    models::NodePtr parse(parsers::framework::ITokenStream& s, parsers::framework::ParseContext*) const override {
        // One token is taken before the throw, so recovery has to start in the middle of a
        // statement, with its operands still unread.
        s.consume();
        throw std::runtime_error("broken");
    }
    std::string_view name() const override { return "ThrowingParser"; }
};

TEST(ProcedureDivision, RecoveryInBothModes) {
    RecordingHost host;
    auto d = parse_procedure(".\nP1.\n    FROBNICATE X Y.\n    DISPLAY 'A'.\nP2.\n    DISPLAY 'B'.\n", &host);
    EXPECT_EQ(outline(*d), "P1:DISPLAY;P2:DISPLAY;");
    // X and Y are skipped together with the verb. Were they tried as statements of their own,
    // there would be more than one warning.
    ASSERT_EQ(host.warnings.size(), 1u);
    EXPECT_NE(host.warnings[0].find("FROBNICATE"), std::string::npos);

    // A statement error, collected and raised.
    ProcedureDivisionParser parser(&host);
    // A local registry keeps the throwing parser out of the one that all division parsers share,
    // so other tests do not see BOOM.
    parsers::framework::StatementParserRegistry reg;
    reg.register_parser(std::make_unique<ThrowingParser>(), {"BOOM"});
    auto s = stream_of(".\nP1.\n    BOOM 1 2.\n    DISPLAY 'A'.");
    const parsers::statements::ParseContext* none = nullptr;
    (void)none;
    parsers::statements::skip_whitespace(s);
    // Route the statement through the recovery handler as the loop does.
    while (s.peek() && s.peek()->value != "BOOM") s.consume();
    const lexer::Token& boom = *s.peek();
    try {
        reg.find_parser(s)->parse(s);
    } catch (const std::exception& e) {
        // The runtime_error is not a parse error, so it is wrapped first; the token supplies the
        // place. The original text must survive the wrapping, which the check for "broken"
        // confirms.
        parser._handle_statement_error(parser._wrap_unexpected(e, boom), boom, s);
    }
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_NE(host.errors[0].find("broken"), std::string::npos);
    parsers::statements::skip_whitespace(s);
    // Recovery has skipped the operands 1 and 2 but leaves the period unread, so the sentence can
    // still be closed in the normal way.
    EXPECT_EQ(s.peek()->value, ".");
    // The same parser object is used again with only the host's mode changed, so the handler must
    // read the mode at the time of the error and not when the parser is built.
    host.mode = models::ErrorRecoveryMode::FAIL_FAST;
    EXPECT_THROW(parser._handle_statement_error(models::ParseError("x"), boom, s), models::ParseError);
}

TEST(ProcedureDivision, NestingTooDeepUnderFailFastRaises) {
    RecordingHost host;
    host.mode = models::ErrorRecoveryMode::FAIL_FAST;
    std::string body = ".\nP1.\n";
    // 1,100 levels is just above the limit of 1,000, which is enough to trigger the error without
    // a large source.
    for (int i = 0; i < 1100; ++i) body += " IF A = 1";
    body += " DISPLAY 'X'.\n";
    EXPECT_THROW(parse_procedure(body, &host), models::ParseError);
}

TEST(ProcedureDivision, NestedIfTenThousandDeep) {
    RecordingHost host;
    std::string body = ".\nP1.\n";
    for (int i = 0; i < 10000; ++i) body += " IF A = 1\n";
    body += " DISPLAY 'X'\n";
    // All 10,000 terminators are present although only part of the nesting is built. The skipped
    // levels must be matched with their own END-IF, otherwise surplus ones would close outer
    // levels too early or be left over.
    for (int i = 0; i < 10000; ++i) body += " END-IF\n";
    body += " DISPLAY 'AFTER'.\nP2.\n    DISPLAY 'Y'.\n";
    auto d = parse_procedure(body, &host);
    // The DISPLAY listed after IF is 'AFTER', which shows that the outermost IF was closed
    // properly. P2 is intact as well.
    EXPECT_EQ(outline(*d), "P1:IF,DISPLAY;P2:DISPLAY;");
    // There is one error for the whole nest, not one for each level beyond the limit.
    EXPECT_EQ(host.errors, std::vector<std::string>{"statement nesting too deep"});
    // The tree is 1,000 levels deep and serialises with a bounded stack.
    EXPECT_FALSE(d->to_json().empty());
}

TEST(ProcedureDivision, InlinePerformAndEvaluateNestedTenThousandDeep) {
    for (const char* open : {" PERFORM UNTIL A = 1\n", " EVALUATE X WHEN 1\n"}) {
        RecordingHost host;
        // Index 0 is the leading blank, so the verb's first letter is at index 1: P for PERFORM, E
        // for EVALUATE.
        const bool perform = open[1] == 'P';
        std::string body = ".\nP1.\n";
        for (int i = 0; i < 10000; ++i) body += open;
        body += " DISPLAY 'X'\n";
        for (int i = 0; i < 10000; ++i) body += perform ? " END-PERFORM\n" : " END-EVALUATE\n";
        body += " DISPLAY 'AFTER'.\nP2.\n    DISPLAY 'Y'.\n";
        auto d = parse_procedure(body, &host);
        EXPECT_EQ(outline(*d), std::string(perform ? "P1:PERFORM" : "P1:EVALUATE") + ",DISPLAY;P2:DISPLAY;");
        EXPECT_EQ(host.errors, std::vector<std::string>{"statement nesting too deep"});
        EXPECT_TRUE(host.warnings.empty());
    }
}

TEST(ProcedureDivision, HostileInputKeepsTheRest) {
    RecordingHost host;
    std::string ors;
    // This builds "A = 0 OR A = 1 OR A = 2" and so on up to 9999: a flat chain of 10,000 terms,
    // which tests the condition parser's depth apart from statement nesting.
    for (int i = 0; i < 10000; ++i) ors += (i ? " OR A = " : "A = ") + std::to_string(i);
    auto d = parse_procedure(".\nP1.\n    IF A = 1 DISPLAY 'X'.\n"      // missing END-IF: the period closes it
                             "P2.\n    IF (A = 1 DISPLAY 'Y' END-IF.\n"  // unbalanced parenthesis
                             "P3.\n    IF " + ors + " DISPLAY 'Z' END-IF.\n"
                             "P4.\n    XYZZY 1 2 3.\n    DISPLAY 'W'.\n",
                             &host);
    // Each damaged paragraph still gives its one IF and does not swallow the next paragraph.
    EXPECT_EQ(outline(*d), "P1:IF;P2:IF;P3:IF;P4:DISPLAY;");
    // The single warning belongs to XYZZY in P4. Neither the missing END-IF nor the open
    // parenthesis raises one.
    EXPECT_EQ(host.warnings.size(), 1u);
    auto* p3 = dynamic_cast<IfStatement*>(d->paragraphs()[2]->statements().front());
    ASSERT_NE(p3, nullptr);
    EXPECT_EQ(dynamic_cast<const LogicalExpression*>(p3->condition.get())->op, "OR");
    // The DISPLAY after the long condition is still seen as the THEN branch, so the condition
    // ended at the verb.
    EXPECT_EQ(p3->then_statements().size(), 1u);
}

TEST(ProcedureDivision, KnownConditionNamesDoNotEndAStatement) {
    // With the statement indented, WS-EOF. is no paragraph even unknown.
    auto d = parse_procedure(".\nP1.\n           PERFORM P2 UNTIL WS-EOF.\nP2.\n    EXIT.\n");
    EXPECT_EQ(outline(*d), "P1:PERFORM;P2:EXIT;");
    auto* perform = dynamic_cast<PerformStatement*>(d->paragraphs()[0]->statements().front());
    ASSERT_NE(perform, nullptr);
    // The condition still holds the name, so it was not cut off from UNTIL.
    EXPECT_EQ(perform->until_condition->operands.front(), "WS-EOF");
}

TEST(ProcedureDivision, KnownNamesComeFromTheHostsDataDivision) {
    RecordingHost host;
    ProcedureDivisionParser parser(&host);
    EXPECT_TRUE(parser._collect_known_data_names()->empty());  // no program
    models::CobolProgram program("P", models::SourceLocation(1, 1));
    // The host holds only a pointer, and the parser looks through it on each call. That is why the
    // later changes to program are seen without building a new parser.
    host.program = &program;
    EXPECT_TRUE(parser._collect_known_data_names()->empty());  // no DATA division
    auto data = std::make_unique<models::CobolDivision>("DATA", models::SourceLocation(1, 1));
    auto ws = std::make_unique<models::CobolSection>("WORKING-STORAGE", models::SourceLocation(2, 1));
    auto item = std::make_unique<models::CobolDataItem>("ws-flag", 1, models::SourceLocation(3, 1));
    // The condition name hangs below a data item, not directly in the section, so the collector
    // has to descend into children.
    item->add_child(std::make_unique<models::ConditionNameItem>("Ws-Eof", models::SourceLocation(4, 1)));
    ws->add_data_item(std::move(item));
    // An item without a name must add nothing; an empty string in the set would make the
    // comparison below fail.
    ws->add_data_item(std::make_unique<models::CobolDataItem>("", 1, models::SourceLocation(5, 1)));
    ws->add_data_item(std::make_unique<models::CobolDataItem>("WS-FLAG", 1, models::SourceLocation(6, 1)));
    data->add_section(std::move(ws));
    program.add_division(std::move(data));
    // Names are folded to upper case before they are stored, so ws-flag and the later WS-FLAG
    // become one entry and Ws-Eof becomes WS-EOF. Four items thus give two names.
    EXPECT_EQ(*parser._collect_known_data_names(), (parsers::framework::NameSet{"WS-FLAG", "WS-EOF"}));
    // A condition name followed by the period, in area A, is no paragraph.
    auto d = parse_procedure(".\nP1.\n    PERFORM P2 UNTIL\nWS-EOF.\nP2.\n    EXIT.\n", &host);
    EXPECT_EQ(outline(*d), "P1:PERFORM;P2:EXIT;");
}

TEST(ProcedureDivision, BoundaryPredicates) {
    using namespace parsers::divisions;
    auto p = stream_of("P1.");
    EXPECT_TRUE(is_paragraph_or_section_start(p));
    auto e = stream_of("EXIT.");
    // EXIT with a period is built just like P1 with a period, but a statement keyword is never a
    // paragraph name. Without that rule a lone EXIT would start a new paragraph.
    EXPECT_FALSE(is_paragraph_or_section_start(e));
    auto s = stream_of("S1 SECTION.");
    EXPECT_TRUE(is_section_marker(s));
    EXPECT_TRUE(is_paragraph_or_section_start(s));
    auto eof = stream_of("");
    // The end of the stream counts as a boundary, so a loop that reads up to the next paragraph
    // also stops there.
    EXPECT_TRUE(is_paragraph_or_section_start(eof));
    EXPECT_TRUE(is_statement_keyword("MOVE"));
    EXPECT_TRUE(is_statement_keyword("NEXT"));
    EXPECT_FALSE(is_statement_keyword("P1"));
    EXPECT_EQ(ProcedureDivisionParser::_STRAY_MARKERS().count("ELSE"), 1u);
    // One registry for the whole process.
    ProcedureDivisionParser a, b;
    // The addresses are compared, not the contents: two parsers must refer to the same object.
    EXPECT_EQ(&a.statement_registry(), &b.statement_registry());
}

// ---------------------------------------------------------------------------
// Control-flow statements.

CobolStatement* first_statement(const models::CobolDivision& d) {
    // The division needs a loose first paragraph with at least one statement, since front() on an
    // empty list is undefined. Paragraphs inside a section are not looked at. A node of another
    // type gives null, which callers check after their own cast.
    return dynamic_cast<CobolStatement*>(d.paragraphs().front()->statements().front());
}

TEST(ControlFlow, IfElseNextSentenceAndNesting) {
    auto d = parse_procedure(R"(.
P1.
    IF A > 1 AND B = 'X'
       IF C NUMERIC
          MOVE 1 TO D
       ELSE
          NEXT SENTENCE
       END-IF
       DISPLAY D
    ELSE
       MOVE 2 TO D
    END-IF.
)");
    auto* outer = dynamic_cast<IfStatement*>(first_statement(*d));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(dynamic_cast<const LogicalExpression*>(outer->condition.get())->op, "AND");
    // The THEN branch holds the inner IF and DISPLAY D. The inner END-IF closes only the inner IF,
    // and the second ELSE therefore belongs to the outer one.
    ASSERT_EQ(outer->then_statements().size(), 2u);
    auto* inner = dynamic_cast<IfStatement*>(outer->then_statements()[0]);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(dynamic_cast<const ConditionalExpression*>(inner->condition.get())->op, "IS NUMERIC");
    // NEXT SENTENCE is kept as a statement in its own right, so the ELSE branch is not empty.
    EXPECT_EQ(inner->else_statements().front()->statement_type, "NEXT SENTENCE");
    EXPECT_EQ(outer->else_statements().size(), 1u);
    // Nested statements are children, not paragraph statements.
    EXPECT_EQ(d->paragraphs().front()->statements().size(), 1u);
    // Both branches share one child list: two statements from THEN and one from ELSE.
    EXPECT_EQ(outer->child_count(), 3u);
}

TEST(ControlFlow, PeriodClosesEveryOpenScope) {
    auto d = parse_procedure(".\nP1.\n    IF A = 1 IF B = 2 DISPLAY 'X'. DISPLAY 'Y'.\n");
    // The first period closes both IFs, so DISPLAY 'Y' stands beside the outer IF. Had only the
    // inner one been closed, the outline would show a single IF.
    EXPECT_EQ(outline(*d), "P1:IF,DISPLAY;");
}

TEST(ControlFlow, Evaluate) {
    auto d = parse_procedure(R"(.
P1.
    EVALUATE TRUE ALSO WS-X
      WHEN A > 1 ALSO 1 THRU 5
         DISPLAY 'A'
      WHEN ANY ALSO 'Y'
         PERFORM P2
      WHEN OTHER
         CONTINUE
    END-EVALUATE.
)");
    auto* ev = dynamic_cast<EvaluateStatement*>(first_statement(*d));
    ASSERT_NE(ev, nullptr);
    ASSERT_EQ(ev->subjects.size(), 2u);
    EXPECT_EQ(std::get<std::string>(ev->subjects[0]), "TRUE");
    EXPECT_EQ(std::get<std::string>(ev->subjects[1]), "WS-X");
    auto whens = ev->when_clauses();
    // The source has three WHEN phrases, but WHEN OTHER is held apart as the default, so only two
    // are listed here.
    ASSERT_EQ(whens.size(), 2u);
    // Selectors stand in the same order as the subjects: index 0 answers to TRUE and index 1 to
    // WS-X. The kind of each is stored under "type", and that decides which other keys can be
    // read.
    EXPECT_EQ(whens[0]->selectors[0].get("type"), "Condition");
    EXPECT_EQ(whens[0]->selectors[0].get("text"), "A > 1");
    EXPECT_EQ(whens[0]->selectors[1].get("type"), "Range");
    EXPECT_EQ(whens[0]->selectors[1].get("start"), "1");
    EXPECT_EQ(whens[0]->selectors[1].get("end"), "5");
    EXPECT_EQ(whens[1]->selectors[0].get("type"), "Any");
    // The literal is stored without its quotes here, whereas MOVE and DISPLAY operands keep them.
    EXPECT_EQ(whens[1]->selectors[1].get("value"), "Y");
    EXPECT_EQ(whens[1]->statements().front()->statement_type, "PERFORM");
    ASSERT_NE(ev->default_when(), nullptr);
    EXPECT_EQ(ev->default_when()->statements().front()->statement_type, "CONTINUE");
}

TEST(ControlFlow, PerformForms) {
    auto d = parse_procedure(R"(.
P1.
    PERFORM P2 THRU P3
    PERFORM P2 3 TIMES
    PERFORM WITH TEST AFTER UNTIL X > 5 DISPLAY X END-PERFORM
    PERFORM VARYING I FROM 1 BY 1 UNTIL I > 10 AFTER J FROM 1 BY 2 UNTIL J > 3
       DISPLAY I J
    END-PERFORM
    PERFORM WS-N TIMES DISPLAY 'T' END-PERFORM
    PERFORM P2 UNTIL A = B OR C = D.
P2.
    EXIT.
P3.
    EXIT.
)");
    auto stmts = d->paragraphs().front()->statements();
    // Statements inside inline bodies are not counted, so a missed END-PERFORM would change this
    // number.
    ASSERT_EQ(stmts.size(), 6u);
    auto* thru = dynamic_cast<PerformStatement*>(stmts[0]);
    EXPECT_EQ(thru->target_paragraph.value_or(""), "P2");
    EXPECT_EQ(thru->thru_paragraph.value_or(""), "P3");
    EXPECT_EQ(thru->perform_type, "SIMPLE");
    auto* times = dynamic_cast<PerformStatement*>(stmts[1]);
    EXPECT_EQ(times->perform_type, "TIMES");
    EXPECT_EQ(times->times.value_or(""), "3");
    auto* until = dynamic_cast<PerformStatement*>(stmts[2]);
    EXPECT_EQ(until->perform_type, "UNTIL");
    EXPECT_EQ(until->get_metadata("with_test"), "AFTER");
    // The condition is kept twice, as text in operands and as a tree. The text ends before
    // DISPLAY, where the inline body begins.
    EXPECT_EQ(until->until_condition->operands.front(), "X > 5");
    EXPECT_EQ(dynamic_cast<const ConditionalExpression*>(until->until_condition->condition_tree())->op, "GREATER");
    EXPECT_EQ(until->inline_statements().size(), 1u);
    auto* varying = dynamic_cast<PerformStatement*>(stmts[3]);
    EXPECT_EQ(varying->perform_type, "VARYING");
    ASSERT_TRUE(varying->varying_clause.has_value());
    EXPECT_EQ(varying->varying_clause->variable, "I");
    EXPECT_EQ(varying->varying_clause->by_value, "1");
    // AFTER ends the first UNTIL condition and opens a clause of its own, with its own variable
    // and condition. It is not the AFTER of WITH TEST, which is stored as metadata.
    ASSERT_EQ(varying->after_clauses.size(), 1u);
    EXPECT_EQ(varying->after_clauses[0].variable, "J");
    EXPECT_EQ(varying->after_clauses[0].until_condition->operands.front(), "J > 3");
    EXPECT_EQ(varying->inline_statements().size(), 1u);
    auto* inline_times = dynamic_cast<PerformStatement*>(stmts[4]);
    EXPECT_EQ(inline_times->times.value_or(""), "WS-N");
    // In PERFORM WS-N TIMES the first word is the count, not a paragraph. The second statement has
    // a paragraph name in the same place, with the count 3 behind it, so the words that follow
    // decide.
    EXPECT_FALSE(inline_times->target_paragraph.has_value());
    EXPECT_EQ(inline_times->inline_statements().size(), 1u);
    auto* or_until = dynamic_cast<PerformStatement*>(stmts[5]);
    EXPECT_EQ(dynamic_cast<const LogicalExpression*>(or_until->until_condition->condition_tree())->op, "OR");
}

TEST(ControlFlow, GoStopExitGoback) {
    auto d = parse_procedure(R"(.
P1.
    GO TO P2 P3 DEPENDING ON WS-I
    GO TO P2
    STOP RUN.
P2.
    EXIT PROGRAM.
P3.
    EXIT PERFORM CYCLE
    GOBACK.
)");
    auto p1 = d->paragraphs()[0]->statements();
    auto* dep = dynamic_cast<GoStatement*>(p1[0]);
    EXPECT_EQ(dep->target_paragraphs, (std::vector<std::string>{"P2", "P3"}));
    EXPECT_EQ(dep->depending_on_variable.value_or(""), "WS-I");
    // With DEPENDING ON the names go into the list and the single target stays empty; a plain GO
    // TO fills the single target, as the next check shows. Code that reads a GO TO has to look at
    // both.
    EXPECT_FALSE(dep->target_paragraph.has_value());
    EXPECT_EQ(dynamic_cast<GoStatement*>(p1[1])->target_paragraph.value_or(""), "P2");
    EXPECT_EQ(dynamic_cast<StopStatement*>(p1[2])->stop_type.value_or(""), "RUN");
    EXPECT_EQ(dynamic_cast<ExitStatement*>(d->paragraphs()[1]->statements()[0])->exit_type.value_or(""), "PROGRAM");
    // The two words are stored as one type, so a test for "PERFORM" alone does not match this
    // form.
    EXPECT_EQ(dynamic_cast<ExitStatement*>(d->paragraphs()[2]->statements()[0])->exit_type.value_or(""),
              "PERFORM CYCLE");
    // GOBACK follows on the next line without a period, so the EXIT phrase must end at the next
    // verb.
    EXPECT_EQ(d->paragraphs()[2]->statements()[1]->class_name(), "GobackStatement");
}

TEST(DataFlow, CallEntryMoveDisplay) {
    auto d = parse_procedure(R"(.
P1.
    CALL 'SUBPROG' USING BY REFERENCE A BY CONTENT B C BY VALUE D
         RETURNING R
         ON EXCEPTION DISPLAY 'NO'
         NOT ON EXCEPTION DISPLAY 'YES'
    END-CALL
    CALL WS-PROG ON OVERFLOW CONTINUE END-CALL
    ENTRY 'ALT' USING X Y
    MOVE CORRESPONDING REC-A TO REC-B
    MOVE 'ABC' TO F1 F2 (I)
    DISPLAY 'X' WS-A UPON CONSOLE WITH NO ADVANCING.
)");
    auto stmts = d->paragraphs().front()->statements();
    ASSERT_EQ(stmts.size(), 6u);
    auto* call = dynamic_cast<CallStatement*>(stmts[0]);
    // The quotes stay in the program name, while ENTRY drops them from 'ALT' below. The two
    // strings cannot be compared directly.
    EXPECT_EQ(call->called_program.value_or(""), "'SUBPROG'");
    EXPECT_FALSE(call->is_dynamic);
    ASSERT_EQ(call->using_parameters.size(), 4u);
    EXPECT_EQ(call->using_parameters[0], CallParameter("A", "REFERENCE"));
    EXPECT_EQ(call->using_parameters[1], CallParameter("B", "CONTENT"));
    // C has no phrase of its own and takes CONTENT over from B.
    EXPECT_EQ(call->using_parameters[2], CallParameter("C", "CONTENT"));
    EXPECT_EQ(call->using_parameters[3], CallParameter("D", "VALUE"));
    EXPECT_EQ(call->returning_parameter.value_or(""), "R");
    // The handler lists are optional values, so a phrase that is absent differs from one that is
    // present but empty. The check has to come before the list is read.
    ASSERT_TRUE(call->on_exception().has_value());
    EXPECT_EQ(call->on_exception()->size(), 1u);
    EXPECT_EQ(call->not_on_exception()->size(), 1u);
    auto* dyn = dynamic_cast<CallStatement*>(stmts[1]);
    // WS-PROG is a data name rather than a literal, so the program called is known only at run
    // time.
    EXPECT_TRUE(dyn->is_dynamic);
    EXPECT_EQ(dyn->on_overflow()->size(), 1u);
    auto* entry = dynamic_cast<EntryStatement*>(stmts[2]);
    EXPECT_EQ(entry->entry_name.value_or(""), "ALT");
    EXPECT_EQ(entry->using_parameters, (std::vector<std::string>{"X", "Y"}));
    auto* corr = dynamic_cast<MoveStatement*>(stmts[3]);
    EXPECT_TRUE(corr->is_corresponding);
    EXPECT_EQ(corr->source, "REC-A");
    auto* move = dynamic_cast<MoveStatement*>(stmts[4]);
    EXPECT_EQ(move->source, "'ABC'");
    // A subscript stays part of its target instead of becoming a third one. Its tokens are joined
    // with single blanks, so F2 (I) is stored as "F2 ( I )".
    EXPECT_EQ(move->targets, (std::vector<std::string>{"F1", "F2 ( I )"}));
    auto* disp = dynamic_cast<DisplayStatement*>(stmts[5]);
    // UPON ends the list of items, so CONSOLE becomes the device and is not displayed.
    EXPECT_EQ(disp->display_items, (std::vector<std::string>{"'X'", "WS-A"}));
    EXPECT_EQ(disp->output_device.value_or(""), "CONSOLE");
}

}  // namespace
