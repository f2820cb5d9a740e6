// Reference format as a user meets it: the >>SOURCE directive, tab-indented
// fixed-format lines (a NIST program whose leading blanks became tabs among
// them), sources that cannot be read as programs, and copybooks that no
// directory holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../preprocess/copybook_test_support.h"
#include "e2e/run.h"
#include "platform/json.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using trellan::platform::Json;
using trellan_test::run_trellan;

const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/cli/";

std::vector<std::string> paragraph_names(const Json& program) {
    std::vector<std::string> names;
    for (const Json& p : program["divisions"]["PROCEDURE"]["paragraphs"]) names.push_back(p["paragraph_name"]);
    return names;
}

std::size_t count_of(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

struct FormatCase {
    std::string file;
    std::string program;
    std::vector<std::string> paragraphs;
};

TEST(SourceFormat, DirectiveAndTabsReadTheProgramWhole) {
    for (const FormatCase& c : std::vector<FormatCase>{
             {"formats/source_free.cbl", "FREEDIR", {"MAIN-P", "SUB-P", "LAST-P"}},
             {"formats/source_free_seq.cbl", "FREESEQ", {"MAIN-P", "SUB-P"}},
             {"formats/tab_lines.cbl", "TABS", {"MAIN-P", "SUB-P"}},
             {"formats/all_tabs.cbl", "ALLTABS", {"MAIN-P", "SUB-P"}},
         }) {
        SCOPED_TRACE(c.file);
        const auto r = run_trellan({"parse", kData + c.file, "--errors"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const Json d = Json::parse(r.out);
        EXPECT_EQ(d["program_id"], c.program);
        EXPECT_EQ(paragraph_names(d["ast"]), c.paragraphs);
        EXPECT_EQ(d["errors"], Json::array());
        for (const Json& w : d["warnings"]) EXPECT_THAT(w.get<std::string>(), Not(HasSubstr("Unsupported"))) << w;
    }
}

TEST(SourceFormat, TabIndentedDisplayIsKeptAtItsExpandedColumn) {
    const auto r = run_trellan({"parse", kData + "formats/tab_lines.cbl", "--find-type", "DisplayStatement"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json d = Json::parse(r.out);
    ASSERT_EQ(d["matches"].size(), 2u);
    EXPECT_EQ(d["matches"][0]["location"]["line"], 5);
    EXPECT_EQ(d["matches"][0]["location"]["column"], 9);
}

TEST(SourceFormat, DirectiveIsHonouredByTokenizeAndPreprocess) {
    auto r = run_trellan({"tokenize", kData + "formats/source_free.cbl", "--compact"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("{\"type\": \"IDENTIFICATION_DIVISION\", \"value\": \"IDENTIFICATION\", \"line\": 3, "
                                 "\"column\": 1}"))
        << r.out.substr(0, 400);
    r = run_trellan({"preprocess", kData + "formats/source_free.cbl"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("\nIDENTIFICATION DIVISION.\n"));
}

// The sections and paragraphs of a program tree, each paragraph of a
// section after it as "SECTION/PARAGRAPH".
std::vector<std::string> procedure_names(const Json& program) {
    const Json& division = program["divisions"]["PROCEDURE"];
    std::vector<std::string> names = paragraph_names(program);
    for (const auto& [name, section] : division["sections"].items()) {
        names.push_back(name);
        for (const Json& p : section["paragraphs"]) names.push_back(name + "/" + p["paragraph_name"].get<std::string>());
    }
    return names;
}

// The NIST program `name` as an editor that indents with tabs leaves it:
// the sequence and identification areas gone, trailing blanks trimmed, and
// `lead` in place of the seven blanks that start a line. Empty when the
// corpus is absent.
std::string tab_led_nist(const std::string& name, const std::string& lead) {
    std::ifstream in(std::string(TRELLAN_CORPUS_DIR) + "/" + name + ".CBL", std::ios::binary);
    if (!in) return "";
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 72) line.resize(72);
        line.replace(0, std::min<std::size_t>(6, line.size()), std::string(std::min<std::size_t>(6, line.size()), ' '));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.rfind("       ", 0) == 0) line.replace(0, 7, lead);
        out << line << "\n";
    }
    return out.str();
}

const char kWidthOf4[] = "tabs read at stops of 4: at stops of 8 its lines would pass column 72 (--tab-width N sets the width)";

bool names_width_of_4(const Json& warnings) {
    for (const Json& w : warnings)
        if (w.get<std::string>().find(kWidthOf4) != std::string::npos) return true;
    return false;
}

// A file whose lines start with a tab before its division and section
// headers is read at the width that puts those headers in Area A: one tab
// for the seven blanks is 8, two are 4, whatever the reach of the longer
// lines (which alone would choose the other width here). --tab-width wins.
TEST(TabLedHeaders, TheWidthPutsTheHeadersInAreaA) {
    const std::string original = std::string(TRELLAN_CORPUS_DIR) + "/NC101A.CBL";
    if (!std::filesystem::exists(original)) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    const auto whole = run_trellan({"parse", original, "--compact"});
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::vector<std::string> procedures = procedure_names(Json::parse(whole.out));
    ASSERT_GT(procedures.size(), 20u);

    struct Case {
        const char* lead;
        const char* width;  // the one taken
    };
    trellan_test::ScratchDir dir;
    for (const Case& c : {Case{"\t", "8"}, Case{"\t\t", "4"}}) {
        SCOPED_TRACE(std::string(c.width));
        const std::string file = dir.write(std::string("nc101a_") + c.width + ".cbl", tab_led_nist("NC101A", c.lead));
        const auto chosen = run_trellan({"parse", file, "--errors", "--compact"});
        ASSERT_EQ(chosen.status, 0) << chosen.err;
        const Json doc = Json::parse(chosen.out);
        EXPECT_EQ(doc["program_id"], "NC101A");
        EXPECT_EQ(doc["errors"], Json::array());
        EXPECT_EQ(procedure_names(doc["ast"]), procedures);
        EXPECT_EQ(doc["ast"]["divisions"]["IDENTIFICATION"]["location"]["column"], 9);
        EXPECT_FALSE(names_width_of_4(doc["warnings"])) << doc["warnings"];
        // The lines a tab pushes past column 72 still say so, at the width taken.
        EXPECT_THAT(doc["warnings"].dump(), HasSubstr(std::string("(tabs expand to stops of ") + c.width + ";"));
        // As if the width had been given.
        const auto given = run_trellan({"parse", file, "--errors", "--compact", "--tab-width", c.width});
        EXPECT_EQ(given.out, chosen.out);
    }
    // Given, the other width is taken: one tab read at 4 puts IDENTIFICATION
    // DIVISION in column 5, two read at 8 put it in column 17 and push the
    // ends of the long lines past column 72.
    const auto at_4 = run_trellan({"parse", dir.at("nc101a_8.cbl"), "--tab-width", "4"});
    EXPECT_EQ(at_4.status, 1);
    EXPECT_THAT(at_4.err, HasSubstr("no IDENTIFICATION DIVISION found"));
    const auto at_8 = run_trellan({"parse", dir.at("nc101a_4.cbl"), "--tab-width", "8", "--compact"});
    ASSERT_EQ(at_8.status, 2) << at_8.err;
    EXPECT_EQ(Json::parse(at_8.out)["divisions"]["IDENTIFICATION"]["location"]["column"], 17);
}

// Without headers led by a tab in Area A at one width only (a tab after a
// sequence number puts one in column 9 at either), the reach of
// the lines decides as before: 4, with its warning, for a file whose tabbed
// lines pass column 72 at 8 but not at 4.
TEST(TabLedHeaders, OtherwiseTheReachOfTheLinesDecides) {
    const std::string display = "DISPLAY \"A\" \"" + std::string(40, 'B') + "\".\n";
    struct Case {
        const char* what;
        std::string header;  // what leads PROCEDURE DIVISION
    };
    trellan_test::ScratchDir dir;
    for (const Case& c : {Case{"blanks", "       "}, Case{"three tabs", "\t\t\t"}, Case{"a tab after the sequence number", "000300\t"}}) {
        SCOPED_TRACE(c.what);
        const std::string file = dir.write("reach.cbl", "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. REACH.\n" +
                                                            c.header + "PROCEDURE DIVISION.\n\t\t\t" + display);
        const auto r = run_trellan({"parse", file, "--errors", "--compact"});
        ASSERT_EQ(r.status, 0) << r.err;
        const Json doc = Json::parse(r.out);
        EXPECT_EQ(doc["warnings"], Json::array({file + ": " + kWidthOf4}));
        const auto t = run_trellan({"tokenize", file, "--compact"});
        EXPECT_THAT(t.out, HasSubstr("{\"type\": \"DISPLAY\", \"value\": \"DISPLAY\", \"line\": 4, \"column\": 13}"));
    }
}

struct FailureCase {
    std::string file;
    std::vector<std::string> lines;  // what standard error says, line by line
};

TEST(SourceFormat, ParseFailedNamesItsReason) {
    for (const FailureCase& c : std::vector<FailureCase>{
             {"formats/free_no_directive.cbl",
              {"no IDENTIFICATION DIVISION found", "the file looks like free-format source: try --free-form"}},
             {"formats/empty.cbl", {"the file is empty"}},
             {"formats/comment_only.cbl",
              {"no IDENTIFICATION DIVISION found", "the file does not look like a COBOL program"}},
         }) {
        SCOPED_TRACE(c.file);
        const auto r = run_trellan({"parse", kData + c.file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        std::string expected = "error: Parse failed for " + kData + c.file + "\n";
        for (const std::string& l : c.lines) expected += l + "\n";
        EXPECT_EQ(r.err, expected);
    }
    // The hint is right: the same file parses with --free-form.
    const auto r = run_trellan({"parse", kData + "formats/free_no_directive.cbl", "--free-form"});
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(MissingCopybook, CollectAllRecordsItAndKeepsTheDocument) {
    const std::string program = kData + "missing_copy/program.cbl";
    const std::string copy = kData + "missing_copy/copy";
    auto r = run_trellan({"parse", program, "--copybook-path", copy, "--errors"});
    ASSERT_EQ(r.status, 2) << r.err;
    const Json d = Json::parse(r.out);
    EXPECT_EQ(paragraph_names(d["ast"]), (std::vector<std::string>{"MAIN-P", "SUB-P"}));
    ASSERT_EQ(d["errors"].size(), 1u) << d["errors"];
    EXPECT_EQ(d["errors"][0], "Copybook not found: 'DFHAID' (searched: '" + copy + "') at line 5");
    bool blanked = false;
    for (const Json& w : d["warnings"])
        blanked |= w == "COPY DFHAID was not expanded; its content is omitted from the parsed program";
    EXPECT_TRUE(blanked) << d["warnings"];
    // The member that was found is expanded.
    const auto items = run_trellan({"parse", program, "--copybook-path", copy, "--find-type", "DataItem"});
    EXPECT_THAT(items.out, HasSubstr("\"HERE-A\""));
    // --errors was given: no hint to give it.
    EXPECT_EQ(r.err, "warning: parse of " + program + " completed with 1 error(s); AST may be incomplete\n");

    r = run_trellan({"parse", program, "--copybook-path", copy});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "warning: parse of " + program +
                         " completed with 1 error(s); AST may be incomplete (re-run with --errors to include them "
                         "in the JSON output)\n");
}

TEST(MissingCopybook, FailFastAndExpandStopAtIt) {
    const std::string program = kData + "missing_copy/program.cbl";
    const std::string copy = kData + "missing_copy/copy";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"parse", program, "--copybook-path", copy, "--error-recovery", "fail-fast"},
                                               {"expand", program, "--copybook-path", copy}}) {
        SCOPED_TRACE(args[0]);
        const auto r = run_trellan(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: Copybook not found: 'DFHAID' (searched: '" + copy + "')\n");
    }
}

TEST(MissingCopybook, DirectoryThatDoesNotExistIsNamed) {
    const std::string program = kData + "missing_copy/program.cbl";
    const std::string nowhere = kData + "missing_copy/no-such-dir";
    const auto r = run_trellan({"parse", program, "--copybook-path", nowhere, "--copybook-path",
                                kData + "missing_copy/copy", "--compact"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(count_of(r.err, "warning: copybook directory not found: " + nowhere + "\n"), 1u) << r.err;
    const auto e = run_trellan({"expand", program, "--copybook-path", nowhere});
    EXPECT_EQ(e.status, 1);
    EXPECT_THAT(e.err, HasSubstr("warning: copybook directory not found: " + nowhere + "\n"));
}

}  // namespace
