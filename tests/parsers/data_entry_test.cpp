// The data description entry parser: header, clause loop, and the PICTURE,
// VALUE, USAGE and OCCURS readers, on tokens from the lexer and by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsers/data_test_util.h"
#include "parsers/divisions/data_division.h"

using namespace trellan;
using namespace data_test;
using parsers::divisions::DataDivisionParser;
using parsers::divisions::DataItemClauseParser;

namespace {

// The fixture stays where it is built: the parser holds the address of the host beside it, so the
// two must live together. Setting the host after construction is enough, since warnings raised by
// the inner clause parser still arrive in host.warnings.
struct Fixture {
    RecordingHost host;
    DataDivisionParser parser;
    Fixture() { parser.host = &host; }
    // Calls the clause parser directly, so the stream must already stand on a level number. Line
    // ends in front of an entry are not skipped here; tests that read several entries consume them
    // between calls. The result is null when no entry starts at the current token.
    std::unique_ptr<models::CobolDataItem> entry(ITokenStream& s) { return parser._clause_parser.parse_data_item(s); }
};

// --- PICTURE ---------------------------------------------------------------

struct PictureCase {
    const char* source;  // the text after PIC
    const char* pattern;  // "" for none
    const char* next;     // value of the token left current ("" at the end)
};

class PictureFromTokens : public testing::TestWithParam<PictureCase> {};

// The stream starts right after the word PIC, so the reader is tested without the entry loop.
// Three things are checked: the pattern, the token left for the next clause, and that none of
// these sources raises a warning.
TEST_P(PictureFromTokens, CollectsThePattern) {
    const PictureCase& c = GetParam();
    Fixture f;
    ITokenStream s = stream_of(c.source, false);
    auto pattern = f.parser._parse_picture_clause(s);
    // An empty expectation means that no pattern came back, so this table cannot express a pattern
    // that is present but empty; PatternTokenEndingInAPeriodEndsThePattern covers that. The
    // streamed *pattern is evaluated only when the assertion fails, which is when the optional
    // holds a value.
    if (*c.pattern)
        EXPECT_EQ(pattern.value_or("<none>"), c.pattern);
    else
        EXPECT_FALSE(pattern.has_value()) << *pattern;
    const Token* next = s.peek();
    // A picture can end at a line end that stays in the stream, as in "9(7)\n V99.", so line ends
    // are passed over until the token the case names. A case that expects "\n" itself turns the
    // skipping off.
    while (next && next->type == TokenType::NEWLINE && std::string(c.next) != "\n") {
        s.consume();
        next = s.peek();
    }
    // At the end of the stream peek gives null, which is turned into an empty string to match the
    // "" of the cases.
    EXPECT_EQ(next ? next->value : std::string(), c.next);
    EXPECT_TRUE(f.host.warnings.empty());
}

// The rows come in contrasting pairs. "ZZ,ZZ9.99-." keeps its inner period because 99 follows it
// directly, while "ZZ,ZZ9. 99-." ends at "ZZ,ZZ9" because of the blank. "9 (5)." stops before the
// detached parenthesis, giving "9". A line end closes "9(7)\n V99." after "9(7)", but inside open
// parentheses it does not: "X(\n 3)." still gives "X(3)". A leading IS is dropped, and a clause
// word such as VALUE in the first place means no pattern.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PictureFromTokens,
    testing::Values(PictureCase{"X(10).", "X(10)", "."}, PictureCase{"ZZ,ZZ9.99-.", "ZZ,ZZ9.99-", "."},
                    PictureCase{"ZZ,ZZ9. 99-.", "ZZ,ZZ9", "."}, PictureCase{"S9(5)V99 COMP-3.", "S9(5)V99", "COMP-3"},
                    PictureCase{"$$$,$$9.99.", "$$$,$$9.99", "."}, PictureCase{"9(5).", "9(5)", "."},
                    PictureCase{"X(5)VALUE \"A\".", "X(5)", "VALUE"}, PictureCase{"-ZZ9.", "-ZZ9", "."},
                    PictureCase{"XXBXX/99.", "XXBXX/99", "."}, PictureCase{"9(3).99CR.", "9(3).99CR", "."},
                    PictureCase{"*,**9.", "*,**9", "."}, PictureCase{"IS X.", "X", "."},
                    PictureCase{"9 (5).", "9", "("}, PictureCase{".", "", "."},
                    PictureCase{"VALUE 1.", "", "VALUE"}, PictureCase{"", "", ""},
                    PictureCase{"9(7)\n V99.", "9(7)", "V99"}, PictureCase{"\n IS\n X(3).", "X(3)", "."},
                    PictureCase{"9.(3)", "9", "."}, PictureCase{"X(3) SYNC.", "X(3)", "SYNC"},
                    PictureCase{"X(3) blank when zero.", "X(3)", "blank"},
                    PictureCase{"X(3 VALUE 1.", "X(3", "VALUE"},
                    // The character-string ends at the first blank.
                    PictureCase{"S9(3) LEADING SEPARATE.", "S9(3)", "LEADING"},
                    PictureCase{"S9 TRAILING VALUE 0.", "S9", "TRAILING"}, PictureCase{"XX YY.", "XX", "YY"},
                    PictureCase{"X(\n 3).", "X(3)", "."},
                    // A period right before the separator is the picture's last.
                    PictureCase{"9(3)..", "9(3).", "."}, PictureCase{"ZZ9.. ", "ZZ9.", "."},
                    PictureCase{"9(3). .", "9(3)", "."}));

TEST(PictureClause, DecimalPointNeedsAnAdjacentPieceOnTheSameLine) {
    const Token period = tok(TokenType::PERIOD, ".", 3, 10);
    const Token adjacent = tok(TokenType::LEVEL_NUMBER, "99", 3, 11);
    const Token after_blank = tok(TokenType::LEVEL_NUMBER, "99", 3, 12);
    const Token next_line = tok(TokenType::LEVEL_NUMBER, "99", 4, 11);
    // This token and the end marker below stand in the right column but are refused for their
    // type. The table above shows the effect: "9.(3)" gives the pattern "9".
    const Token paren = tok(TokenType::LEFT_PAREN, "(", 3, 11);
    const Token eof = tok(TokenType::EOF_, "", 3, 11);
    const Token no_location = tok(TokenType::LEVEL_NUMBER, "99", 0, 0);
    EXPECT_TRUE(DataItemClauseParser::_period_is_picture_decimal(period, &adjacent));
    EXPECT_FALSE(DataItemClauseParser::_period_is_picture_decimal(period, &after_blank));
    EXPECT_FALSE(DataItemClauseParser::_period_is_picture_decimal(period, &next_line));
    EXPECT_FALSE(DataItemClauseParser::_period_is_picture_decimal(period, &paren));
    EXPECT_FALSE(DataItemClauseParser::_period_is_picture_decimal(period, &eof));
    EXPECT_FALSE(DataItemClauseParser::_period_is_picture_decimal(period, &no_location));
    EXPECT_FALSE(DataItemClauseParser::_period_is_picture_decimal(period, nullptr));
}

// With the period missing, the line end closes the picture, and a warning is raised when the next
// line looks like a new entry. Digits that could also be picture text, such as 99, 90 or 09, need
// a name after them to count: "90 FILLER" warns, while "99." and "09 VALUE" do not.
TEST(PictureClause, StopsAtTheNextEntryWhenThePeriodIsMissing) {
    struct Case {
        const char* source;
        const char* pattern;
        bool warned;
    };
    const Case cases[] = {
        {"9(5)\n 05 B PIC X.", "9(5)", true},
        {"X(5)\n 05 REDEFINES A.", "X(5)", true},   // the digit 5: a level number whatever follows
        {"9\n 99.", "9", false},                    // a line end ends the picture
        {"9\n 90 FILLER PIC X.", "9", true},
        {"9\n 09 VALUE 1.", "9", false},
        {"X(5)\n\n\n 05 B PIC X.", "X(5)", true},
    };
    for (const Case& c : cases) {
        Fixture f;
        ITokenStream s = stream_of(c.source, false);
        EXPECT_EQ(f.parser._parse_picture_clause(s).value_or("<none>"), c.pattern) << c.source;
        EXPECT_EQ(f.host.warnings.size(), c.warned ? 1U : 0U) << c.source;
        if (c.warned) {
            // The reader stops in front of the line end and does not consume it, so the entry that
            // follows is still whole for the caller.
            EXPECT_EQ(s.peek()->type, TokenType::NEWLINE) << c.source;
            EXPECT_NE(f.host.warnings[0].find("PICTURE clause has no terminating period before line "),
                      std::string::npos);
        }
    }
}

TEST(PictureClause, MissingPeriodWarningText) {
    Fixture f;
    ITokenStream s(std::vector<Token>{tok(TokenType::IDENTIFIER, "X", 4, 20), tok(TokenType::NEWLINE, "\n", 4, 21),
                                      tok(TokenType::LEVEL_NUMBER, "05", 5, 8),
                                      tok(TokenType::IDENTIFIER, "B", 5, 11)});
    EXPECT_EQ(f.parser._parse_picture_clause(s).value_or(""), "X");
    ASSERT_EQ(f.host.warnings.size(), 1U);
    EXPECT_EQ(f.host.warnings[0],
              "PICTURE clause has no terminating period before line 5: stopped at what looks like the next data "
              "item's level number and name; the terminating period may have been lost to fixed-format column-72 "
              "truncation");
    // No line: the " before line" part is left out. No host: nothing fails.
    f.host.warnings.clear();
    Token unlocated = tok(TokenType::LEVEL_NUMBER, "05", 0, 0);
    f.parser._clause_parser._warn_picture_clause_missing_terminator(&unlocated);
    // rfind with start position 0 can match at the beginning only, so this is a test for a prefix.
    // The colon right after "period" shows that the line part is gone.
    EXPECT_EQ(f.host.warnings.at(0).rfind("PICTURE clause has no terminating period: stopped at", 0), 0U);
    DataItemClauseParser orphan(nullptr);
    // There is nothing to assert here; the test passes if the call returns with a null host.
    orphan._warn_picture_clause_missing_terminator(&unlocated);
}

// Here the period is part of the number token "99." and there is no separate PERIOD token. It is
// cut from the pattern and also ends it, so NEXT is left for the caller.
TEST(PictureClause, PatternTokenEndingInAPeriodEndsThePattern) {
    Fixture f;
    ITokenStream s(std::vector<Token>{tok(TokenType::NUMERIC_LITERAL, "99.", 1, 5),
                                      tok(TokenType::IDENTIFIER, "NEXT", 1, 9)});
    EXPECT_EQ(f.parser._parse_picture_clause(s).value_or(""), "99");
    EXPECT_EQ(s.peek()->value, "NEXT");
    // Only a period: an empty pattern, which is not none.
    ITokenStream dot(std::vector<Token>{tok(TokenType::NUMERIC_LITERAL, ".", 1, 5)});
    auto empty = f.parser._parse_picture_clause(dot);
    // Has to be an ASSERT, because the next line reads the optional.
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
    // Inside parentheses the text is taken whole.
    ITokenStream inside(std::vector<Token>{tok(TokenType::IDENTIFIER, "X", 1, 5), tok(TokenType::LEFT_PAREN, "(", 1, 6),
                                           tok(TokenType::NUMERIC_LITERAL, "9.", 1, 7),
                                           tok(TokenType::RIGHT_PAREN, ")", 1, 9), tok(TokenType::PERIOD, ".", 1, 10)});
    EXPECT_EQ(f.parser._parse_picture_clause(inside).value_or(""), "X(9.)");
}

// --- VALUE -------------------------------------------------------------------

struct ValueCase {
    const char* source;
    const char* value;  // "" for none
    const char* next;
};

class ValueForms : public testing::TestWithParam<ValueCase> {};

// The reader starts after the word VALUE and takes one operand. What is left matters as much as
// the result: from "1 2 3." it takes 1 and leaves 2, and from "1 THRU 5." it leaves THRU.
TEST_P(ValueForms, ReadsOneOperand) {
    const ValueCase& c = GetParam();
    Fixture f;
    ITokenStream s = stream_of(c.source, false);
    auto value = f.parser._parse_value_clause(s);
    if (*c.value)
        EXPECT_EQ(value.value_or("<none>"), c.value);
    else
        EXPECT_FALSE(value.has_value()) << *value;
    // The first leftover value is compared as it comes, with no skipping of line ends as in the
    // picture test.
    const auto left = rest(s);
    EXPECT_EQ(left.empty() ? std::string() : left.front(), c.next);
}

// Literals come back in double quotes whatever quotes the source used, and a doubled quote inside
// becomes single: "A""B" is returned as "A"B". Figurative constants keep their letter case. A sign
// is joined to a number directly after it, as in -5; before a literal or a line end it is left in
// the stream and there is no value. ALL takes a literal or figurative constant with it, also from
// the next line, but "ALL 5." gives ALL alone and leaves the 5.
INSTANTIATE_TEST_SUITE_P(
    Forms, ValueForms,
    testing::Values(ValueCase{"'ABC'.", "\"ABC\"", "."}, ValueCase{"\"A\"\"B\".", "\"A\"B\"", "."},
                    ValueCase{"''.", "\"\"", "."}, ValueCase{"3.14.", "3.14", "."}, ValueCase{"5.", "5", "."},
                    ValueCase{"05.", "05", "."}, ValueCase{"-5.", "-5", "."}, ValueCase{"+7.5.", "+7.5", "."},
                    ValueCase{"ZERO.", "ZERO", "."}, ValueCase{"spaces.", "spaces", "."},
                    ValueCase{"ALL '*'.", "ALL \"*\"", "."}, ValueCase{"ALL ZEROES.", "ALL ZEROES", "."},
                    ValueCase{"ALL.", "ALL", "."}, ValueCase{"ALL\n '-'.", "ALL \"-\"", "."},
                    ValueCase{"ALL 5.", "ALL", "5"}, ValueCase{"IS 10.", "10", "."},
                    ValueCase{"\n IS\n 'X'.", "\"X\"", "."}, ValueCase{"1 2 3.", "1", "2"},
                    ValueCase{"1 THRU 5.", "1", "THRU"}, ValueCase{"ARE 5.", "", "ARE"},
                    ValueCase{"WS-NAME.", "WS-NAME", "."}, ValueCase{"- 'A'.", "", "-"},
                    ValueCase{"-\n 5.", "", "-"}, ValueCase{"X'00'.", "X\"00\"", "."}, ValueCase{"", "", ""},
                    ValueCase{"IS", "", ""}, ValueCase{".", "", "."}));

// --- USAGE ---------------------------------------------------------------------

struct UsageCase {
    const char* source;
    const char* usage;
};

class UsageWords : public testing::TestWithParam<UsageCase> {};

// The word is returned in capitals, so later comparisons need not care how the source spelled it.
// The remaining tokens are not checked in this test.
TEST_P(UsageWords, ReadsTheWordUpperCased) {
    Fixture f;
    ITokenStream s = stream_of(GetParam().source, false);
    auto usage = f.parser._parse_usage_clause(s);
    if (*GetParam().usage)
        EXPECT_EQ(usage.value_or("<none>"), GetParam().usage);
    else
        EXPECT_FALSE(usage.has_value());
}

// One IS may stand before the word, with line ends around it. A second IS, a word of another
// clause, or the end of the input gives no usage.
INSTANTIATE_TEST_SUITE_P(Words, UsageWords,
                         testing::Values(UsageCase{"IS COMP-3.", "COMP-3"}, UsageCase{"COMP-3.", "COMP-3"},
                                         UsageCase{"comp-5.", "COMP-5"}, UsageCase{"\nIS\nBINARY.", "BINARY"},
                                         UsageCase{"COMP.", "COMP"}, UsageCase{"COMPUTATIONAL.", "COMPUTATIONAL"},
                                         UsageCase{"computational-3.", "COMPUTATIONAL-3"},
                                         UsageCase{"DISPLAY-1.", "DISPLAY-1"}, UsageCase{"POINTER.", "POINTER"},
                                         UsageCase{"INDEX.", "INDEX"}, UsageCase{"NATIONAL.", "NATIONAL"},
                                         UsageCase{"PACKED-DECIMAL.", "PACKED-DECIMAL"},
                                         UsageCase{"IS DISPLAY.", "DISPLAY"}, UsageCase{"IS.", ""},
                                         UsageCase{"VALUE 1.", ""}, UsageCase{"", ""}, UsageCase{"IS IS COMP.", ""}));

// Every usage word is a usage without USAGE too, in any letter case.
struct BareUsageCase {
    const char* source;
    const char* usage;
};

class BareUsageWords : public testing::TestWithParam<BareUsageCase> {};

// This goes through the whole entry loop rather than the USAGE reader, because a bare word has to
// be recognised among the other clauses. Item A5 has a VALUE after the word, so the loop must also
// carry on behind it.
TEST_P(BareUsageWords, SetTheUsageWithoutAWarning) {
    Fixture f;
    ITokenStream s = stream_of(GetParam().source, false);
    auto item = f.entry(s);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->usage, GetParam().usage) << GetParam().source;
    // The usage text alone would not prove anything for DISPLAY, which an entry without a usage
    // word gets as well. usage_given tells a usage that was written from that default.
    EXPECT_TRUE(item->usage_given) << GetParam().source;
    // front() is evaluated only when the assertion fails, and then the list holds at least one
    // warning.
    EXPECT_TRUE(f.host.warnings.empty()) << f.host.warnings.front();
}

// The suite is instantiated twice, so googletest needs a different prefix for each; the word lists
// are separate but run the same test body.
INSTANTIATE_TEST_SUITE_P(
    Words, BareUsageWords,
    testing::Values(BareUsageCase{"01 A1 PIC 9(9) DISPLAY.", "DISPLAY"},
                    BareUsageCase{"01 A2 PIC 9(9) Display.", "DISPLAY"},
                    BareUsageCase{"01 A3 PIC G(4) display-1.", "DISPLAY-1"},
                    BareUsageCase{"01 A4 PIC N(4) NATIONAL.", "NATIONAL"},
                    BareUsageCase{"01 A5 PIC N(4) national VALUE SPACES.", "NATIONAL"},
                    BareUsageCase{"01 A6 INDEX.", "INDEX"}, BareUsageCase{"01 A7 Index.", "INDEX"}));

// The computational and pointer words, accepted bare all along.
INSTANTIATE_TEST_SUITE_P(
    Computational, BareUsageWords,
    testing::Values(BareUsageCase{"01 A8 PIC S9(4) Comp.", "COMP"},
                    BareUsageCase{"01 A9 PIC S9(4) computational-4.", "COMPUTATIONAL-4"},
                    BareUsageCase{"01 B1 PIC S9(4) Binary.", "BINARY"},
                    BareUsageCase{"01 B2 PIC S9(4) packed-decimal.", "PACKED-DECIMAL"},
                    BareUsageCase{"01 B3 Procedure-Pointer.", "PROCEDURE-POINTER"},
                    BareUsageCase{"01 B4 function-pointer.", "FUNCTION-POINTER"},
                    BareUsageCase{"01 B5 pointer.", "POINTER"}, BareUsageCase{"01 B6 comp-1.", "COMP-1"}));

// N is a picture symbol and also the first letter of NATIONAL, so the picture has to end at the
// blank. The four positions then come to a size of 8, two for each; a pattern that swallowed part
// of the word would change both results.
TEST(BareUsageWords, NationalEndsThePicture) {
    Fixture f;
    ITokenStream s = stream_of("01 A PIC N(4) NATIONAL.", false);
    auto item = f.entry(s);
    ASSERT_NE(item->picture_clause, nullptr);
    EXPECT_EQ(item->picture_clause->pattern, "N(4)");
    EXPECT_EQ(item->calculate_size(), 8);
}

// --- OCCURS ----------------------------------------------------------------------

struct OccursCase {
    const char* source;
    // The test reads a missing count as -1, and no row expects -1, so the parser has to set both
    // counts in every form. Where no usable number is found the expected value is 0.
    std::int64_t min, max;
    // Qualifiers belong to the name and are joined with single blanks, with OF and IN in capitals:
    // "N in G1 OF REC" becomes "N IN G1 OF REC".
    const char* depending;  // "" for none
    const char* keys;       // "ASCENDING:K1,K2;DESCENDING:K3"
    const char* indexes;    // "IX1,IX2"
    const char* next;
};

// Flattens the key clauses into one string so that a table row can hold them: a semicolon between
// clauses, a comma between the keys of one clause. A clause without keys would show as
// "ASCENDING:", so the empty expectation for "9 ASCENDING KEY IS." proves that no clause is
// recorded there.
std::string describe_keys(const models::OccursClause& o) {
    std::string out;
    for (const auto& k : o.key_clauses) {
        if (!out.empty()) out += ";";
        out += k.direction + ":";
        for (std::size_t i = 0; i < k.keys.size(); ++i) out += (i ? "," : "") + k.keys[i];
    }
    return out;
}

class OccursForms : public testing::TestWithParam<OccursCase> {};

// The reader starts after the word OCCURS and stores its result in the item it is given, so a bare
// item T is enough and no entry has to be parsed.
TEST_P(OccursForms, BuildsTheClause) {
    const OccursCase& c = GetParam();
    Fixture f;
    ITokenStream s = stream_of(c.source, false);
    models::CobolDataItem item("T", 5, models::SourceLocation(1, 1));
    f.parser._clause_parser._parse_occurs_clause(s, item, models::SourceLocation(1, 1));
    // The clause must exist even for a source of just a period; the reference below depends on it.
    ASSERT_NE(item.occurs_clause, nullptr);
    const models::OccursClause& o = *item.occurs_clause;
    EXPECT_EQ(o.min_times.value_or(-1), c.min);
    EXPECT_EQ(o.max_times.value_or(-1), c.max);
    EXPECT_EQ(o.depending_on.value_or(""), c.depending);
    EXPECT_EQ(describe_keys(o), c.keys);
    std::string idx;
    for (std::size_t i = 0; i < o.index_names.size(); ++i) idx += (i ? "," : "") + o.index_names[i];
    EXPECT_EQ(idx, c.indexes);
    // indexed_by repeats the first index name and has no value when there are none, so the two
    // fields must be kept in step.
    EXPECT_EQ(o.indexed_by.value_or(""), o.index_names.empty() ? "" : o.index_names.front());
    const auto left = rest(s);
    EXPECT_EQ(left.empty() ? std::string() : left.front(), c.next);
}

// A range keeps its lower bound only with DEPENDING: "1 TO 50 TIMES DEPENDING ON WS-COUNT." gives
// 1 and 50, but "1 TO 50 TIMES." gives 50 and 50. With DEPENDING and no lower bound, the minimum
// is 0. An upper bound that is not an integer is ignored, so "3 TO 4.5." gives 3 and 3. The count
// of twenty nines is beyond 64 bits and ends as 0. OF is taken only with a name behind it: "N OF
// 5." yields N and leaves OF. An index list stops at a level number on the next line.
INSTANTIATE_TEST_SUITE_P(
    Forms, OccursForms,
    testing::Values(OccursCase{"5 TIMES.", 5, 5, "", "", "", "."}, OccursCase{"10.", 10, 10, "", "", "", "."},
                    OccursCase{"1 TO 50 TIMES DEPENDING ON WS-COUNT.", 1, 50, "WS-COUNT", "", "", "."},
                    OccursCase{"1 TO 50 TIMES.", 50, 50, "", "", "", "."},
                    OccursCase{"20 DEPENDING ON N.", 20, 20, "N", "", "", "."},
                    OccursCase{"DEPENDING ON N.", 0, 0, "N", "", "", "."},
                    OccursCase{"TO 10 DEPENDING ON N.", 0, 10, "N", "", "", "."},
                    OccursCase{"TO 10.", 10, 10, "", "", "", "."}, OccursCase{".", 0, 0, "", "", "", "."},
                    OccursCase{"2.5 TIMES.", 0, 0, "", "", "", "."}, OccursCase{"3 TO 4.5.", 3, 3, "", "", "", "."},
                    OccursCase{"3 TO X.", 3, 3, "", "", "", "X"}, OccursCase{"5\n TO 9.", 9, 9, "", "", "", "."},
                    OccursCase{"5 DEPENDING ON\n N.", 5, 5, "N", "", "", "."},
                    OccursCase{"1 TO\n 7 TIMES\n DEPENDING\n ON N.", 1, 7, "N", "", "", "."},
                    OccursCase{"1 TO 5 DEPENDING N.", 1, 5, "N", "", "", "."},
                    OccursCase{"1 TO 5 DEPENDING ON N OF GRP.", 1, 5, "N OF GRP", "", "", "."},
                    OccursCase{"1 TO 5 DEPENDING ON N in G1 OF REC.", 1, 5, "N IN G1 OF REC", "", "", "."},
                    OccursCase{"1 TO 5 DEPENDING ON N OF 5.", 1, 5, "N", "", "", "OF"},
                    // A qualifier that starts a line, or whose name does,
                    // stays with the object.
                    OccursCase{"0 TO 256 TIMES DEPENDING ON V-LEN\n of WS-A.", 0, 256, "V-LEN OF WS-A", "", "", "."},
                    OccursCase{"1 TO 5 DEPENDING ON N\n IN G1\n OF REC.", 1, 5, "N IN G1 OF REC", "", "", "."},
                    OccursCase{"1 TO 5 DEPENDING ON N OF\n GRP.", 1, 5, "N OF GRP", "", "", "."},
                    OccursCase{"1 TO 5 DEPENDING ON N\n OF GRP\n INDEXED BY IX1.", 1, 5, "N OF GRP", "", "IX1", "."},
                    OccursCase{"9 ASCENDING KEY IS K1 OF G K2.", 9, 9, "", "ASCENDING:K1 OF G,K2", "", "."},
                    OccursCase{"9 ASCENDING KEY IS K1\n OF G\n K2 IN H OF R DESCENDING K3\n of G.", 9, 9, "",
                               "ASCENDING:K1 OF G,K2 IN H OF R;DESCENDING:K3 OF G", "", "."},
                    OccursCase{"9 DESCENDING K1\n IN G INDEXED BY IX1.", 9, 9, "", "DESCENDING:K1 IN G", "IX1", "."},
                    OccursCase{"9 ASCENDING KEY IS K1 K2 DESCENDING K3.", 9, 9, "", "ASCENDING:K1,K2;DESCENDING:K3", "",
                               "."},
                    OccursCase{"9 ASCENDING KEY IS\n K1\n K2.", 9, 9, "", "ASCENDING:K1,K2", "", "."},
                    OccursCase{"9 ASCENDING KEY IS.", 9, 9, "", "", "", "."},
                    OccursCase{"9 ASCENDING KEY K1 INDEXED BY IX1 IX2.", 9, 9, "", "ASCENDING:K1", "IX1,IX2", "."},
                    OccursCase{"9 INDEXED IX1.", 9, 9, "", "", "IX1", "."},
                    OccursCase{"9 INDEXED BY IX1\n 05 NEXT-ITEM.", 9, 9, "", "", "IX1", "05"},
                    OccursCase{"9 INDEXED BY IX1 ASCENDING KEY K1.", 9, 9, "", "", "IX1,ASCENDING", "KEY"},
                    OccursCase{"99999999 TIMES.", 99999999, 99999999, "", "", "", "."},
                    OccursCase{"99999999999999999999 TIMES.", 0, 0, "", "", "", "."}));

// The clause goes on on the next line: the number there is its count, not
// the level number of another entry.
TEST(OccursClause, CountOnTheNextLine) {
    Fixture f;
    // The 5 is typed LEVEL_NUMBER by hand, so the result does not hang on how the lexer would
    // classify a number at the start of a line. Here the clause is still waiting for its count,
    // and that decides.
    ITokenStream s(std::vector<Token>{tok(TokenType::NEWLINE, "\n"), tok(TokenType::LEVEL_NUMBER, "5", 2, 10),
                                      tok(TokenType::TIMES, "TIMES", 2, 12), tok(TokenType::PERIOD, ".", 2, 17)});
    models::CobolDataItem item("T", 5, models::SourceLocation(1, 1));
    f.parser._clause_parser._parse_occurs_clause(s, item, models::SourceLocation(1, 1));
    EXPECT_EQ(item.occurs_clause->min_times, 5);
    EXPECT_EQ(item.occurs_clause->max_times, 5);
    ASSERT_NE(s.peek(), nullptr);
    EXPECT_EQ(s.peek()->value, ".");
}

TEST(OccursClause, SecondClauseReplacesTheFirstAndBothStayChildren) {
    Fixture f;
    ITokenStream s = stream_of("01 T OCCURS 3 OCCURS 4.");
    auto item = f.entry(s);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->occurs_clause, nullptr);
    EXPECT_EQ(item->occurs_clause->max_times, 4);
    // T has no other clause, so the two children are the two OCCURS nodes. Code that walks the
    // children meets the replaced count of 3 as well; the one in force, 4, is read from
    // occurs_clause.
    EXPECT_EQ(item->child_count(), 2U);
}

// --- the entry -------------------------------------------------------------------

TEST(DataEntry, HeaderNamesAndAnonymousEntries) {
    Fixture f;
    ITokenStream s = stream_of("\n\n\n\n\n\n\n\n\n\n\n05.\n05 PIC X(5).\n01 filler PIC X.\n01 Filler2 PIC X.", false);
    while (s.peek() && s.peek()->type == TokenType::NEWLINE) s.consume();
    auto a = f.entry(s);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "ANONYMOUS-5-12");
    EXPECT_EQ(a->level, 5);
    EXPECT_EQ(a->usage, "DISPLAY");
    EXPECT_EQ(s.peek()->type, TokenType::NEWLINE);  // the period was consumed
    // The line end between two entries must go before the next call, since an entry is recognised
    // only on its level number.
    s.consume();
    auto b = f.entry(s);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "ANONYMOUS-5-13");
    ASSERT_NE(b->picture_clause, nullptr);
    EXPECT_EQ(b->picture_clause->pattern, "X(5)");
    s.consume();
    auto c = f.entry(s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "filler");
    EXPECT_TRUE(c->is_filler);
    EXPECT_TRUE(f.host.warnings.empty());

    // The name word here has the token type DISPLAY, and it still serves as the filler name. It
    // comes out as FILLER in capitals, while the entry above kept the spelling "filler".
    ITokenStream other(std::vector<Token>{tok(TokenType::LEVEL_NUMBER, "05", 2, 8), tok(TokenType::DISPLAY, "Filler", 2, 11),
                                          tok(TokenType::PERIOD, ".", 2, 17)});
    auto d = f.entry(other);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->name, "FILLER");
}

TEST(DataEntry, NoEntryWhereNoIntegerLevelNumberStands) {
    Fixture f;
    ITokenStream empty;
    EXPECT_EQ(f.entry(empty), nullptr);
    ITokenStream word = stream_of("PIC X.");
    EXPECT_EQ(f.entry(word), nullptr);
    // A refusal consumes nothing, so the caller can try something else on the same token. It also
    // means that a caller's loop must move on by itself.
    EXPECT_EQ(word.position(), 0U);
    // The type alone is not enough: this token is typed LEVEL_NUMBER, but its text is not an
    // integer.
    ITokenStream bad(std::vector<Token>{tok(TokenType::LEVEL_NUMBER, "5A"), tok(TokenType::IDENTIFIER, "X")});
    EXPECT_EQ(f.entry(bad), nullptr);
    EXPECT_EQ(bad.position(), 0U);
    // Level numbers read with the lexer's digits: Arabic-Indic 0 and 5.
    ITokenStream arabic(std::vector<Token>{tok(TokenType::LEVEL_NUMBER, "\xD9\xA0\xD9\xA5"), tok(TokenType::IDENTIFIER, "X")});
    auto item = f.entry(arabic);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->level, 5);
}

// One entry stands on each line, so items[0] is A and items[10] is K. Together they cover optional
// words, short forms, mixed letter case, line breaks inside a clause, and clauses in an unusual
// order.
TEST(DataEntry, ClauseTable) {
    Fixture f;
    ITokenStream s = stream_of(
        "01 A PIC 9(5) COMP-3.\n"
        "01 B computational-5.\n"
        "01 C USAGE COMP USAGE BINARY.\n"
        "01 D POINTER.\n"
        "01 E SIGN IS LEADING SEPARATE CHARACTER.\n"
        "01 F sign trailing.\n"
        "01 G SYNC RIGHT JUST RIGHT BLANK ZERO.\n"
        "01 H SYNCHRONIZED IS LEFT JUSTIFIED IS RIGHT BLANK WHEN ZEROES EXTERNAL AS 'EXT-H' GLOBAL.\n"
        "01 I REDEFINES\n A.\n"
        "01 J IS EXTERNAL IS\n GLOBAL.\n"
        "01 K VALUE ZERO PIC 9 OCCURS 2.\n",
        false);
    std::vector<std::unique_ptr<models::CobolDataItem>> items;
    while (!s.is_empty()) {
        if (s.peek()->type == TokenType::NEWLINE) {
            s.consume();
            continue;
        }
        auto item = f.entry(s);
        // Leaving the test here also ends the loop. A refused entry consumes nothing, so going on
        // would meet the same token for ever.
        ASSERT_NE(item, nullptr);
        items.push_back(std::move(item));
    }
    ASSERT_EQ(items.size(), 11U);
    EXPECT_EQ(items[0]->usage, "COMP-3");
    EXPECT_EQ(items[0]->picture_clause->pattern, "9(5)");
    EXPECT_EQ(items[1]->usage, "COMPUTATIONAL-5");
    // USAGE is given twice, COMP and then BINARY, and the later one stands.
    EXPECT_EQ(items[2]->usage, "BINARY");
    EXPECT_EQ(items[3]->usage, "POINTER");
    // The optional CHARACTER is accepted but not kept in the stored text. F shows that the
    // direction is stored in capitals even from lower case.
    EXPECT_EQ(items[4]->sign_clause.value_or(""), "LEADING SEPARATE");
    EXPECT_EQ(items[5]->sign_clause.value_or(""), "TRAILING");
    // RIGHT after SYNC and after JUST belongs to those clauses; left over, it would be reported as
    // an unparsed token and fail the check for warnings at the end. The same goes for IS, WHEN and
    // AS 'EXT-H' in H.
    EXPECT_TRUE(items[6]->synchronized && items[6]->justified && items[6]->blank_when_zero);
    EXPECT_TRUE(items[7]->synchronized && items[7]->justified && items[7]->blank_when_zero);
    EXPECT_TRUE(items[7]->is_external && items[7]->is_global);
    EXPECT_EQ(items[8]->redefines.value_or(""), "A");
    EXPECT_TRUE(items[9]->is_external && items[9]->is_global);
    // VALUE comes before PIC here, so the clause loop may not rely on a fixed order.
    EXPECT_EQ(items[10]->value_clause.value_or(""), "ZERO");
    EXPECT_EQ(items[10]->occurs_clause->max_times, 2);
    EXPECT_TRUE(f.host.warnings.empty()) << f.host.warnings.front();
}

// An unknown token does not end the entry: it is reported, skipped, and the loop goes on to the
// period. B shows this token by token, since IS without a clause word behind it and FOO each get
// their own warning.
TEST(DataEntry, UnparsedTokensAreReportedOnceAndSkipped) {
    Fixture f;
    ITokenStream s = stream_of(
        "01 A PIC X JUSTIFIED LEFT.\n"
        "01 B IS FOO.\n"
        "01 C REDEFINES 'LIT'.\n"
        "01 D EXEC CICS.\n"
        "01 E USAGE DISPLAY DISPLAY.\n",  // a second usage word is a usage too
        false);
    std::vector<std::string> names;
    while (!s.is_empty()) {
        if (s.peek()->type == TokenType::NEWLINE) {
            s.consume();
            continue;
        }
        names.push_back(f.entry(s)->name);
    }
    // EXEC CICS opens a block that no END-EXEC closes: it runs to the end of
    // the input, entry E included.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D"}));
    const std::vector<std::string> expected = {
        "Unparsed token 'LEFT' at line 1 in data item 'A' skipped: clause not fully supported; content dropped "
        "from the AST",
        "Unparsed token 'IS' at line 2 in data item 'B' skipped: clause not fully supported; content dropped from "
        "the AST",
        "Unparsed token 'FOO' at line 2 in data item 'B' skipped: clause not fully supported; content dropped "
        "from the AST",
        "Unparsed token 'LIT' at line 3 in data item 'C' skipped: clause not fully supported; content dropped "
        "from the AST",
        "Unparsed token 'EXEC' at line 4 in data item 'D' skipped: clause not fully supported; content dropped "
        "from the AST",
        "Unparsed token 'CICS' at line 4 in data item 'D' skipped: clause not fully supported; content dropped "
        "from the AST",
        "Unparsed token '.\n01 E USAGE DISPLAY DISPLAY.' at line 4 in data item 'D' skipped: clause not fully "
        "supported; content dropped from the AST",
    };
    // Whole lists are compared, so a repeated warning or a different order fails too. The four
    // entries yield seven warnings, one for each skipped token; the open EXEC block after CICS
    // counts as a single token.
    EXPECT_EQ(f.host.warnings, expected);
}

// Five calls with a host give two warnings. Blanks around the token text are cut off, the line is
// left out when it is 0, and an item without a name is shown as '?'. A comment, a token of blanks
// and a null token are dropped silently.
TEST(DataEntry, DroppedTokenWarningForms) {
    Fixture f;
    models::CobolDataItem item("WS-A", 1, models::SourceLocation(7, 8));
    models::CobolDataItem unnamed("", 1, models::SourceLocation(7, 8));
    Token spaced = tok(TokenType::IDENTIFIER, " XYZ ", 7, 12);
    Token unlocated = tok(TokenType::IDENTIFIER, "XYZ", 0, 0);
    Token comment = tok(TokenType::COMMENT, "* note", 7, 7);
    Token blank = tok(TokenType::EOF_, "  ", 8, 1);
    auto& p = f.parser._clause_parser;
    p._warn_dropped_data_token(&spaced, &item);
    p._warn_dropped_data_token(&unlocated, &unnamed);
    p._warn_dropped_data_token(&comment, &item);
    p._warn_dropped_data_token(&blank, &item);
    p._warn_dropped_data_token(nullptr, &item);
    EXPECT_EQ(f.host.warnings,
              (std::vector<std::string>{"Unparsed token 'XYZ' at line 7 in data item 'WS-A' skipped: clause not fully "
                                        "supported; content dropped from the AST",
                                        "Unparsed token 'XYZ' in data item '?' skipped: clause not fully supported; "
                                        "content dropped from the AST"}));
    DataItemClauseParser orphan(nullptr);
    orphan._warn_dropped_data_token(&spaced, &item);  // no host: nothing, and no failure
}

// The entry must stop in front of whatever starts something new and leave it unread, or the next
// entry, section or block would lose its first word.
TEST(DataEntry, EntryEndsWithoutItsPeriodInFrontOfWhatFollows) {
    struct Case {
        const char* source;
        const char* next;  // value of the token left
        std::size_t warnings;
    };
    // Section headers, FD and END raise one warning; a following level number, PROCEDURE and EXEC
    // raise none. The first row has VALUE between the picture and the line end, so the picture
    // reader's own warning about a missing period does not arise. In the EXTERNAL AS row, 05 is
    // not taken as the external name.
    const Case cases[] = {
        {"01 A PIC X VALUE 'Y'\n 05 B PIC X.", "05", 0},
        {"01 A VALUE 1 PROCEDURE DIVISION.", "PROCEDURE", 0},
        {"01 A PIC X exec sql INCLUDE SQLCA END-EXEC.", "exec", 0},
        {"01 A PIC X EXTERNAL AS 05 B.", "05", 0},
        {"01 A PIC X\n WORKING-STORAGE SECTION.", "WORKING-STORAGE", 1},
        {"01 A PIC X\n SCREEN SECTION.", "SCREEN", 1},
        {"01 A PIC X VALUE 'Y'\n FD NEXT-FILE.", "FD", 1},
        {"01 A PIC X\n END PROGRAM P.", "END", 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        ITokenStream s = stream_of(c.source, false);
        auto item = f.entry(s);
        ASSERT_NE(item, nullptr) << c.source;
        EXPECT_EQ(item->name, "A");
        const Token* t = s.peek();
        while (t && t->type == TokenType::NEWLINE) {
            s.consume();
            t = s.peek();
        }
        ASSERT_NE(t, nullptr) << c.source;
        EXPECT_EQ(t->value, c.next) << c.source;
        EXPECT_EQ(f.host.warnings.size(), c.warnings) << c.source;
    }
    Fixture f;
    ITokenStream s = stream_of("01 A PIC X\n LINKAGE SECTION.", false);
    f.entry(s);
    EXPECT_EQ(f.host.warnings.at(0),
              "Data item 'A' has no terminating period: stopped at the LINKAGE SECTION header at line 2");
}

// The reader of SIGN may look past the line end for LEADING or TRAILING, but must not consume the
// 05 it finds there. Without a direction the sign clause stays unset, also when the input ends
// right after SIGN.
TEST(DataEntry, SignWithoutADirectionWordLeavesTheNextEntry) {
    Fixture f;
    ITokenStream s = stream_of("01 A PIC S9 SIGN\n 05 B PIC X.", false);
    auto a = f.entry(s);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->sign_clause.has_value());
    while (s.peek()->type == TokenType::NEWLINE) s.consume();
    EXPECT_EQ(s.peek()->value, "05");
    ITokenStream end = stream_of("01 A SIGN", false);
    EXPECT_FALSE(f.entry(end)->sign_clause.has_value());
}

TEST(DataEntry, LookAheadPastLayoutTokens) {
    std::vector<Token> tokens{tok(TokenType::IDENTIFIER, "A"), tok(TokenType::NEWLINE, "\n"),
                              tok(TokenType::COMMENT, "*"), tok(TokenType::VALUE, "VALUE")};
    ITokenStream s(tokens);
    // By default the search starts one token after the current one, so A is passed over, then the
    // line end and the comment, and VALUE is found. Nothing is consumed; the position check below
    // holds that.
    const Token* t = DataItemClauseParser::_peek_next_meaningful(s);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->value, "VALUE");
    EXPECT_EQ(s.position(), 0U);
    // Offset 0 includes the current token in the search.
    EXPECT_EQ(DataItemClauseParser::_peek_next_meaningful(s, 0)->value, "A");
    // The third argument limits how many tokens are looked at. With 0 none is, and the result is
    // null although VALUE is there.
    EXPECT_EQ(DataItemClauseParser::_peek_next_meaningful(s, 1, 0), nullptr);

    // Pins the default limit at 32 tokens. After 31 line ends W is the 32nd token looked at and is
    // found; after 32 it is the 33rd and the search gives up with null.
    for (std::size_t layout : {31U, 32U}) {
        std::vector<Token> run{tok(TokenType::IDENTIFIER, "A")};
        for (std::size_t i = 0; i < layout; ++i) run.push_back(tok(TokenType::NEWLINE, "\n"));
        run.push_back(tok(TokenType::IDENTIFIER, "W"));
        ITokenStream r(run);
        const Token* w = DataItemClauseParser::_peek_next_meaningful(r);
        EXPECT_EQ(w != nullptr, layout == 31U);
    }
    ITokenStream with_eof(std::vector<Token>{tok(TokenType::IDENTIFIER, "A"), tok(TokenType::EOF_, "")});
    // An end marker is not layout, so it is returned like any other token. A caller that wants a
    // real word has to check the type as well as null.
    EXPECT_EQ(DataItemClauseParser::_peek_next_meaningful(with_eof)->type, TokenType::EOF_);
    ITokenStream short_stream(std::vector<Token>{tok(TokenType::IDENTIFIER, "A"), tok(TokenType::NEWLINE, "\n")});
    EXPECT_EQ(DataItemClauseParser::_peek_next_meaningful(short_stream), nullptr);

    ITokenStream lines(std::vector<Token>{tok(TokenType::NEWLINE, "\n"), tok(TokenType::NEWLINE, "\n"),
                                          tok(TokenType::COMMENT, "*"), tok(TokenType::IDENTIFIER, "W")});
    DataItemClauseParser::_skip_newlines(lines);
    // Skipping stops at the comment in position 2. Unlike the look-ahead, this function moves the
    // stream and passes over line ends alone.
    EXPECT_EQ(lines.position(), 2U);
    ITokenStream nothing;
    // An empty stream has no token to look at; the test is that the call returns.
    DataItemClauseParser::_skip_newlines(nothing);
}

}  // namespace
