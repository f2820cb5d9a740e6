// Language Environment usage: intrinsic function references in statement
// texts, callable-service CALLs (static and through tracked values), the
// text collection and the documents.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/dynamic_calls.h"
#include "analysis/language_env.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/base.h"
#include "models/statements/call.h"
#include "parsers/parser.h"
#include "platform/json.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;
using models::SourceLocation;
using platform::Json;
using Texts = std::vector<std::string>;
using Opt = std::optional<std::string>;

// A statement carrying every kind of text the collection reads.
class TextStatement : public st::CobolStatement {
public:
    TextStatement(Texts ops, Opt expression = std::nullopt, Opt source = std::nullopt,
                  std::optional<Texts> display = std::nullopt, std::string type = "COMPUTE")
        : CobolStatement(std::move(type), SourceLocation(7, 12)),
          expression_(std::move(expression)),
          source_(std::move(source)),
          display_(std::move(display)) {
        // operands is a member of the base class, so it cannot be set in the initializer list and
        // is assigned here.
        operands = std::move(ops);
    }
    // This and the next two getters return a pointer into the statement's own optional, or null
    // when nothing was given. The pointer is good only while the statement lives, so a caller that
    // keeps the text longer has to copy it.
    const std::string* get_expression() const override { return expression_ ? &*expression_ : nullptr; }
    const std::string* get_source() const override { return source_ ? &*source_ : nullptr; }
    const std::vector<std::string>* get_display_items() const override { return display_ ? &*display_ : nullptr; }

private:
    Opt expression_, source_;
    std::optional<Texts> display_;
};

// A program with one paragraph holding the given statements.
struct Fixture {
    // The program owns the whole tree, and para is only a borrowed pointer into it. Statements
    // added through para are therefore freed with the fixture, and para must not be used after
    // that.
    std::unique_ptr<models::CobolProgram> program = std::make_unique<models::CobolProgram>("LEPROG", SourceLocation(1, 8));
    models::CobolParagraph* para = nullptr;
    // Each add call takes ownership of the node and hands back a plain pointer to it, which is how
    // para can be kept after the paragraph has been moved into the division.
    Fixture() {
        auto* proc = program->add_division(std::make_unique<models::CobolDivision>("PROCEDURE", SourceLocation(2, 8)));
        para = proc->add_paragraph(std::make_unique<models::CobolParagraph>("MAIN-PARA", SourceLocation(3, 8)));
    }
    // A new analyzer is made for each run, so a result depends on the tree alone and not on an
    // earlier run.
    LEAnalysisResult run() const { return LanguageEnvironmentAnalyzer().analyze(*program); }
};

std::unique_ptr<st::CallStatement> call(const std::string& target, bool dynamic = false, Texts values = {},
                                        Texts params = {}) {
    auto c = std::make_unique<st::CallStatement>(SourceLocation(9, 12, 20));
    c->set_called_program(target, dynamic);
    for (const auto& p : params) c->add_using_parameter(p);
    // The values are set on a static CALL too. One case relies on this to show that they are
    // ignored there: target 'CEEGMT' with the value CEEDATM must give CEEGMT alone.
    c->set_possible_values(std::move(values));
    return c;
}

// Function names in record order with repeats kept, so comparing the result checks the order and
// the number of records as well as the names.
std::vector<std::string> names(const LEAnalysisResult& r) {
    std::vector<std::string> out;
    for (const auto& u : r.intrinsic_usages) out.push_back(u.function_name);
    return out;
}

// ---- the FUNCTION scan ------------------------------------------------------------

struct ScanCase {
    const char* label;
    Texts operands;
    Texts functions;                 // names found, in order
    // Runs parallel to functions: entry i tells whether functions[i] is a known IBM name. Both
    // lists must have the same length, or the size check in the test fails.
    std::vector<bool> ibm;           // is_ibm_function of each
};

TEST(LanguageEnvironmentScan, FunctionReferencesInOperands) {
    // The bytes C3 A9 stand in a literal of their own because a hex escape takes every hex digit
    // that follows. Written together with FUNCTION, the escape would swallow the F and the case
    // would test another text. Lower-case names are expected in upper case, and a name runs on
    // over hyphens and digits, so LENGTH-1 is one unknown name and not LENGTH followed by a
    // subtraction.
    const ScanCase cases[] = {
        {"lower case", {"function upper-case(ws-name)"}, {"UPPER-CASE"}, {true}},
        {"spaced form", {"FUNCTION LENGTH ( WS-A )"}, {"LENGTH"}, {true}},
        // Fixed: FUNCTION inside a longer word is no reference (was AL-AREA).
        {"data name FUNCTIONAL-AREA", {"FUNCTIONAL-AREA"}, {}, {}},
        // Fixed: the run-together form is one word, not FUNCTION LENGTH.
        {"run together", {"FUNCTIONLENGTH"}, {}, {}},
        {"after a hyphen or underscore", {"WS-FUNCTION LENGTH", "X_FUNCTION LENGTH"}, {}, {}},
        {"after a letter outside ASCII", {"\xC3\xA9" "FUNCTION LENGTH"}, {}, {}},
        {"after a parenthesis", {"(FUNCTION LENGTH(X))"}, {"LENGTH"}, {true}},
        {"FUNCTION-POINTER", {"FUNCTION-POINTER"}, {}, {}},
        {"no blank before the name", {"FUNCTION(X)"}, {}, {}},
        {"name starting with a digit", {"FUNCTION 9ABC"}, {}, {}},
        {"name running on over hyphen and digit", {"FUNCTION LENGTH-1"}, {"LENGTH-1"}, {false}},
        {"unknown name", {"FUNCTION FOO"}, {"FOO"}, {false}},
        {"tab and newline", {"FUNCTION\t\nMAX(A B)"}, {"MAX"}, {true}},
        {"no-break space", {"FUNCTION\xC2\xA0" "MIN(A B)"}, {"MIN"}, {true}},
        {"two in one text", {"FUNCTION MAX(A B) + FUNCTION MIN(A B)"}, {"MAX", "MIN"}, {true, true}},
        {"the word alone", {"FUNCTION"}, {}, {}},
        {"whole quoted literal skipped", {"'FUNCTION LENGTH'"}, {}, {}},
        {"literal, reference, literal in one quote skipped", {"'A' FUNCTION LENGTH(X) 'B'"}, {}, {}},
        {"quotes only inside", {"X 'FUNCTION LENGTH' Y"}, {"LENGTH"}, {true}},
        {"different first and last quote", {"'FUNCTION LENGTH\""}, {"LENGTH"}, {true}},
        {"same text twice once", {"FUNCTION SUM(A)", "FUNCTION SUM(A)"}, {"SUM"}, {true}},
        {"empty operand", {"", "FUNCTION REM(A B)"}, {"REM"}, {true}},
    };
    for (const auto& c : cases) {
        // A new tree for each case keeps the records of one case out of the next.
        Fixture f;
        f.para->add_statement(std::make_unique<TextStatement>(c.operands));
        const LEAnalysisResult r = f.run();
        EXPECT_EQ(names(r), c.functions) << c.label;
        // This has to be an ASSERT, because the loop below indexes the records by the length of
        // c.ibm and would read past the end if too few were found.
        ASSERT_EQ(r.intrinsic_usages.size(), c.ibm.size()) << c.label;
        for (std::size_t i = 0; i < c.ibm.size(); ++i) EXPECT_EQ(r.intrinsic_usages[i].is_ibm_function, c.ibm[i]) << c.label;
    }
}

TEST(LanguageEnvironmentScan, RecordCarriesStatementTypeWholeTextAndLocation) {
    Fixture f;
    // The operand WS-A holds no reference, so both records come from the expression. Each must
    // carry the whole expression as its context, not just the part that matched.
    f.para->add_statement(std::make_unique<TextStatement>(Texts{"WS-A"}, "FUNCTION MAX ( A B ) + FUNCTION MIN ( A B )"));
    const LEAnalysisResult r = f.run();
    ASSERT_EQ(r.intrinsic_usages.size(), 2u);
    for (const auto& u : r.intrinsic_usages) {
        EXPECT_EQ(u.statement_type, "COMPUTE");
        // The context is held by pointer and is dereferenced in the next check, so a null one has
        // to stop the test here.
        ASSERT_TRUE(u.context_text);
        EXPECT_EQ(*u.context_text, "FUNCTION MAX ( A B ) + FUNCTION MIN ( A B )");
        EXPECT_EQ(u.location, SourceLocation(7, 12));
    }
    // The two records of one text share it.
    EXPECT_EQ(r.intrinsic_usages[0].context_text.get(), r.intrinsic_usages[1].context_text.get());
}

TEST(LanguageEnvironmentScan, ThousandReferencesInOneTextInTextOrder) {
    std::string text;
    // Even turns add a lower-case min and odd turns an upper-case MAX, so the text begins with min
    // and alternates. The trailing blank keeps one reference apart from the next.
    for (int i = 0; i < 1000; ++i) text += (i % 2 ? "FUNCTION MAX(A) " : "function min(B) ");
    Fixture f;
    f.para->add_statement(std::make_unique<TextStatement>(Texts{text}));
    const LEAnalysisResult r = f.run();
    ASSERT_EQ(r.intrinsic_usages.size(), 1000u);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(r.intrinsic_usages[i].function_name, i % 2 ? "MAX" : "MIN");
    // The text starts with MIN, yet MAX comes first here: the unique list is sorted and holds each
    // name once, while the records above keep the order of the text.
    EXPECT_EQ(r.unique_functions(), (Texts{"MAX", "MIN"}));
}

// ---- text collection --------------------------------------------------------------

TEST(LanguageEnvironmentTexts, CollectionOrderAndSkips) {
    struct Case {
        const char* label;
        TextStatement stmt;
        Texts expected;
    };
    // Two cases are easy to misread. The operand 'LIT' is dropped as a whole quoted literal, and
    // the equal source is dropped with it, so nothing is left. A lone quote character is kept,
    // because one character cannot be both the opening and the closing quote.
    Case cases[] = {
        {"operands, expression, source, display items",
         TextStatement({"A", "B"}, "X + 1", "S", Texts{"D1", "D2"}), {"A", "B", "X + 1", "S", "D1", "D2"}},
        {"source equal to an operand", TextStatement({"S", "T"}, std::nullopt, "S"), {"S", "T"}},
        {"literal operand equal to source", TextStatement({"'LIT'"}, std::nullopt, "'LIT'"), {}},
        {"repeats across fields taken once", TextStatement({"A"}, "A", "A", Texts{"A", "B"}), {"A", "B"}},
        {"case kept apart", TextStatement({"a", "A"}), {"a", "A"}},
        {"empty and literal skipped", TextStatement({"", "'Q'", "\"R\"", "'"}, ""), {"'"}},
        {"no probes", TextStatement({}), {}},
    };
    for (auto& c : cases) {
        // The collection is called directly on the statement and needs no program around it. It
        // reads only what the getters and operands of that one statement offer.
        const Texts got = LanguageEnvironmentAnalyzer::_collect_text_fields(c.stmt);
        EXPECT_EQ(got, c.expected) << c.label;
    }
}

TEST(LanguageEnvironmentTexts, LongOperandListTakesEachTextOnce) {
    Texts ops;
    // i % 500 makes the 2000 operands run four times through OP-0 to OP-499, so 500 distinct texts
    // remain, in the order of their first appearance.
    for (int i = 0; i < 2000; ++i) ops.push_back("OP-" + std::to_string(i % 500));
    // The expression OP-7, the source OP-499 and the display item OP-0 all repeat operands. Only
    // NEW is added, which gives 501 texts with NEW at index 500.
    const TextStatement stmt(ops, "OP-7", "OP-499", Texts{"NEW", "OP-0"});
    const auto texts = LanguageEnvironmentAnalyzer::_collect_text_fields(stmt);
    ASSERT_EQ(texts.size(), 501u);
    EXPECT_EQ(texts[0], "OP-0");
    EXPECT_EQ(texts[499], "OP-499");
    EXPECT_EQ(texts[500], "NEW");
}

// ---- service calls ----------------------------------------------------------------

TEST(LanguageEnvironmentCalls, NamePredicates) {
    // The predicates take bare names without quotes and ignore case. CEEXYZ separates the two: it
    // has the prefix but is not in the service table. XCEE shows that the prefix counts only at
    // the start of the name.
    EXPECT_TRUE(LanguageEnvironmentAnalyzer::_is_le_service("ceedatm"));
    EXPECT_FALSE(LanguageEnvironmentAnalyzer::_is_le_service("CEEXYZ"));
    EXPECT_TRUE(LanguageEnvironmentAnalyzer::_is_cee_prefixed("CeeXyz"));
    EXPECT_FALSE(LanguageEnvironmentAnalyzer::_is_cee_prefixed("XCEE"));
}

struct CallCase {
    const char* label;
    std::string target;
    // Decides which input is read: the target when false, the values when true.
    bool dynamic;
    Texts values;
    // services, categories and known run parallel, one entry for each expected record. All three
    // are empty when the CALL should give no record.
    Texts services;    // service_name of each record
    Texts categories;  // category of each record
    std::vector<bool> known;
};

TEST(LanguageEnvironmentCalls, CandidatesOfStaticAndDynamicCalls) {
    // In the dynamic values case the quotes are stripped and the names are put in upper case
    // before they are compared. 'CEEDATM' and ceedatm thus become one record, SUBPROG is dropped,
    // and CEEGMT follows, which leaves two records from four values. A CEE name outside the table
    // is still recorded, with the category unknown and the known flag false.
    const CallCase cases[] = {
        {"quoted lower case", "'ceegmt'", false, {}, {"CEEGMT"}, {"datetime"}, {true}},
        {"condition service", "'CEEHDLR'", false, {}, {"CEEHDLR"}, {"condition"}, {true}},
        {"ims service", "\"CEETDLI\"", false, {}, {"CEETDLI"}, {"ims"}, {true}},
        {"CEE name outside the table", "'CEEXYZ'", false, {}, {"CEEXYZ"}, {"unknown"}, {false}},
        {"mixed quotes at both ends", "\"'CEEDATM'\"", false, {}, {"CEEDATM"}, {"datetime"}, {true}},
        {"another program", "'SUBPROG'", false, {}, {}, {}, {}},
        {"dynamic values", "WS-SVC", true, {"'CEEDATM'", "SUBPROG", "ceedatm", "CEEGMT"},
         {"CEEDATM", "CEEGMT"}, {"datetime", "datetime"}, {true, true}},
        {"dynamic, empty value skipped", "WS-SVC", true, {"", "CEEFRMST"}, {"CEEFRMST"}, {"storage"}, {true}},
        {"dynamic without values, CEE data name", "CEE-NAME", true, {}, {}, {}, {}},
        // A static CALL's values (none here) and a dynamic CALL's data name are never read.
        {"static target read, not values", "'CEEGMT'", false, {"CEEDATM"}, {"CEEGMT"}, {"datetime"}, {true}},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.para->add_statement(call(c.target, c.dynamic, c.values, {"P1", "P2"}));
        const LEAnalysisResult r = f.run();
        Texts services, categories;
        std::vector<bool> known;
        // The fields that are the same for every record of a case are checked inside the loop. The
        // loop does nothing when there are no records, so the list comparisons after it are what
        // catch a missing or surplus one.
        for (const auto& s : r.le_service_calls) {
            services.push_back(s.service_name);
            categories.push_back(s.category);
            known.push_back(s.is_known_service);
            EXPECT_EQ(s.is_dynamic, c.dynamic) << c.label;
            EXPECT_EQ(s.using_params, (Texts{"P1", "P2"})) << c.label;
            EXPECT_EQ(s.location, SourceLocation(9, 12, 20)) << c.label;
        }
        EXPECT_EQ(services, c.services) << c.label;
        EXPECT_EQ(categories, c.categories) << c.label;
        EXPECT_EQ(known, c.known) << c.label;
    }
}

TEST(LanguageEnvironmentCalls, OnlyCallStatementsAreJudged) {
    // Both statements carry operands that would count as services if they were CALL targets.
    Fixture f;
    f.para->add_statement(std::make_unique<TextStatement>(Texts{"'CEEDATM'", "CEEGMT"}, std::nullopt, std::nullopt,
                                                          std::nullopt, "MOVE"));
    // A type written as call in lower case does not turn a plain statement into a CALL either.
    f.para->add_statement(std::make_unique<TextStatement>(Texts{"'CEEDATM'"}, std::nullopt, std::nullopt,
                                                          std::nullopt, "call"));
    EXPECT_TRUE(f.run().le_service_calls.empty());
}

TEST(LanguageEnvironmentCalls, CallTextsAreScannedForFunctionsFirst) {
    Fixture f;
    auto c = call("'CEEDATM'");
    // The reference sits in a USING parameter, so one statement feeds both lists: the parameter
    // gives the intrinsic usage and the target gives the service call.
    c->add_using_parameter("FUNCTION LENGTH (X)");
    f.para->add_statement(std::move(c));
    const LEAnalysisResult r = f.run();
    EXPECT_EQ(names(r), (Texts{"LENGTH"}));
    ASSERT_EQ(r.le_service_calls.size(), 1u);
    EXPECT_EQ(r.intrinsic_usages[0].statement_type, "CALL");
}

// ---- documents --------------------------------------------------------------------

TEST(LanguageEnvironmentDocument, EmptyProgram) {
    // The paragraph exists but holds no statement. The document still has all its keys, with empty
    // lists and false flags instead of left-out entries.
    EXPECT_EQ(Fixture().run().to_dict(), Json::parse(R"({"uses_intrinsic_functions": false,
        "uses_language_environment": false, "unique_functions": [], "unique_services": [],
        "service_categories": [], "intrinsic_usages": [], "le_service_calls": []})"));
}

TEST(LanguageEnvironmentDocument, KeysInOrderCategoriesSortedAndNullLocations) {
    Fixture f;
    // CEEHDLR is called first and again last. That gives three records but two unique services,
    // and CEEDATM moves ahead of CEEHDLR because the unique list is sorted.
    f.para->add_statement(call("'CEEHDLR'"));
    f.para->add_statement(call("'CEEDATM'"));
    f.para->add_statement(call("'CEEHDLR'"));
    auto bare = std::make_unique<TextStatement>(Texts{"FUNCTION SQRT(A)"});
    // The location is optional in the model and must come out as a JSON null. It is cleared before
    // the move below, after which bare no longer owns a statement.
    bare->location.reset();
    f.para->add_statement(std::move(bare));
    const LEAnalysisResult r = f.run();
    EXPECT_EQ(r.le_service_calls.size(), 3u);
    EXPECT_EQ(r.unique_services(), (Texts{"CEEDATM", "CEEHDLR"}));
    const Json d = r.to_dict();
    std::vector<std::string> keys;
    // The keys are collected by walking the document, so the comparison fixes their order as well
    // as their names.
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (Texts{"uses_intrinsic_functions", "uses_language_environment", "unique_functions",
                           "unique_services", "service_categories", "intrinsic_usages", "le_service_calls"}));
    EXPECT_EQ(d["service_categories"], Json::parse(R"(["condition", "datetime"])"));
    // The records keep the order of the program, so the first is CEEHDLR although it comes second
    // in the sorted list.
    EXPECT_EQ(d["le_service_calls"][0], Json::parse(R"({"service_name": "CEEHDLR", "is_known_service": true,
        "is_dynamic": false, "using_params": [], "category": "condition",
        "location": {"line": 9, "column": 12, "length": 20}})"));
    std::vector<std::string> call_keys;
    for (auto it = d["le_service_calls"][0].begin(); it != d["le_service_calls"][0].end(); ++it)
        call_keys.push_back(it.key());
    EXPECT_EQ(call_keys, (Texts{"service_name", "is_known_service", "is_dynamic", "using_params", "category",
                                "location"}));
    // The raw string needs the delimiter j because SQRT(A) is followed by a quote. That pair of
    // characters would end a raw string without a delimiter in the middle of the text.
    EXPECT_EQ(d["intrinsic_usages"][0], Json::parse(R"j({"function_name": "SQRT", "is_ibm_function": true,
        "statement_type": "COMPUTE", "context_text": "FUNCTION SQRT(A)", "location": null})j"));
}

// ---- parsed programs --------------------------------------------------------------

std::unique_ptr<models::CobolProgram> parse(const std::string& text) {
    // Parse errors are reported with EXPECT, so the tree is still returned after one. It may be
    // null, and callers assert on it before use.
    auto result = parsers::parse_cobol(text, std::string("LEPROG.cbl"));
    EXPECT_TRUE(result.errors.empty()) << result.errors_text();
    // The tree is a member of a local object, which a return statement does not move by itself, so
    // the move has to be written out.
    return std::move(result.ast);
}

TEST(LanguageEnvironmentParsed, TrackedDynamicCallAndNestedStatements) {
    const auto program = parse(
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LEPROG.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01 WS-SVC PIC X(8) VALUE 'CEEGMT'.\n"
        "       01 WS-LEN PIC 9(4).\n       01 WS-NAME PIC X(10).\n"
        "       PROCEDURE DIVISION.\n       MAIN-PARA.\n"
        "           IF WS-LEN > 0\n               MOVE FUNCTION LENGTH (WS-NAME) TO WS-LEN\n           END-IF.\n"
        "           CALL WS-SVC USING WS-LEN.\n           GOBACK.\n");
    ASSERT_TRUE(program);
    // Without the tracker a dynamic CALL yields nothing.
    EXPECT_TRUE(LanguageEnvironmentAnalyzer().analyze(*program).le_service_calls.empty());
    // This analysis must run before the next one. It leaves the values it tracked on the CALL
    // nodes of the same tree, here CEEGMT from the VALUE clause of WS-SVC, and the second run
    // reads them from there.
    DynamicCallAnalyzer().analyze(*program);
    const LEAnalysisResult r = LanguageEnvironmentAnalyzer().analyze(*program);
    EXPECT_EQ(names(r), (Texts{"LENGTH"}));
    // The MOVE is nested in an IF, and the record names the statement that holds the reference,
    // not the one around it.
    EXPECT_EQ(r.intrinsic_usages[0].statement_type, "MOVE");
    ASSERT_EQ(r.le_service_calls.size(), 1u);
    EXPECT_EQ(r.le_service_calls[0].service_name, "CEEGMT");
    EXPECT_TRUE(r.le_service_calls[0].is_dynamic);
    EXPECT_EQ(r.le_service_calls[0].using_params, (Texts{"WS-LEN"}));
    // Repeated runs over the same tree agree.
    EXPECT_EQ(LanguageEnvironmentAnalyzer().analyze(*program), r);
}

TEST(LanguageEnvironmentParsed, FunctionReferencesInEveryKindOfStatement) {
    // Ends just after the paragraph name, so each case adds its statements and the loop closes the
    // program with GOBACK.
    const std::string head =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. LEPROG.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01 WS-A PIC X(10).\n       01 WS-B PIC X(10).\n"
        "       01 WS-N PIC 9(4).\n       01 WS-T PIC X(20).\n"
        "       01 TBL.\n          05 ENT PIC X(3) OCCURS 5 INDEXED BY IX.\n"
        "       PROCEDURE DIVISION.\n       MAIN-PARA.\n";
    struct Case {
        const char* label;
        std::string statements;
        Texts found;  // statement type and function name of each record
    };
    // References in a condition belong to the statement that owns the condition and come before
    // those of its body. In the EVALUATE case the subject gives EVALUATE MOD, the MOVE under WHEN
    // 0 gives MOVE REVERSE, and the condition after the second WHEN gives EVALUATE INTEGER-PART.
    const Case cases[] = {
        {"IF condition and its body",
         "           IF FUNCTION UPPER-CASE(WS-A) = 'ABC' AND FUNCTION LENGTH(WS-B) > 2\n"
         "              DISPLAY FUNCTION TRIM(WS-B)\n           END-IF.\n",
         {"IF UPPER-CASE", "IF LENGTH", "DISPLAY TRIM"}},
        {"PERFORM UNTIL", "           PERFORM UNTIL FUNCTION LENGTH(WS-A) > 5\n              ADD 1 TO WS-N\n"
                          "           END-PERFORM.\n",
         {"PERFORM LENGTH"}},
        {"PERFORM VARYING ... UNTIL",
         "           PERFORM VARYING WS-N FROM 1 BY 1 UNTIL WS-N > FUNCTION NUMVAL(WS-B)\n"
         "              CONTINUE\n           END-PERFORM.\n",
         {"PERFORM NUMVAL"}},
        {"STRING items", "           STRING FUNCTION TRIM(WS-A) DELIMITED BY SIZE\n"
                         "                  FUNCTION LOWER-CASE(WS-B) DELIMITED BY SIZE INTO WS-T.\n",
         {"STRING TRIM", "STRING LOWER-CASE"}},
        {"UNSTRING source", "           UNSTRING FUNCTION UPPER-CASE(WS-T) DELIMITED BY ' ' INTO WS-A WS-B.\n",
         {"UNSTRING UPPER-CASE"}},
        {"INSPECT", "           INSPECT WS-A TALLYING WS-N FOR ALL FUNCTION TRIM(WS-B).\n", {"INSPECT TRIM"}},
        {"EVALUATE subject, WHEN condition, WHEN body",
         "           EVALUATE FUNCTION MOD(WS-N 2)\n              WHEN 0 MOVE FUNCTION REVERSE(WS-A) TO WS-B\n"
         "           END-EVALUATE\n           EVALUATE TRUE\n"
         "              WHEN FUNCTION INTEGER-PART(WS-N) > 1 CONTINUE\n           END-EVALUATE.\n",
         {"EVALUATE MOD", "MOVE REVERSE", "EVALUATE INTEGER-PART"}},
        {"SEARCH WHEN", "           SEARCH ENT\n              WHEN ENT(IX) = FUNCTION HEX-OF(WS-A) CONTINUE\n"
                        "           END-SEARCH.\n",
         {"SEARCH HEX-OF"}},
        {"CALL USING and COMPUTE", "           CALL 'SUBP' USING FUNCTION E\n           COMPUTE WS-N = FUNCTION PI * 2.\n",
         {"CALL E", "COMPUTE PI"}},
        {"a name of another compiler", "           MOVE FUNCTION TRIML(WS-A) TO WS-B.\n", {"MOVE TRIML"}},
    };
    for (const Case& c : cases) {
        const auto program = parse(head + c.statements + "           GOBACK.\n");
        ASSERT_TRUE(program) << c.label;
        const LEAnalysisResult r = LanguageEnvironmentAnalyzer().analyze(*program);
        Texts got;
        for (const LEFunctionUsage& u : r.intrinsic_usages) {
            got.push_back(u.statement_type + " " + u.function_name);
            // TRIML is the one name in the table that is not an IBM function. It is recorded all
            // the same, with the flag false.
            EXPECT_EQ(u.is_ibm_function, u.function_name != "TRIML") << c.label;
        }
        EXPECT_EQ(got, c.found) << c.label;
    }
}

TEST(LanguageEnvironmentParsed, DeepTreeIsWalkedWithoutRecursion) {
    Fixture f;
    models::ASTNode* parent = f.para;
    // Each statement becomes the child of the one before it, giving a chain 10000 deep. Only the
    // innermost holds a reference, so finding it proves that the walk reached the bottom; a walk
    // with one stack frame or more per level could run out of stack on the way.
    for (int i = 0; i < 10000; ++i) {
        auto s = std::make_unique<TextStatement>(Texts{i == 9999 ? "FUNCTION RANDOM" : "X"});
        parent = parent->add_child(std::move(s));
    }
    const LEAnalysisResult r = f.run();
    EXPECT_EQ(names(r), (Texts{"RANDOM"}));
}

}  // namespace
}  // namespace trellan::analysis
