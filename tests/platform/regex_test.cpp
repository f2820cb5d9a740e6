/*
 * Compiles patterns with Regex and checks what its calls report on UTF-8 subjects: groups and
 * offsets, repeated matches, replacements, split pieces and thrown errors. Results of search and
 * match are tested for truth before they are dereferenced, since a failed match has no groups to
 * read. Patterns used several times are function-local statics, so they are compiled once and must
 * give right answers call after call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/regex.h"

using trellan::platform::Regex;
using trellan::platform::RegexMatch;
using trellan::platform::ValueError;

namespace {
std::vector<std::string> texts(const std::vector<RegexMatch>& ms) {
    std::vector<std::string> out;
    for (const auto& m : ms) out.push_back(m.str());
    return out;
}
}  // namespace

TEST(Regex, GroupsNamedGroupsAndNonParticipatingGroup) {
    static const Regex re(R"((?P<verb>COPY)\s+(\w+)(?:\s+(OF)\s+(\w+))?)", Regex::IGNORECASE);
    // The search skips two blanks and matches bytes 2 to 12; the period is no \w. No OF follows,
    // so groups 3 and 4 take no part.
    auto m = re.search("  copy BOOK1.");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(), "copy BOOK1");
    EXPECT_EQ(m->start(), 2u);
    EXPECT_EQ(m->end(), 12u);
    EXPECT_EQ(m->named("verb"), "copy");
    EXPECT_EQ(m->group(2), "BOOK1");
    EXPECT_EQ(m->group_count(), 4u);
    EXPECT_FALSE(m->matched(3));
    // An unset group reads as empty text, so only matched() or an npos start tells it from a group
    // that matched nothing. An index out of range and an unknown name read as empty too, without
    // an error.
    EXPECT_EQ(m->group(3), "");
    EXPECT_EQ(m->start(4), std::string::npos);
    EXPECT_EQ(m->group(99), "");
    EXPECT_EQ(m->named("nope"), "");
    EXPECT_EQ(re.group_index("verb"), 1);
    EXPECT_EQ(re.group_index("nope"), -1);
}

TEST(Regex, SearchMatchAndFullMatch) {
    static const Regex re(R"(\d+)");
    EXPECT_TRUE(re.search("ab12"));
    EXPECT_FALSE(re.match("ab12"));
    // match is anchored at the given offset, not at the start of the subject, so it succeeds at 2
    // where it failed at 0.
    auto m = re.match("ab12", 2);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(), "12");
    EXPECT_TRUE(re.full_match("123"));
    EXPECT_FALSE(re.full_match("123a"));
    // A start beyond the end of the subject is a plain failure to match.
    EXPECT_FALSE(re.search("ab", 5));
    // \d is a decimal digit of any script.
    EXPECT_TRUE(re.full_match("\xd9\xa3"));
    EXPECT_TRUE(re.contains("x9"));
}

TEST(Regex, FindAllWithEmptyMatches) {
    static const Regex word(R"(\w*)");
    // After "ab" the blank at offset 2 gives an empty match, then the scan steps over it; "cd" is
    // likewise followed by an empty match at the end.
    EXPECT_EQ(texts(word.find_all("ab cd")), (std::vector<std::string>{"ab", "", "cd", ""}));
    static const Regex empty("");
    EXPECT_EQ(empty.find_all("a\xc3\xa9").size(), 3u);  // advances by whole characters
    static const Regex xs("x*");
    // Empty matches at 0, 1, 3 and 4 and the "x" at 2 each become a dash, hence two dashes in a
    // row before "d".
    EXPECT_EQ(xs.replace_all("abxd", "-"), "-a-b--d-");
}

TEST(Regex, ReplaceAndSplit) {
    static const Regex re(R"((\w+)@(?P<d>\w+))");
    EXPECT_EQ(re.replace_all("x@y z@w", R"(\2:\1:\g<d>:\g<0>)"), "y:x:y:x@y w:z:w:z@w");
    EXPECT_EQ(re.replace_all("x@y", [](const RegexMatch& m) { return m.str(2) + m.str(1); }), "yx");
    static const Regex sep(R"((,)|;)");
    // Captured separators are put between the pieces. The semicolon leaves group 1 unset, which
    // adds an empty string, so text and group keep alternating.
    EXPECT_EQ(sep.split("a,b;c"), (std::vector<std::string>{"a", ",", "b", "", "c"}));
}

TEST(Regex, FlagsIgnoreCaseMultilineDotallVerbose) {
    // Sharp s matches its capital form one character to one. The literals are split because a
    // following "E" would be read as part of the hex escape.
    EXPECT_TRUE(Regex("stra\xc3\x9f" "e", Regex::IGNORECASE).search("STRA\xe1\xba\x9e" "E"));
    EXPECT_EQ(Regex("^b", Regex::MULTILINE).find_all("a\nb\nb").size(), 2u);
    EXPECT_FALSE(Regex("^b").search("a\nb"));
    EXPECT_TRUE(Regex("a.b", Regex::DOTALL).search("a\nb"));
    EXPECT_FALSE(Regex("a.b").search("a\nb"));
    // The "[" in the pattern's comment must not open a class, or the rest of the pattern would be
    // swallowed.
    static const Regex v(R"(
        (\d+)   # digits [not a class
        \s*     # then blanks
        ([a-z]+)
    )", Regex::VERBOSE);
    auto m = v.search("12  ab");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(2), "ab");
    // \Z is the end of the subject only.
    EXPECT_FALSE(Regex(R"(a\Z)").search("a\n"));
    EXPECT_TRUE(Regex(R"(a$)").search("a\n"));
}

TEST(Regex, WhiteSpaceClassIsTheUnicodeSet) {
    static const Regex s(R"(^\s+$)");
    for (const char* ws : {"\t", "\x1c", "\x1f", "\xc2\x85", "\xc2\xa0", "\xe3\x80\x80", "\xe2\x80\xa8"})
        EXPECT_TRUE(s.search(ws)) << ws;
    EXPECT_FALSE(s.search("\xe2\x80\x8b"));  // zero-width space is not white space
    static const Regex in_class(R"(^[\s,]+$)");
    EXPECT_TRUE(in_class.search(" ,\x1f,\xe3\x80\x80"));
    EXPECT_FALSE(in_class.search(" ,x"));
    static const Regex non_space(R"(^\S+$)");
    EXPECT_TRUE(non_space.search("ab\xc3\xa9"));
    EXPECT_FALSE(non_space.search("a\x1f" "b"));
    // The class is a union, so LF is accepted although \S excludes it, while a blank or 0x1E is in
    // neither part.
    static const Regex mixed(R"(^[\S\n]+$)");
    EXPECT_TRUE(mixed.search("ab\ncd"));
    EXPECT_FALSE(mixed.search("ab cd"));
    EXPECT_FALSE(mixed.search("ab\x1e" "cd"));
    static const Regex negated(R"(^[^\S\n]+$)");  // white space other than LF
    EXPECT_TRUE(negated.search(" \t\x1f"));
    EXPECT_FALSE(negated.search(" \n "));
    EXPECT_FALSE(negated.search(" a"));
    // The "]" that ends [:alpha:] must not be taken as the end of the whole class.
    static const Regex posix(R"(^[[:alpha:]\s]+$)");
    EXPECT_TRUE(posix.search("ab cd"));
}

TEST(Regex, InvalidSubjectAndBadPattern) {
    static const Regex re(R"(b+)");
    auto m = re.search("a\xff\xfe" "bb\xc3");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(), "bb");
    EXPECT_THROW(Regex("(unclosed"), ValueError);
    EXPECT_THROW(Regex("[abc"), ValueError);
}

TEST(Regex, MegabyteSubject) {
    std::string big;
    big.reserve(3u << 20);
    // Each line has 13 bytes, so the subject is about 2.6 million bytes and the group in the next
    // pattern repeats 200000 times.
    for (int i = 0; i < 200000; ++i) big += "MOVE A TO B.\n";
    big += "COPY LAST.";
    static const Regex tail(R"((?:[A-Z ]+\.\n)*COPY\s+(\w+))");
    auto m = tail.search(big);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->group(1), "LAST");
    static const Regex alt(R"(^(?:(a|b))*$)");
    std::string ab(1u << 20, 'a');
    EXPECT_TRUE(alt.search(ab));
    static const Regex moves(R"(MOVE (\w) TO (\w))");
    EXPECT_EQ(moves.find_all(big).size(), 200000u);
}

TEST(Regex, RunawayBacktrackingStopsWithAnError) {
    static const Regex re(R"((a+)+$)");
    // Nothing after the run of "a" satisfies $, and 40 letters can be divided among the nested
    // repeats in 2^39 ways. The search must give up with an error, not report a plain mismatch.
    std::string s(40, 'a');
    s += "b";
    EXPECT_THROW(re.search(s), ValueError);
    EXPECT_TRUE(re.search("aaa"));  // the same pattern still works afterwards
}
