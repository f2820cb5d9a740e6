/*
 * Checks that COBOL statements become the right model nodes and leave the token stream at the
 * right place. Table rows drive one parameterized test, which parses the row's source through
 * ParsedText, turns the node into its JSON document and compares class, statement type, chosen
 * fields and the token left over. The plain tests after the tables cover what a row cannot
 * express, such as child counts, absent keys and recorded warnings. Each source gets its own
 * ParsedText, so no stream or host state passes between cases; next() has to run before
 * next_value() can tell where a statement ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "models/statements/misc.h"
#include "verbs_test_util.h"

using namespace trellan;
using namespace trellan::models::statements;
using trellan::testing::ParsedText;

namespace {

// One statement, the class it becomes, and fields of its document
// (JSON pointer, expected value as JSON text).
struct VerbCase {
    // ParsedText puts twelve blanks before this text, so a row starts directly with its verb.
    const char* source;
    const char* class_name;
    // Not simply the verb: REWRITE, DELETE, START and UNLOCK carry the suffix _STATEMENT, and XML
    // GENERATE, JSON PARSE and NEXT SENTENCE are two words.
    const char* statement_type;
    // Expected values go through Json::parse, so a string needs its own quotes inside the C++
    // literal: "\"PAGE\"" is a string, "2" a number and "true" a boolean. Keys of the document
    // that a row does not name go unchecked, and an empty list leaves just class, type and next
    // token to compare.
    std::vector<std::pair<const char*, const char*>> fields;
    // The default holds for a statement ended by its period, which the parser leaves for its
    // caller. Rows that end in a scope terminator such as END-READ expect "\n" instead: the
    // terminator is consumed with the statement, and the line end follows.
    const char* next = ".";  // what the statement leaves in the stream
};

// One fixture for the four tables below; a new row in any of them runs through the same test body
// without further code.
class VerbDocuments : public ::testing::TestWithParam<VerbCase> {};

TEST_P(VerbDocuments, OptionsAppearInTheDocument) {
    const VerbCase& c = GetParam();
    ParsedText p(c.source);
    auto node = p.next();
    // ASSERT, since the lines after it dereference the node; next() returns null when the registry
    // finds no parser for the text.
    ASSERT_NE(node, nullptr) << c.source;
    EXPECT_EQ(node->class_name(), c.class_name) << c.source;
    // The verb classes share the CobolStatement base, and statement_type is read from there; the
    // class_name() check above is what tells them apart.
    auto* stmt = dynamic_cast<CobolStatement*>(node.get());
    ASSERT_NE(stmt, nullptr);
    EXPECT_EQ(stmt->statement_type, c.statement_type) << c.source;
    Json d = node->to_dict();
    for (const auto& [pointer, expected] : c.fields) {
        Json::json_pointer ptr(pointer);
        // Presence is asserted before at() reads the value, so a missing key stops the row with
        // the whole document in the message instead of an exception from the JSON library.
        ASSERT_TRUE(d.contains(ptr)) << c.source << " lacks " << pointer << "\n" << d.dump(1);
        EXPECT_EQ(d.at(ptr), Json::parse(expected)) << c.source << " at " << pointer << "\n" << d.dump(1);
    }
    // Catches a parser that stops too early or reads too far, which the document alone may not
    // show.
    EXPECT_EQ(p.next_value(), c.next) << c.source;
    // Only errors are checked here; a row whose statement records a warning on the host still
    // passes.
    EXPECT_TRUE(p.host.errors.empty()) << c.source;
}

// File statements, with their conditional phrases in several spellings. A bare END counts as AT
// END, while NOT AT END alone leaves has_at_end false although its body is stored. For OPEN with
// several modes, open_mode holds the first one, INPUT, and file_names runs through all the modes,
// F1 to F5. The ADVANCING value is the number 2 for a count of lines but the string "PAGE" for a
// page.
INSTANTIATE_TEST_SUITE_P(
    FileVerbs, VerbDocuments,
    ::testing::Values(
        VerbCase{"READ IN-FILE NEXT RECORD INTO WS-REC AT END ADD 1 TO EOF-SW NOT AT END ADD 1 TO N END-READ",
                 "IOReadStatement",
                 "READ",
                 {{"/file_name", "\"IN-FILE\""},
                  {"/into_target", "\"WS-REC\""},
                  {"/access_mode", "\"NEXT\""},
                  {"/at_end_clause/0/statement_type", "\"ADD\""},
                  {"/not_at_end_clause/0/statement_type", "\"ADD\""},
                  {"/metadata/has_at_end", "true"}},
                 "\n"},
        VerbCase{"READ IN-FILE END ADD 1 TO EOF-SW.", "IOReadStatement", "READ",
                 {{"/metadata/has_at_end", "true"}, {"/metadata/has_invalid_key", "false"}}},
        VerbCase{"READ IN-FILE NOT AT END ADD 1 TO N.", "IOReadStatement", "READ",
                 {{"/metadata/has_at_end", "false"}, {"/not_at_end_clause/0/statement_type", "\"ADD\""}}},
        VerbCase{"READ MASTER KEY IS M-KEY INVALID KEY ADD 1 TO X.",
                 "IOReadStatement",
                 "READ",
                 {{"/key_name", "\"M-KEY\""},
                  {"/invalid_key_clause/0/statement_type", "\"ADD\""},
                  {"/metadata/has_invalid_key", "true"},
                  {"/metadata/has_at_end", "false"}}},
        VerbCase{"WRITE PRT-REC FROM WS-LINE AFTER ADVANCING 2 LINES AT END-OF-PAGE ADD 1 TO P.",
                 "IOWriteStatement",
                 "WRITE",
                 {{"/record_name", "\"PRT-REC\""},
                  {"/from_clause", "\"WS-LINE\""},
                  {"/advancing_clause/type", "\"AFTER\""},
                  {"/advancing_clause/value", "2"},
                  {"/at_eop_clause/0/statement_type", "\"ADD\""}}},
        VerbCase{"WRITE PRT-REC BEFORE ADVANCING PAGE.", "IOWriteStatement", "WRITE",
                 {{"/advancing_clause/value", "\"PAGE\""}}},
        VerbCase{"WRITE IDX-REC INVALID KEY ADD 1 TO ERRS NOT INVALID KEY ADD 1 TO OKS END-WRITE",
                 "IOWriteStatement",
                 "WRITE",
                 {{"/invalid_key_clause/0/statement_type", "\"ADD\""},
                  {"/not_invalid_key_clause/0/statement_type", "\"ADD\""}},
                 "\n"},
        VerbCase{"OPEN INPUT F1 F2 OUTPUT F3 I-O F4 EXTEND F5.", "IOOpenStatement", "OPEN",
                 {{"/open_mode", "\"INPUT\""}, {"/file_names", "[\"F1\",\"F2\",\"F3\",\"F4\",\"F5\"]"}}},
        VerbCase{"CLOSE F1 WITH LOCK F2 REEL.", "IOCloseStatement", "CLOSE",
                 {{"/file_names", "[\"F1\",\"F2\"]"}}},
        // REEL and UNIT belong to the file they follow, FOR REMOVAL or not.
        VerbCase{"CLOSE F1 REEL FOR REMOVAL F2 F3 UNIT FOR REMOVAL F4 UNIT.", "IOCloseStatement", "CLOSE",
                 {{"/file_names", "[\"F1\",\"F2\",\"F3\",\"F4\"]"},
                  {"/close_options/F1", R"({"reel":true,"unit":false,"no_rewind":false,"with_lock":false})"},
                  {"/close_options/F2", R"({"reel":false,"unit":false,"no_rewind":false,"with_lock":false})"},
                  {"/close_options/F3", R"({"reel":false,"unit":true,"no_rewind":false,"with_lock":false})"},
                  {"/close_options/F4/unit", "true"}}},
        VerbCase{"REWRITE REC FROM WS INVALID KEY ADD 1 TO E.", "IORewriteStatement", "REWRITE_STATEMENT",
                 {{"/record_name", "\"REC\""}, {"/from_clause", "\"WS\""},
                  {"/invalid_key_clause/0/statement_type", "\"ADD\""}}},
        VerbCase{"DELETE IDX-FILE RECORD INVALID KEY ADD 1 TO E END-DELETE", "IODeleteStatement", "DELETE_STATEMENT",
                 {{"/file_name", "\"IDX-FILE\""}, {"/invalid_key_clause/0/statement_type", "\"ADD\""}}, "\n"},
        VerbCase{"START IDX-FILE KEY IS NOT LESS THAN IDX-KEY INVALID KEY ADD 1 TO E.", "IOStartStatement",
                 "START_STATEMENT", {{"/key_condition", "\"NOT LESS THAN\""}, {"/key_name", "\"IDX-KEY\""}}},
        VerbCase{"UNLOCK IDX-FILE RECORDS.", "IOUnlockStatement", "UNLOCK_STATEMENT", {{"/record_scope", "\"RECORDS\""}}},
        VerbCase{"ACCEPT WS-DATE FROM DATE YYYYMMDD.", "IOAcceptStatement", "ACCEPT",
                 {{"/target", "\"WS-DATE\""}, {"/from_source", "\"DATE YYYYMMDD\""}}},
        VerbCase{"ACCEPT WS-TIME FROM TIME.", "IOAcceptStatement", "ACCEPT", {{"/from_source", "\"TIME\""}}},
        VerbCase{"ACCEPT WS-VAR FROM ENVIRONMENT 'HOME' ON EXCEPTION ADD 1 TO E NOT ON EXCEPTION ADD 1 TO F "
                 "END-ACCEPT",
                 "IOAcceptStatement",
                 "ACCEPT",
                 {{"/target", "\"WS-VAR\""},
                  {"/on_exception/0/statement_type", "\"ADD\""},
                  {"/not_on_exception/0/statement_type", "\"ADD\""}},
                 "\n"}));

// Sorting, object, storage and program control statements. SORT keys form one flat list: ASCENDING
// covers K1 and K2, so K3 with DESCENDING stands at index 2. Quotes are handled differently by
// field: the INVOKE method 'run' is stored without them, the CANCEL literal 'SUBPROG' with them,
// which sets it apart from the data item WS-PROG. The ALLOCATE size stays text, "100", not a
// number. For JSON PARSE the item after INTO lands in from_item, the same field that takes the
// FROM item of XML GENERATE.
INSTANTIATE_TEST_SUITE_P(
    SortAndObjectVerbs, VerbDocuments,
    ::testing::Values(
        VerbCase{"SORT SORT-FILE ON ASCENDING KEY K1 K2 ON DESCENDING KEY K3 INPUT PROCEDURE IS P1 THRU P2 "
                 "GIVING OUT-FILE.",
                 "SortStatement",
                 "SORT",
                 {{"/keys/0", "{\"field\":\"K1\",\"order\":\"ASCENDING\"}"},
                  {"/keys/2", "{\"field\":\"K3\",\"order\":\"DESCENDING\"}"},
                  {"/input_procedure", "\"P1\""},
                  {"/input_procedure_thru", "\"P2\""},
                  {"/giving_files", "[\"OUT-FILE\"]"}}},
        VerbCase{"MERGE MF ON ASCENDING KEY K USING A B OUTPUT PROCEDURE P.", "MergeStatement", "MERGE",
                 {{"/using_files", "[\"A\",\"B\"]"}, {"/output_procedure", "\"P\""}}},
        VerbCase{"RELEASE SORT-REC FROM WS.", "ReleaseStatement", "RELEASE",
                 {{"/record_name", "\"SORT-REC\""}, {"/from_source", "\"WS\""}}},
        VerbCase{"RETURN SORT-FILE INTO WS AT END ADD 1 TO EOF-SW END-RETURN", "ReturnStatement", "RETURN",
                 {{"/file_name", "\"SORT-FILE\""}, {"/at_end_clause/0/statement_type", "\"ADD\""}}, "\n"},
        VerbCase{"INVOKE OBJ 'run' USING BY CONTENT A RETURNING R.", "InvokeStatement", "INVOKE",
                 {{"/object_name", "\"OBJ\""}, {"/method_name", "\"run\""}, {"/returning_target", "\"R\""}}},
        VerbCase{"INVOKE OBJ 'run' ON EXCEPTION DISPLAY 'NO METHOD' END-INVOKE", "InvokeStatement", "INVOKE",
                 {{"/method_name", "\"run\""}, {"/on_exception/0/statement_type", "\"DISPLAY\""}}, "\n"},
        VerbCase{"ALLOCATE 100 CHARACTERS RETURNING PTR.", "AllocateStatement", "ALLOCATE",
                 {{"/size_expr", "\"100\""}, {"/returning_target", "\"PTR\""}}},
        VerbCase{"FREE P1 P2.", "FreeStatement", "FREE", {{"/pointer_names", "[\"P1\",\"P2\"]"}}},
        VerbCase{"ALTER PARA-1 TO PROCEED TO PARA-2, PARA-3 TO PARA-4.", "AlterStatement", "ALTER",
                 {{"/alterations/0/from_paragraph", "\"PARA-1\""},
                  {"/alterations/0/to_paragraph", "\"PARA-2\""},
                  {"/alterations/1/to_paragraph", "\"PARA-4\""}}},
        VerbCase{"CANCEL 'SUBPROG' WS-PROG.", "CancelStatement", "CANCEL",
                 {{"/program_names", "[\"'SUBPROG'\",\"WS-PROG\"]"}}},
        VerbCase{"GENERATE DETAIL-LINE.", "GenerateStatement", "GENERATE", {{"/report_name", "\"DETAIL-LINE\""}}},
        VerbCase{"ROLLBACK WORK.", "RollbackStatement", "ROLLBACK", {{"/rollback_work", "true"}}},
        VerbCase{"COMMIT.", "CommitStatement", "COMMIT", {}},
        VerbCase{"GOBACK.", "GobackStatement", "GOBACK", {}},
        VerbCase{"XML GENERATE XML-DOC FROM WS-REC COUNT IN N ON EXCEPTION ADD 1 TO E END-XML",
                 "XmlJsonStatement",
                 "XML GENERATE",
                 {{"/primary_operand", "\"XML-DOC\""},
                  {"/from_item", "\"WS-REC\""},
                  {"/on_exception/0/statement_type", "\"ADD\""}},
                 "\n"},
        VerbCase{"JSON PARSE JDOC INTO WS-REC END-JSON", "XmlJsonStatement", "JSON PARSE",
                 {{"/primary_operand", "\"JDOC\""}, {"/from_item", "\"WS-REC\""}}, "\n"}));

// Statements that work on data items. Operand text is rebuilt from tokens with single blanks
// between them, so TRIM(WS-B) is expected as "TRIM ( WS-B )" however the source spaces it;
// literals keep their quotes. A tallying clause without an AFTER phrase still has the key, with
// null. The operands of STRING end with the INTO target, so C appears both there and in
// into_target. In UNSTRING, DELIMITER IN and COUNT IN attach to the target before them, F1, and F2
// starts the next entry.
INSTANTIATE_TEST_SUITE_P(
    DataVerbs, VerbDocuments,
    ::testing::Values(
        VerbCase{"INSPECT WS-TEXT TALLYING WS-CNT FOR ALL 'A' BEFORE INITIAL 'Z' REPLACING LEADING '0' BY ' '.",
                 "InspectStatement",
                 "INSPECT",
                 {{"/tallying_clauses/0",
                   "{\"counter\":\"WS-CNT\",\"value\":\"ALL 'A'\",\"before\":\"'Z'\",\"after\":null}"},
                  {"/replacing_clauses/0/from_value", "\"LEADING '0'\""},
                  {"/replacing_clauses/0/to_value", "\"' '\""}}},
        VerbCase{"INSPECT WS-TEXT CONVERTING 'abc' TO 'ABC'.", "InspectStatement", "INSPECT",
                 {{"/converting_from", "\"'abc'\""}, {"/converting_to", "\"'ABC'\""}}},
        VerbCase{"STRING A DELIMITED BY SIZE B DELIMITED BY ' ' INTO C WITH POINTER P ON OVERFLOW ADD 1 TO E "
                 "END-STRING",
                 "StringStatement",
                 "STRING",
                 {{"/into_target", "\"C\""},
                  {"/pointer_variable", "\"P\""},
                  {"/on_overflow/0/statement_type", "\"ADD\""}},
                 "\n"},
        VerbCase{"UNSTRING WS-IN DELIMITED BY ',' OR ALL SPACE INTO F1 DELIMITER IN D1 COUNT IN C1 F2 "
                 "TALLYING IN T NOT ON OVERFLOW ADD 1 TO N.",
                 "UnstringStatement",
                 "UNSTRING",
                 {{"/source_operand", "\"WS-IN\""},
                  {"/into_targets/0", "{\"target\":\"F1\",\"delimiter_var\":\"D1\",\"count_var\":\"C1\"}"},
                  {"/into_targets/1/target", "\"F2\""},
                  {"/tallying_variable", "\"T\""},
                  {"/not_on_overflow/0/statement_type", "\"ADD\""}}},
        // FUNCTION name (arguments) is one operand wherever it stands.
        VerbCase{"STRING FUNCTION TRIM (A) DELIMITED BY SIZE FUNCTION LOWER-CASE(B) DELIMITED BY SIZE INTO C.",
                 "StringStatement",
                 "STRING",
                 {{"/operands", "[\"FUNCTION TRIM ( A )\",\"FUNCTION LOWER-CASE ( B )\",\"C\"]"},
                  {"/into_target", "\"C\""}}},
        VerbCase{"UNSTRING FUNCTION UPPER-CASE(WS-IN) DELIMITED BY ',' INTO F1.",
                 "UnstringStatement",
                 "UNSTRING",
                 {{"/source_operand", "\"FUNCTION UPPER-CASE ( WS-IN )\""}, {"/into_targets/0/target", "\"F1\""}}},
        VerbCase{"INSPECT WS-A TALLYING WS-N FOR ALL FUNCTION TRIM(WS-B).", "InspectStatement", "INSPECT",
                 {{"/tallying_clauses/0/value", "\"ALL FUNCTION TRIM ( WS-B )\""}}},
        VerbCase{"INITIALIZE WS-A WS-B REPLACING NUMERIC DATA BY 0.", "InitializeStatement", "INITIALIZE",
                 {{"/targets", "[\"WS-A\",\"WS-B\"]"}, {"/replacing_clauses/0/category", "\"NUMERIC\""}}},
        VerbCase{"SEARCH ALL TAB AT END ADD 0 TO X WHEN TAB-KEY (IDX) = WS-KEY ADD 1 TO X END-SEARCH",
                 "SearchStatement",
                 "SEARCH",
                 {{"/table_name", "\"TAB\""}, {"/search_all", "true"}, {"/at_end_clause/0/statement_type", "\"ADD\""}},
                 "\n"}));

// Verbs that yield a plain CobolStatement, told apart by statement_type, with the words after the
// verb as operands. Keywords are kept in order, so 'PW' is operand 4 after INPUT, CM-IN, WITH and
// KEY, while a subscripted item such as WS-B (1) is one operand. RECEIVE stops its operands before
// NO DATA, as the ADD that follows is a statement of its own. NOTE drops its text, so the MOVES
// and DISPLAYS in the sentence start no statement and the period is still left.
INSTANTIATE_TEST_SUITE_P(
    GenericVerbs, VerbDocuments,
    ::testing::Values(
        VerbCase{"INITIATE RPT-1.", "CobolStatement", "INITIATE", {{"/operands", "[\"RPT-1\"]"}}},
        VerbCase{"TERMINATE RPT-1.", "CobolStatement", "TERMINATE", {{"/operands", "[\"RPT-1\"]"}}},
        VerbCase{"SEND CM-OUT FROM MSG-1 WITH EMI.", "CobolStatement", "SEND",
                 {{"/operands", "[\"CM-OUT\",\"FROM\",\"MSG-1\",\"WITH\",\"EMI\"]"}}},
        VerbCase{"RECEIVE CM-IN MESSAGE INTO MSG NO DATA ADD 1 TO SW.", "CobolStatement", "RECEIVE",
                 {{"/operands", "[\"CM-IN\",\"MESSAGE\",\"INTO\",\"MSG\"]"}}},
        VerbCase{"ENABLE INPUT CM-IN WITH KEY 'PW'.", "CobolStatement", "ENABLE",
                 {{"/operands/0", "\"INPUT\""}, {"/operands/4", "\"'PW'\""}}},
        VerbCase{"DISABLE OUTPUT CM-OUT.", "CobolStatement", "DISABLE", {}},
        VerbCase{"PURGE CM-OUT.", "CobolStatement", "PURGE", {}},
        VerbCase{"READY TRACE.", "CobolStatement", "READY", {{"/operands", "[\"TRACE\"]"}}},
        VerbCase{"RESET TRACE.", "CobolStatement", "RESET", {{"/operands", "[\"TRACE\"]"}}},
        VerbCase{"EXHIBIT NAMED WS-A WS-B (1).", "CobolStatement", "EXHIBIT",
                 {{"/operands", "[\"NAMED\",\"WS-A\",\"WS-B ( 1 )\"]"}}},
        VerbCase{"EXAMINE WS-A TALLYING ALL '0' REPLACING BY SPACE.", "CobolStatement", "EXAMINE", {}},
        VerbCase{"TRANSFORM WS-A CHARACTERS FROM 'AB' TO 'CD'.", "CobolStatement", "TRANSFORM", {}},
        VerbCase{"ENTER COBOL.", "CobolStatement", "ENTER", {{"/operands", "[\"COBOL\"]"}}},
        VerbCase{"NOTE THIS MOVES AND DISPLAYS NOTHING.", "CobolStatement", "NOTE", {{"/operands", "[]"}}},
        VerbCase{"NEXT SENTENCE.", "CobolStatement", "NEXT SENTENCE", {}}));

// RECEIVE has no clause kinds of its own for its two phrases: the body of NO DATA is kept under
// on_exception and that of WITH DATA under not_on_exception.
TEST(VerbParsers, ReceiveNoDataKeepsItsStatements) {
    ParsedText p("RECEIVE CM-IN MESSAGE INTO MSG NO DATA ADD 1 TO SW WITH DATA ADD 1 TO N END-RECEIVE.");
    auto n = p.next();
    auto* s = dynamic_cast<CobolStatement*>(n.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clause(Clause::on_exception).size(), 1u);
    EXPECT_EQ(s->clause(Clause::not_on_exception).size(), 1u);
    // One child for each of the two ADD statements, so a walk over the children reaches the nested
    // bodies as well.
    EXPECT_EQ(n->children().size(), 2u);
    // END-RECEIVE belongs to the statement and is consumed; the period after it is not.
    EXPECT_EQ(p.next_value(), ".");
}

TEST(VerbParsers, XmlExceptionPhraseIsAClauseAndChild) {
    ParsedText p("XML GENERATE DOC FROM REC COUNT IN N ON EXCEPTION ADD 1 TO E NOT ON EXCEPTION ADD 1 TO F END-XML.");
    auto n = p.next();
    auto* s = dynamic_cast<XmlJsonStatement*>(n.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clause(Clause::on_exception).size(), 1u);
    EXPECT_EQ(s->clause(Clause::not_on_exception).size(), 1u);
    // The clause text begins after the primary operand DOC and ends before ON EXCEPTION; if the
    // phrase ran into it, the nested ADD would be stored twice, as text and as a statement.
    EXPECT_EQ(s->clause_text.value(), "FROM REC COUNT IN N");
    EXPECT_EQ(p.next_value(), ".");
}

// The bodies of ON EXCEPTION enter the document only when written, so the
// documents of the statements without them keep their keys.
TEST(VerbParsers, ExceptionBodiesOnlyWhenWritten) {
    // One source for each of three statement classes that can hold exception bodies, all written
    // without the phrase.
    for (const char* source : {"ACCEPT WS-TIME FROM TIME.", "INVOKE OBJ 'run'.", "XML GENERATE D FROM R."}) {
        ParsedText p(source);
        auto n = p.next();
        ASSERT_NE(n, nullptr) << source;
        const Json d = n->to_dict();
        // The key itself has to be absent; a key holding null or an empty list would fail here
        // too.
        EXPECT_FALSE(d.contains("on_exception")) << source;
        EXPECT_FALSE(d.contains("not_on_exception")) << source;
    }
}

// END without AT, on a line of its own, opens the AT END body when a statement follows it, and NOT
// AT END then closes that body. The second source has the same END followed by PROGRAM, so the
// parser must look past END before it decides.
TEST(VerbParsers, AtEndWithoutAt) {
    ParsedText p("READ F1\n               END MOVE 1 TO EOF-SW\n               NOT AT END ADD 1 TO N.");
    auto n = p.next();
    auto* r = dynamic_cast<IOReadStatement*>(n.get());
    ASSERT_NE(r, nullptr);
    // A count of one shows that the MOVE body stopped at NOT; had it run on, the ADD of the other
    // phrase would be lost or counted here.
    EXPECT_EQ(r->at_end_clause().value().size(), 1u);
    EXPECT_EQ(r->not_at_end_clause().value().size(), 1u);
    EXPECT_EQ(p.next_value(), ".");
    // END PROGRAM after a statement without its period is no AT END.
    ParsedText q("READ F1\n       END PROGRAM P1.");
    auto m = q.next();
    // The optional is empty when the phrase was not written, which differs from a phrase with an
    // empty body.
    EXPECT_FALSE(dynamic_cast<IOReadStatement*>(m.get())->at_end_clause().has_value());
    // END is still in the stream, so whoever handles END PROGRAM sees both words. The line end
    // before it is gone, as next_value() skips nothing itself.
    EXPECT_EQ(q.next_value(), "END");
}

// Two WHEN arms, the second with NEXT SENTENCE in place of an ordinary statement; it has to count
// as an arm like the first.
TEST(VerbParsers, SearchWhenArmsAreChildren) {
    ParsedText p("SEARCH TAB VARYING IDX WHEN A (IDX) = 1 ADD 1 TO X WHEN A (IDX) = 2 NEXT SENTENCE.");
    auto n = p.next();
    auto* s = dynamic_cast<SearchStatement*>(n.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->varying_variable.value(), "IDX");
    auto arms = s->when_clauses();
    ASSERT_EQ(arms.size(), 2u);
    // Conditions are token text joined by single blanks, so A (IDX) in the source compares as "A (
    // IDX )", and the text ends where the arm's first statement begins.
    EXPECT_EQ(arms[0].condition, "A ( IDX ) = 1");
    // The children are the two arms; the VARYING item is a name held in its own field and adds no
    // child.
    EXPECT_EQ(n->children().size(), 2u);
}

// The READ has no period, and the next line holds a paragraph name starting in its first column.
// The parser must take that name as the end of the READ, not as a further operand, or the
// paragraph would vanish from the program.
TEST(VerbParsers, UnterminatedStatementStopsAtParagraphHeader) {
    ParsedText p("READ IN-FILE\nNEXT-PARA.\n           CLOSE IN-FILE.");
    auto n = p.next();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(p.next_value(), "NEXT-PARA");
    // The missing period is reported as a single warning, and the node is still returned, so
    // parsing can go on with the paragraph.
    EXPECT_EQ(p.host.warnings.size(), 1u);
}

}  // namespace
