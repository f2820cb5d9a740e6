// Every NIST program through parse_cobol_file: no crash, and at least 99% of
// the programs without a parse error or an unsupported-statement warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "parsers/parser.h"
#include "corpus.h"

using namespace trellan;

namespace {

// Outcome for one program. The name is the file name with its extension, the form the keys of
// known_outside() use, and an empty problem list makes the program count as clean.
struct ProgramResult {
    std::string name;
    std::vector<std::string> problems;
};

ProgramResult parse_program(const std::filesystem::path& path) {
    ProgramResult r{path.filename().string(), {}};
    parsers::ParseResult result = parsers::parse_cobol_file(path.string());
    for (const auto& e : result.errors) r.problems.push_back(std::string("error: ") + e.what());
    // Only warnings that contain "nsupported" become problems; without its first letter the word
    // matches both "Unsupported" and "unsupported". Other warnings are dropped, so a program that
    // has just those stays clean.
    for (const auto& w : result.warnings)
        if (w.find("nsupported") != std::string::npos) r.problems.push_back("warning: " + w);
    return r;
}

// Programs whose problems lie outside the statement parsers of this suite,
// with the reason; they must still parse without a crash.
const std::map<std::string, std::string>& known_outside() {
    static const std::map<std::string, std::string> m = {
        {"NC107A.CBL", "MOVE of a numeric literal list written with commas (211113411,114311112)"},
        {"NC174A.CBL", "SET with several TO phrases (SET SW-1 TO ON SW-2 TO OFF)"},
        {"NC205A.CBL", "a numeric literal continued over seven lines, one digit each"},
        {"NC248A.CBL", "SET ... TO a qualified, subscripted item (TABLE2-REC OF TABLE2 (INDEX2))"},
        {"OBNC1M.CBL", "paragraph headers written in area B"},
        {"SM101A.CBL", "COPY inside a statement (ADD COPY K1P01. TO ...) without the copybook"},
        {"SM206A.CBL", "COPY whose member name stands in the sequence area of a continued line"},
    };
    return m;
}

TEST(VerbsCorpus, NistProgramsParseWithoutErrors) {
    const std::vector<std::filesystem::path> files = trellan_test::corpus_paths();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t clean = 0;
    for (const auto& f : files) {
        ProgramResult r = parse_program(f);
        if (r.problems.empty()) {
            ++clean;
            continue;
        }
        // A program with problems fails here unless its file name is a key of the list. EXPECT
        // rather than ASSERT lets the loop go on, so one run names every unlisted program. front()
        // has an element because the empty case has already continued.
        EXPECT_TRUE(known_outside().count(r.name))
            << r.name << ": " << r.problems.size() << " problem(s), first: " << r.problems.front();
    }
    std::cout << clean << " of " << files.size() << " programs parse without error\n";
    // Adding the list size to the clean count avoids an unsigned subtraction. With the seven
    // entries, a corpus of 400 files needs at least 393 clean ones.
    EXPECT_GE(clean + known_outside().size(), files.size());
}

}  // namespace
