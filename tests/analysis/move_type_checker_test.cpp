// MOVE type checking: the verdict of every sending × receiving category
// pair, then truncation, signs, figurative constants, literals, reference
// modification, qualified, unresolved and ambiguous names, MOVE
// CORRESPONDING, and the report document.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/cobol_text.h"
#include "analysis/move_type_checker.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/picture_clause.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "platform/json.h"

namespace trellan::analysis {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using analysis_test::fixed_program;
using analysis_test::parse_clean;
using platform::Json;

// The rules of each checked pair, joined with "+", in the order of the
// procedure's MOVE lines (each MOVE on its own line, one target each);
// "-" for a pair without findings. Every pair must resolve.
std::vector<std::string> verdicts(const std::vector<std::string>& storage, const std::vector<std::string>& moves,
                                  const std::string& head = "") {
    // P-MAIN. takes the first procedure line, so MOVE number i lands i + 1 lines below it. The
    // index arithmetic on the findings depends on this layout: one line per entry and nothing
    // between the header and the first MOVE.
    std::vector<std::string> procedure{"P-MAIN."};
    for (const std::string& m : moves) procedure.push_back(m);
    procedure.push_back("STOP RUN.");
    auto program = parse_clean(fixed_program("MOVET", storage, procedure, head));
    // The empty vector is no valid answer for a caller that passed moves, so callers must compare
    // the sizes before indexing into the result.
    if (!program) return {};
    const MoveTypeReport report = MoveTypeChecker().check(*program);
    // The first MOVE line is the one after the paragraph header.
    const std::string bare = fixed_program("MOVET", storage, {}, head);
    const std::int64_t first_line = static_cast<std::int64_t>(std::count(bare.begin(), bare.end(), '\n')) + 2;
    std::vector<std::string> out(moves.size(), "-");
    for (const MoveFinding& f : report.findings) {
        // The subtraction is signed and its result is then cast to an unsigned type. A finding on
        // a line before the first MOVE becomes a huge index, so the one upper bound check below
        // covers both directions.
        const std::size_t i = static_cast<std::size_t>(*f.line - first_line);
        EXPECT_LT(i, moves.size()) << f.message;
        // EXPECT_LT records a failure but lets the loop run on. Without this skip the next line
        // would write past the end of out.
        if (i >= moves.size()) continue;
        // The first rule replaces the "-" placeholder and later ones are appended in report order,
        // so a pair with two findings reads like "TRUNCATION+SIGN_LOST".
        out[i] = out[i] == "-" ? f.rule : out[i] + "+" + f.rule;
    }
    // An unresolved pair has no finding and would keep its "-", looking just like a legal MOVE.
    // This check keeps the two apart; moves with names that may not resolve belong in
    // verdicts_each.
    EXPECT_EQ(report.unresolved_pairs, 0);
    // One pair per entry shows that no MOVE was lost and that none had a second target, which
    // would put the findings of two pairs into one slot.
    EXPECT_EQ(report.move_pairs, static_cast<std::int64_t>(moves.size()));
    return out;
}

// Verdicts of MOVEs whose operands are all resolved, checked one by one so
// that an unresolved pair shows as "?".
std::vector<std::string> verdicts_each(const std::vector<std::string>& storage, const std::vector<std::string>& moves,
                                       const std::string& head = "") {
    std::vector<std::string> out;
    for (const std::string& m : moves) {
        // Each MOVE gets a program of its own, so the report's totals and findings belong to that
        // MOVE alone. No line arithmetic is needed, at the price of one parse per entry.
        auto program = parse_clean(fixed_program("MOVET", storage, {"P-MAIN.", m, "STOP RUN."}, head));
        if (!program) return {};
        const MoveTypeReport report = MoveTypeChecker().check(*program);
        // This comes before the findings are read: one unresolved pair makes the whole entry "?",
        // whatever else the report holds.
        if (report.unresolved_pairs != 0) {
            out.push_back("?");
            continue;
        }
        std::string v = "-";
        for (const MoveFinding& f : report.findings) v = v == "-" ? f.rule : v + "+" + f.rule;
        out.push_back(v);
    }
    return out;
}

// --- the category pairs -------------------------------------------------------------

// One item per category, alphanumeric ones of 5 positions, numeric ones of 5
// integer digits (2 decimals where they have any), all unsigned.
const std::vector<std::string> kCategoryStorage = {
    "01 GRP.",
    "   05 GRP-A PIC X(3).",
    "   05 GRP-B PIC X(2).",
    "01 ALPHA PIC A(5).",
    "01 ALNUM PIC X(5).",
    "01 ALED PIC XX/XX.",
    "01 NAT PIC N(5).",
    "01 NINT PIC 9(5).",
    "01 NDEC PIC 9(5)V99.",
    "01 NED PIC Z(4)9.99.",
    "01 FLT USAGE COMP-2.",
    "01 IDX USAGE INDEX.",
    "01 PTR USAGE POINTER.",
    "01 FLAG PIC X.",
    "   88 FLAG-ON VALUE 'Y'.",
};

// The order here is the column order of the cells in the table below. Inserting or moving a
// receiver means changing each row at the same position, since cells are matched by index and not
// by name.
const std::vector<std::string> kReceivers = {"GRP", "ALPHA", "ALNUM", "ALED", "NAT", "NINT",
                                             "NDEC", "NED", "FLT", "IDX", "PTR", "FLAG-ON"};

// Short names of the rules, for a readable table.
const std::map<std::string, std::string> kShort = {
    {"INVALID_OPERAND", "IO"},
    {"FLOAT_TO_ALPHANUMERIC", "FA"},
    {"NONNUMERIC_TO_NUMERIC", "NN"},
    {"DECIMAL_TO_ALPHANUMERIC", "DA"},
    {"NUMERIC_TO_ALPHABETIC", "NA"},
    {"NATIONAL_TO_NON_NATIONAL", "NT"},
    {"NONDIGIT_TO_NUMERIC", "ND"},
    {"TRUNCATION", "TR"},
    {"HIGH_ORDER_TRUNCATION", "HO"},
    {"NEGATIVE_TO_UNSIGNED", "NU"},
    {"LOW_ORDER_TRUNCATION", "LO"},
    {"SIGN_LOST", "SL"},
};

// Cuts a verdict at its "+" signs and replaces each rule name with its short form, so
// "TRUNCATION+SIGN_LOST" becomes "TR+SL". The two markers "-" and "?" are no rule names and go
// back as they came.
std::string shorten(const std::string& verdict) {
    if (verdict == "-" || verdict == "?") return verdict;
    std::string out;
    std::size_t start = 0;
    // In "TRUNCATION+SIGN_LOST", 20 characters long, the first piece ends at 10 and start becomes
    // 11. The second finds no further "+", ends at 20 and sets start to 21, which stops the loop.
    while (start <= verdict.size()) {
        std::size_t end = verdict.find('+', start);
        if (end == std::string::npos) end = verdict.size();
        const auto it = kShort.find(verdict.substr(start, end - start));
        if (!out.empty()) out += "+";
        // A rule absent from kShort keeps its full name, so a newly added rule shows up readable
        // in the failure output and does not vanish from the verdict.
        out += it == kShort.end() ? verdict.substr(start, end - start) : it->second;
        start = end + 1;
    }
    return out;
}

// One row of the expected table. The cells hold short rule names as shorten writes them, "-" where
// the pair gives no finding.
struct CategoryRow {
    // Pasted unchanged after MOVE, so it may be an item name, a literal with its quotes or a
    // figurative constant.
    std::string sender;
    std::vector<std::string> cells;  // one per receiver of kReceivers
};

// Checks 23 senders against 12 receivers, 276 MOVEs in a single program. With 5 positions or 5
// integer digits on both sides, length rules stay quiet and the cells show the category rules. The
// exceptions are LO, where 2 decimals meet the integer NINT, and SL, where the float can carry a
// sign that the unsigned receivers cannot hold. An alphabetic item fails by its category (NN),
// while the literal 'ABCDE' fails by its characters (ND) and '12345' passes.
TEST(MoveTypeChecker, EverySendingAndReceivingCategoryPair) {
    // GRP ALPHA ALNUM ALED NAT NINT NDEC NED FLT IDX PTR FLAG-ON
    const std::vector<CategoryRow> rows = {
        {"GRP", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "IO", "IO", "IO"}},
        {"ALPHA", {"-", "-", "-", "-", "-", "NN", "NN", "NN", "NN", "IO", "IO", "IO"}},
        {"ALNUM", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "IO", "IO", "IO"}},
        {"ALED", {"-", "-", "-", "-", "-", "NN", "NN", "NN", "NN", "IO", "IO", "IO"}},
        {"NAT", {"-", "NT", "NT", "NT", "-", "NT", "NT", "NT", "NT", "IO", "IO", "IO"}},
        {"NINT", {"-", "NA", "-", "-", "-", "-", "-", "-", "-", "IO", "IO", "IO"}},
        {"NDEC", {"-", "DA", "DA", "DA", "-", "LO", "-", "-", "-", "IO", "IO", "IO"}},
        {"NED", {"-", "NA", "-", "-", "-", "LO", "-", "-", "-", "IO", "IO", "IO"}},
        {"FLT", {"-", "FA", "FA", "FA", "-", "SL", "SL", "SL", "-", "IO", "IO", "IO"}},
        {"IDX", {"IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO"}},
        {"PTR", {"IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO"}},
        {"FLAG-ON", {"IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO"}},
        {"'ABCDE'", {"-", "-", "-", "-", "-", "ND", "ND", "ND", "ND", "IO", "IO", "IO"}},
        {"'12345'", {"-", "-", "-", "-", "-", "-", "-", "-", "-", "IO", "IO", "IO"}},
        {"12345", {"-", "NA", "-", "-", "-", "-", "-", "-", "-", "IO", "IO", "IO"}},
        {"123.45", {"-", "DA", "DA", "DA", "-", "LO", "-", "-", "-", "IO", "IO", "IO"}},
        {"ZERO", {"-", "NA", "-", "-", "-", "-", "-", "-", "-", "IO", "IO", "IO"}},
        {"SPACE", {"-", "-", "-", "-", "-", "NN", "NN", "NN", "NN", "IO", "IO", "IO"}},
        {"HIGH-VALUE", {"-", "-", "-", "-", "-", "ND", "ND", "ND", "ND", "IO", "IO", "IO"}},
        {"LOW-VALUE", {"-", "-", "-", "-", "-", "ND", "ND", "ND", "ND", "IO", "IO", "IO"}},
        {"QUOTE", {"-", "-", "-", "-", "-", "ND", "ND", "ND", "ND", "IO", "IO", "IO"}},
        {"NULL", {"IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO", "IO"}},
        {"ALL 'X'", {"-", "-", "-", "-", "-", "ND", "ND", "ND", "ND", "IO", "IO", "IO"}},
    };
    // The moves are laid out row by row, and the checking loop below walks them in the same order
    // with one running index. NAT is row 4 counted from 0 and ALNUM column 2, so their pair is at
    // 4 * 12 + 2 = 50.
    std::vector<std::string> moves;
    for (const CategoryRow& row : rows)
        for (const std::string& receiver : kReceivers) moves.push_back("MOVE " + row.sender + " TO " + receiver);
    const std::vector<std::string> got = verdicts(kCategoryStorage, moves);
    // This has to be an ASSERT: verdicts returns an empty vector when the program does not parse,
    // and got[k] below would then read out of bounds.
    ASSERT_EQ(got.size(), moves.size());
    std::size_t k = 0;
    for (const CategoryRow& row : rows) {
        // A row with a cell too few would make row.cells[c] read past its end, so the test stops
        // here and names the sender.
        ASSERT_EQ(row.cells.size(), kReceivers.size()) << row.sender;
        for (std::size_t c = 0; c < kReceivers.size(); ++c, ++k)
            EXPECT_EQ(shorten(got[k]), row.cells[c]) << moves[k];
    }
}

// Pins the category names that findings carry for both operands. Each of the five MOVEs breaks
// exactly one rule, so the list of findings lines up with the list of MOVEs. A literal has
// "literal" added to its category, and GRP-A, an elementary item inside a group, is reported by
// its own category.
TEST(MoveTypeChecker, CategoriesOfTheOperands) {
    auto program = parse_clean(fixed_program(
        "MOVET", kCategoryStorage,
        {"P-MAIN.", "MOVE FLT TO ALPHA", "MOVE IDX TO NINT", "MOVE SPACE TO NDEC", "MOVE 1.5 TO ALNUM",
         "MOVE NAT TO GRP-A", "STOP RUN."}));
    ASSERT_TRUE(program);
    const MoveTypeReport report = MoveTypeChecker().check(*program);
    std::vector<std::pair<std::string, std::string>> categories;
    for (const MoveFinding& f : report.findings) categories.emplace_back(f.source_category, f.target_category);
    EXPECT_THAT(categories, ElementsAre(std::pair<std::string, std::string>{"float", "alphabetic"},
                                        std::pair<std::string, std::string>{"index", "numeric-integer"},
                                        std::pair<std::string, std::string>{"figurative constant", "numeric-decimal"},
                                        std::pair<std::string, std::string>{"numeric-decimal literal", "alphanumeric"},
                                        std::pair<std::string, std::string>{"national", "alphanumeric"}));
}

// --- truncation -------------------------------------------------------------------------

TEST(MoveTypeChecker, TruncationByCharactersAndGroupBytes) {
    // The lengths are chosen to fall on both sides of SHORT's 5 positions. BIN-N holds nine digits
    // in a binary field of 4 bytes, so BIN-GRP is 6 bytes long and not 11: a group is measured by
    // its storage, not by the digits of its items.
    const std::vector<std::string> storage = {
        "01 SHORT PIC X(5).",
        "01 LONG PIC X(10).",
        "01 ALPHA PIC A(8).",
        "01 BIN-GRP.",
        "   05 BIN-N PIC S9(9) COMP.",
        "   05 BIN-X PIC X(2).",
        "01 SMALL-GRP.",
        "   05 SMALL-X PIC X(3).",
        "01 NINT PIC 9(3).",
    };
    // Truncation needs a known length on both sides. SPACES and ALL 'ABCDEFG' adapt to the
    // receiver and have no length to compare, even where the repeated literal alone has 7
    // characters. LONG into NINT gives nothing because this character comparison does not apply to
    // a numeric receiver.
    EXPECT_THAT(verdicts_each(storage,
                              {
                                  "MOVE LONG TO SHORT",        // 10 > 5
                                  "MOVE SHORT TO LONG",        // padded
                                  "MOVE ALPHA TO SHORT",       // alphabetic is alphanumeric class
                                  "MOVE 'ABCDEF' TO SHORT",    // 6 characters
                                  "MOVE 'ABCDE' TO SHORT",     // fits
                                  "MOVE 'AB''CD' TO SHORT",    // 5: the doubled quote is one character
                                  "MOVE BIN-GRP TO SHORT",     // 4 + 2 bytes
                                  "MOVE SHORT TO SMALL-GRP",   // into a group of 3 bytes
                                  "MOVE ALL 'ABCDEFG' TO SHORT",  // ALL fills: no truncation
                                  "MOVE SPACES TO SMALL-GRP",
                                  "MOVE LONG TO NINT",         // not alphanumeric receiver
                              }),
                ElementsAre("TRUNCATION", "-", "TRUNCATION", "TRUNCATION", "-", "-", "TRUNCATION", "TRUNCATION", "-",
                            "-", "-"));
    // The verdict strings carry only rule names, so severity and wording are checked on a separate
    // run of the same MOVE.
    auto program = parse_clean(fixed_program("MOVET", storage, {"P-MAIN.", "MOVE BIN-GRP TO SHORT", "STOP RUN."}));
    ASSERT_TRUE(program);
    const MoveTypeReport report = MoveTypeChecker().check(*program);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].severity, "warning");
    EXPECT_EQ(report.findings[0].message,
              "The group BIN-GRP (6) is longer than the alphanumeric SHORT (5) and is truncated.");
}

TEST(MoveTypeChecker, DigitTruncation) {
    // Integer and decimal digits are compared apart. N3V2 has 3 and 2, N1V3 has 1 and 3, and the
    // edited E5 counts 5 integer digits, its Z positions included. P3 has three written digits and
    // two P positions, 5 in total, so it just fits N5.
    const std::vector<std::string> storage = {
        "01 N7 PIC 9(7).", "01 N5 PIC 9(5).", "01 N3V2 PIC 9(3)V99.", "01 N1V3 PIC 9V999.", "01 E5 PIC ZZZZ9.",
        "01 P3 PIC 999PP.",
    };
    // Literals are counted by their significant digits. 000012345 counts 5 and fits N5, while
    // 123456 counts 6 and does not. 1.250 counts 2 decimals and fits N3V2, while 1.255 counts 3
    // and loses one. The quoted '1234567' counts 7 integer digits against 5.
    EXPECT_THAT(verdicts_each(storage,
                              {
                                  "MOVE N7 TO N5",
                                  "MOVE N5 TO N7",
                                  "MOVE 123456 TO N5",
                                  "MOVE 000012345 TO N5",  // leading zeros carry no digit
                                  "MOVE N1V3 TO N3V2",     // 3 decimals into 2
                                  "MOVE 1.250 TO N3V2",    // trailing zeros carry no digit
                                  "MOVE 1.255 TO N3V2",
                                  "MOVE N7 TO N3V2",       // both at once
                                  "MOVE N7 TO E5",         // an edited receiver has digits too
                                  "MOVE E5 TO N3V2",       // de-editing
                                  "MOVE '1234567' TO N5",  // a digit literal moves as an integer
                              }),
                ElementsAre("HIGH_ORDER_TRUNCATION", "-", "HIGH_ORDER_TRUNCATION", "-", "LOW_ORDER_TRUNCATION", "-",
                            "LOW_ORDER_TRUNCATION", "HIGH_ORDER_TRUNCATION", "HIGH_ORDER_TRUNCATION",
                            "HIGH_ORDER_TRUNCATION", "HIGH_ORDER_TRUNCATION"));
    // P positions count as integer digits.
    EXPECT_THAT(verdicts_each(storage, {"MOVE P3 TO N5", "MOVE P3 TO N7"}), ElementsAre("-", "-"));
}

// --- signs ------------------------------------------------------------------------------

TEST(MoveTypeChecker, Signs) {
    // The numeric and edited items have 5 integer digits and AN has 5 positions, so no digit or
    // length rule can mix into the verdicts. The S of SN adds no position, which is why SN still
    // fits AN.
    const std::vector<std::string> storage = {
        "01 SN PIC S9(5).", "01 UN PIC 9(5).", "01 SE PIC -ZZZZ9.", "01 UE PIC ZZZZ9.", "01 AN PIC X(5).",
    };
    // Two rules share this ground. An item that can be negative gives SIGN_LOST, whatever it holds
    // at run time; a literal known to be negative gives NEGATIVE_TO_UNSIGNED. What decides on the
    // receiving side is whether its picture has a sign, so UE loses it and SE does not, though
    // both are edited.
    EXPECT_THAT(verdicts_each(storage,
                              {
                                  "MOVE SN TO UN",   // signed into unsigned
                                  "MOVE SN TO SN",
                                  "MOVE SN TO SE",   // a sign-editing receiver keeps it
                                  "MOVE SN TO UE",
                                  "MOVE SN TO AN",   // not a numeric receiver
                                  "MOVE -5 TO UN",   // negative literal
                                  "MOVE - 5 TO UN",  // its sign written apart
                                  "MOVE -5 TO SN",
                                  "MOVE -0 TO UN",   // minus zero is no negative value
                                  "MOVE +5 TO UN",
                                  "MOVE -5 TO SE",
                                  "MOVE SE TO UN",   // edited senders keep their sign
                              }),
                ElementsAre("SIGN_LOST", "-", "-", "SIGN_LOST", "-", "NEGATIVE_TO_UNSIGNED", "NEGATIVE_TO_UNSIGNED",
                            "-", "-", "-", "-", "SIGN_LOST"));
}

// --- figurative constants and literals ----------------------------------------------

TEST(MoveTypeChecker, FigurativeConstantsSingularPluralAndAll) {
    const std::vector<std::string> storage = {"01 N PIC 9(5).", "01 A PIC A(5).", "01 X PIC X(5).",
                                              "01 P USAGE POINTER."};
    // Spelling variants must give the verdict of the base constant, and ALL in front of a
    // figurative constant changes nothing. SPACES into a numeric item counts as nonnumeric by
    // category, HIGH-VALUES, LOW-VALUES and QUOTES as nondigit content. NULLS is refused even for
    // a pointer receiver.
    EXPECT_THAT(verdicts_each(storage,
                              {
                                  "MOVE ZEROES TO A",
                                  "MOVE ZEROS TO X",
                                  "MOVE SPACES TO N",
                                  "MOVE ALL SPACES TO N",
                                  "MOVE ALL ZEROS TO A",
                                  "MOVE HIGH-VALUES TO N",
                                  "MOVE LOW-VALUES TO N",
                                  "MOVE QUOTES TO N",
                                  "MOVE QUOTE TO X",
                                  "MOVE ZERO TO N",
                                  "MOVE NULLS TO P",
                                  "MOVE ALL '9' TO N",  // ALL takes its literal's class
                              }),
                ElementsAre("NUMERIC_TO_ALPHABETIC", "-", "NONNUMERIC_TO_NUMERIC", "NONNUMERIC_TO_NUMERIC",
                            "NUMERIC_TO_ALPHABETIC", "NONDIGIT_TO_NUMERIC", "NONDIGIT_TO_NUMERIC",
                            "NONDIGIT_TO_NUMERIC", "-", "-", "INVALID_OPERAND", "-"));
}

TEST(MoveTypeChecker, ReadsConstantOperands) {
    // One operand text and what reading it must give. An empty optional is itself an expectation:
    // it is compared like a value, so a length or digit count that turns up where none belongs
    // fails the case.
    struct Case {
        std::string text;
        // When false, the fields after it are placeholders and are not compared.
        bool resolved;
        std::string category;
        // Characters between the quotes after decoding: a doubled quote counts once and a
        // hexadecimal literal one character per two digits, so X'C1C2' has 2. Numeric literals and
        // figurative constants have none.
        std::optional<std::int64_t> length;
        // Significant digits only, and separate from the length: '0042' is 4 characters long but
        // has 2 integer digits. A quoted literal has digit counts only if it consists of digits,
        // so 'ABC' and the empty literal have none.
        std::optional<std::int64_t> integer_digits;
        // Trailing zeros do not count, so -3.140 has 2. For 0.0 nothing is left on either side,
        // yet the category stays decimal because the point was written.
        std::optional<std::int64_t> decimal_digits;
        bool negative;
    };
    const std::vector<Case> cases = {
        {"'ABC'", true, "alphanumeric literal", 3, std::nullopt, std::nullopt, false},
        {"\"A\"\"B\"", true, "alphanumeric literal", 3, std::nullopt, std::nullopt, false},
        {"X'C1C2'", true, "alphanumeric literal", 2, std::nullopt, std::nullopt, false},
        {"'0042'", true, "alphanumeric literal", 4, 2, 0, false},
        {"''", true, "alphanumeric literal", 0, std::nullopt, std::nullopt, false},
        {"42", true, "numeric-integer literal", std::nullopt, 2, 0, false},
        {"-3.140", true, "numeric-decimal literal", std::nullopt, 1, 2, true},
        {"+.5", true, "numeric-decimal literal", std::nullopt, 0, 1, false},
        {"0.0", true, "numeric-decimal literal", std::nullopt, 0, 0, false},
        {"HIGH-VALUES", true, "figurative constant", std::nullopt, std::nullopt, std::nullopt, false},
        {"ALL 'AB'", true, "alphanumeric literal", std::nullopt, std::nullopt, std::nullopt, false},
        {"RETURN-CODE", true, "numeric-integer", std::nullopt, std::nullopt, std::nullopt, false},
        {"LENGTH OF WS-REC", true, "numeric-integer", std::nullopt, std::nullopt, std::nullopt, false},
        {"LENGTH IN WS-REC", true, "numeric-integer", std::nullopt, std::nullopt, std::nullopt, false},
        {"'ABC", false, "", std::nullopt, std::nullopt, std::nullopt, false},         // unclosed
        {"'AB' 'C'", false, "", std::nullopt, std::nullopt, std::nullopt, false},     // text after the literal
        {"1.2.3", false, "", std::nullopt, std::nullopt, std::nullopt, false},
        {"-", false, "", std::nullopt, std::nullopt, std::nullopt, false},
        {"ALL", false, "", std::nullopt, std::nullopt, std::nullopt, false},
        {"ALL WS-X", false, "", std::nullopt, std::nullopt, std::nullopt, false},
        {"LENGTH", false, "", std::nullopt, std::nullopt, std::nullopt, false},
        {"WS-X", false, "", std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The function sees the text alone and no program. A plain data name such as WS-X
        // therefore stays unresolved here, while RETURN-CODE and LENGTH OF need no look at the
        // data items to be known as integers.
        const MoveOperand op = read_constant_operand(c.text);
        EXPECT_EQ(op.resolved, c.resolved) << c.text;
        // The remaining members have no expected values for an operand that was not resolved.
        if (!c.resolved) continue;
        EXPECT_EQ(op.category, c.category) << c.text;
        EXPECT_EQ(op.length, c.length) << c.text;
        EXPECT_EQ(op.integer_digits, c.integer_digits) << c.text;
        EXPECT_EQ(op.decimal_digits, c.decimal_digits) << c.text;
        EXPECT_EQ(op.is_negative, c.negative) << c.text;
    }
    // The fills flag is the counterpart of the missing length of ALL 'AB' in the table: the
    // literal repeats to the size of its receiver, so it has no length of its own.
    EXPECT_TRUE(read_constant_operand("ALL 'AB'").fills);
    EXPECT_EQ(read_constant_operand("ZEROES").figurative, Figurative::ZERO);
    EXPECT_EQ(read_constant_operand("ALL QUOTES").figurative, Figurative::QUOTE);
    // Lower case is recognised as well as the plural form.
    EXPECT_EQ(read_constant_operand("nulls").figurative, Figurative::NULL_VALUE);
}

// --- reference modification, qualifiers, unresolved names -----------------------------

const std::vector<std::string> kNamesStorage = {
    "01 G.",
    "   05 A PIC X(5).",
    "   05 T PIC 9(3) OCCURS 5.",
    "   05 SUB.",
    "      10 C PIC X(8).",
    "01 H.",
    "   05 A PIC X(8).",
    "   05 SUB.",
    "      10 C PIC 9(4).",
    "      10 FLAG PIC X.",
    "         88 FLAG-ON VALUE 'Y'.",
    "01 I PIC 9.",
    "01 NUM PIC 9(3)V99.",
    "01 ALPHA PIC A(3).",
};

TEST(MoveTypeChecker, ReferenceModification) {
    // A reference modified operand is judged as alphanumeric with the written length, whatever its
    // item is. NUM (1 : 2) may therefore go to ALPHA, where NUM itself would be refused as a
    // decimal, and as a receiver it is 2 characters long, so the 5 of A OF G are cut. A length
    // that is left out or is a data name gives no truncation verdict; a start that is a data name
    // does not matter.
    EXPECT_THAT(verdicts_each(kNamesStorage,
                              {
                                  "MOVE A OF H (1 : 7) TO A OF G",  // alphanumeric of 7 into 5
                                  "MOVE A OF H (1 : 5) TO A OF G",
                                  "MOVE A OF H (2 : ) TO A OF G",   // length unknown
                                  "MOVE A OF H (I : 2) TO A OF G",
                                  "MOVE NUM (1 : 2) TO ALPHA",      // alphanumeric, not numeric
                                  "MOVE A OF G TO NUM (1 : 2)",     // receiving: 5 into 2
                                  "MOVE NUM (1 : I) TO ALPHA",      // a length not literal
                              }),
                ElementsAre("TRUNCATION", "-", "-", "-", "-", "TRUNCATION", "-"));
}

TEST(MoveTypeChecker, QualifiedSubscriptedAndAmbiguousNames) {
    // A name resolves only if exactly one item matches its qualifiers, read from the nearest group
    // outwards with gaps allowed. C OF SUB still matches under both G and H and so stays "?". A
    // level-88 name does resolve, and the finding then says that it cannot be an operand. C OF G
    // into C OF H is clean because an alphanumeric item may go to a numeric one.
    EXPECT_THAT(verdicts_each(kNamesStorage,
                              {
                                  "MOVE A OF H TO A OF G",        // 8 into 5
                                  "MOVE A IN G TO A IN H",
                                  "MOVE C OF SUB OF G TO A OF G",  // two qualifiers, nearest first
                                  "MOVE C OF G TO C OF H",        // a qualifier may skip a level
                                  "MOVE C OF H OF SUB TO A OF G",  // qualifiers out of order
                                  "MOVE C OF SUB TO A OF G",      // still ambiguous
                                  "MOVE A TO A OF G",             // ambiguous
                                  "MOVE A OF NOWHERE TO A OF G",  // unmatched qualifier
                                  "MOVE T (I) TO NUM",
                                  "MOVE T OF G (I) TO NUM",
                                  "MOVE FLAG-ON OF FLAG TO A OF G",  // a level-88 qualified by its item
                                  "MOVE FLAG-ON OF H TO A OF G",
                                  "MOVE NOSUCH TO A OF G",
                              }),
                ElementsAre("TRUNCATION", "-", "TRUNCATION", "-", "?", "?",
                            "?", "?", "-", "-", "INVALID_OPERAND", "INVALID_OPERAND", "?"));
}

TEST(MoveTypeChecker, UnresolvedOperandsAreCountedNotJudged) {
    // The three MOVEs have 1, 2 and 3 targets, which makes 6 pairs. The function call and NOSUCH
    // as senders leave 1 + 2 pairs unresolved, NOSUCH as a receiver one more. That leaves the two
    // pairs of the last MOVE whose receivers are known.
    auto program = parse_clean(fixed_program(
        "MOVET", kNamesStorage,
        {"P-MAIN.", "MOVE FUNCTION UPPER-CASE (A OF G) TO A OF H", "MOVE NOSUCH TO A OF G, NUM",
         "MOVE A OF G TO A OF H, NOSUCH, ALPHA", "STOP RUN."}));
    ASSERT_TRUE(program);
    const MoveTypeReport report = MoveTypeChecker().check(*program);
    EXPECT_EQ(report.move_statements, 3);
    EXPECT_EQ(report.move_pairs, 6);
    EXPECT_EQ(report.checked_pairs, 2);
    EXPECT_EQ(report.unresolved_pairs, 4);
    EXPECT_EQ(report.unchecked, 4);
    // A bad target must not stop the walk through its statement: ALPHA stands after NOSUCH in the
    // list and is still judged, its 3 positions against the 5 of A OF G.
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].target, "ALPHA");
}

// An integer item moves into an alphanumeric one as its digits, left
// justified, whatever its usage: the digits past the receiver are lost.
TEST(MoveTypeChecker, AnIntegerItemLongerThanItsAlphanumericReceiverTruncates) {
    const std::vector<std::string> storage = {"01 N5 PIC 9(5).",      "01 S5 PIC S9(5).", "01 B5 PIC 9(5) COMP.",
                                              "01 N3 PIC 9(3).",      "01 X3 PIC X(3).",  "01 X5 PIC X(5).",
                                              "01 E3 PIC XBX.",       "01 G3.",           "   05 G3-A PIC X(3)."};
    // Digits are compared with receiving positions. B5 counts as 5 although its binary storage is
    // smaller, the S of S5 is not counted, and XBX offers 3 positions with its inserted blank
    // included. N3 and N5 into items at least as long give nothing.
    EXPECT_THAT(verdicts_each(storage, {"MOVE N5 TO X3", "MOVE N5 TO X5", "MOVE N3 TO X3", "MOVE S5 TO X3",
                                        "MOVE B5 TO X3", "MOVE N5 TO E3", "MOVE N3 TO X5"}),
                ElementsAre("TRUNCATION", "-", "-", "TRUNCATION", "TRUNCATION", "TRUNCATION", "-"));
    auto program = parse_clean(fixed_program("MOVET", storage, {"P-MAIN.", "MOVE N5 TO X3", "STOP RUN."}));
    ASSERT_TRUE(program);
    const MoveTypeReport report = MoveTypeChecker().check(*program);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].severity, "warning");
    // The message gives the sender's size in digits and the receiver's in characters, a different
    // wording from the one for groups.
    EXPECT_EQ(report.findings[0].message,
              "The numeric-integer N5 (5 digits) is longer than the alphanumeric X3 (3) and its last digits are "
              "truncated.");
}

// A pair whose truncation cannot be judged for want of a length counts as
// unchecked beside the unresolved ones.
TEST(MoveTypeChecker, PairsWithoutALengthToJudgeAreUnchecked) {
    // L is a data name, so the first two MOVEs have a length that cannot be known from the source,
    // once on the sending side and once on the receiving side.
    auto program = parse_clean(fixed_program(
        "MOVET", {"01 X5 PIC X(5).", "01 X3 PIC X(3).", "01 L PIC 9."},
        {"P-MAIN.", "MOVE X5 (1 : L) TO X3", "MOVE X5 TO X3 (1 : L)", "MOVE X5 TO X3", "MOVE NOSUCH TO X3",
         "STOP RUN."}));
    ASSERT_TRUE(program);
    const MoveTypeReport report = MoveTypeChecker().check(*program);
    EXPECT_EQ(report.move_pairs, 4);
    // Pairs without a length still count as checked, since their categories were compared. They
    // count as unchecked too, so the two totals overlap: 3 checked and 1 unresolved make the 4
    // pairs, while unchecked is 2 without a length plus 1 unresolved.
    EXPECT_EQ(report.checked_pairs, 3);
    EXPECT_EQ(report.unresolved_pairs, 1);
    EXPECT_EQ(report.unchecked, 3);
}

// An entry without PICTURE (a COPY left unexpanded inside it, in the
// corpus) has no category; a floating-point one needs none.
TEST(MoveTypeChecker, ItemWithoutPictureIsUnresolvedUnlessFloat) {
    // NO-PIC has neither a picture nor subordinate items, so it can be taken neither for an
    // elementary item nor for a group. It is tried as receiver and as sender, because either side
    // alone must leave the pair unresolved.
    EXPECT_THAT(verdicts_each({"01 NO-PIC.", "01 FLT USAGE COMP-1.", "01 A PIC A(3)."},
                              {"MOVE SPACES TO NO-PIC", "MOVE NO-PIC TO A", "MOVE FLT TO A"}),
                ElementsAre("?", "?", "FLOAT_TO_ALPHANUMERIC"));
}

TEST(MoveTypeChecker, FileNameQualifiesItsRecord) {
    // FIELD-A exists twice, with 9 characters in the file's record and 4 in WS-REC, so a
    // TRUNCATION verdict proves that the sender was found through the file name.
    const std::string head =
        "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
        "           SELECT IN-FILE ASSIGN TO 'IN.DAT'.\n       DATA DIVISION.\n       FILE SECTION.\n"
        "       FD IN-FILE.\n       01 IN-REC.\n          05 FIELD-A PIC X(9).\n";
    // The file name acts as the outermost qualifier, above the record. Naming it nearer than
    // IN-REC breaks the order from inside out, and the third MOVE does not resolve.
    EXPECT_THAT(verdicts_each({"01 WS-REC.", "   05 FIELD-A PIC X(4)."},
                              {"MOVE FIELD-A OF IN-FILE TO FIELD-A OF WS-REC",
                               "MOVE FIELD-A OF IN-REC OF IN-FILE TO FIELD-A OF WS-REC",
                               "MOVE FIELD-A OF IN-FILE OF IN-REC TO FIELD-A OF WS-REC"},
                              head),
                ElementsAre("TRUNCATION", "TRUNCATION", "?"));
}

// The bad operand texts of a damaged parse: each pair unresolved, the run whole.
TEST(MoveTypeChecker, BadOperandTextsAreUnresolved) {
    // One checker serves the eleven programs in turn, so a text that fails must leave nothing
    // behind that disturbs the next check.
    MoveTypeChecker checker;
    for (const char* text : {"A OF G (1", "A OF G ) (", "A OF", "A OF G OF", "A B", "A (1 : 2) OF G", "( )",
                             "A (1 : 2) (1 : 3)", "'OPEN", "FUNCTION MAX (1 2)", ""}) {
        // A valid MOVE is parsed first and altered afterwards, so the text under test reaches the
        // checker without passing through the parser. Each round parses anew because the statement
        // is changed in place.
        auto program = parse_clean(fixed_program("MOVET", kNamesStorage, {"P-MAIN.", "MOVE I TO NUM", "STOP RUN."}));
        ASSERT_TRUE(program);
        // Put the damaged text in place of the parsed source.
        auto* move = dynamic_cast<models::statements::MoveStatement*>(
            program->procedure_division()->paragraphs().front()->statements().front());
        // The cast gives null if the first statement is not a MOVE, and the next line would then
        // dereference it.
        ASSERT_NE(move, nullptr);
        // The target NUM stays valid, so the one unresolved pair expected below can only come from
        // this source text.
        move->source = text;
        const MoveTypeReport report = checker.check(*program);
        EXPECT_EQ(report.unresolved_pairs, 1) << text;
        EXPECT_THAT(report.findings, IsEmpty()) << text;
    }
}

// --- CORRESPONDING, the walk and the document -------------------------------------------

TEST(MoveTypeChecker, CorrespondingIsSkippedAndCounted) {
    // Both spellings, CORRESPONDING and CORR, count as statements but form no pairs: 3 statements,
    // 2 skipped, 1 pair. The plain MOVE after them shows that the check goes on.
    auto program = parse_clean(fixed_program("MOVET", kNamesStorage,
                                             {"P-MAIN.", "MOVE CORRESPONDING H TO G", "MOVE CORR G TO H",
                                              "MOVE ALPHA TO NUM", "STOP RUN."}));
    ASSERT_TRUE(program);
    const MoveTypeReport report = MoveTypeChecker().check(*program);
    EXPECT_EQ(report.move_statements, 3);
    EXPECT_EQ(report.corresponding_skipped, 2);
    EXPECT_EQ(report.move_pairs, 1);
    EXPECT_EQ(report.checked_pairs, 1);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].rule, "NONNUMERIC_TO_NUMERIC");
}

TEST(MoveTypeChecker, WalksNestedStatementsOfItsOwnProgramOnly) {
    // INNER is contained in OUTER and repeats the forbidden MOVE A TO N. If the walk entered
    // contained programs, there would be a third statement and a third finding. The two MOVEs of
    // OUTER sit in an IF branch and in a PERFORM within the ELSE branch, so both kinds of nesting
    // must be followed.
    const std::string text =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. OUTER.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01 A PIC A(3).\n       01 N PIC 9(3).\n"
        "       PROCEDURE DIVISION.\n       MAIN-SECTION SECTION.\n       FIRST-PARA.\n"
        "           IF N = 1\n               MOVE A TO N\n           ELSE\n"
        "               PERFORM 2 TIMES\n                   MOVE 1.5 TO A\n               END-PERFORM\n"
        "           END-IF.\n           STOP RUN.\n"
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. INNER.\n       DATA DIVISION.\n"
        "       WORKING-STORAGE SECTION.\n       01 A PIC A(3).\n       01 N PIC 9(3).\n"
        "       PROCEDURE DIVISION.\n       INNER-PARA.\n           MOVE A TO N.\n"
        "       END PROGRAM INNER.\n       END PROGRAM OUTER.\n";
    auto program = parse_clean(text);
    ASSERT_TRUE(program);
    const MoveTypeReport report = MoveTypeChecker().check(*program);
    EXPECT_EQ(report.move_statements, 2);
    ASSERT_EQ(report.findings.size(), 2u);
    EXPECT_EQ(report.findings[0].rule, "NONNUMERIC_TO_NUMERIC");
    // The paragraph is reported, not the section MAIN-SECTION around it.
    EXPECT_EQ(report.findings[0].paragraph, "FIRST-PARA");
    // Lines and columns count from 1. The MOVE is on the eleventh line of the text behind 15
    // blanks, so its column is 16. Adding a line to the text above shifts these numbers.
    EXPECT_EQ(report.findings[0].line, 11);
    EXPECT_EQ(report.findings[0].column, 16);
    EXPECT_EQ(report.findings[1].rule, "DECIMAL_TO_ALPHANUMERIC");
    EXPECT_EQ(report.findings[1].line, 14);
}

// 10,000 nested IFs around the MOVEs, and a record 10,000 groups deep
// whose innermost item is named qualified by the outermost group.
TEST(MoveTypeChecker, DeepStatementsAndRecords) {
    // The tree is put together from model objects, so the depth does not depend on the parser. A
    // single location serves for almost all nodes, since this test checks no positions. A walk
    // that called itself once per level would need 10,000 frames here, and the model's destructors
    // meet the same depth when the program goes away.
    const models::SourceLocation loc(1, 8);
    auto program = std::make_unique<models::CobolProgram>("DEEP", loc);
    auto data = std::make_unique<models::CobolDivision>("DATA", loc);
    auto storage = std::make_unique<models::CobolSection>("WORKING-STORAGE", loc);
    auto leaf = std::make_unique<models::CobolDataItem>("LEAF", 49, loc);
    leaf->set_picture_clause(std::make_unique<models::PictureClause>("X(10)", loc));
    std::unique_ptr<models::CobolDataItem> inner = std::move(leaf);
    // Builds the record from the inside out: each pass makes a new group the owner of what was
    // built so far. The last pass, 9999, names the outermost group TOP. Nesting comes from
    // add_child alone; the equal level numbers of the groups play no part.
    for (int i = 0; i < 10000; ++i) {
        auto group = std::make_unique<models::CobolDataItem>(i == 9999 ? "TOP" : "G-" + std::to_string(i), 5, loc);
        group->add_child(std::move(inner));
        inner = std::move(group);
    }
    storage->add_data_item(std::move(inner));
    auto shorter = std::make_unique<models::CobolDataItem>("SHORT", 1, loc);
    shorter->set_picture_clause(std::make_unique<models::PictureClause>("X(5)", loc));
    storage->add_data_item(std::move(shorter));
    data->add_section(std::move(storage));
    program->add_division(std::move(data));

    // Makes a new statement on each call, because the IF that takes it becomes its owner.
    auto move = [&](const std::string& from) {
        auto m = std::make_unique<models::statements::MoveStatement>(models::SourceLocation(20000, 12));
        m->set_source(from);
        m->add_target("SHORT");
        return m;
    };
    std::unique_ptr<models::statements::CobolStatement> nest;
    // Same method for the statements. On the first pass nest is still null, so the innermost IF
    // receives the two MOVEs; each later IF receives the one built before it.
    for (int i = 0; i < 10000; ++i) {
        auto next = std::make_unique<models::statements::IfStatement>(loc);
        if (nest) next->add_then_statement(std::move(nest));
        else {
            next->add_then_statement(move("LEAF OF TOP"));
            next->add_then_statement(move("TOP"));
        }
        nest = std::move(next);
    }
    auto procedure = std::make_unique<models::CobolDivision>("PROCEDURE", loc);
    auto para = std::make_unique<models::CobolParagraph>("DEEP-PARA", loc);
    para->add_statement(std::move(nest));
    procedure->add_paragraph(std::move(para));
    program->add_division(std::move(procedure));

    const MoveTypeReport report = MoveTypeChecker().check(*program);
    // LEAF OF TOP has to be matched across the 9,999 groups between the two names, and the length
    // of TOP has to be summed up from the bottom of the same chain. Both come to 10 characters
    // against the 5 of SHORT.
    EXPECT_EQ(report.checked_pairs, 2);
    ASSERT_EQ(report.findings.size(), 2u);
    EXPECT_EQ(report.findings[0].rule, "TRUNCATION");
    EXPECT_EQ(report.findings[0].paragraph, "DEEP-PARA");
    EXPECT_EQ(report.findings[1].message,
              "The group TOP (10) is longer than the alphanumeric SHORT (5) and is truncated.");
}

TEST(MoveTypeChecker, DocumentKeys) {
    auto program = parse_clean(fixed_program(
        "MOVET", kNamesStorage, {"P-MAIN.", "MOVE ALPHA TO NUM", "MOVE A OF H TO A OF G", "MOVE NUM TO I",
                                 "STOP RUN."}));
    ASSERT_TRUE(program);
    const Json doc = MoveTypeChecker().check(*program).to_dict();
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    // ElementsAre compares in order, so for the three key lists moving a key fails the test just
    // as renaming it does.
    EXPECT_THAT(keys, ElementsAre("findings", "summary"));
    std::vector<std::string> finding_keys;
    // Reading the first finding relies on the first MOVE of the program being one that is
    // reported.
    for (auto it = doc["findings"][0].begin(); it != doc["findings"][0].end(); ++it) finding_keys.push_back(it.key());
    EXPECT_THAT(finding_keys, ElementsAre("rule", "severity", "paragraph", "line", "column", "source",
                                          "source_category", "target", "target_category", "message"));
    std::vector<std::string> summary_keys;
    for (auto it = doc["summary"].begin(); it != doc["summary"].end(); ++it) summary_keys.push_back(it.key());
    EXPECT_THAT(summary_keys, ElementsAre("move_statements", "move_pairs", "checked_pairs", "unresolved_pairs",
                                          "unchecked", "corresponding_skipped", "error_count", "warning_count",
                                          "info_count"));
    EXPECT_EQ(doc["summary"]["error_count"], 1);
    EXPECT_EQ(doc["summary"]["warning_count"], 2);
    EXPECT_EQ(doc["summary"]["info_count"], 1);
    EXPECT_EQ(doc["findings"][0]["message"], "Moving the alphabetic ALPHA to the numeric-decimal NUM is not allowed.");
}

TEST(MoveTypeChecker, ProgramWithoutProcedureDivision) {
    // With no procedure division there is nothing to walk. The report must still come out as a
    // document with both parts, an empty list and zero counts.
    auto program = parse_clean("       IDENTIFICATION DIVISION.\n       PROGRAM-ID. NOPROC.\n");
    ASSERT_TRUE(program);
    const Json doc = MoveTypeChecker().check(*program).to_dict();
    EXPECT_THAT(doc["findings"], IsEmpty());
    EXPECT_EQ(doc["summary"]["move_statements"], 0);
}

}  // namespace
}  // namespace trellan::analysis
