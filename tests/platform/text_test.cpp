#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/text.h"

using namespace trellan::platform;

namespace {
std::vector<std::string> strs(const std::vector<std::string_view>& v) { return {v.begin(), v.end()}; }
}  // namespace

TEST(Utf8, DecodeValidAndInvalidSequences) {
    const std::string s = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";
    EXPECT_EQ(decode_utf8(s, 0).cp, U'a');
    EXPECT_EQ(decode_utf8(s, 1).cp, U'\u00e9');
    EXPECT_EQ(decode_utf8(s, 3).cp, U'\u20ac');
    EXPECT_EQ(decode_utf8(s, 6).cp, U'\U0001F600');
    EXPECT_EQ(decode_utf8(s, 6).len, 4u);
    EXPECT_EQ(count_code_points(s), 4u);
    // Stray continuation, overlong, surrogate, truncated lead: one U+FFFD each
    // for the longest valid prefix.
    struct Bad {
        std::string bytes;
        std::size_t len;
    };
    for (const Bad& b : {Bad{"\x80", 1}, Bad{"\xc0\xaf", 1}, Bad{"\xed\xa0\x80", 1}, Bad{"\xe2\x82", 2},
                         Bad{"\xf0\x9f\x98", 3}, Bad{"\xff", 1}, Bad{"\xf4\x90\x80\x80", 1}}) {
        Utf8Char c = decode_utf8(b.bytes, 0);
        EXPECT_FALSE(c.valid) << repr(b.bytes);
        EXPECT_EQ(c.cp, kReplacementChar);
        EXPECT_EQ(c.len, b.len) << repr(b.bytes);
    }
    EXPECT_EQ(sanitize_utf8("a\xc3(b\xe2\x82z\x80"), "a\xef\xbf\xbd(b\xef\xbf\xbdz\xef\xbf\xbd");
    EXPECT_EQ(count_code_points("a\xc3(b\xe2\x82z\x80"), 7u);
    EXPECT_FALSE(is_valid_utf8("ab\xc3"));
    EXPECT_TRUE(is_valid_utf8(s));
}

TEST(Utf8, EncodeAndCodePointOffsets) {
    EXPECT_EQ(encode_utf8(U'\U0001F600'), "\xf0\x9f\x98\x80");
    EXPECT_EQ(encode_utf8(0xD800), "\xef\xbf\xbd");
    const std::string s = "x\xc3\xa9y\xe2\x82\xacz";
    EXPECT_EQ(byte_offset_of(s, 2), 3u);
    EXPECT_EQ(byte_offset_of(s, 99), s.size());
    EXPECT_EQ(substr_code_points(s, 1, 3), "\xc3\xa9y\xe2\x82\xac");
    EXPECT_EQ(substr_code_points(s, 3), "\xe2\x82\xacz");
    EXPECT_EQ(from_u32(to_u32(s)), s);
    EXPECT_EQ(to_u32(s).size(), 5u);
}

TEST(Lines, EveryBreakKindAndNoEmptyLastLine) {
    const std::string text =
        "a\r\nb\rc\x0b" "d\x0c" "e\x1c" "f\xc2\x85g\xe2\x80\xa8h\xe2\x80\xa9i\n";
    EXPECT_EQ(strs(split_lines(text)), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    EXPECT_EQ(count_lines(text), 9u);
    EXPECT_EQ(strs(split_lines_keep_ends("a\r\nb\n\nc")),
              (std::vector<std::string>{"a\r\n", "b\n", "\n", "c"}));
    EXPECT_TRUE(split_lines("").empty());
    EXPECT_EQ(strs(split_lines("\n")), (std::vector<std::string>{""}));
    EXPECT_EQ(strs(split_lines("x\n\n")), (std::vector<std::string>{"x", ""}));
    // U+001F and U+00A0 are white space, not line breaks; a lone 0xC2 is no break.
    EXPECT_EQ(split_lines("a\x1f" "b\xc2\xa0" "c\xc2").size(), 1u);
    EXPECT_TRUE(is_line_break(0x2029));
    EXPECT_FALSE(is_line_break(0x1F));
}

TEST(WhiteSpace, UnicodeSetStripAndSplit) {
    const std::u32string spaces =
        U"\t\n\x0b\x0c\r\x1c\x1d\x1e\x1f \x85\xa0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008"
        U"\u2009\u200a\u2028\u2029\u202f\u205f\u3000";
    for (char32_t c : spaces) EXPECT_TRUE(is_space(c)) << static_cast<unsigned>(c);
    for (char32_t c : {U'a', U'\u200b', U'\ufeff', U'\u180e', U'\0'}) EXPECT_FALSE(is_space(c));
    const std::string ws = "\xe3\x80\x80 \t\xc2\xa0";
    EXPECT_EQ(strip(ws + "ab c" + ws), "ab c");
    EXPECT_EQ(lstrip(ws + "x "), "x ");
    EXPECT_EQ(rstrip(" x" + ws), " x");
    EXPECT_EQ(strip(ws), "");
    EXPECT_EQ(strs(split_ws(" a\xe2\x80\x83" "b\t\tc ")), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(split_ws(ws).empty());
    EXPECT_EQ(strs(split("a,,b", ",")), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(join({"a", "b", "c"}, ", "), "a, b, c");
}

TEST(WhiteSpace, StripLiteralQuotesRemovesOneEnclosingPair) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"  'ROOT    '  ", "ROOT    "},   // blanks inside the quotes stay
        {"\"GU\"", "GU"},
        {"'A\"", "'A\""},                 // mismatched pair: unchanged
        {"''", ""},                       // empty literal is a value
        {"'", "'"},                       // a lone quote is no pair
        {"  GU ", "GU"},                  // unquoted text comes back trimmed
        {"'IT''S'", "IT''S"},             // doubled quotes inside stay doubled
        {"X'41'", "X'41'"},               // a hexadecimal literal is no text: as written
        {"Z'AB'", "Z'AB'"},
        {"NX'0041'", "NX'0041'"},
        {"N'AB'", "AB"},                  // a national or DBCS literal holds characters
        {" g\"A B\" ", "A B"},
        {"N'AB\"", "N'AB\""},             // mismatched pair: unchanged
        {"\"\"\"\"", "\"\""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(strip_literal_quotes(c.in), c.out) << c.in;
}

TEST(WhiteSpace, TypedLiteralPrefixIsReadFromTheText) {
    struct Case { const char* in; const char* prefix; };
    const Case cases[] = {
        {"X'4142'", "X"}, {"x\"41\"", "X"}, {"NX'0041'", "NX"}, {"nx'0041'", "NX"}, {"N'AB'", "N"},
        {"G'AB'", "G"},   {"Z'AB'", "Z"},     {"U'AB'", "U"},     {" B'01' ", "B"},   {"'AB'", ""},
        {"AB", ""},       {"Q'AB'", ""},      {"XY'AB'", ""},     {"X'41", ""},       {"X'41\"", ""},
        {"X", ""},        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(typed_literal_prefix(c.in), c.prefix) << c.in;
}

TEST(WhiteSpace, TypedLiteralPrefixAtAPlaceOfATextWithWords) {
    struct Case { const char* text; std::size_t at; std::size_t length; };
    const Case cases[] = {
        {"W = X'41'", 4, 1},   {"W = NX'0041'", 4, 2}, {"W = 'X'", 4, 0},  {"AX'41'", 1, 0},  // ends a word
        {"W-X'41'", 2, 0},     {"X", 0, 0},            {"X W", 0, 0},      {"(N\"A\")", 1, 1},
        {"ZX'41'", 0, 0},      {"Q'41'", 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(typed_literal_prefix_at(c.text, c.at), c.length) << c.text << " at " << c.at;
}

TEST(WhiteSpace, TrimQuoteCharsRemovesEveryQuoteAtBothEnds) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"'PGM'", "PGM"},
        {"\"'PGM'\"", "PGM"},           // mixed and repeated quotes all go
        {"'A\"", "A"},                   // unpaired quotes go too
        {" 'A' ", " 'A' "},               // white space stays, so the quotes inside it stay
        {"'IT''S'", "IT''S"},             // quotes inside are untouched
        {"''''", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(trim_quote_chars(c.in), c.out) << c.in;
}

TEST(CaseMapping, FullMappingWithAsciiFastPath) {
    EXPECT_EQ(upper("move a-1 to b"), "MOVE A-1 TO B");
    EXPECT_EQ(upper("stra\xc3\x9f" "e"), "STRASSE");
    EXPECT_EQ(upper("\xef\xac\x81"), "FI");
    EXPECT_EQ(lower("\xce\xa3\xce\x91\xce\xa3"), "\xcf\x83\xce\xb1\xcf\x82");  // final sigma
    EXPECT_EQ(lower("ABC"), "abc");
    EXPECT_EQ(upper("a\xff" "b"), "A\xef\xbf\xbd" "B");  // invalid bytes become U+FFFD
    EXPECT_TRUE(iequals("Perform", "PERFORM"));
    EXPECT_FALSE(iequals("Perform", "PERFORMS"));
    EXPECT_TRUE(iequals("stra\xc3\x9f" "e", "STRASSE"));
    EXPECT_TRUE(starts_with_icase("copy x", "COPY"));
    EXPECT_FALSE(starts_with_icase("co", "COPY"));
    EXPECT_EQ(ascii_upper('q'), 'Q');
}

TEST(CharClasses, UnicodeProperties) {
    EXPECT_TRUE(is_digit(U'\u00b2'));
    EXPECT_FALSE(is_decimal(U'\u00b2'));
    EXPECT_TRUE(is_numeric(U'\u00bd'));
    EXPECT_FALSE(is_digit(U'\u00bd'));
    EXPECT_TRUE(is_decimal(U'\u0663'));
    EXPECT_FALSE(is_alpha(U'\u216b'));
    EXPECT_TRUE(is_numeric(U'\u216b'));
    EXPECT_TRUE(is_alnum(U'\u216b'));
    EXPECT_TRUE(is_alpha(U'\u00e9'));
    EXPECT_TRUE(is_alpha(U'\u4e2d'));
    EXPECT_FALSE(is_alpha(U'-'));
    EXPECT_TRUE(is_upper(U'\u00c9'));
    EXPECT_TRUE(is_lower(U'\u00e9'));
    EXPECT_TRUE(all_digits("0123"));
    EXPECT_FALSE(all_digits(""));
    EXPECT_FALSE(all_digits("12a"));
    EXPECT_TRUE(all_decimal("\xd9\xa3" "1"));
    EXPECT_TRUE(all_alpha("Stra\xc3\x9f" "e"));
    EXPECT_TRUE(all_alnum("A1\xc2\xbd"));
}

TEST(Repr, QuotedFormAsMessagesShowIt) {
    EXPECT_EQ(repr("abc"), "'abc'");
    EXPECT_EQ(repr("a'b"), "\"a'b\"");
    EXPECT_EQ(repr("a'b\""), "'a\\'b\"'");
    EXPECT_EQ(repr("tab\there\nnl\r\\"), "'tab\\there\\nnl\\r\\\\'");
    EXPECT_EQ(repr(std::string("\0\x7f\xc2\x85\xe2\x80\x8b\xf0\x9f\x98\x80\xf3\xa0\x80\x81 \xc3\xa9", 18)),
              "'\\x00\\x7f\\x85\\u200b\xf0\x9f\x98\x80\\U000e0001 \xc3\xa9'");
    EXPECT_EQ(repr(""), "''");
    EXPECT_EQ(repr("\xff"), "'\xef\xbf\xbd'");
}

TEST(Numbers, CheckedParseAndSaturation) {
    std::int64_t v = 0;
    EXPECT_TRUE(parse_int64("123", v));
    EXPECT_EQ(v, 123);
    EXPECT_TRUE(parse_int64("-9223372036854775808", v));
    EXPECT_EQ(v, std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(parse_int64("+9223372036854775807", v));
    EXPECT_EQ(v, std::numeric_limits<std::int64_t>::max());
    for (const char* bad : {"", "-", "+", "9223372036854775808", "999999999999999999999", "12a", " 1", "1.0"})
        EXPECT_FALSE(parse_int64(bad, v)) << bad;
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(sat_add(kMax, 1), kMax);
    EXPECT_EQ(sat_add(kMin, -1), kMin);
    EXPECT_EQ(sat_add(2, 3), 5);
    EXPECT_EQ(sat_mul(999999999999, 99999999), kMax);
    EXPECT_EQ(sat_mul(-999999999999, 99999999), kMin);
    EXPECT_EQ(sat_mul(-4, -5), 20);
}

TEST(Numbers, FloatRepr) {
    EXPECT_EQ(float_repr(1.0), "1.0");
    EXPECT_EQ(float_repr(1e-05), "1e-05");
    EXPECT_EQ(float_repr(1e16), "1e+16");
    EXPECT_EQ(float_repr(12.5), "12.5");
}

// The lines a decoder finds, stepping one code point (or bad byte) at a time.
std::vector<std::string> decoded_lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        const Utf8Char c = decode_utf8(text, i);
        const std::size_t len = c.len ? c.len : 1;
        if (c.valid && is_line_break(c.cp)) {
            const std::size_t br = (c.cp == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : len;
            out.emplace_back(text.substr(start, i + br - start));
            i += br;
            start = i;
            continue;
        }
        i += len;
    }
    if (start < text.size()) out.emplace_back(text.substr(start));
    return out;
}

// Every break kind at every offset of a text longer than the scan's blocks,
// next to characters that share its bytes: the lines match the decoder's,
// and walking with line_at gives the same lines.
TEST(Lines, BreaksAtEveryOffsetMatchTheDecoder) {
    const std::vector<std::string> breaks = {"\n",         "\r",         "\r\n", "\x0b", "\x0c",        "\x1c",
                                             "\x1d",       "\x1e",       "\xc2\x85",      "\xe2\x80\xa8", "\xe2\x80\xa9"};
    const std::vector<std::string> fillers = {"x", "\xc3\xa9", "\xe2\x82\xac", "\x1f", "\xc2", "\xe2\x80", "\xe2"};
    for (const std::string& br : breaks) {
        for (const std::string& fill : fillers) {
            for (std::size_t offset = 0; offset < 40; ++offset) {
                std::string text;
                while (text.size() < offset) text += fill;
                text += br + std::string(20, 'y') + br + br + fill + "\r";
                const std::vector<std::string> want = decoded_lines(text);
                EXPECT_EQ(strs(split_lines_keep_ends(text)), want) << offset;
                std::vector<std::string> walked;
                for (std::size_t pos = 0; pos < text.size();) {
                    const LineSpan line = line_at(text, pos);
                    ASSERT_GE(line.end, line.begin);
                    ASSERT_GT(line.next, pos);
                    walked.push_back(text.substr(line.begin, line.next - line.begin));
                    EXPECT_EQ(split_lines(text)[walked.size() - 1], text.substr(line.begin, line.end - line.begin));
                    pos = line.next;
                }
                EXPECT_EQ(walked, want) << offset;
            }
        }
    }
}

TEST(Lines, LongLinesAndBinaryText) {
    std::string text(100000, 'x');
    text += "\n";
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>(i * 37 % 256));
    text += binary;
    const auto lines = split_lines(text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 100000u);
    // Rejoining the kept-ends form gives back the text byte for byte.
    std::string joined;
    for (auto l : split_lines_keep_ends(text)) joined += l;
    EXPECT_EQ(joined, text);
    EXPECT_EQ(count_lines(text), lines.size());
    // Every line break found by the byte scan is one the decoder sees too.
    for (auto l : lines) {
        for (std::size_t i = 0; i < l.size();) {
            Utf8Char c = decode_utf8(l, i);
            EXPECT_FALSE(c.valid && is_line_break(c.cp));
            i += c.len;
        }
    }
}

// The name tables hash texts eight bytes a step: a name of any length, taken
// from the middle of a longer buffer, hashes as the same name on its own,
// and names that differ in one byte or only in length hash apart.
TEST(ShortTextHash, ReadsTheTextWholeAndNothingPastIt) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<std::uint64_t> seen;
    for (std::size_t n = 0; n <= 24; ++n) {
        const std::string name = letters.substr(3, n);
        const std::string framed = "xx" + name + "yyyyyyyy";
        const std::uint64_t h = short_text_hash(name);
        EXPECT_EQ(short_text_hash(std::string_view(framed).substr(2, n)), h) << n;
        for (std::uint64_t earlier : seen) EXPECT_NE(h, earlier) << n;
        seen.push_back(h);
        if (n > 0) {
            std::string changed = name;
            changed[n - 1] = '-';
            EXPECT_NE(short_text_hash(changed), h) << n;
        }
    }
}

// The case-blind hash is the hash of the upper-cased text, for words of any
// length, with letters in either case and text outside ASCII.
TEST(ShortTextHash, UpperHashesTheUpperCasedText) {
    for (const std::string name : {"", "a", "ws-total", "Ws-Total-Amount-01", "ABC_xyz[{`@", "stra\xc3\x9f" "e-feld",
                                   "\xc3\xa9l\xc3\xa9ment-de-donn\xc3\xa9" "es"}) {
        EXPECT_EQ(short_text_hash_upper(name), short_text_hash(upper(name))) << name;
    }
}

// The tail of a text (its last 0 to 7 bytes) is mixed in as one
// zero-padded word, whatever way it is loaded: the hash of every length is
// the one of the plain definition.
TEST(ShortTextHash, TailIsTheZeroPaddedWord) {
    auto reference = [](std::string_view s) {
        constexpr std::uint64_t kMul = 0x9e3779b97f4a7c15ULL;
        std::uint64_t h = s.size() * kMul;
        std::size_t i = 0;
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t chunk = 0;
            for (std::size_t k = 0; k < 8; ++k) chunk |= std::uint64_t{static_cast<unsigned char>(s[i + k])} << (8 * k);
            h = (h ^ chunk) * kMul;
            h ^= h >> 32;
        }
        std::uint64_t tail = 0;
        for (std::size_t k = 0; i + k < s.size(); ++k)
            tail |= std::uint64_t{static_cast<unsigned char>(s[i + k])} << (8 * k);
        h = (h ^ tail) * kMul;
        return h ^ (h >> 29);
    };
    const std::string text = "WS-\xc3\xa9L\xc3\xa9MENT-0123456789-abcdef";
    for (std::size_t n = 0; n <= text.size(); ++n)
        EXPECT_EQ(short_text_hash(std::string_view(text).substr(0, n)), reference(text.substr(0, n))) << n;
}
