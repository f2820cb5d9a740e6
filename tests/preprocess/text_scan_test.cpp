#include "preprocess/text_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace trellan::preprocess::scan {
namespace {

// A keyword at every offset of texts longer than the scan's blocks, in
// either case, among letters that begin it without completing it; and the
// two characters outside ASCII whose upper case is an ASCII letter.
TEST(ContainsIcase, FindsTheKeywordAtEveryOffsetInAnyCase) {
    for (const std::string keyword : {"COPY", "REPLACE"}) {
        const std::string near_miss = keyword.substr(0, keyword.size() - 1) + "-";
        for (std::size_t offset = 0; offset < 40; ++offset) {
            std::string filler;
            while (filler.size() < offset) filler += near_miss;
            filler.resize(offset);
            EXPECT_FALSE(contains_icase(filler + near_miss + filler, keyword)) << offset;
            std::string lower = keyword;
            for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
            EXPECT_TRUE(contains_icase(filler + keyword + filler, keyword)) << offset;
            EXPECT_TRUE(contains_icase(filler + lower, keyword)) << offset;
            EXPECT_TRUE(contains_icase(filler + "\xc3\xa9" + lower + "\xc3\xa9" + filler, keyword)) << offset;
        }
    }
    const std::string pad(30, 'x');
    // U+0131 (dotless i) and U+017F (long s) upper-case to I and S.
    EXPECT_TRUE(contains_icase(pad + "CLA\xc5\xbfS" + pad, "CLASS"));
    EXPECT_TRUE(contains_icase(pad + "S\xc4\xb1ZE" + pad, "SIZE"));
    EXPECT_FALSE(contains_icase(pad + "S\xc3\xadZE" + pad, "SIZE"));
    EXPECT_TRUE(contains_icase("", ""));
    EXPECT_FALSE(contains_icase("", "COPY"));
}

// The letter in either case at every offset across the scan's blocks, and
// none where only bytes that fold near it (other letters, '@', '`') stand.
TEST(FindLetterEitherCase, FindsTheFirstAtAnyOffset) {
    for (std::size_t offset = 0; offset < 48; ++offset) {
        const std::string filler(offset, 'b');
        for (const char letter : {'c', 'C'}) {
            const std::string text = filler + letter + "xcx";
            EXPECT_EQ(find_letter_either_case(text, 0, 'c'), offset) << offset << letter;
            EXPECT_EQ(find_letter_either_case(text, offset + 1, 'c'), offset + 2) << offset << letter;
        }
        const std::string none = filler + "@`#\x83\xe3" + filler;
        EXPECT_EQ(find_letter_either_case(none, 0, 'c'), none.size()) << offset;
    }
    EXPECT_EQ(find_letter_either_case("", 0, 'g'), 0U);
    EXPECT_EQ(find_letter_either_case("abc", 3, 'a'), 3U);
}

}  // namespace
}  // namespace trellan::preprocess::scan
