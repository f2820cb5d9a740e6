// Input that must never crash or hang the lexer: every path gives tokens
// ending with EOF and reports problems as data.
#include <gtest/gtest.h>

#include <random>

#include "lexer/lexer.h"
#include "lexer_test_util.h"
#include "platform/text.h"
#include "preprocess/fixed_format.h"

namespace trellan::lexer {
namespace {

using namespace std::string_literals;
using testing::fixed_line;
using Strings = std::vector<std::string>;

// Feeds malformed, huge and binary sources through the lexer and checks the form of the result,
// not its exact tokens. Each named case runs through the tokenizing function and a directly built
// lexer, with free form off and on, and then through fixed-format normalisation. The line count
// from platform::split_lines is the common yardstick for all of these. Two further tests pin down
// the text of error messages and the line boundaries.
struct HostileCase {
    const char* name;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter, not a
// text that can run to 400,000 bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// The standard fixes the output of mt19937 for a given seed, so a failing binary case fails again
// with the same bytes.
std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

std::string repeat_lines(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line + "\n";
    return s;
}

// Checks the shape every result must have: EOF last and only last, lines
// within the source, columns at least 1.
void check_shape(const std::vector<Token>& tokens, std::size_t line_count) {
    // The assertion returns from this function before back() is called on an empty vector, which
    // would be undefined. The caller carries on with its next check.
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().type, TokenType::EOF_);
    EXPECT_EQ(tokens.back().location.line, static_cast<std::int64_t>(line_count) + 1);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const auto& t = tokens[i];
        EXPECT_NE(t.type, TokenType::EOF_);
        EXPECT_GE(t.location.line, 1);
        EXPECT_LE(t.location.line, static_cast<std::int64_t>(line_count));
        EXPECT_GE(t.location.column, 1);
    }
}

// The leading :: is needed: inside trellan::lexer, plain testing names the namespace of the shared
// helpers, not GoogleTest's.
class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EveryPathEndsWithEof) {
    const std::string& text = GetParam().text;
    const std::size_t lines = platform::split_lines(text).size();
    for (bool free_form : {false, true}) {
        const auto r = _tokenize_source(text, "<string>", models::DialectType::IBM_ENTERPRISE, free_form, true);
        check_shape(r.tokens, lines);
        CobolLexer lexer(text, "<string>", models::DialectType::IBM_ENTERPRISE, free_form);
        check_shape(lexer.tokenize(), lines);
    }
    // Normalisation must give one output line for each input line, because the line numbers of
    // tokens are read from the normalised text.
    Strings warnings;
    const std::string normalized = preprocess::normalize_fixed_format(platform::split_lines(text), warnings);
    EXPECT_EQ(platform::split_lines(normalized).size(), lines);
}

// The s suffix on nul_bytes keeps the embedded NULs; a plain literal would end at the first one.
// The Unicode case is cut into adjacent literals because a hex escape takes in every hex digit
// after it, so \x85 followed by B would be one escape. The 200001 single quotes are an odd number,
// so they cannot all pair up.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HostileInput,
    ::testing::Values(
        HostileCase{"invalid_utf8", "\xff\xfe MOVE \xc3( X \xe2\x82 'ab\xc0' X'\xf0\x9f'.\n000100 \x80\x80\x80\n"},
        HostileCase{"long_word_line", "MOVE " + std::string(200000, 'A') + " TO B.\n"},
        HostileCase{"long_literal_unterminated", "000100 MOVE '" + std::string(200000, 'x') + "\n"},
        HostileCase{"long_digits", std::string(200000, '7') + "\n" + std::string(200000, '.') + "\n"},
        HostileCase{"long_quotes", std::string(200001, '\'') + "\n" + std::string(200000, '"') + "\n"},
        HostileCase{"long_hex_literal", "X'" + std::string(200000, 'G') + "'\n"},
        HostileCase{"tabs_and_form_feeds", "\t\tMOVE\tA\tTO B.\f000100*\tnote\f\v\n\t-\t'x'\n"},
        HostileCase{"nul_bytes", "000100 MOVE\0A TO\0B.\n\0\0\0\0\0\0\0\0\n"s},
        HostileCase{"crlf_and_lone_cr", "000100 MOVE A TO B.\r\n000200 STOP RUN.\r000300*X\r\n\r"},
        HostileCase{"all_comments", repeat_lines(fixed_line('*', " comment only"), 50)},
        HostileCase{"continuation_without_literal", fixed_line('-', "    \"ABC") + "\n" + fixed_line('-', "   X") + "\n"},
        HostileCase{"many_continued_pieces",
                    fixed_line(' ', "05 A VALUE \"X") + "\n" + repeat_lines(fixed_line('-', "    \"" + std::string(60, 'y')), 5000)},
        HostileCase{"many_word_continuations", fixed_line(' ', "MOVE A") + "\n" + repeat_lines(fixed_line('-', "    B"), 5000)},
        HostileCase{"open_literal_then_short_lines", fixed_line(' ', "05 A VALUE \"AB") + "\n" + fixed_line('-', "    \"C") + "\nab\n\n"},
        HostileCase{"binary", random_bytes(100000, 7)},
        HostileCase{"binary_with_line_feeds", random_bytes(50000, 11) + "\n" + random_bytes(50000, 13)},
        HostileCase{"unicode_line_breaks", "A\xc2\x85" "B\xe2\x80\xa8" "C\xe2\x80\xa9" "D\x1c" "E\x1d" "F\x1e" "G"},
        HostileCase{"empty", ""}));

TEST(HostileInput, MessagesStayValidUtf8) {
    // 0xFF can never occur in UTF-8, and 0xC3 is a lead byte with nothing after it. Each gives one
    // error, whose message carries U+FFFD in place of the raw byte.
    const auto r = _tokenize_source("A \xff B \xc3", "<string>", models::DialectType::IBM_ENTERPRISE, true);
    ASSERT_EQ(r.errors.size(), 2u);
    for (const auto& e : r.errors) EXPECT_TRUE(platform::is_valid_utf8(e.what())) << e.what();
    EXPECT_STREQ(r.errors[0].what(), "Invalid character: \xEF\xBF\xBD");
}

TEST(HostileInput, CrLfLineEndsAreLineBoundaries) {
    const auto r = _tokenize_source("MOVE A TO B.\r\nSTOP RUN.\rGOBACK.", "<string>", models::DialectType::IBM_ENTERPRISE, true);
    std::vector<std::int64_t> lines;
    for (const auto& t : r.tokens)
        if (t.type != TokenType::NEWLINE) lines.push_back(t.location.line);
    EXPECT_EQ(lines, (std::vector<std::int64_t>{1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 4}));
    EXPECT_TRUE(r.errors.empty());
}

}  // namespace
}  // namespace trellan::lexer
