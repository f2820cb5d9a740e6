// The program-text scanner and its readers, on one line of free-form text.
#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "lexer_test_util.h"

namespace trellan::lexer {
namespace {

using models::SourceLocation;
using testing::describe;
using testing::kinds_values;
using testing::messages;
using Strings = std::vector<std::string>;

// One row of the tables below. Errors and warnings default to empty, so a row that lists only
// tokens also demands that the scan reports nothing.
struct ScanCase {
    const char* name;
    std::string text;
    // The value is written without quotes, so an empty literal leaves two blanks before the '@',
    // and the trailing blanks of a comment token count in the comparison.
    Strings tokens;  // "KIND value @line:col"
    Strings errors = {};
    Strings warnings = {};
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ScanCase. Without it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

class FreeFormScan : public ::testing::TestWithParam<ScanCase> {};

// Each case builds its own lexer because errors and warnings collect in the lexer object; a shared
// one would carry messages from one row into the next.
TEST_P(FreeFormScan, TokensErrorsAndWarnings) {
    const auto& c = GetParam();
    CobolLexer lexer(c.text, "<string>", models::DialectType::IBM_ENTERPRISE, true);
    // The line argument is a zero-based index and the last argument is the column of the text's
    // first character, so 0 and 1 give the "@1:1" positions of the rows.
    const auto tokens = lexer.tokenize_program_text(c.text, 0, 1);
    EXPECT_EQ(describe(tokens), c.tokens);
    EXPECT_EQ(messages(lexer.get_errors()), c.errors);
    EXPECT_EQ(lexer.get_warnings(), c.warnings);
    // The described form has no room for the length, so it is checked here. It is 1 for every
    // token, however long its text.
    for (const auto& t : tokens) EXPECT_EQ(t.location.length, 1) << testing::describe(t);
}

// Keywords are matched without regard to case, but the value keeps the spelling of the source.
// Hyphens and underscores belong to the word even at its end: "WS-NAME-" fills columns 1 to 8, so
// the next word starts at 10. A word may start with digits if letters follow, as in 12EX. Columns
// count characters, not bytes: the three-letter word in the last row takes five bytes, yet MOVE
// after it stands at column 5.
INSTANTIATE_TEST_SUITE_P(
    Words, FreeFormScan,
    ::testing::Values(
        ScanCase{"empty", "", {}}, ScanCase{"blanks_and_tabs", " \t  \t", {}},
        ScanCase{"tab_is_one_column", "\tA\tB", {"IDENTIFIER A @1:2", "IDENTIFIER B @1:4"}},
        ScanCase{"case_kept", "move Move MOVE", {"MOVE move @1:1", "MOVE Move @1:6", "MOVE MOVE @1:11"}},
        ScanCase{"figurative", "zeros ALL HIGH-VALUES",
                 {"FIGURATIVE_CONSTANT zeros @1:1", "FIGURATIVE_CONSTANT ALL @1:7",
                  "FIGURATIVE_CONSTANT HIGH-VALUES @1:11"}},
        ScanCase{"hyphen_and_underscore", "WS-NAME- WS_NAME _X",
                 {"IDENTIFIER WS-NAME- @1:1", "IDENTIFIER WS_NAME @1:10", "IDENTIFIER _X @1:18"}},
        ScanCase{"digit_led_words", "01-REC 3RD-FIELD 12EX",
                 {"IDENTIFIER 01-REC @1:1", "IDENTIFIER 3RD-FIELD @1:8", "IDENTIFIER 12EX @1:18"}},
        ScanCase{"qualified_word_stops_at_period", "A.B", {"IDENTIFIER A @1:1", "PERIOD . @1:2", "IDENTIFIER B @1:3"}},
        ScanCase{"no_rewind", "NO REWIND", {"NO NO @1:1", "NO_REWIND REWIND @1:4"}},
        ScanCase{"assign_to", "ASSIGN TO =", {"ASSIGN_TO ASSIGN @1:1", "TO TO @1:8", "ASSIGN = @1:11"}},
        ScanCase{"file_status", "FILE STATUS", {"FILE_SECTION FILE @1:1", "IDENTIFIER STATUS @1:6"}},
        ScanCase{"ampersand_skipped", "A&B", {"IDENTIFIER A @1:1", "IDENTIFIER B @1:3"}},
        ScanCase{"prefix_letter_as_word", "X. ZERO NEXT B",
                 {"IDENTIFIER X @1:1", "PERIOD . @1:2", "FIGURATIVE_CONSTANT ZERO @1:4", "NEXT NEXT @1:9",
                  "IDENTIFIER B @1:14"}},
        ScanCase{"non_ascii_word_columns", "\xC3\xA9t\xC3\xA9 MOVE",
                 {"IDENTIFIER \xC3\xA9t\xC3\xA9 @1:1", "MOVE MOVE @1:5"}}));

// A first word gets its division kind only when exactly one blank and then DIVISION follow, in
// either case. DIVISION itself is not consumed and comes out as an IDENTIFIER of its own. Only the
// beginning of the second word is compared, so "DATA DIVISIONS" counts as a header, while "DATA
// DIVISION" with two blanks does not. Without a header DATA falls back to its keyword kind, but
// ENVIRONMENT has no keyword entry and becomes an IDENTIFIER.
INSTANTIATE_TEST_SUITE_P(
    DivisionHeaders, FreeFormScan,
    ::testing::Values(
        ScanCase{"procedure_using", "Procedure Division Using X.",
                 {"PROCEDURE_DIVISION Procedure @1:1", "IDENTIFIER Division @1:11", "USING Using @1:20",
                  "IDENTIFIER X @1:26", "PERIOD . @1:27"}},
        ScanCase{"id_division", "ID DIVISION.",
                 {"IDENTIFICATION_DIVISION ID @1:1", "IDENTIFIER DIVISION @1:4", "PERIOD . @1:12"}},
        ScanCase{"identification", "IDENTIFICATION DIVISION",
                 {"IDENTIFICATION_DIVISION IDENTIFICATION @1:1", "IDENTIFIER DIVISION @1:16"}},
        ScanCase{"environment", "environment division",
                 {"ENVIRONMENT_DIVISION environment @1:1", "IDENTIFIER division @1:13"}},
        ScanCase{"prefix_only_tested", "DATA DIVISIONS", {"DATA_DIVISION DATA @1:1", "IDENTIFIER DIVISIONS @1:6"}},
        ScanCase{"two_blanks_no_header", "DATA  DIVISION", {"DATA DATA @1:1", "IDENTIFIER DIVISION @1:7"}},
        ScanCase{"data_name_and_data_record", "DATA-NAME DATA RECORD",
                 {"IDENTIFIER DATA-NAME @1:1", "DATA DATA @1:11", "RECORD RECORD @1:16"}},
        ScanCase{"alone_are_identifiers", "ENVIRONMENT PROCEDURE DIVISION",
                 {"IDENTIFIER ENVIRONMENT @1:1", "PROCEDURE_DIVISION PROCEDURE @1:13", "IDENTIFIER DIVISION @1:23"}},
        ScanCase{"header_after_words", "X. DATA DIVISION.",
                 {"IDENTIFIER X @1:1", "PERIOD . @1:2", "DATA_DIVISION DATA @1:4", "IDENTIFIER DIVISION @1:9",
                  "PERIOD . @1:17"}}));

// One or two digits with a value from 1 to 99 make a LEVEL_NUMBER whatever stands around them, so
// the 5 of "ADD 5" is one too; 0, 00, 100 and 001 stay numeric literals. A point joins the number
// only if a digit follows: "1.5.3" splits into 1.5 and .3, and "VALUE 1." ends in a PERIOD. After
// an exponent no further point or exponent is taken. An exponent letter without digits behind it
// turns the digits into a word, so "1E+" is the word 1E and a PLUS.
INSTANTIATE_TEST_SUITE_P(
    Numbers, FreeFormScan,
    ::testing::Values(
        ScanCase{"level_numbers", "01 05 1 66 77 88 99",
                 {"LEVEL_NUMBER 01 @1:1", "LEVEL_NUMBER 05 @1:4", "LEVEL_NUMBER 1 @1:7", "LEVEL_NUMBER 66 @1:9",
                  "LEVEL_NUMBER 77 @1:12", "LEVEL_NUMBER 88 @1:15", "LEVEL_NUMBER 99 @1:18"}},
        ScanCase{"not_level_numbers", "0 00 100 001",
                 {"NUMERIC_LITERAL 0 @1:1", "NUMERIC_LITERAL 00 @1:3", "NUMERIC_LITERAL 100 @1:6",
                  "NUMERIC_LITERAL 001 @1:10"}},
        ScanCase{"add_5", "ADD 5 TO X", {"ADD ADD @1:1", "LEVEL_NUMBER 5 @1:5", "TO TO @1:7", "IDENTIFIER X @1:10"}},
        ScanCase{"decimals", "12.0 .5", {"NUMERIC_LITERAL 12.0 @1:1", "NUMERIC_LITERAL .5 @1:6"}},
        ScanCase{"value_1_period", "VALUE 1.", {"VALUE VALUE @1:1", "LEVEL_NUMBER 1 @1:7", "PERIOD . @1:8"}},
        ScanCase{"two_points", "1.5.3", {"NUMERIC_LITERAL 1.5 @1:1", "NUMERIC_LITERAL .3 @1:4"}},
        ScanCase{"point_ends_number", "1.5. X", {"NUMERIC_LITERAL 1.5 @1:1", "PERIOD . @1:4", "IDENTIFIER X @1:6"}},
        ScanCase{"point_then_exponent", "1.E5", {"LEVEL_NUMBER 1 @1:1", "PERIOD . @1:2", "IDENTIFIER E5 @1:3"}},
        ScanCase{"exponents", "1.5E+03 1.5e-3 1E5 2e7",
                 {"NUMERIC_LITERAL 1.5E+03 @1:1", "NUMERIC_LITERAL 1.5e-3 @1:9", "NUMERIC_LITERAL 1E5 @1:16",
                  "NUMERIC_LITERAL 2e7 @1:20"}},
        ScanCase{"one_exponent_only", "1E5E3", {"NUMERIC_LITERAL 1E5 @1:1", "IDENTIFIER E3 @1:4"}},
        ScanCase{"no_point_after_exponent", "1E5.3", {"NUMERIC_LITERAL 1E5 @1:1", "NUMERIC_LITERAL .3 @1:4"}},
        ScanCase{"exponent_letter_at_end_is_word", "1E", {"IDENTIFIER 1E @1:1"}},
        ScanCase{"exponent_sign_at_end_is_word", "1E+", {"IDENTIFIER 1E @1:1", "PLUS + @1:3"}},
        ScanCase{"sign_is_its_own_token", "-5 5-3",
                 {"MINUS - @1:1", "LEVEL_NUMBER 5 @1:2", "LEVEL_NUMBER 5 @1:4", "MINUS - @1:5",
                  "LEVEL_NUMBER 3 @1:6"}},
        ScanCase{"comma_ends_number", "1,5", {"LEVEL_NUMBER 1 @1:1", "COMMA , @1:2", "LEVEL_NUMBER 5 @1:3"}},
        ScanCase{"underscore_ends_number", "1_A", {"LEVEL_NUMBER 1 @1:1", "IDENTIFIER _A @1:2"}},
        ScanCase{"superscript_digit", "1\xC2\xB2", {"NUMERIC_LITERAL 1\xC2\xB2 @1:1"}},
        ScanCase{"arabic_indic_level", "\xD9\xA0\xD9\xA5", {"LEVEL_NUMBER \xD9\xA0\xD9\xA5 @1:1"}},
        ScanCase{"column_at_index_19", "                   42", {"LEVEL_NUMBER 42 @1:20"}}));

// Each operator character is a token of its own, so ">=" gives GREATER and ASSIGN. The one pair
// read together is "*>", which starts a comment that runs to the end of the text, trailing blanks
// included. An invalid character adds an error and no token, and the scan goes on behind it. The
// no-break space is one invalid character of two bytes, so B stands at column 3. Its string is
// written in two pieces because B is a hex digit and would otherwise be drawn into the escape.
INSTANTIATE_TEST_SUITE_P(
    Punctuation, FreeFormScan,
    ::testing::Values(
        ScanCase{"all_fourteen", ".,;:()+-*/=$><",
                 {"PERIOD . @1:1", "COMMA , @1:2", "SEMICOLON ; @1:3", "COLON : @1:4", "LEFT_PAREN ( @1:5",
                  "RIGHT_PAREN ) @1:6", "PLUS + @1:7", "MINUS - @1:8", "MULTIPLY_OP * @1:9", "DIVIDE_OP / @1:10",
                  "ASSIGN = @1:11", "CURRENCY $ @1:12", "GREATER > @1:13", "LESS < @1:14"}},
        ScanCase{"no_two_char_operators", ">= **",
                 {"GREATER > @1:1", "ASSIGN = @1:2", "MULTIPLY_OP * @1:4", "MULTIPLY_OP * @1:5"}},
        ScanCase{"floating_comment", "MOVE A *> note  ", {"MOVE MOVE @1:1", "IDENTIFIER A @1:6", "COMMENT *> note   @1:8"}},
        ScanCase{"star_at_end", "A *", {"IDENTIFIER A @1:1", "MULTIPLY_OP * @1:3"}},
        ScanCase{"invalid_character", "A ? B",
                 {"IDENTIFIER A @1:1", "IDENTIFIER B @1:5"},
                 {"Invalid character: ?"}},
        ScanCase{"no_break_space_is_no_blank", "A\xC2\xA0" "B",
                 {"IDENTIFIER A @1:1", "IDENTIFIER B @1:3"},
                 {"Invalid character: \xC2\xA0"}}));

// A doubled quote stands for one only if it is the quote that opened the literal: 'IT''S' yields
// IT'S, but "E''F" keeps both. In '''' the outer two delimit and the inner pair gives a single
// quote. An open literal still yields a token with the rest of the line, and in free form the scan
// adds a warning rather than an error. In 'AB'' the last two quotes are read as a pair, so nothing
// closes the literal and its value keeps them both.
INSTANTIATE_TEST_SUITE_P(
    Literals, FreeFormScan,
    ::testing::Values(
        ScanCase{"quoted", "MOVE 'IT''S' TO X", {"MOVE MOVE @1:1", "STRING_LITERAL IT'S @1:6", "TO TO @1:14",
                                                 "IDENTIFIER X @1:17"}},
        ScanCase{"empty_literal", "\"\"X", {"STRING_LITERAL  @1:1", "IDENTIFIER X @1:3"}},
        ScanCase{"four_delimiters", "''''", {"STRING_LITERAL ' @1:1"}},
        ScanCase{"other_quote_is_content", "\"A'B\" 'C\"D' \"E''F\"",
                 {"STRING_LITERAL A'B @1:1", "STRING_LITERAL C\"D @1:7", "STRING_LITERAL E''F @1:13"}},
        ScanCase{"unterminated_free_form", "MOVE 'ABC",
                 {"MOVE MOVE @1:1", "STRING_LITERAL ABC @1:6"},
                 {},
                 {"Unterminated string literal at line 1, column 6: closed at end of line instead of a matching quote"}},
        ScanCase{"lone_quote_at_end", "A \"",
                 {"IDENTIFIER A @1:1", "STRING_LITERAL  @1:3"},
                 {},
                 {"Unterminated string literal at line 1, column 3: closed at end of line instead of a matching quote"}},
        ScanCase{"doubled_quote_at_end_is_open", "'AB''",
                 {"STRING_LITERAL AB'' @1:1"},
                 {},
                 {"Unterminated string literal at line 1, column 1: closed at end of line instead of a matching quote"}},
        ScanCase{"literal_column_after_non_ascii", "\xC3\xA9 'x' Y",
                 {"IDENTIFIER \xC3\xA9 @1:1", "STRING_LITERAL x @1:3", "IDENTIFIER Y @1:7"}}));

// The prefix must touch the quote, as the blank in "X 'AB'" makes X a plain word. The token starts
// at the prefix, while its value leaves out prefix and quotes. Bad hex digits and an odd count are
// not reported together: X'12g' has three characters but only the g is named. The digits are
// checked after doubled quotes are reduced, so X'A''B' lists one quote as invalid. The N, G, Z, U
// and B rows show content passing without a warning, and so does the open X'1F.
INSTANTIATE_TEST_SUITE_P(
    TypedLiterals, FreeFormScan,
    ::testing::Values(
        ScanCase{"hex_lower", "x'1f'.", {"STRING_LITERAL 1f @1:1", "PERIOD . @1:6"}},
        ScanCase{"nx", "nx\"00c1\"", {"STRING_LITERAL 00c1 @1:1"}},
        ScanCase{"national_unchecked", "N'abc' G'x' Z'y' U'z' B'2'",
                 {"STRING_LITERAL abc @1:1", "STRING_LITERAL x @1:8", "STRING_LITERAL y @1:13",
                  "STRING_LITERAL z @1:18", "STRING_LITERAL 2 @1:23"}},
        ScanCase{"bad_hex_digits", "X'1G2Z'",
                 {"STRING_LITERAL 1G2Z @1:1"},
                 {},
                 {"Invalid hex digit(s) ['G', 'Z'] in typed literal X'1G2Z' at line 1, column 1"}},
        ScanCase{"odd_hex", "  X'123'",
                 {"STRING_LITERAL 123 @1:3"},
                 {},
                 {"Typed literal X'123' at line 1, column 3 has an odd number of hex digits (each byte needs two)"}},
        ScanCase{"invalid_excludes_odd", "X'12g'",
                 {"STRING_LITERAL 12g @1:1"},
                 {},
                 {"Invalid hex digit(s) ['g'] in typed literal X'12g' at line 1, column 1"}},
        ScanCase{"doubled_delimiter_listed", "X'A''B'",
                 {"STRING_LITERAL A'B @1:1"},
                 {},
                 {"Invalid hex digit(s) [\"'\"] in typed literal X'A''B' at line 1, column 1"}},
        ScanCase{"empty_hex", "X''", {"STRING_LITERAL  @1:1"}},
        ScanCase{"prefix_then_blank", "X 'AB'", {"IDENTIFIER X @1:1", "STRING_LITERAL AB @1:3"}},
        ScanCase{"nx_then_letter", "NXA", {"IDENTIFIER NXA @1:1"}},
        ScanCase{"prefix_at_end", "NX", {"IDENTIFIER NX @1:1"}},
        ScanCase{"unterminated_typed_free_form", "X'1F", {"STRING_LITERAL 1F @1:1"}}));

TEST(TypedLiteral, RawValueHoldsPrefixAndQuotes) {
    CobolLexer lexer("", "<string>", models::DialectType::IBM_ENTERPRISE, true);
    // The reader starts at index 5 of the text, which with a first column of 1 becomes column 6.
    // The five characters of x'1f' then put the returned position at 10, just behind the closing
    // quote.
    const auto r = lexer.read_prefixed_literal_from_text("MOVE x'1f' TO A", 5, 0, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->first.value, "1f");
    EXPECT_EQ(r->first.raw_value, "x'1f'");
    EXPECT_EQ(r->first.location, SourceLocation(1, 6, 1));
    EXPECT_EQ(r->second, 10);
    // An empty result means that no typed literal starts here: X is followed by a digit instead of
    // a quote, and A is no prefix letter.
    EXPECT_FALSE(lexer.read_prefixed_literal_from_text("X1", 0, 0, 1));
    EXPECT_FALSE(lexer.read_prefixed_literal_from_text("A'1'", 0, 0, 1));
}

// Without the free-form flag an open typed literal is recorded as an error, yet a token still
// comes back. The final two quotes are taken as a doubled pair, so nothing closes the literal; the
// value keeps the pair unreduced and the position is the text's length, 6.
TEST(TypedLiteral, UnterminatedInFixedFormIsAnError) {
    CobolLexer lexer("");
    const auto r = lexer.read_prefixed_literal_from_text("X'1F''", 0, 0, 8);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->first.value, "1F''");
    EXPECT_EQ(r->first.raw_value, "X'1F''");
    EXPECT_EQ(r->second, 6);
    ASSERT_EQ(lexer.get_errors().size(), 1u);
    EXPECT_STREQ(lexer.get_errors()[0].what(), "Unterminated string literal");
    EXPECT_EQ(lexer.get_errors()[0].token_value(), "X'1F''");
    EXPECT_EQ(lexer.get_errors()[0].location(), SourceLocation(1, 8, 1));
    EXPECT_TRUE(lexer.get_warnings().empty());
}

TEST(Readers, WordNumberAndHeaderPositions) {
    CobolLexer lexer("", "<string>", models::DialectType::IBM_ENTERPRISE, true);
    auto w = lexer.read_word_from_text("  Procedure Division", 2, 4, 8);
    EXPECT_EQ(describe(w.first), "PROCEDURE_DIVISION Procedure @5:10");
    EXPECT_EQ(w.second, 11);
    // Called directly, the number reader takes the exponent letter and sign even with no digits
    // behind them. In a full scan such text does not come out this way, as the row "1E+" above
    // shows.
    auto n = lexer.read_number_from_text("X 2E-", 2, 0, 1);
    EXPECT_EQ(describe(n.first), "NUMERIC_LITERAL 2E- @1:3");
    EXPECT_EQ(n.second, 5);
    // A hit returns the position after the first word, 4 for DATA, not after DIVISION. A miss
    // returns the position it was given, here the very end of the text.
    EXPECT_EQ(lexer.check_division_header("DATA DIVISION", 0), std::make_pair(std::optional(TokenType::DATA_DIVISION), std::int64_t{4}));
    EXPECT_EQ(lexer.check_division_header("DATA DIVISION", 13), std::make_pair(std::optional<TokenType>(), std::int64_t{13}));
    EXPECT_EQ(lexer.check_division_header("WORK", 0).first, std::nullopt);
}

// The single-line helper reports an open literal only through its result and records no error.
// That leaves the decision to its caller, and read_string_from_text does record one.
TEST(Readers, SingleLineStringAndItsOwnErrorDecision) {
    CobolLexer lexer("");
    auto closed = lexer._try_single_line_string("'AB'C", 0, 0, 1);
    ASSERT_TRUE(closed.token);
    EXPECT_EQ(closed.token->value, "AB");
    EXPECT_EQ(closed.new_pos, 4);
    EXPECT_FALSE(closed.unterminated);
    auto open = lexer._try_single_line_string("X 'AB", 2, 0, 1);
    EXPECT_FALSE(open.token);
    EXPECT_EQ(open.new_pos, 5);
    EXPECT_TRUE(open.unterminated);
    EXPECT_TRUE(lexer.get_errors().empty());

    auto s = lexer.read_string_from_text("'", 0, 0, 1);
    EXPECT_EQ(s.first.value, "");
    EXPECT_EQ(s.second, 1);
    ASSERT_EQ(lexer.get_errors().size(), 1u);
    EXPECT_EQ(lexer.get_errors()[0].token_value(), "'");
    auto t = lexer.read_string_from_text("\"A''B\" X", 0, 0, 1);
    EXPECT_EQ(t.first.value, "A''B");
    EXPECT_EQ(t.second, 6);
}

// The second source line has a hyphen in its indicator column, so in fixed form a literal left
// open there may continue and is no error. The reader finds this out from the lexer's source by
// line index, which is why the same text must be passed with the matching index. Free form knows
// no such continuation, and line index 0 has no line before it, so both record an error.
TEST(Readers, ReadStringFromTextKnowsMultiLineContext) {
    const std::string src = "000100     05 A PIC X(20) VALUE\n000200-    'CONTINUED\n";
    CobolLexer fixed(src);
    auto r = fixed.read_string_from_text("    'CONTINUED", 4, 1, 8);
    EXPECT_EQ(r.first.value, "CONTINUED");
    EXPECT_TRUE(fixed.get_errors().empty());
    CobolLexer free_form(src, "<string>", models::DialectType::IBM_ENTERPRISE, true);
    free_form.read_string_from_text("    'CONTINUED", 4, 1, 8);
    EXPECT_EQ(free_form.get_errors().size(), 1u);
    CobolLexer first_line(src);
    first_line.read_string_from_text("'X", 0, 0, 8);
    EXPECT_EQ(first_line.get_errors().size(), 1u);
}

// Pairs are reduced from the left: three quotes become two, as the third has no partner. Two
// single quotes are reduced even when the delimiter given is a double quote, whereas
// read_string_from_text keeps A''B between double quotes. Two double quotes stay when the
// delimiter is a single quote.
TEST(Readers, CompressDoubledQuotes) {
    EXPECT_EQ(CobolLexer::_compress_doubled_quotes("ABC", U'\''), "ABC");
    EXPECT_EQ(CobolLexer::_compress_doubled_quotes("''''", U'\''), "''");
    EXPECT_EQ(CobolLexer::_compress_doubled_quotes("'''", U'\''), "''");
    EXPECT_EQ(CobolLexer::_compress_doubled_quotes("A''B", U'"'), "A'B");
    EXPECT_EQ(CobolLexer::_compress_doubled_quotes("A\"\"B", U'\''), "A\"\"B");
}

}  // namespace
}  // namespace trellan::lexer
