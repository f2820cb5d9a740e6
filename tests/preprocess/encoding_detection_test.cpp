/*
 * Checks which encoding name the detector gives for raw bytes, for files on disk and for text cut
 * inside a character. Small builders turn ASCII COBOL into code page 037 or UTF-16 bytes, and a
 * table of named cases feeds them to detect_encoding_of_prefix. The file-based tests write to a
 * scratch directory and go through detect_encoding. Separate tests pin try_strict_utf8 and
 * score_cobol_plausibility to worked values.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "copybook_test_support.h"
#include "preprocess/encoding.h"
#include "preprocess/errors.h"

using namespace trellan::preprocess;

namespace {

std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(static_cast<char>(b));
    return s;
}

// ASCII text to EBCDIC 037 (letters, digits, blank and COBOL punctuation).
std::string to_cp037(const std::string& ascii) {
    // Inverts cp037_char by search, taking the lowest byte that decodes to the character. A
    // character with no such byte is dropped, so the result can be shorter than the input.
    std::string out;
    for (unsigned char c : ascii) {
        for (int b = 0; b < 256; ++b) {
            if (cp037_char(static_cast<unsigned char>(b)) == c) {
                out.push_back(static_cast<char>(b));
                break;
            }
        }
    }
    return out;
}

std::string utf16(const std::string& ascii, bool little) {
    std::string out = little ? bytes({0xFF, 0xFE}) : bytes({0xFE, 0xFF});
    for (char c : ascii) {
        if (little) {
            out.push_back(c);
            out.push_back('\0');
        } else {
            out.push_back('\0');
            out.push_back(c);
        }
    }
    return out;
}

const std::string kCobol =
    "       01  CUSTOMER-RECORD.\n"
    "           05  CUST-ID        PIC 9(6).\n"
    "           05  CUST-NAME      PIC X(30) VALUE SPACES.\n"
    "           05  FILLER         PIC X(4).\n";

struct DetectCase {
    const char* name;
    std::string prefix;
    const char* expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class DetectPrefix : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectPrefix, Answers) {
    EXPECT_EQ(detect_encoding_of_prefix(GetParam().prefix, false), GetParam().expected);
}

std::string cobol_with_nl(char nl) {
    std::string s;
    // The line feed bypasses to_cp037 so that the case can choose the EBCDIC line end, 0x15 or
    // 0x25.
    for (char c : kCobol) s += c == '\n' ? std::string(1, nl) : to_cp037(std::string(1, c));
    return s;
}

// Several cases differ by a byte or two to pin one decision. A lone E9 after ASCII text is not
// valid UTF-8 and gives ascii, while C3 A9 is a whole character and keeps utf-8. The byte 0x40 is
// '@' in ASCII and a blank in code page 037: two hundred of them give cp037, but one line feed
// after them turns the answer to utf-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectPrefix,
    ::testing::Values(
        DetectCase{"empty", "", "utf-8"},
        DetectCase{"utf8_bom_then_anything", bytes({0xEF, 0xBB, 0xBF, 0xFF, 0x00, 0x15}), "utf-8-sig"},
        DetectCase{"utf16_le_cobol", utf16(kCobol, true), "utf-16"},
        DetectCase{"utf16_be_cobol", utf16(kCobol, false), "utf-16"},
        // Three CJK ideographs U+4E00: both sides score 0.375, a tie that
        // goes to ASCII; not valid UTF-8.
        DetectCase{"utf16_mark_cjk_tie", bytes({0xFF, 0xFE, 0x00, 0x4E, 0x00, 0x4E, 0x00, 0x4E}), "ascii"},
        DetectCase{"mark_alone", bytes({0xFF, 0xFE}), "ascii"},
        DetectCase{"ascii_cobol_lf", kCobol, "utf-8"},
        DetectCase{"ascii_cobol_one_e9", kCobol + "\xE9", "ascii"},
        DetectCase{"ascii_cobol_utf8_e_acute", kCobol + "\xC3\xA9", "utf-8"},
        DetectCase{"utf8_no_newline", "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC abc", "utf-8"},
        DetectCase{"cp037_nl_15", cobol_with_nl('\x15'), "cp037"},
        DetectCase{"cp037_lf_25", cobol_with_nl('\x25'), "cp037"},
        DetectCase{"cp037_no_line_ends", to_cp037("       01  CUSTOMER-RECORD.           05  CUST-ID PIC 9(6)."),
                   "cp037"},
        DetectCase{"hundred_0x40", std::string(100, '\x40'), "cp037"},
        DetectCase{"hundred_0x20", std::string(100, ' '), "utf-8"},
        DetectCase{"two_hundred_0x40_lf", std::string(200, '\x40') + "\n", "utf-8"},
        DetectCase{"two_hundred_0x40", std::string(200, '\x40'), "cp037"}),
    [](const ::testing::TestParamInfo<DetectCase>& i) { return std::string(i.param.name); });

// A printable ASCII file whose 64 KiB prefix ends inside a multi-byte
// character: valid when the file goes on, invalid when it ends there.
class PrefixCut : public ::testing::TestWithParam<std::string> {};

TEST_P(PrefixCut, CharacterCutByTheBoundary) {
    const std::string ch = GetParam();
    std::string body;
    while (body.size() < DETECT_PREFIX_BYTES) body += "       MOVE A TO B.\n";
    // One byte under the limit leaves room for just the lead byte of the character. With 65,536 as
    // the limit, 3,277 lines of 20 bytes make 65,540, which are cut back to 65,535.
    body.resize(DETECT_PREFIX_BYTES - 1);
    std::string cut = body + ch.substr(0, 1);  // exactly 64 KiB, ends inside the character

    trellan_test::ScratchDir dir;
    EXPECT_EQ(detect_encoding(dir.write("long.cpy", body + ch + "\n")), "utf-8");
    EXPECT_EQ(detect_encoding(dir.write("exact.cpy", cut)), "ascii");

    EXPECT_TRUE(try_strict_utf8(cut, true).has_value());
    EXPECT_EQ(*try_strict_utf8(cut, true), body);
    EXPECT_FALSE(try_strict_utf8(cut, false).has_value());
}

INSTANTIATE_TEST_SUITE_P(Widths, PrefixCut, ::testing::Values("\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"));

TEST(TryStrictUtf8, FailureInTheLastFourBytesOfACutPrefix) {
    // The two literals must stay apart: B and C are hex digits and would be read as part of the
    // \xFF escape. The bad byte sits third from the end, and the accepted text stops before it, so
    // B and C are lost too.
    const std::string text = std::string(100, 'A') + "\xFF" + "BC";
    ASSERT_TRUE(try_strict_utf8(text, true).has_value());
    EXPECT_EQ(*try_strict_utf8(text, true), std::string(100, 'A'));
    // Five bytes from the end is too early.
    EXPECT_FALSE(try_strict_utf8(std::string(100, 'A') + "\xFF" + "BCDE", true).has_value());
    EXPECT_FALSE(try_strict_utf8(text, false).has_value());
}

// The expected values fit a share of plausible characters plus 0.1 for a keyword: "abc%" has three
// of four, hence 0.75, and FILLER and PIC lift 1.0 to 1.2. Passing true adds 0.05 there but
// nothing to empty text.
TEST(ScoreCobolPlausibility, WorkedValues) {
    EXPECT_DOUBLE_EQ(score_cobol_plausibility("", false), 0.0);
    EXPECT_DOUBLE_EQ(score_cobol_plausibility("", true), 0.0);
    EXPECT_DOUBLE_EQ(score_cobol_plausibility("01 FILLER PIC X.", false), 1.2);
    EXPECT_DOUBLE_EQ(score_cobol_plausibility("01 FILLER PIC X.", true), 1.25);
    EXPECT_DOUBLE_EQ(score_cobol_plausibility("abc%", false), 0.75);
    // Keywords count once each, at most three, inside longer words too.
    EXPECT_DOUBLE_EQ(score_cobol_plausibility("picture copy copy value section", false), 1.3);
    // NEL is COBOL text on the decoded side.
    EXPECT_DOUBLE_EQ(score_cobol_plausibility("A\xC2\x85", false), 1.0);
}

TEST(DetectEncoding, MissingFileAndDirectory) {
    trellan_test::ScratchDir dir;
    try {
        detect_encoding(dir.at("nope.cpy"));
        FAIL() << "no error";
    } catch (const EncodingError& e) {
        // FAIL records a failure and returns rather than throwing, so this handler sees just the
        // detector's own error.
        EXPECT_EQ(e.path(), dir.at("nope.cpy"));
        EXPECT_EQ(e.message().rfind("Failed to detect encoding: ", 0), 0u) << e.message();
    }
    EXPECT_THROW(detect_encoding(dir.path()), EncodingError);
}

TEST(DetectEncoding, ReadsOnlyAPrefixOfAHugeFile) {
    trellan_test::ScratchDir dir;
    // A sparse 1 GiB file of NUL bytes: detection must not read it whole.
    const std::string path = dir.write("huge.cpy", "");
    // Growing the empty file fills it with NUL bytes, which are valid one-byte UTF-8 characters,
    // hence the answer below.
    ASSERT_EQ(::truncate(path.c_str(), 1LL << 30), 0);
    EXPECT_EQ(detect_encoding(path), "utf-8");
}

}  // namespace
