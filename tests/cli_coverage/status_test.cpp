/*
 * Tests the status command as a user sees it: options go in as words, and the exit status and
 * whole output are compared. Each test writes an artifact into a ScratchDir, which is also the
 * working directory, so the default artifact name resolves there. The status helper runs the
 * parser and then status_to, while row and table build the expected text from the same column
 * widths. The tests cover the table and JSON layouts, then sorting and filtering, then artifacts
 * that are missing or cannot be read.
 */
#include "cli/coverage/status.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/coverage/coverage_app.h"
#include "cli_coverage/scratch.h"

namespace trellan::cli::coverage {
namespace {

using trellan_test::read_text;
using trellan_test::ScratchDir;

// The defaulted comparison lets a test check exit status and output in one EXPECT_EQ.
struct Ran {
    int status;
    std::string out;
    bool operator==(const Ran&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Ran. Without it a failed comparison would not show the output as readable lines.
void PrintTo(const Ran& r, std::ostream* os) { *os << "status " << r.status << ", output:\n" << r.out; }

// Counts bytes, so it lines up ASCII values only. A value at or over the width comes back
// unchanged: "gap" at width 8 gains five spaces, "unsupported" none.
std::string padded(std::string value, std::size_t width) {
    if (value.size() < width) value.append(width - value.size(), ' ');
    return value;
}

// One table row of ASCII values, laid out column by column.
std::string row(const std::string& id, const std::string& verb, const std::string& icon, const std::string& status,
                const std::string& tests, const std::string& notes) {
    // The icon goes in unpadded because it takes one column but can be three bytes long in UTF-8.
    // The icon, a space, the 8 columns of status and a separator make 11 columns, which is the
    // distance from "Status" to "Tests" in the heading.
    return padded(id, 30) + " " + padded(verb, 8) + " " + icon + " " + padded(status, 8) + " " + padded(tests, 6) +
           " " + notes + "\n";
}

// `status` with the options `words` (after the command name).
Ran status(std::vector<std::string> words = {}) {
    words.insert(words.begin(), "status");
    const ParseOutcome o = create_parser()->parse(words);
    // A parser exit would mean that the test's own options were refused, so its message is printed
    // with the failure.
    EXPECT_FALSE(o.exit) << o.err;
    Ran r{0, ""};
    r.status = status_to(o.args, r.out);
    return r;
}

std::string golden(const char* name) {
    return read_text(std::string(TRELLAN_TEST_DATA_DIR) + "/coverage/" + name);
}

const char* kHeader =
    "IO Coverage Status\n"
    "================================================================================\n";
// Also serves as a marker: tests search for this text and read the rows directly after it.
const char* kColumns =
    "ID                             Verb     Status     Tests  Notes\n"
    "--------------------------------------------------------------------------------\n";

// The total is passed separately because it need not be the sum of the other three. Variations
// with an unsupported, unknown or absent status count in the total alone.
std::string table(int total, int covered, int partial, int gaps, const std::string& rows = "") {
    return std::string(kHeader) + "Total variations: " + std::to_string(total) + "\n  Covered: " +
           std::to_string(covered) + "\n  Partial: " + std::to_string(partial) + "\n  Gaps:    " +
           std::to_string(gaps) + "\n\n" + kColumns + rows;
}

// One artifact with one variation of each kind the table shows.
const char* kArtifact = R"({
  "schema_version": 1,
  "variations": [
    {"id": "READ-AT-END", "verb": "READ", "qualifiers": "AT END", "status": "covered",
     "tests": ["t1", "t2"], "notes": null},
    {"id": "OPEN-INPUT", "verb": "OPEN", "qualifiers": "INPUT", "status": "gap", "tests": [],
     "notes": "needs a file that is missing on purpose"},
    {"id": "READ-NOT-AT-END", "verb": "READ", "qualifiers": "NOT AT END", "status": "partial",
     "tests": ["t3"], "notes": "exactly thirty characters long", "owner": "caf\u00e9"},
    {"id": "WRITE-AT-EOP", "verb": "WRITE", "qualifiers": "AT END-OF-PAGE", "status": "unsupported",
     "tests": [], "notes": ""},
    {"id": "ODD", "status": "Covered"},
    {}
  ]
})";

TEST(Status, TableMatchesGolden) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    const Ran r = status();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, golden("status_table.txt"));
}

TEST(Status, JsonViewMatchesGolden) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    const Ran r = status({"--format", "json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, golden("status_view.json"));
}

TEST(Status, TableRows) {
    ScratchDir dir;
    dir.write("io-coverage.json", kArtifact);
    // The empty variation sorts first. Its row has 30+1+8+1 = 40 blanks before the icon, 1+8+1 =
    // 10 after it, and 5+1 = 6 after the count. The gap note has 39 characters, so its first 27
    // and three dots are shown, while the note of exactly 30 stays whole. "Covered" gets the icon
    // "?" because the status is matched with its case.
    const std::string out = status().out;
    // Verb "" first, then OPEN, READ, WRITE; ids in order within a verb.
    const std::vector<std::string> rows = {
        std::string(40, ' ') + "?" + std::string(10, ' ') + "0" + std::string(6, ' ') + "\n",
        row("ODD", "", "?", "Covered", "0", ""),
        row("OPEN-INPUT", "OPEN", "\u2717", "gap", "0", "needs a file that is missin..."),
        row("READ-AT-END", "READ", "\u2713", "covered", "2", ""),
        row("READ-NOT-AT-END", "READ", "~", "partial", "1", "exactly thirty characters long"),
        // 11 characters of status push the rest three places to the right.
        row("WRITE-AT-EOP", "WRITE", "?", "unsupported", "0", ""),
    };
    std::size_t at = out.find(kColumns);
    // Stops here when the heading is absent, since adding to npos would wrap around to a wrong
    // position.
    ASSERT_NE(at, std::string::npos);
    at += std::string(kColumns).size();
    for (const std::string& row : rows) {
        EXPECT_EQ(out.compare(at, row.size(), row), 0) << "expected row: " << row << "in:\n" << out;
        at += row.size();
    }
    // Reaching the end exactly shows that nothing follows the last row.
    EXPECT_EQ(at, out.size());
    // Covered, partial and gap once each; "Covered", "unsupported" and none count nowhere.
    EXPECT_EQ(out.find(kHeader), 0u);
    EXPECT_NE(out.find("Total variations: 6\n  Covered: 1\n  Partial: 1\n  Gaps:    1\n"), std::string::npos);
}

TEST(Status, NotesAreCutAfterThirtyCodePoints) {
    struct Case {
        std::string notes;
        std::string shown;
    };
    const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
    const std::string accented = "\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00e4\u00f4\u00f6\u00fb";  // 10 code points
    // A cut note is 27 code points and "...", 30 in all. For the accented note of 31 code points
    // that is 10 + 10 + 7, and the last 7 take two bytes each, hence substr(0, 14). Thirty
    // accented letters are 60 bytes and still stay whole, so a limit counted in bytes would fail
    // here.
    const std::vector<Case> cases = {
        {thirty, thirty},
        {thirty + "4", thirty.substr(0, 27) + "..."},
        {accented + accented + accented, accented + accented + accented},
        {accented + accented + accented + "x", accented + accented + accented.substr(0, 14) + "..."},
        {"", ""},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        // The note is pasted into the JSON as it is, so a case must not contain quotes or
        // backslashes.
        dir.write("io-coverage.json",
                  R"({"variations": [{"id": "A", "verb": "READ", "status": "gap", "notes": ")" + c.notes + "\"}]}");
        EXPECT_EQ(status().out, table(1, 0, 0, 1, row("A", "READ", "\u2717", "gap", "0", c.shown))) << c.notes;
    }
}

TEST(Status, NonAsciiIdsCountOneColumnPerCodePoint) {
    ScratchDir dir;
    dir.write("io-coverage.json", R"({"variations": [{"id": "\u00c9CRIRE", "verb": "\u00c9CRI", "tests": [1]}]})");
    // Spelled out because padded counts bytes and would give one space too few for each accented
    // letter. The id has 6 code points, so 24 spaces of padding and one separator follow; the verb
    // has 4, so 4 and one.
    EXPECT_EQ(status().out, table(1, 0, 0, 0,
                                  "\u00c9CRIRE" + std::string(25, ' ') + "\u00c9CRI" + std::string(5, ' ') + "?" +
                                      std::string(10, ' ') + "1" + std::string(6, ' ') + "\n"));
}

TEST(Status, LongValuesPushTheRowAndAreNotCut) {
    ScratchDir dir;
    const std::string id(35, 'I');
    dir.write("io-coverage.json", R"({"variations": [{"id": ")" + id +
                                      R"(", "verb": "REWRITE-X", "status": "covered", "tests": [1,2,3,4,5,6,7,8,9,10]}]})");
    // The 35-character id and 9-character verb are over their widths of 30 and 8, so a single
    // space follows each. The columns after them keep their own padding. With empty notes the row
    // still ends in the separator space.
    EXPECT_EQ(status().out, table(1, 1, 0, 0, id + " REWRITE-X \u2713 covered  10     \n"));
}

TEST(Status, EqualVerbAndIdKeepArtifactOrder) {
    ScratchDir dir;
    // Needs a stable sort by verb, then id, comparing case. "B" has the smallest id but comes
    // last, because its verb "Read" sorts after "READ".
    dir.write("io-coverage.json",
              R"({"variations": [{"id": "X", "verb": "READ", "notes": "first"},
                                 {"id": "X", "verb": "OPEN", "notes": "open"},
                                 {"id": "X", "verb": "READ", "notes": "second"},
                                 {"id": "x", "verb": "READ", "notes": "lower"},
                                 {"id": "B", "verb": "Read", "notes": "mixed"}]})");
    const std::string out = status().out;
    const std::size_t open = out.find("open"), first = out.find("first"), second = out.find("second"),
                      lower = out.find("lower"), mixed = out.find("mixed");
    EXPECT_LT(open, first);
    EXPECT_LT(first, second);
    EXPECT_LT(second, lower);   // "X" before "x"
    EXPECT_LT(lower, mixed);    // "READ" before "Read"
}

TEST(Status, Filters) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> ids;  // in table order
    };
    const char* artifact = R"({"variations": [
        {"id": "R1", "verb": "READ", "qualifiers": "AT END"},
        {"id": "R2", "verb": "read", "qualifiers": "NOT AT END"},
        {"id": "R3", "verb": "READX", "qualifiers": "INTO"},
        {"id": "W1", "verb": "WRITE", "qualifiers": "AT END-OF-PAGE"},
        {"id": "W2", "verb": "WRITE"},
        {"id": "O1", "verb": "OPEN", "qualifiers": "INPUT"},
        {"qualifiers": "AT END"}]})";
    // --verb compares the whole verb and ignores case, so "read" finds R1 and R2 but not READX,
    // and "REA" finds nothing. --qualifier looks for a part of the text, also ignoring case, so
    // "end" finds "AT END-OF-PAGE" too. Given together, both have to match. An empty filter value
    // lets everything through, including variations without that member.
    const std::vector<Case> cases = {
        // Verbs "", OPEN, READ, READX, WRITE, read.
        {{}, {"", "O1", "R1", "R3", "W1", "W2", "R2"}},
        {{"--verb", ""}, {"", "O1", "R1", "R3", "W1", "W2", "R2"}},
        {{"--qualifier", ""}, {"", "O1", "R1", "R3", "W1", "W2", "R2"}},
        {{"--verb", "read"}, {"R1", "R2"}},
        {{"--verb", "REA"}, {}},
        {{"--qualifier", "end"}, {"", "R1", "W1", "R2"}},
        {{"--qualifier", "NOT at"}, {"R2"}},
        {{"--verb", "write", "--qualifier", "end"}, {"W1"}},
        {{"--verb", "CLOSE"}, {}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write("io-coverage.json", artifact);
        const Ran r = status(c.options);
        EXPECT_EQ(r.status, 0);
        // The total is counted after filtering.
        EXPECT_NE(r.out.find("Total variations: " + std::to_string(c.ids.size()) + "\n"), std::string::npos);
        // The ids of the rows, in table order.
        std::vector<std::string> ids;
        std::size_t at = r.out.find(kColumns);
        ASSERT_NE(at, std::string::npos);
        at += std::string(kColumns).size();
        while (at < r.out.size()) {
            const std::size_t end = r.out.find('\n', at);
            // The id ends at the first space, which works because these ids contain none. A row
            // with an empty id starts with a space, so the length is 0 and "" is recorded.
            ids.push_back(r.out.substr(at, r.out.find(' ', at) - at));
            at = end + 1;
        }
        EXPECT_EQ(ids, c.ids) << testing::PrintToString(c.options);
    }
}

TEST(Status, JsonViewKeepsArtifactOrderAndFiltersCounts) {
    ScratchDir dir;
    // B stands before A, and verb before id, so sorting of either kind would show in the result.
    // The integer n does not fit in 64 bits and has to come back digit for digit, as does the
    // member extra, which the table does not show.
    dir.write("io-coverage.json", R"({"variations": [
        {"verb": "READ", "id": "B", "status": "covered", "extra": {"k": [1, 2.5, true]}},
        {"verb": "OPEN", "id": "A", "status": "gap"},
        {"verb": "READ", "id": "A", "status": "partial", "n": 123456789012345678901234567890}]})");
    const Ran r = status({"--format", "json", "--verb", "READ"});
    EXPECT_EQ(r.status, 0);
    // The gap count is 0 because the one gap belongs to OPEN, which the filter removed.
    EXPECT_EQ(r.out,
              "{\n"
              "  \"filtered_variations\": [\n"
              "    {\n"
              "      \"verb\": \"READ\",\n"
              "      \"id\": \"B\",\n"
              "      \"status\": \"covered\",\n"
              "      \"extra\": {\n"
              "        \"k\": [\n"
              "          1,\n"
              "          2.5,\n"
              "          true\n"
              "        ]\n"
              "      }\n"
              "    },\n"
              "    {\n"
              "      \"verb\": \"READ\",\n"
              "      \"id\": \"A\",\n"
              "      \"status\": \"partial\",\n"
              "      \"n\": 123456789012345678901234567890\n"
              "    }\n"
              "  ],\n"
              "  \"count\": 2,\n"
              "  \"covered\": 1,\n"
              "  \"partial\": 1,\n"
              "  \"gap\": 0\n"
              "}\n");
}

TEST(Status, ArtifactWithoutVariations) {
    ScratchDir dir;
    // The 12 in the summary member is not used: the counts come from the variations, and there are
    // none.
    dir.write("io-coverage.json", R"({"summary": {"total_variations": 12}})");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(status(), (Ran{0, table(0, 0, 0, 0)}));
    EXPECT_EQ(status({"--format", "json"}).out,
              "{\n  \"filtered_variations\": [],\n  \"count\": 0,\n  \"covered\": 0,\n  \"partial\": 0,\n"
              "  \"gap\": 0\n}\n");
}

TEST(Status, MembersOfOtherTypesCountAsAbsent) {
    ScratchDir dir;
    // A wrong type does not reject the artifact. The texts become empty, and tests counts 0
    // although its object has one member.
    dir.write("io-coverage.json", R"({"variations": [
        {"id": 7, "verb": ["READ"], "qualifiers": null, "status": true, "tests": {"a": 1}, "notes": 3}]})");
    EXPECT_EQ(status().out, table(1, 0, 0, 0, row("", "", "?", "", "0", "")));
    // A null qualifier is absent and not the text "null", so the filter finds nothing.
    EXPECT_EQ(status({"--qualifier", "null"}).out, table(0, 0, 0, 0));
}

// A named artifact that does not exist is an error even when the default
// one is there: reading another file than the one asked for would report
// on the wrong artifact.
TEST(Status, ANamedArtifactIsNeverReplacedByTheDefault) {
    ScratchDir dir;
    dir.write("io-coverage.json", R"({"variations": [{"id": "A", "verb": "OPEN", "status": "covered"}]})");
    EXPECT_EQ(status({"--artifact", "missing/other.json"}),
              (Ran{1, "Error: missing/other.json not found. Run 'generate' first.\n"}));
    // The message shows the path in its path_text form and not as typed, and the JSON layout
    // reports the error as the same plain line.
    EXPECT_EQ(status({"--artifact", "./missing//other.json/", "--format", "json"}),
              (Ran{1, "Error: missing/other.json not found. Run 'generate' first.\n"}));
    // Shows that the default artifact was readable all along, so the errors above come from the
    // named path.
    EXPECT_EQ(status().out, table(1, 1, 0, 0, row("A", "OPEN", "\u2713", "covered", "0", "")));
}

TEST(Status, NotFound) {
    struct Case {
        std::vector<std::string> options;
        std::string line;
    };
    // The trailing slash is dropped before the lookup, and ".." stays in the message.
    const std::vector<Case> cases = {
        {{}, "Error: io-coverage.json not found. Run 'generate' first.\n"},
        {{"--artifact", "./io-coverage.json"}, "Error: io-coverage.json not found. Run 'generate' first.\n"},
        {{"--artifact", "io-coverage.json/"}, "Error: io-coverage.json not found. Run 'generate' first.\n"},
        {{"--artifact", "a//b.json"}, "Error: a/b.json not found. Run 'generate' first.\n"},
        {{"--artifact", "../x/../none.json"}, "Error: ../x/../none.json not found. Run 'generate' first.\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        EXPECT_EQ(status(c.options), (Ran{1, c.line}));
    }
}

TEST(Status, ReadErrors) {
    struct Case {
        const char* content;  // null: a directory named io-coverage.json
        std::string line;
    };
    // An empty file is invalid JSON and not an empty artifact. A variations member that is present
    // has to be a list of objects: one wrong element, as in [{}, 3], rejects the whole artifact,
    // while an absent member is accepted.
    const std::vector<Case> cases = {
        {nullptr, "Error: cannot read io-coverage.json: Is a directory\n"},
        {"", "Error: io-coverage.json is not valid JSON: "},
        {"{\"variations\": [}", "Error: io-coverage.json is not valid JSON: "},
        {"[]", "Error: io-coverage.json does not contain a coverage artifact object\n"},
        {"\"text\"", "Error: io-coverage.json does not contain a coverage artifact object\n"},
        {"null", "Error: io-coverage.json does not contain a coverage artifact object\n"},
        {"12", "Error: io-coverage.json does not contain a coverage artifact object\n"},
        {"{\"variations\": {}}", "Error: io-coverage.json does not contain a coverage artifact object\n"},
        {"{\"variations\": [{}, 3]}", "Error: io-coverage.json does not contain a coverage artifact object\n"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        if (c.content) dir.write("io-coverage.json", c.content);
        else std::filesystem::create_directory(dir.path() / "io-coverage.json");
        const Ran r = status();
        EXPECT_EQ(r.status, 1) << r.out;
        // Compares the start only, because the parser's own wording follows in the invalid JSON
        // cases.
        EXPECT_EQ(r.out.rfind(c.line, 0), 0u) << r.out;
        // The first line break has to be the last character, so the error takes one line.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    }
}

TEST(Status, ANamedMissingArtifactIsReportedBeforeTheDefaultIsRead) {
    ScratchDir dir;
    // The default artifact is invalid on purpose: reading it first would give the message about a
    // missing artifact object instead.
    dir.write("io-coverage.json", "[1]");
    EXPECT_EQ(status({"--artifact", "gone.json"}), (Ran{1, "Error: gone.json not found. Run 'generate' first.\n"}));
}

TEST(Status, EmptyArtifactPathNamesTheWorkingDirectory) {
    ScratchDir dir;
    // The empty path becomes "." in text form. That directory exists, so the error is about
    // reading it and not about a missing file.
    EXPECT_EQ(status({"--artifact", ""}), (Ran{1, "Error: cannot read .: Is a directory\n"}));
}

TEST(Status, InvalidUtf8IsInvalidJsonWithAReadableMessage) {
    ScratchDir dir;
    // The bytes ff and fe cannot occur in UTF-8. The parser's message quotes the input, so they
    // have to be replaced by U+FFFD before it is printed.
    dir.write("io-coverage.json", "{\"variations\": [{\"id\": \"A\xff\xfe\"}]}");
    const Ran r = status();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Error: io-coverage.json is not valid JSON: ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find('\xff'), std::string::npos);
    EXPECT_NE(r.out.find("\ufffd"), std::string::npos) << r.out;
}

TEST(Status, DeepNestingIsInvalidJson) {
    ScratchDir dir;
    // The brackets balance, so depth alone makes this invalid: 100000 levels against a limit of
    // 512. The whole message is compared, as it does not depend on the JSON library's wording.
    dir.write("io-coverage.json", "{\"variations\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    const Ran r = status();
    EXPECT_EQ(r, (Ran{1, "Error: io-coverage.json is not valid JSON: JSON nesting deeper than 512 levels\n"}));
}

}  // namespace
}  // namespace trellan::cli::coverage
