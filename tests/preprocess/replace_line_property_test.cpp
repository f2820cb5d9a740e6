// Generated texts through every text pass: each keeps the line count, and
// every character outside a rewritten span stays on its line (for the
// blanking passes: at its column too).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text.h"
#include "preprocess/copy_stripper.h"
#include "preprocess/replace.h"
#include "preprocess/replacing.h"
#include "preprocess/source_helpers.h"

namespace tp = trellan::preprocess;

namespace {

// The line breaks of the lexer, decoded independently of the passes.
bool is_break(char32_t c) {
    // Tested on code points, not bytes, because a byte 0x85 may also be the tail of another
    // character: U+00C5 is C3 85 in UTF-8 and no break. Of the control separators 0x1C to 0x1F,
    // the last is left out.
    return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || (c >= 0x1C && c <= 0x1E) || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

struct Position {
    std::size_t line = 1;
    std::size_t column = 1;
};

// Line and column of every code point.
std::vector<Position> positions(const std::u32string& s) {
    std::vector<Position> out;
    out.reserve(s.size());
    Position p;
    for (std::size_t i = 0; i < s.size(); ++i) {
        out.push_back(p);
        // A break belongs to the line it ends, and CRLF counts once: the CR moves nothing and the
        // LF starts the new line. In "A\r\nB", A is at 1:1, CR and LF both at 1:2, and B at 2:1.
        if (is_break(s[i]) && !(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) {
            ++p.line;
            p.column = 1;
        } else if (!is_break(s[i])) {
            ++p.column;
        }
    }
    return out;
}

std::size_t line_count(const std::string& s) {
    const std::u32string u = trellan::platform::to_u32(s);
    // The last character gives its own line, and one more is added when it is itself a break, so
    // "A" has 1 line and "A\n" has 2. Empty text counts as 1 and must be caught first, since
    // back() needs a character.
    return u.empty() ? 1 : positions(u).back().line + (is_break(u.back()) ? 1 : 0);
}

// Where each marker stands: marker text -> position of its first character.
std::vector<std::pair<std::string, Position>> find_markers(const std::string& text, std::size_t count) {
    const std::u32string u = trellan::platform::to_u32(text);
    const std::vector<Position> pos = positions(u);
    std::vector<std::pair<std::string, Position>> out;
    for (std::size_t n = 0; n < count; ++n) {
        // The closing Q keeps marker 1 from being found inside marker 12: "MK1Q" does not occur in
        // "MK12Q".
        const std::string marker = "MK" + std::to_string(n) + "Q";
        const std::u32string m = trellan::platform::to_u32(marker);
        const std::size_t at = u.find(m);
        if (at == std::u32string::npos) {
            // A lost marker still takes its slot, so entry n is marker n in every result and the
            // lists from before and after a pass can be compared by index.
            out.emplace_back(marker, Position{0, 0});
            continue;
        }
        // A pass that copied text instead of moving it would show up here, as a marker that stands
        // twice.
        EXPECT_EQ(u.find(m, at + 1), std::u32string::npos) << marker << " twice in\n" << text;
        out.emplace_back(marker, pos[at]);
    }
    return out;
}

// The markers in the text are numbered from 0 to markers - 1, in the order they were added.
struct Generated {
    std::string text;
    std::size_t markers = 0;
};

// Draws everything from rng by remainder and not through the standard distributions, whose results
// differ between libraries. A seed therefore gives the same texts wherever size_t and the code
// agree, and a failure can be replayed.
Generated generate(std::mt19937& rng) {
    // The line feed is listed three times to make it three picks in ten; the other seven breaks
    // get one each.
    static const std::vector<std::string> breaks{"\n", "\n", "\n", "\r\n", "\r", "\f", "\v", "\xE2\x80\xA8",
                                                 "\x1C", "\xC2\x85"};
    static const std::vector<std::string> separators{" ", " ", "  ", ",", ";", "\t"};
    // Mostly near misses: words that merely contain COPY or REPLACE, single stray quotes, a
    // comment with an apostrophe, and keywords with no complete statement behind them.
    static const std::vector<std::string> fillers{
        "MOVE", "A", "B", "A B", "TO", ".", "'lit'", "\"q\"", "'A B'", "COPY-X", "XCOPY", "'", "\"", "*> it's",
        "\xC3\xA9t\xC3\xA9", "WS-A", "REPLACEMENT", "COPY X", "(", "REPLACE the"};
    // Well-formed statements stand beside broken ones, such as a missing BY or a missing period,
    // and several carry a line break inside pseudo-text, where a rewrite could most easily lose a
    // line.
    static const std::vector<std::string> statements{
        "COPY BOOK.",
        "copy book2 of lib suppress.",
        "COPY BOOK REPLACING ==A== BY ==B\nC==.",
        "COPY BOOK REPLACING ==A==\r\n BY ==X==\nOF LIB.",
        "COPY A REPLACING ==X== BY ==Y==\nCOPY B.",
        "COPY A 'XYZ'.",
        "REPLACE ==A B== BY ==Z==.",
        "REPLACE ==A== BY ==X Y== ==B== BY ====.",
        "REPLACE ==MOVE\nA== BY ==ADD==.",
        "REPLACE OFF.",
        "REPLACE ==A== ==B==.",
        "REPLACE ==A== BY ==B==",
        "REPLACE ==\xC3\xA9t\xC3\xA9== BY ==E==.",
    };
    const auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
    Generated g;
    const std::size_t pieces = 5 + rng() % 60;
    for (std::size_t k = 0; k < pieces; ++k) {
        // Out of ten draws, three give a marker, three a filler, two a statement and two a bare
        // break.
        const unsigned r = rng() % 10;
        if (r < 3) {
            g.text += "MK" + std::to_string(g.markers++) + "Q";
        } else if (r < 6) {
            g.text += pick(fillers);
        } else if (r < 8) {
            g.text += pick(statements);
        } else {
            g.text += pick(breaks);
            // A bare break gets no separator after it, so breaks can pile up into empty lines, and
            // a CR followed by an LF becomes one CRLF.
            continue;
        }
        g.text += rng() % 4 == 0 ? pick(breaks) : pick(separators);
    }
    // An unterminated pseudo-text takes in all that follows it, so it only
    // ever comes last.
    if (rng() % 4 == 0) g.text += rng() % 2 ? "COPY BOOK REPLACING ==A" : "REPLACE ==A";
    return g;
}

// The parameter is the seed. Each test builds its own generator from it and draws 50 texts in the
// same way, so all three tests check the same texts for a given seed.
class LinePropertyTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(LinePropertyTest, CopyBlankingKeepsEveryCharacterInPlace) {
    std::mt19937 rng(GetParam());
    for (int round = 0; round < 50; ++round) {
        const Generated g = generate(rng);
        const std::string out = tp::strip_unexpanded_copy_statements(g.text);
        const std::u32string in_u = trellan::platform::to_u32(g.text);
        const std::u32string out_u = trellan::platform::to_u32(out);
        // Sizes are compared in code points: a two-byte character blanked to one space shortens
        // the bytes but leaves the columns as they were.
        ASSERT_EQ(out_u.size(), in_u.size()) << g.text;
        for (std::size_t i = 0; i < in_u.size(); ++i) {
            if (out_u[i] == in_u[i]) continue;
            ASSERT_EQ(out_u[i], U' ') << "at " << i << " in\n" << g.text;
            ASSERT_FALSE(is_break(in_u[i])) << "line break blanked at " << i << " in\n" << g.text;
        }
        const auto before = find_markers(g.text, g.markers);
        const auto after = find_markers(out, g.markers);
        for (std::size_t n = 0; n < before.size(); ++n) {
            // A marker inside a COPY statement that cannot be read goes with
            // it (the statement is blanked whole); every other one stays.
            if (after[n].second.line == 0) continue;
            EXPECT_EQ(after[n].second.line, before[n].second.line) << before[n].first << " in\n" << g.text;
            EXPECT_EQ(after[n].second.column, before[n].second.column) << before[n].first << " in\n" << g.text;
        }
    }
}

TEST_P(LinePropertyTest, ReplaceKeepsLineCountAndEveryMarkerOnItsLine) {
    std::mt19937 rng(GetParam());
    for (int round = 0; round < 50; ++round) {
        const Generated g = generate(rng);
        std::vector<std::string> warnings;
        // Alone, and in the parse order: COPY blanking, then REPLACE.
        for (const std::string& input : {g.text, tp::strip_unexpanded_copy_statements(g.text)}) {
            const std::string out = tp::apply_replace_statements(input, &warnings);
            ASSERT_EQ(line_count(out), line_count(input)) << input;
            const auto before = find_markers(input, g.markers);
            const auto after = find_markers(out, g.markers);
            for (std::size_t n = 0; n < before.size(); ++n) {
                EXPECT_EQ(after[n].second.line, before[n].second.line) << before[n].first << " in\n" << input;
            }
        }
    }
}

TEST_P(LinePropertyTest, FixedFormatHelpersAndReplacingKeepLineCount) {
    std::mt19937 rng(GetParam());
    // The clauses make the text grow, shrink to nothing, change at the front of a word (WS-A) and
    // change inside quotes; none of them matches a marker.
    const std::vector<tp::ReplacingClause> clauses{
        {"A", "LONGER-NAME", "ALL"}, {"B", "", "ALL"}, {"WS-", "X-", "LEADING"}, {"'lit'", "'LIT'", "ALL"}};
    for (int round = 0; round < 50; ++round) {
        const Generated g = generate(rng);
        const std::size_t lines = line_count(g.text);
        // For these two helpers only the line count is checked; marker lines are compared for the
        // REPLACING pass alone.
        EXPECT_EQ(line_count(tp::strip_sequence_area(g.text)), lines) << g.text;
        EXPECT_EQ(line_count(tp::remove_comment_lines(g.text)), lines) << g.text;
        for (std::size_t indicator : {0u, 6u}) {
            const std::string out = tp::apply_replacing_clauses(g.text, clauses, indicator);
            ASSERT_EQ(line_count(out), lines) << g.text;
            const auto before = find_markers(g.text, g.markers);
            const auto after = find_markers(out, g.markers);
            for (std::size_t n = 0; n < before.size(); ++n) {
                EXPECT_EQ(after[n].second.line, before[n].second.line) << before[n].first << " in\n" << g.text;
            }
        }
    }
}

// Six seeds with 50 rounds each put 300 texts through every property.
INSTANTIATE_TEST_SUITE_P(Seeds, LinePropertyTest, ::testing::Values(1u, 2u, 3u, 42u, 1234u, 99991u));

}  // namespace
