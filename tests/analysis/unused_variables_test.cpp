// Unused data items: identifier extraction, the declared items, the names
// the statements refer to, usage propagation and the report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "analysis/unused_variables.h"
#include "models/division.h"
#include "models/exec_sql_statement.h"
#include "models/section.h"
#include "models/statements/arithmetic.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "models/statements/misc.h"
#include "parsers/parser.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using models::CobolDataItem;
using models::CobolDivision;
using models::CobolProgram;
using models::CobolSection;
using models::SourceLocation;
using platform::Json;
using ExprPtr = std::unique_ptr<st::CobolExpression>;
using Names = std::set<std::string>;

// One position for the nodes whose location plays no part in a check. Tests that look at locations
// build their own.
const SourceLocation kLoc(3, 8);

// Copies the names into a std::set so that a result can be compared with a braced list, and
// printed on failure, without depending on the order in which NameSet yields them.
Names sorted(const NameSet& s) { return Names(s.begin(), s.end()); }

// --- parsing --------------------------------------------------------------------

struct Parsed {
    parsers::ParseResult result;
    // Dereferences the tree without a check, so it may be called only after result.ast has been
    // tested.
    const CobolProgram& program() const { return *result.ast; }
};

// The function returns a value, so it can use only EXPECT, not ASSERT, which needs a void
// function. A failed parse is recorded here with its source, but the caller still gets the object
// and must test result.ast before using the program.
Parsed parse_free(const std::string& source) {
    parsers::ParserOptions options;
    options.free_form = true;
    options.filename = "t.cbl";
    Parsed p{parsers::parse_cobol(source, options)};
    EXPECT_TRUE(p.result.ast) << source;
    return p;
}

// A program with the WORKING-STORAGE entries and the paragraph's statements.
std::string program_text(const std::string& storage, const std::string& statements) {
    return "IDENTIFICATION DIVISION.\nPROGRAM-ID. T.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n" + storage +
           "PROCEDURE DIVISION.\nMAIN-PARA.\n" + statements + "\n    STOP RUN.\n";
}

// The names of the unused items of the report, in report order.
std::vector<std::string> unused_names(const UnusedVariableReport& r) {
    std::vector<std::string> out;
    for (const auto& i : r.unused_items) out.push_back(i.name);
    return out;
}

UnusedVariableReport analyze_text(const std::string& storage, const std::string& statements,
                                  const UnusedVariableOptions& options = {}) {
    // The tree is destroyed when this function returns while the report lives on, so what the
    // callers read from the report must not point into the tree.
    Parsed p = parse_free(program_text(storage, statements));
    if (!p.result.ast) return {};
    return UnusedVariableAnalyzer().analyze(p.program(), options);
}

// --- hand-built trees -------------------------------------------------------------

struct Tree {
    // The program owns everything that is added to the tree; the pointers handed out by the
    // methods only refer to it and stay valid as long as the Tree does.
    std::unique_ptr<CobolProgram> program = std::make_unique<CobolProgram>("P", SourceLocation(1, 8));
    CobolDivision* data = nullptr;

    CobolSection* section(const std::string& name) {
        // The DATA division is made on the first request, so a Tree that is never asked for a
        // section has none at all. Each call adds a new section and does not look for one of the
        // same name; keep the returned pointer to add more items to it.
        if (!data) data = program->add_division(std::make_unique<CobolDivision>("DATA", SourceLocation(2, 8)));
        return data->add_section(std::make_unique<CobolSection>(name, SourceLocation(3, 8)));
    }
    CobolDivision* procedure() {
        // An existing division is reused, so all the statements of a tree land in one PROCEDURE
        // division in the order in which they were added.
        if (CobolDivision* d = program->procedure_division()) return d;
        return program->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(20, 8)));
    }
    template <class T>
    T* statement(std::unique_ptr<T> s) {
        // The plain pointer is taken before the move because s is empty afterwards. It lets a test
        // add a statement first and fill in its fields later, through the concrete type.
        T* raw = s.get();
        procedure()->add_statement(std::move(s));
        return raw;
    }
};

std::unique_ptr<CobolDataItem> item(std::string name, int level, std::int64_t line = 5) {
    return std::make_unique<CobolDataItem>(std::move(name), level, SourceLocation(line, 8));
}

CobolDataItem* add_item(CobolDataItem& parent, std::string name, int level, std::int64_t line = 5) {
    // Nesting comes from add_child alone. The level number is stored as given and is not compared
    // with the parent's, so a test may build a hierarchy with equal levels.
    return parent.add_child(item(std::move(name), level, line));
}

std::vector<std::string> names_of(const std::vector<const CobolDataItem*>& items) {
    std::vector<std::string> out;
    for (const auto* i : items) out.push_back(i->name);
    return out;
}

// A MOVE-like statement that names `names` in its operands.
std::unique_ptr<st::CobolStatement> uses(std::vector<std::string> names) {
    // A plain base-class statement has no fields of its own beyond the operands, so names can come
    // only from the generic reading of operands and not from the handling of a particular verb.
    auto s = std::make_unique<st::CobolStatement>("DISPLAY", kLoc);
    s->operands = std::move(names);
    return s;
}

// --- expression builders ------------------------------------------------------------

ExprPtr cmp(st::ExprValue left, st::ExprValue right = std::monostate{}) {
    auto e = std::make_unique<st::ConditionalExpression>("EQUAL", kLoc);
    e->set_left_operand(std::move(left));
    e->set_right_operand(std::move(right));
    return e;
}

// Either side may be null; the walk has to cope with a logical node of which only one half is
// filled.
ExprPtr logical(std::string op, ExprPtr left, ExprPtr right) {
    auto e = std::make_unique<st::LogicalExpression>(std::move(op), kLoc);
    e->set_left_condition(std::move(left));
    e->set_right_condition(std::move(right));
    return e;
}

ExprPtr arith(std::string op, st::ExprValue left, st::ExprValue right) {
    auto e = std::make_unique<st::ArithmeticExpression>(std::move(op), kLoc);
    e->set_left_operand(std::move(left));
    e->set_right_operand(std::move(right));
    return e;
}

// A base-class node with operand texts and, if raw is given, the condition text as metadata. The
// two can be set apart or together, which is how the tests show which one takes precedence.
ExprPtr plain(std::vector<std::string> operands, std::optional<std::string> raw = std::nullopt) {
    auto e = std::make_unique<st::CobolExpression>("OPERAND", kLoc);
    e->operands = std::move(operands);
    if (raw) e->set_metadata("raw_condition", *raw);
    return e;
}

// =====================================================================================
// Identifier extraction

struct ExtractCase {
    std::string text;
    Names names;
};

// Quotes are matched from left to right. In 'ABC WS-B 'C the second apostrophe closes the literal
// and only C is left. A quote that never closes is skipped by itself, so in "ABC 'X' WS-D the word
// ABC is a name again while 'X' remains a literal. A doubled quote stays inside its literal.
TEST(ExtractIdentifiers, OperandTextsGiveTheirCandidateNames) {
    // A letter before a quote is a literal prefix only if it is a word of its own: X'00' gives
    // nothing, but WS-X'00' gives WS-X. Digits followed by E and an exponent are a number, so 1E5
    // gives nothing while 3RD-ITEM is a name. Upper-casing covers letters beyond ASCII and may
    // lengthen a word, as ß becomes SS. A byte that is not valid UTF-8 ends the word before it.
    const std::vector<ExtractCase> cases = {
        {"WS-A OF WS-GRP", {"WS-A", "WS-GRP"}},
        {"FUNCTION UPPER-CASE(WS-X)", {"UPPER-CASE", "WS-X"}},
        {"LENGTH OF WS-X", {"WS-X"}},
        {"ADDRESS OF LK-REC", {"LK-REC"}},
        {"WS-TABLE(WS-IDX + 1)", {"WS-TABLE", "WS-IDX"}},
        {"WS-A(1:WS-LEN)", {"WS-A", "WS-LEN"}},
        {"WS-TABLE ( INDEX1 )", {"WS-TABLE", "INDEX1"}},
        {"ws-total", {"WS-TOTAL"}},
        {"'HELLO'", {}},
        {"\"HELLO\"", {}},
        {"12345", {}},
        {"-12.50", {}},
        {"SPACES", {}},
        {"ZERO", {}},
        {"ALL 'X'", {}},
        {"", {}},
        {"WS-A = 'IT''S'", {"WS-A"}},
        {"'A''B' WS-Q", {"WS-Q"}},
        {"'ABC", {"ABC"}},
        {"'ABC WS-B 'C", {"C"}},
        {"\"ABC 'X' WS-D", {"ABC", "WS-D"}},
        // A typed literal's prefix is part of the literal, no name.
        {"X'00'", {}},
        {"X\"0A\" WS-E", {"WS-E"}},
        {"NX'0041' WS-E", {"WS-E"}},
        {"WS-X'00'", {"WS-X"}},
        {"WS-A IS NOT NUMERIC", {"WS-A"}},
        {"WS-A GREATER THAN OR EQUAL TO WS-B", {"WS-A", "WS-B"}},
        {"ZEROES", {}},
        {"ZEROE", {"ZEROE"}},
        // Words as the scanner reads them: digits that open a word, "_",
        // letters of any script; numbers give nothing.
        {"3RD-ITEM", {"3RD-ITEM"}},
        {"1ST-TOTAL + 2", {"1ST-TOTAL"}},
        {"01-REC", {"01-REC"}},
        {"1E5", {}},
        {"2E-3 * WS-F", {"WS-F"}},
        {"1.5E+3 + WS-G", {"WS-G"}},
        {"WS_A", {"WS_A"}},
        {"_TMP", {"_TMP"}},
        {"kunden-straße", {"KUNDEN-STRASSE"}},
        {"ÄNDERUNG-1 OF ÜBER", {"ÄNDERUNG-1", "ÜBER"}},
        {"é", {"É"}},
        {"WS-A\xff WS-B", {"WS-A", "WS-B"}},
    };
    // The comparison is for equality, so a stray word such as FUNCTION or OF in the result fails
    // the case just as a lost name does.
    for (const ExtractCase& c : cases) EXPECT_EQ(sorted(_extract_identifiers(c.text)), c.names) << c.text;
}

// An absent text and an empty one both give the empty set, so callers can pass optional fields of
// a statement straight in without testing them first.
TEST(ExtractIdentifiers, AbsentTextGivesNothing) {
    EXPECT_TRUE(_extract_identifiers(std::optional<std::string>{}).empty());
    EXPECT_TRUE(_extract_identifiers(std::optional<std::string>{""}).empty());
    EXPECT_EQ(sorted(_extract_identifiers(std::optional<std::string>{"WS-A"})), Names{"WS-A"});
}

TEST(ExtractIdentifiers, TheNonIdentifierWordsAreThirtyNineDistinctWordsThatGiveNothing) {
    const Names distinct(_NON_IDENTIFIER_WORDS.begin(), _NON_IDENTIFIER_WORDS.end());
    // Putting the words into a set drops duplicates, so the size shows both that no word was lost
    // and that none is listed twice. The first and the last word pin the ends of the list.
    EXPECT_EQ(distinct.size(), 39u);
    EXPECT_EQ(_NON_IDENTIFIER_WORDS.front(), "SPACE");
    EXPECT_EQ(_NON_IDENTIFIER_WORDS.back(), "TO");
    for (std::string_view w : _NON_IDENTIFIER_WORDS) {
        EXPECT_TRUE(is_non_identifier_word(w)) << w;
        EXPECT_TRUE(_extract_identifiers(std::string(w)).empty()) << w;
        std::string lower(w);
        // std::tolower needs a value that fits unsigned char; a negative char passed directly
        // would be undefined behaviour, hence the two casts.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(_extract_identifiers(lower).empty()) << lower;
    }
    // The word test itself compares exactly and expects upper case. The extraction accepts any
    // case, as the loop above shows with the lower-case words, so direct callers of the test must
    // upper-case their word first.
    EXPECT_FALSE(is_non_identifier_word("space"));
}

TEST(ExtractIdentifiers, LongTextsWithManyUnclosedQuotesAreOnePass) {
    // Every apostrophe is unclosed after the first failed search.
    std::string text;
    // The suffix i % 10 limits the words to A0 to A9, so the 20000 repetitions can give at most
    // ten different names, and all ten are expected in spite of the quotes around them.
    for (int i = 0; i < 20000; ++i) text += "'\"A" + std::to_string(i % 10) + " ";
    const NameSet names = _extract_identifiers(text);
    EXPECT_EQ(names.size(), 10u);
}

// =====================================================================================
// Expression trees

TEST(WalkExpression, TreeCasesGiveTheNamesOfTheirLeaves) {
    // A null node is an ordinary input that gives no names, so optional conditions can be passed
    // without a test.
    EXPECT_TRUE(_walk_expression_operands(nullptr).empty());

    // The node is a temporary that lives until the end of the full expression, which is long
    // enough for the walk and for the copy made by sorted. The quoted 'Y' on the right side is a
    // literal and adds nothing.
    EXPECT_EQ(sorted(_walk_expression_operands(cmp(std::string("WS-EOF"), std::string("'Y'")).get())),
              Names{"WS-EOF"});

    // The right half of this OR is null. The walk takes the names of the left half and passes over
    // the gap.
    auto half = logical("OR", cmp(std::string("WS-A"), std::string("1")), nullptr);
    EXPECT_EQ(sorted(_walk_expression_operands(half.get())), Names{"WS-A"});

    // Arguments can be texts or nodes, and both are followed. The function's own name, MAX, is
    // absent from the result, since it is held in the call node and not in an argument.
    auto f = std::make_unique<st::FunctionCall>("MAX", kLoc);
    f->add_argument(std::string("WS-A"));
    f->add_argument(arith("+", std::string("WS-B"), std::string("2")));
    EXPECT_EQ(sorted(_walk_expression_operands(f.get())), (Names{"WS-A", "WS-B"}));

    // The operand of a plain node may hold a whole condition as text, so it is scanned for words
    // rather than taken as one name. The raw condition is a fallback for nodes without operands.
    EXPECT_EQ(sorted(_walk_expression_operands(plain({"WS-EOF-SW = 'Y'"}).get())), Names{"WS-EOF-SW"});
    EXPECT_EQ(sorted(_walk_expression_operands(plain({}, "WS-X > 0").get())), Names{"WS-X"});
    EXPECT_TRUE(_walk_expression_operands(plain({}).get()).empty());
    // Operands win over the metadata of a plain node.
    EXPECT_EQ(sorted(_walk_expression_operands(plain({"WS-P"}, "WS-Q").get())), Names{"WS-P"});
}

TEST(WalkExpression, AComparisonWithoutOperandsGivesTheNamesOfItsRawCondition) {
    // The catch-all leaf the condition builder makes for NOT WS-A = WS-B.
    auto leaf = std::make_unique<st::ConditionalExpression>("COMPARISON", kLoc);
    // The leaf has neither a left nor a right operand, so the raw text is the only place where its
    // names can be found. NOT is dropped and both sides of the comparison remain.
    leaf->set_metadata("raw_condition", "NOT WS-A = WS-B");
    EXPECT_EQ(sorted(_walk_expression_operands(leaf.get())), (Names{"WS-A", "WS-B"}));
    auto bare = std::make_unique<st::ConditionalExpression>("COMPARISON", kLoc);
    EXPECT_TRUE(_walk_expression_operands(bare.get()).empty());
    // With an operand, the metadata is not read.
    auto with_operand = cmp(std::string("WS-C"));
    with_operand->set_metadata("raw_condition", "WS-D");
    EXPECT_EQ(sorted(_walk_expression_operands(with_operand.get())), Names{"WS-C"});
}

// The value can be a text, which is scanned, a node, which is walked, or empty, which gives
// nothing. TRUE as an EVALUATE subject is no item name.
TEST(WalkExpression, NamesFromValueWalksNodesAndScansTexts) {
    EXPECT_EQ(sorted(_names_from_value(st::ExprOperand{std::string("WS-A(WS-I)")})), (Names{"WS-A", "WS-I"}));
    auto node = cmp(std::string("WS-B"));
    // This operand form holds a plain pointer and does not own the node, so node has to stay alive
    // during the call. The EVALUATE subject further down takes over the node it is given.
    EXPECT_EQ(sorted(_names_from_value(st::ExprOperand{static_cast<const st::CobolExpression*>(node.get())})),
              Names{"WS-B"});
    EXPECT_TRUE(_names_from_value(st::ExprOperand{}).empty());
    EXPECT_EQ(sorted(_names_from_value(st::EvaluateSubject{std::string("TRUE")})), Names{});
    EXPECT_EQ(sorted(_names_from_value(st::EvaluateSubject{cmp(std::string("WS-S"))})), Names{"WS-S"});
}

TEST(WalkExpression, TenThousandOrsAreWalkedWithoutRecursion) {
    constexpr int kDepth = 10000;
    ExprPtr chain = cmp(std::string("N0"), std::string("0"));
    // Each round makes the previous chain the left side of a new OR, so N0 ends up about 10000
    // levels deep. A recursive walk would use a stack frame for each level. The names are all
    // different, so the count shows that every level was visited.
    for (int i = 1; i < kDepth; ++i)
        chain = logical("OR", std::move(chain), cmp(std::string("N") + std::to_string(i), std::string("1")));
    const NameSet names = _walk_expression_operands(chain.get());
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kDepth));
    EXPECT_TRUE(names.contains("N9999"));

    // As deep through arithmetic operands.
    ExprPtr sum = arith("+", std::string("S0"), std::string("1"));
    // Again one new name per level, S0 to S9999, this time nested through operand values instead
    // of through logical conditions, which is a separate path in the walk.
    for (int i = 1; i < kDepth; ++i) sum = arith("+", std::move(sum), std::string("S") + std::to_string(i));
    EXPECT_EQ(_walk_expression_operands(sum.get()).size(), static_cast<std::size_t>(kDepth));
}

TEST(WalkExpression, AParsedNegatedConditionKeepsItsNames) {
    Parsed p = parse_free(program_text("01 WS-A PIC 9.\n01 WS-B PIC 9.\n01 WS-C PIC 9.\n",
                                       "    IF NOT WS-A = WS-B\n        DISPLAY 'X'\n    END-IF."));
    ASSERT_TRUE(p.result.ast);
    const st::IfStatement* branch = nullptr;
    // The program has a single IF, so the last match kept by the loop is the one wanted. The null
    // check after it guards the access to the condition.
    for (const auto* s : *p.program().get_all_statements())
        if (const auto* i = dynamic_cast<const st::IfStatement*>(s)) branch = i;
    ASSERT_NE(branch, nullptr);
    // Only the two names are required here, so that the test does not depend on how the parser
    // shapes a negated condition. The complete report below then shows the effect: WS-C is the one
    // item left unused.
    EXPECT_THAT(sorted(_walk_expression_operands(branch->condition.get())), IsSupersetOf({"WS-A", "WS-B"}));
    const UnusedVariableReport report = UnusedVariableAnalyzer().analyze(p.program());
    EXPECT_EQ(unused_names(report), std::vector<std::string>{"WS-C"});
}

// =====================================================================================
// Declared items

TEST(DeclaredItems, SectionsInDivisionOrderEachItemBeforeItsSubordinates) {
    Tree t;
    CobolSection* ws = t.section("WORKING-STORAGE");
    CobolDataItem* rec = ws->add_data_item(item("ORDER-REC", 1));
    CobolDataItem* head = add_item(*rec, "ORDER-HEAD", 5);
    add_item(*head, "ORDER-NO", 10);
    add_item(*rec, "ORDER-BODY", 5);
    ws->add_data_item(item("TOTALS", 1));
    CobolSection* link = t.section("LINKAGE");
    link->add_data_item(item("LK-PARM", 1));
    // The order is depth first: each record is followed by its whole subtree before its neighbour,
    // so ORDER-NO comes before ORDER-BODY although it lies deeper. The unused items of a report
    // follow the same order.
    EXPECT_EQ(names_of(collect_declared_items(*t.program)),
              (std::vector<std::string>{"ORDER-REC", "ORDER-HEAD", "ORDER-NO", "ORDER-BODY", "TOTALS", "LK-PARM"}));
    // The section is found by climbing from the item through its parents, so a level 10 item two
    // groups down gives the same answer as its record.
    EXPECT_EQ(UnusedVariableAnalyzer::_section_of(*link->data_items().front()), "LINKAGE");
    EXPECT_EQ(UnusedVariableAnalyzer::_section_of(*head->subordinate_items().front()), "WORKING-STORAGE");
}

// FILLER and names that begin with ANONYMOUS- are recognised in any case, while ANONYMOUSX lacks
// the hyphen and stays. The section name is in lower case to show that it is matched in the same
// way.
TEST(DeclaredItems, FillerAndGeneratedNamesAreLeftOutButTheirSubordinatesStay) {
    Tree t;
    CobolSection* ws = t.section("working-storage");
    CobolDataItem* filler = ws->add_data_item(item("FILLER", 1));
    add_item(*filler, "UNDER-FILLER", 5);
    CobolDataItem* anon = ws->add_data_item(item("ANONYMOUS-01-7", 1));
    add_item(*anon, "UNDER-ANON", 5);
    ws->add_data_item(item("filler", 1));
    ws->add_data_item(item("Filler", 1));
    ws->add_data_item(item("anonymous-05-9", 1));
    ws->add_data_item(item("ANONYMOUSX", 1));
    CobolDataItem* cond = ws->add_data_item(item("WS-FLAG", 1));
    // Condition names and RENAMES entries hang in the same tree as the data items but are not
    // declared items, so neither FLAG-ON nor R appears in the list.
    cond->add_child(std::make_unique<models::ConditionNameItem>("FLAG-ON", kLoc));
    ws->add_child(std::make_unique<models::RenamesItem>("R", "WS-FLAG", kLoc));
    EXPECT_EQ(names_of(collect_declared_items(*t.program)),
              (std::vector<std::string>{"UNDER-FILLER", "UNDER-ANON", "ANONYMOUSX", "WS-FLAG"}));
}

// A tree without a DATA division and one that has only out-of-scope sections both give an empty
// list. The report then equals a default one, which means that such items are not even part of
// total_variables.
TEST(DeclaredItems, OnlyTheFourSectionsAreInScope) {
    Tree none;
    EXPECT_TRUE(collect_declared_items(*none.program).empty());
    Tree t;
    t.section("SCREEN")->add_data_item(item("SCR-A", 1));
    t.section("")->add_data_item(item("NO-SECTION", 1));
    EXPECT_TRUE(collect_declared_items(*t.program).empty());
    const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(*t.program);
    EXPECT_EQ(r, UnusedVariableReport{});
    // Added to the same tree as the two sections above, so the expected list also shows that
    // out-of-scope sections do not hide those that follow them.
    t.section("FILE")->add_data_item(item("FD-REC", 1));
    t.section("LOCAL-STORAGE")->add_data_item(item("LS-A", 1));
    EXPECT_EQ(names_of(collect_declared_items(*t.program)), (std::vector<std::string>{"FD-REC", "LS-A"}));
}

// An item without a parent and an item in a section with an empty name both answer UNKNOWN, so the
// section text of a report item is never empty in these cases.
TEST(DeclaredItems, SectionOfAnItemWithoutParentOrNamedSection) {
    auto lone = item("LONE", 1);
    EXPECT_EQ(UnusedVariableAnalyzer::_section_of(*lone), "UNKNOWN");
    CobolSection unnamed("", kLoc);
    CobolDataItem* x = unnamed.add_data_item(item("X", 1));
    EXPECT_EQ(UnusedVariableAnalyzer::_section_of(*x), "UNKNOWN");
}

// =====================================================================================
// Report

TEST(Report, TheEmptyReportAndItsDocument) {
    // Even an empty report writes its whole document, with an empty list and all four summary
    // counts, so a reader needs no test for absent keys.
    const UnusedVariableReport r;
    EXPECT_EQ(r.unused_count(), 0);
    EXPECT_FALSE(r.has_unused_variables());
    EXPECT_EQ(platform::write_json_compact(r.to_dict()),
              R"({"hollin":[],"summary":{"total_variables":0,"referenced_variables":0,"hollin":0,)"
              R"("skipped_copybook_variables":0}})");
}

TEST(Report, ItemDocumentsAndTheSummaryCounts) {
    // The counts are set by hand and add up as in a real report: 9 = 4 referenced + 2 unused + 3
    // skipped. The number of unused items is not set anywhere; it comes from the length of the
    // list.
    UnusedVariableReport r;
    r.total_variables = 9;
    r.referenced_variables = 4;
    r.skipped_copybook_count = 3;
    r.unused_items.push_back({"ws-a", 5, "WORKING-STORAGE", SourceLocation(7, 12), false});
    // This location has a length and a file, and both appear in the document. The first item's
    // location was made from line and column alone, and its document has just those two keys.
    r.unused_items.push_back({"CB-X", 10, "LINKAGE", SourceLocation(2, 8, 4, "copy/CB.cpy"), true});
    EXPECT_TRUE(r.has_unused_variables());
    EXPECT_EQ(platform::write_json_compact(r.to_dict()),
              R"({"hollin":[{"name":"ws-a","level":5,"section":"WORKING-STORAGE","location":{"line":7,"column":12},)"
              R"("from_copybook":false},{"name":"CB-X","level":10,"section":"LINKAGE","location":{"line":2,)"
              R"("column":8,"length":4,"file":"copy/CB.cpy"},"from_copybook":true}],"summary":{"total_variables":9,)"
              R"("referenced_variables":4,"hollin":2,"skipped_copybook_variables":3}})");
}

// =====================================================================================
// Usage

struct UsageCase {
    // Becomes the trace text of the case, so a failure names the program it belongs to.
    const char* title;
    std::string storage;
    std::string statements;
    std::vector<std::string> unused;
};

// Each case's program gives exactly its unused items, and the counts add up.
void expect_unused(const std::vector<UsageCase>& cases) {
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.title);
        const UnusedVariableReport r = analyze_text(c.storage, c.statements);
        EXPECT_EQ(unused_names(r), c.unused);
        // Every declared item falls into exactly one of the three groups: referenced, listed as
        // unused, or skipped because it comes from a copybook. A sum that differs means that an
        // item was lost or counted twice.
        EXPECT_EQ(r.total_variables, r.referenced_variables + r.unused_count() + r.skipped_copybook_count);
    }
}

// Use travels upwards, from an item to the groups above it, and from a redefining item to the one
// it redefines, never the other way. In the RENAMES case A and B are used and REC through them, so
// of the four declared items three are referenced and MID is left; the entry R is not counted.
TEST(Usage, ParsedProgramsReportTheirUnusedItems) {
    const std::vector<UsageCase> cases = {
        {"only F1 referenced: REC is used, F2 listed",
         "01 REC.\n 05 F1 PIC X.\n 05 F2 PIC X.\n", "    MOVE 'A' TO F1.", {"F2"}},
        {"only REC referenced: F1 and F2 listed",
         "01 REC.\n 05 F1 PIC X.\n 05 F2 PIC X.\n", "    MOVE SPACES TO REC.", {"F1", "F2"}},
        {"a condition name makes its item and the groups above it used",
         "01 REC.\n 05 GRP.\n  10 FLAG PIC X.\n   88 FLAG-ON VALUE 'Y'.\n 05 OTHER-F PIC X.\n",
         "    IF FLAG-ON DISPLAY 'ON' END-IF.", {"OTHER-F"}},
        {"an item beneath a FILLER group makes the record above it used",
         "01 REC.\n 05 FILLER.\n  10 INNER PIC X.\n01 LONE PIC X.\n", "    DISPLAY INNER.", {"LONE"}},
        {"the redefined item is used through the item that redefines it",
         "01 A PIC X(4).\n01 B REDEFINES A PIC 9(4).\n", "    DISPLAY B.", {}},
        {"the item that redefines is not used through the one it redefines",
         "01 A PIC X(4).\n01 B REDEFINES A PIC 9(4).\n", "    DISPLAY A.", {"B"}},
        {"a FILLER that redefines gives nothing to the item it redefines",
         "01 A PIC X(4).\n01 FILLER REDEFINES A.\n 05 PART PIC X(2).\n", "    DISPLAY PART.", {"A"}},
        {"OCCURS DEPENDING ON in a FILLER entry makes its object used",
         "01 WS-N PIC 99.\n01 TAB.\n 05 FILLER OCCURS 1 TO 10 DEPENDING ON WS-N.\n  10 CELL PIC X.\n",
         "    DISPLAY CELL (1).", {}},
        {"RENAMES makes both ends used, not what lies between, and is never listed",
         "01 REC.\n 05 A PIC X.\n 05 MID PIC X.\n 05 B PIC X.\n66 R RENAMES A THRU B.\n", "    CONTINUE.", {"MID"}},
        {"names compare without regard to case; the listed name keeps its case",
         "01 ws-a PIC X.\n01 ws-b PIC X.\n", "    DISPLAY WS-A.", {"ws-b"}},
        {"data names that begin with a digit, hold an underscore or a non-ASCII letter",
         "01 1ST-TOTAL PIC 9.\n01 WS_COUNT PIC 9.\n01 KUNDEN-ÄNDERUNG PIC X.\n01 2ND-UNUSED PIC 9.\n",
         "    ADD 1 TO 1ST-TOTAL WS_COUNT.\n    DISPLAY kunden-änderung.", {"2ND-UNUSED"}},
        {"a literal that spells a name is no reference",
         "01 WS-A PIC X(4).\n", "    DISPLAY 'WS-A'.", {"WS-A"}},
    };
    expect_unused(cases);
}

// FILLER is not a declared item, so a program that has nothing else counts zero variables, just
// like one without a DATA division.
TEST(Usage, AProgramWithoutDataOrWithOnlyFillerGivesTheEmptyReport) {
    Parsed no_data = parse_free("IDENTIFICATION DIVISION.\nPROGRAM-ID. T.\nPROCEDURE DIVISION.\nP.\n    STOP RUN.\n");
    ASSERT_TRUE(no_data.result.ast);
    EXPECT_EQ(UnusedVariableAnalyzer().analyze(no_data.program()), UnusedVariableReport{});
    EXPECT_EQ(analyze_text("01 FILLER PIC X.\n01 FILLER.\n 05 FILLER PIC 9.\n", "    DISPLAY 'X'."),
              UnusedVariableReport{});
}

TEST(Usage, ReportedItemsCarryLevelSectionAndLocation) {
    const UnusedVariableReport r = analyze_text("01 REC.\n 05 F2 PIC X.\n", "    CONTINUE.");
    ASSERT_EQ(r.unused_items.size(), 2u);
    EXPECT_EQ(r.unused_items[1].name, "F2");
    EXPECT_EQ(r.unused_items[1].level, 5);
    EXPECT_EQ(r.unused_items[1].section, "WORKING-STORAGE");
    EXPECT_EQ(r.unused_items[1].location.line, 6);
    EXPECT_FALSE(r.unused_items[1].from_copybook);
}

// Three items X, Y, Z with Z REDEFINES Y and Y REDEFINES X, declared in the
// given order; only Z is referenced.
TEST(Usage, RedefinesChainsCarryUsageInAnyDeclarationOrder) {
    std::array<std::string, 3> order = {"X", "Y", "Z"};
    // next_permutation visits all six orders only when it starts from the sorted one, so the sort
    // keeps the loop complete whatever order the names are written in above.
    std::sort(order.begin(), order.end());
    do {
        Tree t;
        CobolSection* ws = t.section("WORKING-STORAGE");
        for (const std::string& name : order) {
            CobolDataItem* d = ws->add_data_item(item(name, 1));
            if (name == "Z") d->set_redefines("Y");
            // The lower-case x checks that the redefined name is compared without regard to case.
            // Z is the only item named by a statement, so X can be reached only over Y, in two
            // steps.
            if (name == "Y") d->set_redefines("x");
        }
        t.statement(uses({"Z"}));
        const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(*t.program);
        EXPECT_TRUE(r.unused_items.empty()) << order[0] << order[1] << order[2];
        // The count is checked besides the empty list because a report that had lost the items
        // would have an empty list too.
        EXPECT_EQ(r.referenced_variables, 3);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST(Usage, ALongReversedRedefinesChainIsFollowedToItsEnd) {
    Tree t;
    CobolSection* ws = t.section("WORKING-STORAGE");
    constexpr int kItems = 5000;
    // R<i> REDEFINES R<i-1>, declared from the last to the first.
    for (int i = kItems - 1; i >= 0; --i) {
        CobolDataItem* d = ws->add_data_item(item("R" + std::to_string(i), 1));
        // R0 redefines nothing and ends the chain. Only the last item is named in a statement, so
        // use has to travel over 4999 links before all 5000 items are referenced.
        if (i > 0) d->set_redefines("R" + std::to_string(i - 1));
    }
    t.statement(uses({"R" + std::to_string(kItems - 1)}));
    const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(*t.program);
    EXPECT_EQ(r.referenced_variables, kItems);
    EXPECT_TRUE(r.unused_items.empty());
}

// A and B redefine each other, so following the links leads back to the start; the analysis has to
// stop at an item it has already marked. The second round shows that a cycle that nothing refers
// to does not mark itself: both items stay unused.
TEST(Usage, ARedefinesCycleEnds) {
    for (bool referenced : {true, false}) {
        Tree t;
        CobolSection* ws = t.section("WORKING-STORAGE");
        ws->add_data_item(item("A", 1))->set_redefines("B");
        ws->add_data_item(item("B", 1))->set_redefines("A");
        if (referenced) t.statement(uses({"A"}));
        const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(*t.program);
        EXPECT_EQ(r.referenced_variables, referenced ? 2 : 0);
        const std::vector<std::string> expected =
            referenced ? std::vector<std::string>{} : std::vector<std::string>{"A", "B"};
        EXPECT_EQ(unused_names(r), expected);
    }
}

// A REDEFINES clause holds only a name, and two items are called KEY-F, so both are marked. The
// item in REC-2 does not pass its mark up, which leaves REC-2 listed, nor does the one in REC-1
// pass it down to KEY-PART-1. Four of the six items count as referenced.
TEST(Usage, ARedefinedNameBorneByTwoItemsMarksBothButNotTheirSubordinates) {
    Tree t;
    CobolSection* ws = t.section("WORKING-STORAGE");
    CobolDataItem* r1 = ws->add_data_item(item("REC-1", 1));
    CobolDataItem* k1 = add_item(*r1, "KEY-F", 5);
    add_item(*k1, "KEY-PART-1", 10);
    CobolDataItem* r2 = ws->add_data_item(item("REC-2", 1));
    add_item(*r2, "KEY-F", 5);
    CobolDataItem* alt = add_item(*r1, "ALT-KEY", 5);
    alt->set_redefines("KEY-F");
    t.statement(uses({"ALT-KEY"}));
    const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(*t.program);
    // REC-1 is used through ALT-KEY; the marked KEY-F items pass nothing on.
    EXPECT_EQ(unused_names(r), (std::vector<std::string>{"KEY-PART-1", "REC-2"}));
}

TEST(Usage, DeepDataHierarchiesAreWalkedWithoutRecursion) {
    Tree t;
    CobolDataItem* d = t.section("WORKING-STORAGE")->add_data_item(item("L0", 1));
    constexpr int kDepth = 10000;
    // Each round hangs the new item below the last one, so the hierarchy is 10000 items deep. Only
    // the innermost item is named, and its use has to climb to L0; collecting the declared items
    // goes down the same depth.
    for (int i = 1; i < kDepth; ++i) d = add_item(*d, "L" + std::to_string(i), 2);
    t.statement(uses({"L" + std::to_string(kDepth - 1)}));
    const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(*t.program);
    EXPECT_EQ(r.referenced_variables, kDepth);
    EXPECT_EQ(collect_declared_items(*t.program).size(), static_cast<std::size_t>(kDepth));
}

// Names of any length are matched whole, upper-cased: those up to 64
// characters, those just past it, and those whose only lower-case letter
// or non-ASCII letter comes last.
TEST(Usage, NamesOfAnyLengthAreMatchedWhole) {
    // The constructed lengths are 63, 64, 65 and 100 characters, which covers both sides of the 64
    // mark. The accented name has 71 letters followed by one two-byte character, so its non-ASCII
    // part lies past that mark.
    const std::string n63 = "N" + std::string(62, 'A');
    const std::string n64 = "N" + std::string(63, 'B');
    const std::string n65 = "N" + std::string(64, 'C');
    const std::string n100 = "N" + std::string(99, 'D');
    const std::string accented = "N" + std::string(70, 'E') + "\xc3\x84";  // ...E + U+00C4
    Tree t;
    CobolSection* ws = t.section("WORKING-STORAGE");
    for (const std::string& name : {n63, n64, n65, n100, accented, n64 + "X", n65 + "X"})
        ws->add_data_item(item(name, 1));
    std::string lower65 = n65;
    // Only the last letter is in lower case, so a check for lower case that looks at no more than
    // the first 64 characters would leave this name unmatched.
    lower65.back() = 'c';
    // Names are given alone and inside a longer text. Words such as DISPLAY in that text match no
    // declared item and so have no effect. The 99-character piece of n100 must not match the full
    // name, and naming n64 and n65 must not match the same names with an X added.
    t.statement(uses({n63, "DISPLAY " + n64 + " " + lower65, n100.substr(0, 99), "N" + std::string(70, 'e') + "\xc3\xa4"}));
    const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(*t.program);
    // N100 is named only in part; the names one character longer are not named.
    EXPECT_EQ(unused_names(r), (std::vector<std::string>{n100, n64 + "X", n65 + "X"}));
}

// WS-SHARED is named only in INNER, so it would be listed if the statements of contained programs
// were not read. References flow from the inner program to the outer one, but declarations do not:
// IN-OWN belongs to neither the list nor the count.
TEST(Usage, ContainedProgramsLendTheirReferencesToTheOuterProgram) {
    Parsed p = parse_free(
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. OUTER.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
        "01 WS-SHARED PIC X IS GLOBAL.\n01 WS-IDLE PIC X.\nPROCEDURE DIVISION.\nMAIN-PARA.\n    CALL 'INNER'.\n"
        "    STOP RUN.\nIDENTIFICATION DIVISION.\nPROGRAM-ID. INNER.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
        "01 IN-OWN PIC X.\nPROCEDURE DIVISION.\nIN-PARA.\n    DISPLAY WS-SHARED.\n    GOBACK.\n"
        "END PROGRAM INNER.\nEND PROGRAM OUTER.\n");
    ASSERT_TRUE(p.result.ast);
    // Makes sure that the parser nested INNER in OUTER; otherwise the results below would say
    // nothing about contained programs.
    ASSERT_FALSE(p.program().contained_programs().empty());
    const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(p.program());
    // The inner program's own items are not the outer program's.
    EXPECT_EQ(unused_names(r), std::vector<std::string>{"WS-IDLE"});
    EXPECT_EQ(r.total_variables, 2);
}

TEST(Usage, CopybookItemsAreMarkedOrSkipped) {
    const std::string storage = "01 LOCAL-A PIC X.\n01 CB-USED PIC X.\n01 CB-IDLE PIC X.\n01 LOCAL-IDLE PIC X.\n";
    const std::string statements = "    DISPLAY LOCAL-A CB-USED.";
    const NameSet copybook = {"CB-USED", "CB-IDLE"};

    // With a set of names alone, copybook items are treated like all others and just carry a mark.
    // CB-IDLE is listed with it, and nothing is skipped.
    UnusedVariableOptions marks;
    marks.copybook_item_names = copybook;
    UnusedVariableReport r = analyze_text(storage, statements, marks);
    EXPECT_EQ(unused_names(r), (std::vector<std::string>{"CB-IDLE", "LOCAL-IDLE"}));
    EXPECT_TRUE(r.unused_items[0].from_copybook);
    EXPECT_FALSE(r.unused_items[1].from_copybook);
    EXPECT_EQ(r.skipped_copybook_count, 0);
    EXPECT_EQ(r.referenced_variables, 2);

    UnusedVariableOptions skips = marks;
    skips.include_copybook_variables = false;
    r = analyze_text(storage, statements, skips);
    EXPECT_EQ(unused_names(r), std::vector<std::string>{"LOCAL-IDLE"});
    // Only CB-IDLE is skipped. CB-USED is in the copybook too but is referenced, and it stays
    // among the referenced items: 4 = 2 + 1 + 1.
    EXPECT_EQ(r.skipped_copybook_count, 1);
    EXPECT_EQ(r.total_variables, 4);
    EXPECT_EQ(r.referenced_variables, 2);
    EXPECT_EQ(r.total_variables, r.referenced_variables + r.unused_count() + r.skipped_copybook_count);

    // Without a set of names, or with an empty one, no item can be recognised as coming from a
    // copybook. Leaving copybook items out then has no effect, and CB-IDLE is listed as if it were
    // local.
    for (const std::optional<NameSet>& names : {std::optional<NameSet>{}, std::optional<NameSet>{NameSet{}}}) {
        UnusedVariableOptions none;
        none.include_copybook_variables = false;
        none.copybook_item_names = names;
        r = analyze_text(storage, statements, none);
        EXPECT_EQ(unused_names(r), (std::vector<std::string>{"CB-IDLE", "LOCAL-IDLE"}));
        EXPECT_FALSE(r.unused_items[0].from_copybook);
        EXPECT_EQ(r.skipped_copybook_count, 0);
    }
}

TEST(Usage, TwoRunsOnOneTreeGiveEqualReports) {
    Parsed p = parse_free(program_text("01 A PIC X.\n01 B PIC X.\n", "    DISPLAY A."));
    ASSERT_TRUE(p.result.ast);
    // The same analyzer object runs twice on the same tree. Equal reports show that a run leaves
    // no marks on the tree and carries nothing over to the next one.
    const UnusedVariableAnalyzer analyzer;
    EXPECT_EQ(analyzer.analyze(p.program()), analyzer.analyze(p.program()));
}

// =====================================================================================
// Referenced names

struct ReferenceCase {
    // The title labels the case. The names must all be found but others may be present too, as the
    // statements also refer to paragraphs and files; words that must not appear are given in
    // absent.
    const char* title;
    std::string statements;
    std::vector<std::string> names;  // all in the set
    std::vector<std::string> absent = {};
};

TEST(ReferencedNames, ParsedStatementsGiveTheNamesTheyUse) {
    // The cases cover names held as plain operands as well as names in clauses, conditions and
    // embedded SQL. For SQL the indicator that follows a host variable counts as a name of its
    // own: :WS-NAME :WS-IND gives both.
    const std::vector<ReferenceCase> cases = {
        {"MOVE", "    MOVE 'ABC' TO WS-OUT.", {"WS-OUT"}, {"ABC"}},
        {"DISPLAY SPACES", "    DISPLAY SPACES.", {}, {"SPACES"}},
        {"INSPECT TALLYING", "    INSPECT WS-S TALLYING WS-CNT FOR ALL 'A'.", {"WS-S", "WS-CNT"}, {"A"}},
        {"INSPECT REPLACING", "    INSPECT WS-S REPLACING ALL WS-FROM BY WS-TO BEFORE WS-STOP.",
         {"WS-FROM", "WS-TO", "WS-STOP"}},
        {"INSPECT CONVERTING", "    INSPECT WS-S CONVERTING WS-LOWER TO WS-UPPER.", {"WS-LOWER", "WS-UPPER"}},
        {"SORT keys", "    SORT SORT-FILE ON ASCENDING KEY SK-NAME USING IN-FILE GIVING OUT-FILE.",
         {"SK-NAME"}, {"ASCENDING"}},
        {"PERFORM VARYING", "    PERFORM P2 VARYING WS-I FROM 1 BY WS-STEP UNTIL WS-I > WS-MAX.",
         {"WS-I", "WS-STEP", "WS-MAX"}},
        {"PERFORM AFTER", "    PERFORM P2 VARYING WS-I FROM 1 BY 1 UNTIL WS-I > 3\n"
                          "        AFTER WS-J FROM WS-J0 BY 1 UNTIL WS-J > WS-JMAX.",
         {"WS-J", "WS-J0", "WS-JMAX"}},
        {"EVALUATE", "    EVALUATE TRUE\n        WHEN WS-FLAG-ON DISPLAY 'A'\n        WHEN OTHER DISPLAY 'B'\n"
                     "    END-EVALUATE.",
         {"WS-FLAG-ON"}},
        {"EVALUATE subject and range", "    EVALUATE WS-CODE\n        WHEN WS-LO THRU 100 DISPLAY 'A'\n"
                                       "        WHEN ANY DISPLAY 'B'\n    END-EVALUATE.",
         {"WS-CODE", "WS-LO"}},
        {"SEARCH WHEN", "    SEARCH WS-ROW VARYING WS-IX\n        AT END DISPLAY 'NONE'\n"
                        "        WHEN WS-KEY (WS-IX) = 'X' DISPLAY 'HIT'\n    END-SEARCH.",
         {"WS-ROW", "WS-IX", "WS-KEY"}},
        {"COMPUTE", "    COMPUTE WS-R = WS-A + FUNCTION MAX (WS-B, 2).", {"WS-R", "WS-A", "WS-B"}},
        {"EXEC SQL", "    EXEC SQL SELECT NAME INTO :WS-NAME :WS-IND FROM T WHERE ID = :WS-CUST-ID END-EXEC.",
         {"WS-NAME", "WS-IND", "WS-CUST-ID"}},
        {"lower case", "    display ws-lower-name.", {"WS-LOWER-NAME"}},
        // The fields kept outside the operands.
        {"SET TO a sending item", "    SET WS-IDX TO WS-Y.", {"WS-IDX", "WS-Y"}},
        {"SET of several phrases", "    SET SW-1 TO TRUE IX-2 TO WS-Q.", {"SW-1", "IX-2", "WS-Q"}},
        {"GOBACK RETURNING", "    GOBACK RETURNING WS-RC.", {"WS-RC"}},
        {"READ KEY", "    READ IN-FILE KEY IS WS-RKEY INVALID KEY DISPLAY 'X' END-READ.", {"WS-RKEY"}},
        {"WRITE ADVANCING", "    WRITE PRT-LINE AFTER ADVANCING WS-LINES LINES.", {"PRT-LINE", "WS-LINES"}},
        {"INITIALIZE REPLACING", "    INITIALIZE WS-REC REPLACING ALPHANUMERIC DATA BY WS-FILL.",
         {"WS-REC", "WS-FILL"}},
        {"UNSTRING", "    UNSTRING WS-IN DELIMITED BY ',' INTO WS-O1 DELIMITER IN WS-D1 COUNT IN WS-C1\n"
                     "        WITH POINTER WS-PTR TALLYING IN WS-TAL END-UNSTRING.",
         {"WS-IN", "WS-O1", "WS-D1", "WS-C1", "WS-PTR", "WS-TAL"}},
        {"STRING", "    STRING WS-S1 DELIMITED BY SIZE INTO WS-DEST WITH POINTER WS-SP END-STRING.",
         {"WS-S1", "WS-DEST", "WS-SP"}},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.title);
        // Only WS-X is declared, so the names looked for are not. Collecting the references works
        // on the statements alone; matching them against the declared items is a later step.
        Parsed p = parse_free(program_text("01 WS-X PIC X.\n", c.statements));
        // parse_free has already recorded the failure, so the loop can go on to the remaining
        // cases.
        if (!p.result.ast) continue;
        const Names names = sorted(UnusedVariableAnalyzer()._collect_referenced_names(p.program()));
        for (const std::string& n : c.names) EXPECT_TRUE(names.contains(n)) << n;
        for (const std::string& n : c.absent) EXPECT_FALSE(names.contains(n)) << n;
    }
}

// RELEASE and RETURN name a record or file as well as the item after FROM or INTO, and both have
// to be collected. The exact set is left open because the DISPLAY in the AT END branch is read
// too.
TEST(ReferencedNames, SortAndReturnFieldsOfAnInputProcedure) {
    Parsed p = parse_free(program_text("01 WS-X PIC X.\n",
                                       "    RELEASE SORT-REC FROM WS-SRC.\n    RETURN SORT-FILE INTO WS-DST\n"
                                       "        AT END DISPLAY 'E'\n    END-RETURN."));
    ASSERT_TRUE(p.result.ast);
    const NameSet names = UnusedVariableAnalyzer()._collect_referenced_names(p.program());
    for (const char* n : {"SORT-REC", "WS-SRC", "SORT-FILE", "WS-DST"}) EXPECT_TRUE(names.contains(n)) << n;
}

TEST(ReferencedNames, HandBuiltFieldsAndMissingKeys) {
    Tree t;
    // This tree has no PROCEDURE division yet. The result is the empty set, so a program made of
    // data alone needs no special treatment by the caller.
    EXPECT_TRUE(UnusedVariableAnalyzer()._collect_referenced_names(*t.program).empty());

    // From here on one statement of each kind is added and then filled through its own type. Most
    // of the names sit in one field only, so a name absent from the result points at the field
    // that was not read.
    auto* u = t.statement(std::make_unique<st::UnstringStatement>(kLoc));
    u->source_operand = "WS-IN";
    // The target has a delimiter item but no count item. The unset optional must be passed over
    // without affecting the two names beside it.
    u->into_targets.push_back({"WS-OUT", std::string("WS-DLM"), std::nullopt});
    auto* ins = t.statement(std::make_unique<st::InspectStatement>(kLoc));
    ins->tallying_clauses.push_back({"WS-CNT", "'A'", std::nullopt, std::nullopt});
    auto* sort = t.statement(std::make_unique<st::SortStatement>(kLoc));
    sort->add_key("SK-NAME");
    auto* perform = t.statement(std::make_unique<st::PerformStatement>(kLoc));
    perform->varying_clause = st::PerformVarying{"WS-I", "1", "WS-STEP"};
    // The null pointer is in place of a parsed expression, so the clause can give only its text
    // fields; the two numbers name nothing.
    perform->after_clauses.push_back({nullptr, "WS-AFTER", "1", "1"});
    auto* eval = t.statement(std::make_unique<st::EvaluateStatement>(kLoc));
    // EVALUATE TRUE has no item as its subject, so the names of this statement come from its WHEN
    // branches alone.
    eval->add_subject(std::string("TRUE"));
    auto when = std::make_unique<st::WhenClause>(kLoc);
    when->add_selector(st::WhenSelector::literal("WS-FLAG-ON"));
    // A range has two ends and each is scanned: WS-LO is a name, 100 is a number. The selector for
    // ANY after it has no value to read.
    when->add_selector(st::WhenSelector::range("WS-LO", "100"));
    when->add_selector(st::WhenSelector::any());
    eval->add_when_clause(std::move(when));
    auto other = std::make_unique<st::WhenClause>(kLoc);
    other->add_selector(st::WhenSelector::condition("WS-OTHER-COND > 1"));
    // The default branch is stored apart from the other WHEN clauses and is read as well; its
    // condition is a text that gives WS-OTHER-COND.
    eval->set_default_when(std::move(other));
    auto* search = t.statement(std::make_unique<st::SearchStatement>(kLoc));
    search->add_when("WS-KEY(IDX) = 'X'", {});
    // A WHEN with an empty condition is legal input here and adds no name.
    search->add_when("", {});
    auto* compute = t.statement(std::make_unique<st::ComputeStatement>(kLoc));
    auto sum = std::make_unique<st::ArithmeticExpression>("+", kLoc);
    // Two COMPUTE statements show the two forms: this one has a parsed tree, and its names come
    // from walking it down to the function argument. The second has only the expression text,
    // which is scanned instead.
    sum->set_left_operand(std::string("WS-CA"));
    auto f = std::make_unique<st::FunctionCall>("UPPER-CASE", kLoc);
    f->add_argument(std::string("WS-CB"));
    sum->set_right_operand(std::move(f));
    compute->set_expression_tree(std::move(sum));
    auto* bare_compute = t.statement(std::make_unique<st::ComputeStatement>(kLoc));
    bare_compute->set_expression("WS-EXPR-ONLY * 2");
    auto* sql = t.statement(std::make_unique<models::sql::ExecSQLStatement>(kLoc));
    sql->add_host_variable("WS-CUST-ID");
    // The indicator is kept in a list separate from the host variables, so both lists have to be
    // read.
    sql->null_indicators.push_back("WS-IND");
    auto* set = t.statement(std::make_unique<st::SetStatement>(kLoc));
    set->set_value("WS-SET-SRC");
    auto* ret = t.statement(std::make_unique<st::ReturnStatement>(kLoc));
    ret->set_into_target("WS-RET-INTO");
    auto* rel = t.statement(std::make_unique<st::ReleaseStatement>(kLoc));
    rel->set_from_source("WS-REL-FROM");
    auto* read = t.statement(std::make_unique<st::IOReadStatement>(kLoc));
    read->set_key("WS-READ-KEY");
    auto* goback = t.statement(std::make_unique<st::GobackStatement>(kLoc));
    goback->returning_value = "WS-GB-RET";
    auto* xml = t.statement(std::make_unique<st::XmlJsonStatement>("XML", "GENERATE", kLoc));
    // The clause is kept as one text and scanned word by word. IN is a word that never names an
    // item, but COUNT is not among those words, so it turns up in the expected set. It does no
    // harm unless a program declares an item called COUNT.
    xml->set_clause_text("COUNT IN WS-XML-COUNT");
    auto* write = t.statement(std::make_unique<st::IOWriteStatement>(kLoc));
    write->set_advancing("AFTER", std::nullopt, false, std::string("WS-ADV"));
    auto* init = t.statement(std::make_unique<st::InitializeStatement>(kLoc));
    init->add_replacing("NUMERIC", "WS-INIT-BY");
    auto* merge = t.statement(std::make_unique<st::MergeStatement>(kLoc));
    merge->add_key("MK-FIELD", "DESCENDING");

    const Names names = sorted(UnusedVariableAnalyzer()._collect_referenced_names(*t.program));
    // The set is compared as a whole, unlike in the table of parsed statements: a field that is
    // not read and a stray word both fail. MERGE keys give their field name, while DESCENDING,
    // passed along with it, is not a name.
    const Names expected = {"WS-IN",       "WS-OUT",      "WS-DLM",       "WS-CNT",       "SK-NAME",
                            "WS-I",        "WS-STEP",     "WS-AFTER",     "WS-FLAG-ON",   "WS-LO",
                            "WS-OTHER-COND", "WS-KEY",    "IDX",          "WS-CA",        "WS-CB",
                            "WS-EXPR-ONLY", "WS-CUST-ID", "WS-IND",       "WS-SET-SRC",   "WS-RET-INTO",
                            "WS-REL-FROM", "WS-READ-KEY", "WS-GB-RET",    "WS-XML-COUNT", "COUNT",
                            "WS-ADV",      "WS-INIT-BY",  "MK-FIELD"};
    // A function call's own name (UPPER-CASE) is not read.
    EXPECT_EQ(names, expected);
}

// The type decides how a selector is read. Literal, range, condition and identifier values are
// scanned; ANY and an empty condition give nothing.
TEST(ReferencedNames, SelectorsByType) {
    EXPECT_EQ(sorted(UnusedVariableAnalyzer::_selector_identifiers(st::WhenSelector::literal("WS-FLAG"))),
              Names{"WS-FLAG"});
    EXPECT_EQ(sorted(UnusedVariableAnalyzer::_selector_identifiers(st::WhenSelector::range("WS-LO", "100"))),
              Names{"WS-LO"});
    EXPECT_EQ(sorted(UnusedVariableAnalyzer::_selector_identifiers(st::WhenSelector::condition("A > B"))),
              (Names{"A", "B"}));
    EXPECT_TRUE(UnusedVariableAnalyzer::_selector_identifiers(st::WhenSelector::condition("")).empty());
    EXPECT_TRUE(UnusedVariableAnalyzer::_selector_identifiers(st::WhenSelector::any()).empty());
    st::WhenSelector identifier;
    identifier.type = "Identifier";
    identifier.value = "WS-ID";
    EXPECT_EQ(sorted(UnusedVariableAnalyzer::_selector_identifiers(identifier)), Names{"WS-ID"});
    // Without a type the value is ignored even though it looks like a name. The type is also
    // compared exactly, so the same selector with the type written as literal in lower case gives
    // nothing either.
    st::WhenSelector untyped;
    untyped.value = "WS-ID";
    EXPECT_TRUE(UnusedVariableAnalyzer::_selector_identifiers(untyped).empty());
    st::WhenSelector lower_type = identifier;
    lower_type.type = "literal";
    EXPECT_TRUE(UnusedVariableAnalyzer::_selector_identifiers(lower_type).empty());
}

// The only statement is STOP RUN, so each used item here owes it to a SELECT entry: the ASSIGN
// name, the record, alternate and relative keys and both names of FILE STATUS. That makes six
// names, and IN-REC joins them as the group above its keys.
TEST(ReferencedNames, ItemsNamedOnlyInSelectClausesAreUsed) {
    const std::string source =
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. T.\nENVIRONMENT DIVISION.\nINPUT-OUTPUT SECTION.\nFILE-CONTROL.\n"
        "    SELECT IN-FILE ASSIGN TO WS-DSNAME\n        ORGANIZATION IS INDEXED ACCESS MODE IS DYNAMIC\n"
        "        RECORD KEY IS IN-KEY\n        ALTERNATE RECORD KEY IS IN-ALT WITH DUPLICATES\n"
        "        FILE STATUS IS WS-FS WS-VSAM-FS.\n"
        "    SELECT REL-FILE ASSIGN TO 'REL-DAT'\n        ORGANIZATION IS RELATIVE\n"
        "        RELATIVE KEY IS WS-RELKEY.\n"
        "DATA DIVISION.\nFILE SECTION.\nFD IN-FILE.\n01 IN-REC.\n 05 IN-KEY PIC X(4).\n 05 IN-ALT PIC X(4).\n"
        " 05 IN-REST PIC X(8).\nFD REL-FILE.\n01 REL-REC PIC X(10).\nWORKING-STORAGE SECTION.\n"
        "01 WS-DSNAME PIC X(8).\n01 WS-FS PIC XX.\n01 WS-VSAM-FS PIC X(6).\n01 WS-RELKEY PIC 9(4).\n"
        "01 REL-DAT PIC X.\nPROCEDURE DIVISION.\nMAIN-PARA.\n    STOP RUN.\n";
    Parsed p = parse_free(source);
    ASSERT_TRUE(p.result.ast);
    const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(p.program());
    // IN-REC is used through its keys; the literal 'REL-DAT' names nothing.
    EXPECT_EQ(unused_names(r), (std::vector<std::string>{"IN-REST", "REL-REC", "REL-DAT"}));
}

// The names written where a data item may stand beyond the plain
// statements: EXEC CICS options, EXEC DLI arguments, EXEC SQL of the DATA
// DIVISION, CORRESPONDING, INSPECT BEFORE/AFTER.
TEST(Usage, EmbeddedBlocksCorrespondingAndInspectPhrases) {
    // In the large CORRESPONDING case the pair X-1 below INNER is the only match. X-3 lies below
    // OUTER-G on one side and directly below the record on the other, so the groups in between
    // differ. TAB is left out for OCCURS, R-2 for REDEFINES and X-5 for its FILLER. Of 19 items,
    // six are used: both records, both INNER groups and both X-1.
    const std::vector<UsageCase> cases = {
        {"every EXEC CICS option argument that names an item",
         "01 WS-INTO PIC X(10).\n01 WS-FROM PIC X(10).\n01 WS-KEY PIC X(4).\n01 WS-RESP PIC S9(8) COMP.\n"
         "01 WS-RESP2 PIC S9(8) COMP.\n01 WS-LEN PIC S9(4) COMP.\n01 WS-FLEN PIC S9(8) COMP.\n"
         "01 WS-FILE PIC X(8).\n01 WS-DSN PIC X(8).\n01 WS-PGM PIC X(8).\n01 WS-COMM PIC X(20).\n"
         "01 WS-QUEUE PIC X(8).\n01 WS-ITEM PIC S9(4) COMP.\n01 WS-MAP PIC X(8).\n01 WS-MAPSET PIC X(8).\n"
         "01 WS-TIME PIC S9(15) COMP-3.\n01 WS-TRAN PIC X(4).\n01 WS-SIZED PIC X(30).\n01 WS-DATE PIC X(10).\n"
         "01 WS-UNUSED PIC X.\n",
         "    EXEC CICS READ DATASET(WS-DSN) INTO(WS-INTO) RIDFLD(WS-KEY)\n"
         "        RESP(WS-RESP) RESP2(WS-RESP2) LENGTH(WS-LEN) END-EXEC.\n"
         "    EXEC CICS WRITE FILE(WS-FILE) FROM(WS-FROM) FLENGTH(WS-FLEN) RIDFLD(WS-KEY) END-EXEC.\n"
         "    EXEC CICS LINK PROGRAM(WS-PGM) COMMAREA(WS-COMM) LENGTH(LENGTH OF WS-SIZED) END-EXEC.\n"
         "    EXEC CICS WRITEQ TS QUEUE(WS-QUEUE) FROM(WS-FROM) ITEM(WS-ITEM) END-EXEC.\n"
         "    EXEC CICS SEND MAP(WS-MAP) MAPSET(WS-MAPSET) ERASE END-EXEC.\n"
         "    EXEC CICS ASKTIME ABSTIME(WS-TIME) END-EXEC.\n"
         "    EXEC CICS FORMATTIME ABSTIME(WS-TIME) YYYYMMDD(WS-DATE) END-EXEC.\n"
         "    EXEC CICS START TRANSID(WS-TRAN) END-EXEC.",
         {"WS-UNUSED"}},
        {"SET(ADDRESS OF x) names x", "01 WS-A PIC X.\n", "    EXEC CICS ADDRESS SET(ADDRESS OF WS-A) END-EXEC.", {}},
        {"literals, numbers, figurative constants and flags name nothing",
         "01 MAP1 PIC X.\n01 ERASE-FLAG PIC X.\n01 WS-L PIC 9.\n",
         "    EXEC CICS SEND MAP('MAP1') MAPSET(\"MAP1\") LENGTH(10) FROM(SPACES) ERASE END-EXEC.", {"MAP1", "ERASE-FLAG", "WS-L"}},
        {"an item named like an option keyword is used only as an argument",
         "01 COMMAREA PIC X(10).\n01 RIDFLD PIC X(4).\n",
         "    EXEC CICS RETURN TRANSID('T1') COMMAREA(COMMAREA) END-EXEC.", {"RIDFLD"}},
        {"an EXEC CICS block in an IF body", "01 WS-A PIC X.\n01 WS-B PIC X.\n",
         "    IF WS-A = 'Y' EXEC CICS RETURN TRANSID(WS-B) END-EXEC END-IF.", {}},
        {"EXEC DLI: PCB, INTO, SEGLENGTH and the value side of WHERE",
         "01 WS-PCB PIC S9(4) COMP.\n01 WS-SEG PIC X(50).\n01 WS-SEGLEN PIC S9(4) COMP.\n01 WS-CUSTNO PIC X(6).\n"
         "01 CUSTNO PIC X(6).\n01 CUSTOMER PIC X.\n",
         "    EXEC DLI GU USING PCB(WS-PCB) SEGMENT(CUSTOMER) INTO(WS-SEG) SEGLENGTH(WS-SEGLEN)\n"
         "        WHERE(CUSTNO = WS-CUSTNO) END-EXEC.",
         {"CUSTNO", "CUSTOMER"}},
        {"EXEC DLI: FROM, a segment name held in an item, WHERE of several comparisons",
         "01 WS-OUT PIC X(50).\n01 WS-SEGNAME PIC X(8).\n01 WS-LO PIC X(6).\n01 WS-HI PIC X(6).\n01 WS-NOT PIC X.\n",
         "    EXEC DLI ISRT USING PCB(2) SEGMENT((WS-SEGNAME)) FROM(WS-OUT) END-EXEC.\n"
         "    EXEC DLI GN SEGMENT(ORDER) WHERE(ORDNO >= WS-LO AND ORDNO<=WS-HI OR ORDNO EQ WS-LO) END-EXEC.",
         {"WS-NOT"}},
        {"EXEC DLI without SEGMENT", "01 WS-AREA PIC X(20).\n01 WS-NOT PIC X.\n",
         "    EXEC DLI GN USING PCB(1) INTO(WS-AREA) END-EXEC.", {"WS-NOT"}},
        {"EXEC DLI SCHD: a PSB name, or an item that holds it", "01 MYPSB PIC X(8).\n01 WS-PSB PIC X(8).\n",
         "    EXEC DLI SCHD PSB(MYPSB) END-EXEC.\n    EXEC DLI SCHD PSB((WS-PSB)) END-EXEC.", {"MYPSB"}},
        {"a DECLARE CURSOR in WORKING-STORAGE names its host variables",
         "01 WS-DEPT PIC X(3).\n01 WS-IND PIC S9(4) COMP.\n01 WS-NAME PIC X(20).\n01 WS-NOT PIC X.\n"
         "    EXEC SQL DECLARE C1 CURSOR FOR SELECT NAME FROM EMP\n"
         "        WHERE DEPT = :WS-DEPT :WS-IND END-EXEC.\n",
         "    EXEC SQL OPEN C1 END-EXEC.\n    EXEC SQL FETCH C1 INTO :WS-NAME END-EXEC.", {"WS-NOT"}},
        {"MOVE CORRESPONDING pairs the subordinates of both groups by name",
         "01 GRP-A.\n 05 F-ONE PIC X.\n 05 F-TWO PIC 9.\n 05 F-ONLY-A PIC X.\n"
         "01 GRP-B.\n 05 F-TWO PIC 9.\n 05 F-ONE PIC X.\n 05 F-ONLY-B PIC X.\n",
         "    MOVE CORRESPONDING GRP-A TO GRP-B.", {"F-ONLY-A", "F-ONLY-B"}},
        {"CORRESPONDING: the same groups in between, one side elementary; not below OCCURS, REDEFINES or FILLER",
         "01 SRC.\n 05 INNER.\n  10 X-1 PIC X.\n  10 X-2 PIC X.\n 05 OUTER-G.\n  10 X-3 PIC X.\n"
         " 05 TAB OCCURS 2.\n  10 X-4 PIC X.\n 05 R-1 PIC X.\n 05 R-2 REDEFINES R-1 PIC X.\n"
         " 05 FILLER.\n  10 X-5 PIC X.\n"
         "01 DST.\n 05 INNER.\n  10 X-1 PIC X.\n 05 X-3 PIC X.\n 05 TAB OCCURS 2.\n  10 X-4 PIC X.\n"
         " 05 R-2 PIC X.\n 05 FILLER.\n  10 X-5 PIC X.\n",
         "    MOVE CORR SRC TO DST.",
         {"X-2", "OUTER-G", "X-3", "TAB", "X-4", "R-1", "R-2", "X-5", "X-3", "TAB", "X-4", "R-2", "X-5"}},
        {"ADD and SUBTRACT CORRESPONDING, a group qualified and a second receiving group",
         "01 REC.\n 05 G-1.\n  10 N-1 PIC 9.\n  10 N-9 PIC 9.\n01 G-2.\n 05 N-1 PIC 9.\n01 G-3.\n 05 N-9 PIC 9.\n"
         "01 G-4.\n 05 N-4 PIC 9.\n01 G-5.\n 05 N-4 PIC 9.\n 05 N-5 PIC 9.\n",
         "    ADD CORR G-1 OF REC TO G-2 G-3 ROUNDED.\n    SUBTRACT CORRESPONDING G-4 FROM G-5.", {"N-5"}},
        {"CORRESPONDING with a group that is not declared takes every subordinate of the other",
         "01 GRP-A.\n 05 F-1 PIC X.\n 05 F-2 PIC X.\n", "    MOVE CORRESPONDING GRP-A TO GRP-NOWHERE.", {}},
        {"a plain MOVE of a group names no subordinate", "01 GRP-A.\n 05 F-1 PIC X.\n01 GRP-B.\n 05 F-1 PIC X.\n",
         "    MOVE GRP-A TO GRP-B.", {"F-1", "F-1"}},
        {"INSPECT CONVERTING ... BEFORE and AFTER INITIAL",
         "01 WS-STR PIC X(10).\n01 WS-STOP PIC X.\n01 WS-START PIC X.\n01 WS-NOT PIC X.\n",
         "    INSPECT WS-STR CONVERTING 'ABC' TO 'XYZ' BEFORE WS-STOP.\n"
         "    INSPECT WS-STR CONVERTING 'ABC' TO 'XYZ' AFTER INITIAL WS-START.",
         {"WS-NOT"}},
        {"INSPECT TALLYING and REPLACING with BEFORE and AFTER",
         "01 WS-STR PIC X(10).\n01 WS-CNT PIC 9.\n01 WS-B1 PIC X.\n01 WS-A1 PIC X.\n01 WS-B2 PIC X.\n",
         "    INSPECT WS-STR TALLYING WS-CNT FOR ALL 'A' BEFORE WS-B1 AFTER WS-A1.\n"
         "    INSPECT WS-STR REPLACING ALL 'A' BY 'B' BEFORE INITIAL WS-B2.",
         {}},
    };
    // The lists are compared in order and with repeats, so a name declared in two groups has to
    // appear twice when both items are unused. When only one of the two CORRESPONDING groups is
    // declared there is nothing to pair with, and each subordinate of the known group counts as
    // used.
    expect_unused(cases);
}

// EXEC blocks whose options do not parse are read as far as they go.
TEST(Usage, EmbeddedBlocksThatDoNotParseAreReadAsFarAsTheyGo) {
    // The blocks have unclosed, surplus and empty parentheses and comparisons without operands.
    // WS-A to WS-E stand in them and must all be found; WS-F is in none and shows that the reading
    // does not simply mark everything.
    const UnusedVariableReport r = analyze_text(
        "01 WS-A PIC X.\n01 WS-B PIC X.\n01 WS-C PIC X.\n01 WS-D PIC X.\n01 WS-E PIC X.\n01 WS-F PIC X.\n",
        "    EXEC CICS READ INTO(WS-A RIDFLD(WS-B) END-EXEC.\n"
        "    EXEC CICS SEND FROM(WS-C)) LENGTH((WS-D) END-EXEC.\n"
        "    EXEC DLI GU PCB(WS-E SEGMENT(( WHERE(=) END-EXEC.\n"
        "    EXEC DLI GN WHERE(A = AND OR B >) SEGMENT(()) WHERE( END-EXEC.\n"
        "    EXEC CICS RETURN TRANSID( END-EXEC.");
    EXPECT_EQ(unused_names(r), (std::vector<std::string>{"WS-F"}));
}

// The formal parameters of PROCEDURE DIVISION USING and RETURNING, and of
// ENTRY USING, are the program's interface: used though no statement names
// them. They are no statement references for the readers of the referenced
// names.
TEST(Usage, UsingAndReturningParametersAreUsed) {
    const std::string source =
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. T.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n01 WS-NOT PIC X.\n"
        "LINKAGE SECTION.\n01 LK-PARM.\n 05 LK-FIELD PIC X.\n01 LK-VALUE PIC 9.\n01 LK-RET PIC 9.\n"
        "01 LK-ENTRY PIC X.\n01 LK-NOT PIC X.\n"
        "PROCEDURE DIVISION USING LK-PARM BY VALUE LK-VALUE RETURNING LK-RET.\nMAIN-PARA.\n    GOBACK.\n"
        "ENTRY 'ALT' USING LK-ENTRY.\n    GOBACK.\n";
    Parsed p = parse_free(source);
    ASSERT_TRUE(p.result.ast);
    const UnusedVariableReport r = UnusedVariableAnalyzer().analyze(p.program());
    // LK-PARM is used as a parameter, but that does not reach down to LK-FIELD, since use travels
    // only upwards. WS-NOT and LK-NOT are in no parameter list and stay in the report.
    EXPECT_EQ(unused_names(r), (std::vector<std::string>{"WS-NOT", "LK-FIELD", "LK-NOT"}));
    // ENTRY is a statement in the tree, so its parameter is among the collected names. The
    // parameters in the division header belong to no statement and are absent here, though the
    // report above counts them as used.
    EXPECT_EQ(sorted(UnusedVariableAnalyzer()._collect_referenced_names(p.program())), (Names{"LK-ENTRY"}));
}

// A cursor declared in WORKING-STORAGE is not part of the PROCEDURE division, so the reading of
// statements cannot supply its variables. WS-IND and WS-ID are not declared in this program and
// are returned all the same: the result holds the names as written, in upper case, before any
// matching.
TEST(DataDivisionReferences, TheHostVariablesOfADeclaredCursor) {
    Parsed p = parse_free(program_text(
        "01 WS-DEPT PIC X(3).\n    EXEC SQL DECLARE C1 CURSOR FOR SELECT NAME FROM EMP\n"
        "        WHERE DEPT = :WS-DEPT :WS-IND AND ID > :ws-id END-EXEC.\n",
        "    CONTINUE."));
    ASSERT_TRUE(p.result.ast);
    EXPECT_EQ(sorted(UnusedVariableAnalyzer()._collect_data_division_references(p.program())),
              (Names{"WS-DEPT", "WS-ID", "WS-IND"}));
}

TEST(DataDivisionReferences, DependingOnAndRenamesNames) {
    Tree t;
    CobolSection* ws = t.section("WORKING-STORAGE");
    // A FILLER is never a declared item, but its OCCURS clause is still read, as the item after
    // DEPENDING ON may be named nowhere else.
    CobolDataItem* filler = ws->add_data_item(item("FILLER", 1));
    auto occurs = std::make_unique<models::OccursClause>(kLoc);
    occurs->set_variable_occurs(1, 10, "WS-N");
    filler->set_occurs_clause(std::move(occurs));
    // With both ends given, A and b are collected, the second in upper case; the next entry has
    // only a start and gives C. The entry's own name, R1 or R2, is not part of the result.
    ws->add_child(std::make_unique<models::RenamesItem>("R1", "A", kLoc, "b"));
    ws->add_child(std::make_unique<models::RenamesItem>("R2", "C", kLoc));
    // SCREEN is outside the four sections in scope, so references in it are ignored just as its
    // items are.
    t.section("SCREEN")->add_child(std::make_unique<models::RenamesItem>("R3", "OUT-OF-SCOPE", kLoc));
    EXPECT_EQ(sorted(UnusedVariableAnalyzer()._collect_data_division_references(*t.program)),
              (Names{"WS-N", "A", "B", "C"}));
}

}  // namespace
}  // namespace trellan::analysis
