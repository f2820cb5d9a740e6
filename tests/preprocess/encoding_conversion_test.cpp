/*
 * Checks convert_to_utf8 under its two error policies. Strict decoding raises an EncodingError
 * naming the byte, its offset and the encoding; replacing puts in U+FFFD and adds one warning with
 * the count. The tests cover UTF-8, UTF-16, ASCII and code page 037 as well as codecs reached
 * through iconv, and compare whole messages, so a change of wording has to be made here too. Byte
 * order marks, unknown names and arbitrary bytes are covered as edge cases.
 */
#include <gtest/gtest.h>

#include <iconv.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "preprocess/encoding.h"
#include "preprocess/errors.h"

using namespace trellan::preprocess;

namespace {

// Ends the messages about a bad byte; those about an unknown encoding name do not carry it.
const std::string kHint =
    " (encoding_errors='strict'). Set CopybookSearchPath.encoding to the correct codec, or use "
    "encoding_errors='replace' to substitute U+FFFD.";

// Takes the codec that was really used, which is ascii when the requested name is unknown.
std::string lossy(const std::string& label, const std::string& enc, int count) {
    return "Lossy decode of '" + label + "' as " + enc + ": " + std::to_string(count) +
           " byte(s) could not be mapped and were replaced with U+FFFD. Set CopybookSearchPath.encoding explicitly "
           "to silence this warning.";
}

// The message of the EncodingError that `f` raises ("" when none).
template <class F>
std::string encoding_message(F f, std::string* path = nullptr) {
    // Other exception types pass through and fail the calling test.
    try {
        f();
    } catch (const EncodingError& e) {
        if (path) *path = e.path();
        return e.message();
    }
    return "";
}

TEST(ConvertToUtf8, PolicyOtherThanReplaceOrStrict) {
    try {
        convert_to_utf8("abc", "utf-8", "<content>", nullptr, "ignore");
        FAIL();
    } catch (const EncodingError&) {
        // A wrong policy is a caller's mistake and not a decoding failure, so it must arrive as
        // ValueError. read_file_with_encoding, by contrast, reports it as an EncodingError.
        FAIL() << "must be an invalid-argument error";
    } catch (const trellan::platform::ValueError& e) {
        EXPECT_STREQ(e.what(), "encoding errors policy must be 'replace' or 'strict', got 'ignore'");
    }
}

struct StrictCase {
    const char* name;
    std::string content;
    const char* encoding;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// object's raw bytes.
void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.name; }

class StrictDecode : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictDecode, NamesByteOffsetAndEncoding) {
    const StrictCase& c = GetParam();
    // The entry put in beforehand must be all that remains: a strict failure reports by exception
    // and adds no warning.
    std::vector<std::string> warnings{"kept"};
    std::string path;
    EXPECT_EQ(encoding_message([&] { convert_to_utf8(c.content, c.encoding, "copy/A.cpy", &warnings, "strict"); },
                               &path),
              c.message);
    EXPECT_EQ(path, "copy/A.cpy");
    EXPECT_EQ(warnings, std::vector<std::string>{"kept"});
}

// The offset is that of the first byte of the bad sequence: in "A\xC3(" it is C3 at 1, not the
// parenthesis at 2. UTF-16 rows hold zero bytes, so they need an explicit length, or the string
// would end at the first one. Literals are split before letters such as A because a hex escape
// would take them in as further digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrictDecode,
    ::testing::Values(
        StrictCase{"utf8_ff", "AB\xFF", "utf-8", "Cannot decode byte 0xff at offset 2 as utf-8: invalid start byte" + kHint},
        StrictCase{"ascii_e9", "HELLO\xE9", "ascii",
                   "Cannot decode byte 0xe9 at offset 5 as ascii: ordinal not in range(128)" + kHint},
        StrictCase{"utf8_bad_continuation", "A\xC3(", "utf-8",
                   "Cannot decode byte 0xc3 at offset 1 as utf-8: invalid continuation byte" + kHint},
        StrictCase{"utf8_truncated", "AB\xE2\x82", "utf-8",
                   "Cannot decode byte 0xe2 at offset 2 as utf-8: unexpected end of data" + kHint},
        // Offsets count from the start of the data, the mark included.
        StrictCase{"utf8_sig_offset", "\xEF\xBB\xBF" "A\xFF", "utf-8-sig",
                   "Cannot decode byte 0xff at offset 4 as utf-8-sig: invalid start byte" + kHint},
        StrictCase{"utf16_odd_length", std::string("\xFF\xFE" "A\0B", 5), "utf-16",
                   "Cannot decode byte 0x42 at offset 4 as utf-16: truncated data" + kHint},
        StrictCase{"utf16_lone_low_surrogate", std::string("\xFF\xFE" "A\0\x00\xDC", 6), "utf-16",
                   "Cannot decode byte 0x00 at offset 4 as utf-16: illegal encoding" + kHint},
        StrictCase{"unknown_name", "abc", "x-no-such-codec",
                   "Unknown encoding 'x-no-such-codec' (encoding_errors='strict'): unknown encoding: x-no-such-codec"},
        StrictCase{"empty_name", "abc", "", "Unknown encoding '' (encoding_errors='strict'): unknown encoding: "}),
    [](const ::testing::TestParamInfo<StrictCase>& i) { return std::string(i.param.name); });

TEST(ConvertToUtf8, StrictFailureCarriesItsCause) {
    try {
        convert_to_utf8("AB\xFF", "utf-8", "x", nullptr, "strict");
        FAIL();
    } catch (const EncodingError& e) {
        try {
            // Returns normally when the error carries no nested exception, and then the next line
            // fails the test.
            std::rethrow_if_nested(e);
            FAIL() << "no cause";
        } catch (const std::exception& cause) {
            EXPECT_NE(std::string(cause.what()).find("0xff"), std::string::npos);
        }
    }
}

TEST(ConvertToUtf8, MarksAndStrictSuccess) {
    EXPECT_EQ(convert_to_utf8("\xEF\xBB\xBF" "A", "utf-8-sig", "<content>", nullptr, "strict"), "A");
    // Plain utf-8 keeps the mark as a character of the text; utf-8-sig in the line above removes
    // it.
    EXPECT_EQ(convert_to_utf8("\xEF\xBB\xBF" "A", "utf-8", "<content>", nullptr, "strict"), "\xEF\xBB\xBF" "A");
    EXPECT_EQ(convert_to_utf8("A", "utf-8-sig", "<content>", nullptr, "strict"), "A");
    // After the FF FE mark the units are 0041, D83D and DE00; the last two are a surrogate pair
    // for U+1F600, which takes four bytes in UTF-8.
    EXPECT_EQ(convert_to_utf8(std::string("\xFF\xFE" "A\0\x3D\xD8\x00\xDE", 8), "utf-16"), "A\xF0\x9F\x98\x80");
    EXPECT_EQ(convert_to_utf8(std::string("\xFE\xFF\0A", 4), "utf-16"), "A");
    EXPECT_EQ(convert_to_utf8(std::string("A\0", 2), "UTF_16"), "A");  // no mark: little-endian
    EXPECT_EQ(convert_to_utf8("\xC1\xC2\x40\xF1\x4B", "cp037", "<content>", nullptr, "strict"), "AB 1.");
}

TEST(ConvertToUtf8, ReplacePolicyWarnings) {
    std::vector<std::string> w;
    EXPECT_EQ(convert_to_utf8("A\x80\x81\xFFZ", "ascii", "<content>", &w), "A\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDZ");
    EXPECT_EQ(w, std::vector<std::string>{lossy("<content>", "ascii", 3)});

    // Without a list the text is the same and nothing is written.
    EXPECT_EQ(convert_to_utf8("A\x80\x81\xFFZ", "ascii"), "A\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDZ");

    // An unknown name falls back to ASCII, and the warning says so.
    w.clear();
    EXPECT_EQ(convert_to_utf8("ok\xE9", "x-no-such-codec", "copy/B.cpy", &w), "ok\xEF\xBF\xBD");
    EXPECT_EQ(w, std::vector<std::string>{lossy("copy/B.cpy", "ascii", 1)});
    w.clear();
    // The fallback to ASCII by itself gives no warning; one appears when a byte had to be
    // replaced.
    EXPECT_EQ(convert_to_utf8("fine", "x-no-such-codec", "copy/B.cpy", &w), "fine");
    EXPECT_TRUE(w.empty());

    // Code page 037 decodes every byte: never a warning.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    w.clear();
    convert_to_utf8(all, "cp037", "<content>", &w);
    EXPECT_TRUE(w.empty());

    // The count is of U+FFFD in the text, whatever their origin.
    w.clear();
    // The input is valid UTF-8 that already contains U+FFFD, yet it is warned about because the
    // finished text is counted.
    EXPECT_EQ(convert_to_utf8("x\xEF\xBF\xBDy", "utf-8", "<content>", &w), "x\xEF\xBF\xBDy");
    EXPECT_EQ(w, std::vector<std::string>{lossy("<content>", "utf-8", 1)});

    // One U+FFFD per maximal invalid subsequence of UTF-8.
    w.clear();
    // E2 82 is the cut-off start of one character and gives a single U+FFFD; FF gives another. The
    // count is therefore 2 for three bad bytes.
    EXPECT_EQ(convert_to_utf8("a\xE2\x82" "b\xFF", "utf-8", "<content>", &w), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(w, std::vector<std::string>{lossy("<content>", "utf-8", 2)});
}

TEST(ConvertToUtf8, Cp037TableMatchesTheCLibrary) {
    iconv_t cd = iconv_open("UTF-8", "IBM037");
    // iconv_open reports failure as -1 cast to its handle type, not as null. A platform without
    // this code page skips the comparison.
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "no IBM037 in iconv";
    iconv_close(cd);
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // Runs all 256 byte values through both names, so a single wrong table entry shows.
    EXPECT_EQ(convert_to_utf8(all, "cp037", "<content>", nullptr, "strict"),
              convert_to_utf8(all, "IBM037", "<content>", nullptr, "strict"));
}

TEST(ConvertToUtf8, OtherCodePagesThroughIconv) {
    // "HELLO" in code page 1047 and in Latin-1.
    EXPECT_EQ(convert_to_utf8("\xC8\xC5\xD3\xD3\xD6", "cp1047", "<content>", nullptr, "strict"), "HELLO");
    EXPECT_EQ(convert_to_utf8("caf\xE9", "latin1", "<content>", nullptr, "strict"), "caf\xC3\xA9");
    // Strict failures of an iconv codec name the offset too.
    const std::string m = encoding_message([] { convert_to_utf8("ab\xFF", "EUC-JP", "x", nullptr, "strict"); });
    EXPECT_EQ(m.rfind("Cannot decode byte 0xff at offset 2 as EUC-JP: ", 0), 0u) << m;
    std::vector<std::string> w;
    EXPECT_EQ(convert_to_utf8("ab\xFF", "EUC-JP", "x", &w), "ab\xEF\xBF\xBD");
    EXPECT_EQ(w.size(), 1u);
}

TEST(ConvertToUtf8, HostileBytesNeverThrowUnderReplace) {
    std::string junk;
    // A fixed formula makes failures repeatable. Since 131 is odd, any 256 successive values of i
    // give all 256 byte values, starting 7, 138, 13.
    for (int i = 0; i < 100000; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 256));
    for (const char* enc : {"utf-8", "utf-8-sig", "utf-16", "ascii", "cp037", "cp1047", "nonsense"}) {
        std::vector<std::string> w;
        const std::string out = convert_to_utf8(junk, enc, "<content>", &w);
        EXPECT_FALSE(out.empty()) << enc;
        // Replacements are summed up in one warning per call, however many bytes were bad.
        EXPECT_LE(w.size(), 1u) << enc;
    }
}

}  // namespace
