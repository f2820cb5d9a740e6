/*
 * Checks which stretches of a text ReplaceScanner takes as REPLACE statements, and how it cuts and
 * reports them. The table cases go through the helper scan(), which turns each statement into a
 * short string of byte span, find words and replacement, so a whole result compares as a list of
 * strings. Broken statements are missing from that list and are read from malformed() after the
 * scan. The last test drives the scanner's position by hand through the primitives for words and
 * pseudo-text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preprocess/replace_scanner.h"

namespace tp = trellan::preprocess;

namespace {

// A compact picture of the statements found: "[start,end) a/b x/y" or
// "[start,end) OFF".
std::vector<std::string> scan(const std::string& text) {
    tp::ReplaceScanner scanner(text);
    std::vector<std::string> out;
    for (const tp::ReplaceStatement& s : scanner.scan()) {
        std::string d = "[" + std::to_string(s.start) + "," + std::to_string(s.end) + ")";
        if (s.is_off) d += " OFF";
        for (const tp::ReplacePair& p : s.pairs) {
            std::string find;
            // Find words are joined by one blank, so the picture shows how the pattern was cut,
            // not how it was spaced: "==MOVE\n A==" appears as "MOVE A".
            for (const std::string& t : p.find_tokens) find += (find.empty() ? "" : " ") + t;
            d += " " + find + "/" + p.replace_text;
        }
        out.push_back(d);
    }
    // Even after a broken statement the scanner must go on to the end of the text and not stop
    // where it gave up.
    EXPECT_EQ(scanner.pos(), text.size());
    return out;
}

// The name becomes part of the test's name in GoogleTest, so it must be unique and hold only
// letters, digits and underscores.
struct ScanCase {
    const char* name;
    std::string text;
    std::vector<std::string> statements;
};

class ReplaceScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ReplaceScannerTest, FindsWellFormedStatements) { EXPECT_EQ(scan(GetParam().text), GetParam().statements); }

// Spans are half-open byte ranges that run through the period; "REPLACE ==A== BY ==B==." is
// [0,23). Blanks and breaks before the keyword belong to the span, but the first blank after a
// word does not: in "MOVE  REPLACE" the span starts at 5, the second blank, and with one blank it
// starts at 5 too, on the keyword.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceScannerTest,
    ::testing::Values(
        ScanCase{"basic", "REPLACE ==A== BY ==B==.", {"[0,23) A/B"}},
        ScanCase{"leading_blanks_belong", "   REPLACE ==A== BY ==B==.", {"[0,26) A/B"}},
        ScanCase{"any_case", "replace ==a== by ==b==. Replace Off.", {"[0,23) a/b", "[23,36) OFF"}},
        ScanCase{"off", "REPLACE OFF.", {"[0,12) OFF"}},
        ScanCase{"off_with_separator", "REPLACE OFF , .", {"[0,15) OFF"}},
        ScanCase{"off_without_period", "REPLACE OFF", {}},
        ScanCase{"no_blanks", "REPLACE==A==BY==B==.", {"[0,20) A/B"}},
        ScanCase{"two_pairs", "REPLACE ==A== BY ==B== ==X== BY ==Y==.", {"[0,38) A/B X/Y"}},
        ScanCase{"pairs_with_comma", "REPLACE ==A== BY ==B==, ==X== BY ==Y==;.", {"[0,40) A/B X/Y"}},
        ScanCase{"multi_line_pseudo_text", "REPLACE ==MOVE\n A== BY ==B\nC==.", {"[0,31) MOVE A/B C"}},
        ScanCase{"equals_inside_literal", "REPLACE ==DISPLAY 'A==B'== BY ==X==.", {"[0,36) DISPLAY 'A==B'/X"}},
        ScanCase{"doubled_quote_inside", "REPLACE =='IT''S'== BY ==X==.", {"[0,29) 'IT''S'/X"}},
        ScanCase{"empty_replacement", "REPLACE ==A== BY ====.", {"[0,22) A/"}},
        ScanCase{"empty_find", "REPLACE ==== BY ==B==.", {"[0,22) /B"}},
        ScanCase{"inside_literal", "DISPLAY 'REPLACE ==A== BY ==B==.'", {}},
        ScanCase{"longer_words", "WS-REPLACE XREPLACE REPLACEMENT REPLACE-FLAG REPLACE_1 ==A== BY ==B==.", {}},
        ScanCase{"also_not_supported", "REPLACE ALSO ==A== BY ==B==.", {}},
        ScanCase{"leading_not_supported", "REPLACE LEADING ==A== BY ==B==.", {}},
        ScanCase{"malformed_then_good", "REPLACE ==A== ==B==. REPLACE ==X== BY ==Y==.", {"[20,44) X/Y"}},
        // A quote that never closes ends with its line and hides nothing.
        ScanCase{"unclosed_quote_then_statement", "DISPLAY 'ABC\nREPLACE ==X== BY ==Y==.", {"[13,36) X/Y"}},
        ScanCase{"apostrophe_in_comment", "MOVE 1 TO X. *> it's\nREPLACE ==X== BY ==Y==.", {"[21,44) X/Y"}},
        ScanCase{"stray_quote_in_pseudo_text", "REPLACE ==A'B\n== BY ==C==.", {"[0,26) A 'B/C"}},
        ScanCase{"start_after_period_and_line_break", "MOVE A TO B.\n       REPLACE ==A== BY ==B==.",
                 {"[12,43) A/B"}},
        ScanCase{"start_after_word_two_blanks", "MOVE  REPLACE ==A== BY ==B==.", {"[5,29) A/B"}},
        ScanCase{"start_after_word_one_blank", "MOVE REPLACE ==A== BY ==B==.", {"[5,28) A/B"}},
        ScanCase{"unterminated_pseudo_text", "REPLACE ==A BY ==B.", {}},
        ScanCase{"unterminated_then_good", "REPLACE ==A. REPLACE OFF.", {"[12,25) OFF"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each line breaks a different rule, and each must be recorded without hiding the next. The
// unterminated pseudo-text comes last because no statement could be read behind it as a separate
// error.
TEST(ReplaceScanner, MalformedStatementsAreRecordedWithTheirReason) {
    const std::string text =
        "REPLACE ==A== ==B==.\n"
        "REPLACE OFF\n"
        "REPLACE ==A== BY B.\n"
        "REPLACE the old code\n"
        "REPLACE ==A== BY ==B== MOVE\n"
        "REPLACE ==A";
    tp::ReplaceScanner scanner(text);
    // The scan has to run before malformed() is read, as it fills that list; none of the six
    // statements may count as found.
    EXPECT_TRUE(scanner.scan().empty());
    std::vector<std::string> reasons;
    std::vector<std::size_t> where;
    for (const tp::MalformedReplace& m : scanner.malformed()) {
        reasons.push_back(m.reason);
        where.push_back(m.keyword_byte);
    }
    EXPECT_THAT(reasons, ::testing::ElementsAre("missing BY after ==pseudo-text==",
                                                "REPLACE OFF has no terminating period",
                                                "expected ==pseudo-text== after BY",
                                                "expected ==pseudo-text== or OFF after REPLACE",
                                                "no terminating period",
                                                "unterminated ==pseudo-text== (missing closing '==')"));
    EXPECT_EQ(where.front(), 0u);
    // The recorded byte is that of the keyword itself, here 21, and not that of the line break
    // before it, which a well-formed statement's span would take in.
    EXPECT_EQ(where[1], text.find("REPLACE OFF"));
}

// The steps depend on each other, since each starts at the position the one before it left.
TEST(ReplaceScanner, BuildingBlocks) {
    tp::ReplaceScanner s("  replace== X ==");
    EXPECT_EQ(s.peek(), " ");
    EXPECT_FALSE(s.match_word("REPLACEMENT"));
    // A failed match must leave the position alone, so that the caller can try another word from
    // the same place.
    EXPECT_EQ(s.pos(), 0u);
    EXPECT_TRUE(s.match_word("REPLACE"));
    // Two blanks are skipped and seven letters matched without regard to case, which ends at 9.
    EXPECT_EQ(s.pos(), 9u);
    // Pseudo-text comes back with its inner blanks; two delimiters of two bytes and three bytes
    // between them lead from 9 to 16, the end.
    EXPECT_EQ(s.read_pseudo_text(), " X ");
    EXPECT_EQ(s.pos(), 16u);
    EXPECT_EQ(s.peek(), "");
    EXPECT_FALSE(s.read_pseudo_text().has_value());
}

}  // namespace
