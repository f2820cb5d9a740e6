// Loading a program from its file for fixture generation: the callee file
// search (the ten names, directory by directory, only plain names, only
// regular files inside the directory), callee resolution (contained
// programs first, static targets once each, unloadable callees left out),
// the file entry points and the report of a parse with errors.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "corpus.h"
#include "fixed_format.h"
#include "generators/fixtures.h"
#include "platform/errors.h"
#include "records/errors.h"
#include "temp_dir.h"

namespace trellan::generators {
namespace {

namespace fs = std::filesystem;
using records::ProgramLayoutError;
using trellan_test::TempDir;
using Strings = std::vector<std::string>;

using trellan_test::fixed;

// A program of that name whose main paragraph runs `statements` over one
// working-storage field WS-X (and WS-PROG for dynamic calls).
std::string program(const std::string& name, const Strings& statements, const Strings& tail = {}) {
    // Both fields are declared even when no statement uses them, so a test can name either one
    // without more setup. WS-X has the same PIC X(4) as LK-ARG in callee(), so argument and
    // parameter match in length across a CALL.
    Strings lines = {"IDENTIFICATION DIVISION.", "PROGRAM-ID. " + name + ".", "DATA DIVISION.",
                     "WORKING-STORAGE SECTION.", "01 WS-X PIC X(4).", "01 WS-PROG PIC X(8).",
                     "PROCEDURE DIVISION.", "MAIN-PARA."};
    // Four blanks on top of the seven from fixed() start a statement in column 12, where area B
    // begins; the division headers and the paragraph name stay in area A at column 8.
    for (const std::string& s : statements) lines.push_back("    " + s);
    lines.push_back("    STOP RUN.");
    // Tail lines get no extra indentation, so they can open new paragraphs in area A after STOP
    // RUN.
    for (const std::string& t : tail) lines.push_back(t);
    return fixed(lines);
}

// Program MAINP running `statements`, with one contained program of that name.
std::string with_contained(const Strings& statements, const std::string& inner) {
    // There is no DATA DIVISION here, so a statement that names WS-X refers to an undeclared item.
    // That is enough for tests that look only at which callees are resolved.
    Strings lines = {"IDENTIFICATION DIVISION.", "PROGRAM-ID. MAINP.", "PROCEDURE DIVISION.", "MAIN-PARA."};
    for (const std::string& s : statements) lines.push_back("    " + s);
    // The inner program stands before END PROGRAM MAINP, which is what makes it contained. Placed
    // after that line it would be a separate program in the same file.
    lines.insert(lines.end(), {"    STOP RUN.", "IDENTIFICATION DIVISION.", "PROGRAM-ID. " + inner + ".",
                               "PROCEDURE DIVISION.", "IN-PARA.", "    GOBACK.", "END PROGRAM " + inner + ".",
                               "END PROGRAM MAINP."});
    return fixed(lines);
}

// A callee that takes one argument and sets it.
std::string callee(const std::string& name, const Strings& statements = {"MOVE 'DONE' TO LK-ARG."}) {
    // The parameter list must name LK-ARG, so a test that passes its own statements keeps the same
    // interface; its statements replace the default MOVE instead of being added to it.
    Strings lines = {"IDENTIFICATION DIVISION.", "PROGRAM-ID. " + name + ".", "DATA DIVISION.",
                     "LINKAGE SECTION.", "01 LK-ARG PIC X(4).", "PROCEDURE DIVISION USING LK-ARG.",
                     "MAIN-PARA."};
    for (const std::string& s : statements) lines.push_back("    " + s);
    // GOBACK hands control back to the caller, where STOP RUN would end the whole run.
    lines.push_back("    GOBACK.");
    return fixed(lines);
}

// Returns the names in the iteration order of `indexes`, and the tests compare that order with a
// literal list. On the way it checks that `indexes` and `asts` describe the same callees, so each
// test that calls it checks this rule too.
Strings keys_of(const CalleePrograms& callees) {
    Strings keys;
    for (const auto& [name, index] : callees.indexes) {
        keys.push_back(name);
        EXPECT_TRUE(callees.asts.contains(name)) << name;
        // A failed EXPECT does not stop the function, and at() would throw on a missing name, so
        // the lookup needs its own guard.
        if (callees.asts.contains(name)) {
            // This compares pointers: the index must be built over the very tree stored under its
            // name, not over an equal copy.
            EXPECT_EQ(index->ast(), callees.asts.at(name)) << name;
        }
    }
    // Each index name was found in `asts` above; equal sizes then rule out a tree without an
    // index.
    EXPECT_EQ(callees.indexes.size(), callees.asts.size());
    return keys;
}

// Returns the first match, or nullptr when there is none. The pointer leads into the report, so
// the report has to outlive it; callers keep the analysis in a local variable for that reason.
const analysis::Boundary* boundary(const BoundaryReport& report, const std::string& category, const std::string& key) {
    for (const analysis::Boundary& b : report.boundaries)
        if (b.ref.category == category && b.ref.key == key) return &b;
    return nullptr;
}

// --- the file search -------------------------------------------------------------

// The ten names of one directory, in the order they are tried.
const Strings kTenNames = {"SUBA", "SUBA.cbl", "SUBA.CBL", "SUBA.cob", "SUBA.COB",
                           "suba", "suba.cbl", "suba.CBL", "suba.cob", "suba.COB"};

// For k = 0 all ten files exist and SUBA must be found; for k = 5 only the lower-case ones exist
// and the answer is suba; for k = 9 only suba.COB is left. The test needs a file system that tells
// upper from lower case, since otherwise SUBA and suba would be one file.
TEST(CalleeFileSearch, TriesTheTenNamesInOrder) {
    // A directory holding names k..9 answers name k: each name is tried
    // before every later one, the lower-case ones after all five upper-case.
    for (std::size_t k = 0; k < kTenNames.size(); ++k) {
        // Each round needs a new directory. In a shared one the SUBA written for k = 0 would still
        // be there and would win every later round.
        TempDir tmp;
        const std::string dir = tmp.dir("callees");
        for (std::size_t i = k; i < kTenNames.size(); ++i) tmp.file("callees/" + kTenNames[i], callee("SUBA"));
        EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("SUBA", {dir}), (fs::path(dir) / kTenNames[k]).string())
            << "k=" << k;
    }
}

TEST(CalleeFileSearch, FirstDirectoryFirstAndMissingDirectoriesIgnored) {
    TempDir tmp;
    const std::string first = tmp.dir("first");
    const std::string second = tmp.dir("second");
    // SUBA.COB is fifth in the order of names and SUBA is first, so a search that tried one name
    // in all directories before going on to the next name would wrongly return second/SUBA.
    tmp.file("first/SUBA.COB", callee("SUBA"));  // the last upper-case name of the first directory
    tmp.file("second/SUBA", callee("SUBA"));     // the first name of the second
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("SUBA", {first, second}), first + "/SUBA.COB");
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("SUBA", {tmp.path("missing"), second}), second + "/SUBA");
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("SUBA", {tmp.path("missing")}), std::nullopt);
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("OTHER", {first, second}), std::nullopt);
}

TEST(CalleeFileSearch, OnlyRegularFilesCount) {
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    // The directory and the FIFO take the first and second names, ahead of the regular file under
    // the third, so the search has to pass over both to reach it.
    tmp.dir("callees/SUBA");                             // a directory
    // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file
    // matters before its content is read. The ASSERT stops the test if the FIFO could not be made,
    // as the checks below would then prove less.
    ASSERT_EQ(::mkfifo(tmp.path("callees/SUBA.cbl").c_str(), 0600), 0);  // a FIFO
    tmp.file("callees/SUBA.CBL", callee("SUBA"));
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("SUBA", {dir}), dir + "/SUBA.CBL");
    fs::remove(tmp.path("callees/SUBA.CBL"));
    // With the regular file gone, the directory and the FIFO are still there and must not serve as
    // a fallback.
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("SUBA", {dir}), std::nullopt);
}

TEST(CalleeFileSearch, SymbolicLinksMustStayInsideTheDirectory) {
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    const std::string outside = tmp.file("elsewhere/secret.cbl", callee("SUBA"));
    // The link has the first name tried and leads to a valid callee, so only the place of its
    // target can rule it out.
    fs::create_symlink(outside, tmp.path("callees/SUBA"));
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("SUBA", {dir}), std::nullopt);
    // The next name is still tried, and a link to a file inside is used.
    tmp.file("callees/real/sub.cbl", callee("SUBA"));
    // A relative link target is resolved from the directory that holds the link, so this one leads
    // to callees/real/sub.cbl.
    fs::create_symlink("real/sub.cbl", tmp.path("callees/SUBA.cbl"));
    // The result is the path of the link, not of the file it points to.
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("SUBA", {dir}), dir + "/SUBA.cbl");
    // A callee directory given through a link is judged by where it leads.
    fs::create_symlink(dir, tmp.path("linked"));
    // The result keeps the directory as the caller spelled it, even though containment is judged
    // on the resolved location. linked/SUBA still leads outside and is passed over here too.
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("SUBA", {tmp.path("linked")}), tmp.path("linked/SUBA.cbl"));
}

TEST(CalleeFileSearch, NamesThatAreNoPlainFileNameAreNeverSearched) {
    TempDir tmp;
    // The search directory lies one level below TARGET, so that "../TARGET" leads to an existing
    // file.
    const std::string dir = tmp.dir("callees/inner");
    // Every one of these would reach an existing file if it were joined on.
    tmp.file("callees/TARGET", callee("TARGET"));
    tmp.file("callees/inner/Z/B", callee("B"));
    tmp.file("callees/inner/A", callee("A"));
    tmp.file("callees/inner/PLAIN", callee("PLAIN"));
    tmp.file("callees/inner/X..Y", callee("X"));
    struct Case {
        std::string name;
    };
    // The NUL case passes its length because a string built from the literal alone would end at
    // "A", as would a path handed to a C file function, which would then reach inner/A. X..Y is a
    // real file in the directory and is refused all the same, so two dots count inside a name as
    // well as on their own.
    const Case cases[] = {
        {"../TARGET"},
        {"../../callees/TARGET"},
        {tmp.path("callees/TARGET")},  // absolute
        {"Z/B"},
        {"Z\\B"},
        {std::string("A\0B", 3)},
        {".."},
        {"X..Y"},
        {""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file(c.name, {dir}), std::nullopt) << c.name;
    // This shows that the refusals above come from the names and not from a directory that cannot
    // be searched.
    EXPECT_EQ(ProgramFixtureGenerator::_find_callee_file("PLAIN", {dir}), dir + "/PLAIN");  // a plain name is found
}

// --- callee resolution -----------------------------------------------------------

TEST(CalleeResolution, WithoutDirectoriesOnlyContainedPrograms) {
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    tmp.file("callees/SUBA.cbl", callee("SUBA"));
    // The contained program is declared as Inner but called as INNER and listed under INNER, so
    // keys are upper case whatever the PROGRAM-ID looks like.
    const std::string nested = with_contained({"CALL 'SUBA' USING WS-X.", "CALL 'INNER'."}, "Inner");
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(tmp.file("main.cbl", nested));
    // An ASSERT, because front() below is undefined on an empty list.
    ASSERT_EQ(index.ast()->contained_programs().size(), 1u);
    const ProgramFixtureGenerator gen;
    // SUBA is called and its file exists, but with no directory to search it is left out without
    // an error.
    const CalleePrograms none = gen._resolve_callees(*index.ast(), {});
    EXPECT_EQ(keys_of(none), Strings{"INNER"});
    // The contained program is the node already in the caller's tree, not a second parse of its
    // text.
    EXPECT_EQ(none.asts.at("INNER"), index.ast()->contained_programs().front());
    // With the directory the file target comes too.
    EXPECT_EQ(keys_of(gen._resolve_callees(*index.ast(), {dir})), (Strings{"INNER", "SUBA"}));

    // PLAIN calls nothing, so SUBA.cbl is not picked up: files are loaded for the CALL targets,
    // not by listing the directory.
    ProgramLayoutIndex plain = ProgramLayoutIndex::from_file(tmp.file("plain.cbl", program("PLAIN", {})));
    EXPECT_TRUE(keys_of(gen._resolve_callees(*plain.ast(), {dir})).empty());
}

TEST(CalleeResolution, AContainedProgramWinsOverAFile) {
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    // The file has the name the search would look for but a different PROGRAM-ID, so program_name
    // below tells which of the two was chosen.
    tmp.file("callees/INNER.cbl", callee("FROMFILE"));
    const std::string nested = with_contained({"CALL 'INNER'."}, "INNER");
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(tmp.file("main.cbl", nested));
    const CalleePrograms callees = ProgramFixtureGenerator()._resolve_callees(*index.ast(), {dir});
    ASSERT_EQ(keys_of(callees), Strings{"INNER"});
    EXPECT_EQ(callees.asts.at("INNER"), index.ast()->contained_programs().front());
    EXPECT_EQ(callees.asts.at("INNER")->program_name, "INNER");
}

TEST(CalleeResolution, StaticTargetsOnlyEachNameOnce) {
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    // All three files exist, so DYNA missing from the result is due to its dynamic CALL and not to
    // a failed search.
    for (const char* name : {"SUBA", "SUBB", "DYNA"}) tmp.file(std::string("callees/") + name + ".cbl", callee(name));
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(
        tmp.file("main.cbl", program("MAINP", {"CALL 'suba' USING WS-X.", "CALL \"SUBA\" USING WS-X.",
                                               "IF WS-X = 'Y'", "    CALL 'SubB'", "END-IF.",
                                               "MOVE 'DYNA' TO WS-PROG.", "CALL WS-PROG USING WS-X."})));
    const CalleePrograms callees = ProgramFixtureGenerator()._resolve_callees(*index.ast(), {dir});
    // One upper-case name for both spellings; the nested CALL found; the
    // dynamic target never searched, whatever was moved into it.
    EXPECT_EQ(keys_of(callees), (Strings{"SUBA", "SUBB"}));
    EXPECT_EQ(callees.asts.at("SUBA")->program_name, "SUBA");
}

TEST(CalleeResolution, UnloadableCalleesAreLeftOut) {
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    tmp.file("callees/SUBA.cbl", callee("SUBA"));
    tmp.file("callees/NOTPROG.cbl", "this is no COBOL program\n");
    tmp.file("callees/EMPTY.cbl", "");
    tmp.dir("callees/ADIR.cbl");
    ASSERT_EQ(::mkfifo(tmp.path("callees/AFIFO").c_str(), 0600), 0);
    // The targets fail in different ways: by content (NOTPROG, EMPTY), by kind of file (ADIR,
    // AFIFO), by name (the path and the empty name) and by absence (NOWHERE). The path would lead
    // to the valid SUBA.cbl if it were joined to the directory.
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(tmp.file(
        "main.cbl", program("MAINP", {"CALL 'SUBA' USING WS-X.", "CALL 'NOTPROG'.", "CALL 'EMPTY'.",
                                      "CALL 'ADIR'.", "CALL 'AFIFO'.", "CALL '../callees/SUBA'.", "CALL ''.",
                                      "CALL 'NOWHERE'."})));
    // Each failure drops only its own callee; none of them throws or keeps SUBA from loading.
    EXPECT_EQ(keys_of(ProgramFixtureGenerator()._resolve_callees(*index.ast(), {dir})), Strings{"SUBA"});
}

TEST(CalleeResolution, ACalleePastTheLayoutCapIsLeftOut) {
    // A callee whose record yields more fields than a layout may hold
    // cannot be laid out: it is missing, as one that yields no program,
    // and the caller's own analysis goes on.
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    // The nested OCCURS multiply: 1000 times 1000 gives 1,000,000 occurrences of B from a few
    // lines of source.
    tmp.file("callees/BIGSUB.cbl", fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. BIGSUB.", "DATA DIVISION.",
                                          "WORKING-STORAGE SECTION.", "01 BIG-REC.", "   05 A OCCURS 1000 TIMES.",
                                          "      10 B OCCURS 1000 TIMES PIC X.", "LINKAGE SECTION.",
                                          "01 LK-ARG PIC X(4).", "PROCEDURE DIVISION USING LK-ARG.", "MAIN-PARA.",
                                          "    MOVE 'DONE' TO LK-ARG.", "    GOBACK."}));
    tmp.file("callees/SUBA.cbl", callee("SUBA"));
    const std::string path =
        tmp.file("main.cbl", program("MAINP", {"CALL 'BIGSUB' USING WS-X.", "CALL 'SUBA' USING WS-X."}));
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(path);
    EXPECT_EQ(keys_of(ProgramFixtureGenerator()._resolve_callees(*index.ast(), {dir})), Strings{"SUBA"});
    // The second argument lists copybook directories and the third callee directories; here only
    // callees are searched for.
    const ProgramAnalysis loaded = ProgramFixtureGenerator().analyze_from_file(path, {}, {dir});
    const analysis::Boundary* big = boundary(loaded.report, "CALL", "BIGSUB");
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(big->call_args.size(), 1u);
    // With no callee to show how the argument is used, its direction falls back to BIDIRECTIONAL,
    // although BIGSUB only writes to LK-ARG.
    EXPECT_EQ(big->call_args[0].direction, "BIDIRECTIONAL");
}

TEST(CalleeResolution, CalleeCopyStatementsAreNeverExpanded) {
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    // The copybook lies beside the callee, and the main program is given the same directory for
    // its copybooks, so CPY-FIELD staying unknown cannot be blamed on a copybook out of reach.
    tmp.file("callees/CPYREC.cpy", fixed({"01 CPY-REC.", "   05 CPY-FIELD PIC X(3)."}));
    tmp.file("callees/SUBA.cbl", fixed({"IDENTIFICATION DIVISION.", "PROGRAM-ID. SUBA.", "DATA DIVISION.",
                                        "WORKING-STORAGE SECTION.", "COPY CPYREC.", "PROCEDURE DIVISION.",
                                        "MAIN-PARA.", "    GOBACK."}));
    const std::string main = tmp.file("main.cbl", program("MAINP", {"CALL 'SUBA' USING WS-X."}));
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(main, {.copybook_paths = {dir}});
    const CalleePrograms callees = ProgramFixtureGenerator()._resolve_callees(*index.ast(), {dir});
    ASSERT_EQ(keys_of(callees), Strings{"SUBA"});
    // The callee loads in spite of the unexpanded COPY; its layout just lacks the field, and
    // resolve() answers an unknown name with nullptr.
    EXPECT_EQ(callees.indexes.at("SUBA")->resolve("CPY-FIELD"), nullptr);
    // The same entry point with copybook directories for the main program.
    const ProgramAnalysis loaded = ProgramFixtureGenerator().analyze_from_file(main, {dir}, {dir});
    EXPECT_NE(boundary(loaded.report, "CALL", "SUBA"), nullptr);
}

// --- the entry points --------------------------------------------------------------

TEST(ProgramLoading, MissingFileFailsFirst) {
    TempDir tmp;
    const std::string missing = tmp.path("missing.cbl");
    const ProgramFixtureGenerator gen;
    try {
        gen.analyze_from_file(missing, {}, {tmp.dir("callees")});
        FAIL() << "no error";
    } catch (const ProgramLayoutError& e) {
        EXPECT_EQ(std::string(e.what()), missing + ": no such file");
    }
    // A missing file is reported before an unknown mode.
    EXPECT_THROW(gen.generate_with_scenarios_from_file(missing, {}, {}, "fast"), ProgramLayoutError);
    // A directory in place of the program, and a text without any program, raise the same error
    // type as a missing file.
    EXPECT_THROW(gen.generate_from_file(tmp.dir("adir")), ProgramLayoutError);
    EXPECT_THROW(gen.analyze_from_file(tmp.file("text.cbl", "no program here\n")), ProgramLayoutError);
}

TEST(ProgramLoading, UnknownModeReportedAfterLoading) {
    TempDir tmp;
    // The program is valid, so the mode is the only thing left to fail.
    const std::string path = tmp.file("main.cbl", program("MAINP", {"DISPLAY WS-X."}));
    try {
        ProgramFixtureGenerator().generate_with_scenarios_from_file(path, {}, {}, "fast", 1);
        FAIL() << "no error";
    } catch (const platform::ValueError& e) {
        EXPECT_EQ(std::string(e.what()), "unknown scenario mode: 'fast' (expected one of ('happy', 'branches', 'all'))");
    }
}

TEST(ProgramLoading, TheEntryPointsAgreeWithTheSteps) {
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    tmp.file("callees/SUBA.cbl", callee("SUBA"));
    const std::string path = tmp.file(
        "main.cbl", program("MAINP", {"ACCEPT WS-X.", "CALL 'SUBA' USING WS-X.", "IF WS-X = 'DONE'",
                                      "    DISPLAY 'OK'", "END-IF."}));
    const ProgramFixtureGenerator gen;
    ProgramAnalysis loaded = gen.analyze_from_file(path, {}, {dir});
    // program() refers to the tree held by the index, so the pair handed to the generator below
    // belongs together.
    EXPECT_EQ(&loaded.program(), loaded.index.ast());
    EXPECT_TRUE(loaded.index.parse_errors.empty());
    const CalleePrograms callees = gen._resolve_callees(loaded.program(), {dir});
    // The report must equal one built by hand from the same tree, index and resolved callees,
    // which pins down how analyze_from_file() wires these steps.
    EXPECT_EQ(loaded.report.to_dict(), analysis::BoundaryInventoryAnalyzer()
                                            .analyze(loaded.program(), loaded.index, callees.index_pointers(), callees.asts)
                                            .to_dict());
    // Both sides get the same final number, 42 here and 7 below, and the comparison relies on
    // equal input giving equal bundles.
    EXPECT_EQ(gen.generate_from_file(path, {}, {dir}, 42).to_dict(),
              gen.generate(loaded.program(), loaded.index, loaded.report, 42).to_dict());
    // These are the modes listed in the error for an unknown mode.
    for (const char* mode : {"happy", "branches", "all"})
        EXPECT_EQ(gen.generate_with_scenarios_from_file(path, {}, {dir}, mode, 7).to_dict(),
                  gen.generate_with_scenarios(loaded.program(), loaded.index, loaded.report, mode, 7).to_dict())
            << mode;
}

TEST(ProgramLoading, ACalleeThatCallsBackIsLoadedOnce) {
    TempDir tmp;
    const std::string dir = tmp.dir("callees");
    tmp.file("callees/SUBA.cbl", callee("SUBA", {"CALL 'MAINP' USING LK-ARG."}));
    // The main program lies in the callee directory too, so the cycle MAINP, SUBA, MAINP could be
    // followed from file to file without end.
    const std::string path = tmp.file("callees/MAINP.cbl", program("MAINP", {"CALL 'SUBA' USING WS-X."}));
    const ProgramAnalysis loaded = ProgramFixtureGenerator().analyze_from_file(path, {}, {dir});
    const analysis::Boundary* call = boundary(loaded.report, "CALL", "SUBA");
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->call_args.size(), 1u);
    EXPECT_EQ(call->call_args[0].name, "WS-X");
}

TEST(ProgramLoading, ParseErrorsAreReported) {
    TempDir tmp;
    // Each MOVE lacks its receiving field and counts as one error, so the parser has to recover at
    // the first one to report the second.
    const std::string path =
        tmp.file("perr.cbl", program("PERR", {"MOVE 'A' TO .", "MOVE 'B' TO .", "DISPLAY WS-X."}));
    const ProgramAnalysis loaded = ProgramFixtureGenerator().analyze_from_file(path);
    EXPECT_EQ(loaded.index.parse_errors.size(), 2u);
    // An ASSERT, because back() below is undefined on an empty list. The parse message is expected
    // as the last entry.
    ASSERT_FALSE(loaded.report.unresolved.empty());
    EXPECT_EQ(loaded.report.unresolved.back(), "PROGRAM PERR: parsed with 2 error(s); boundaries may be missing");
    // The bundle carries it once, whatever the number of scenarios.
    const FixtureBundle bundle = ProgramFixtureGenerator().generate_from_file(path, {}, {}, 1);
    // Each comparison adds 0 or 1, so `seen` counts the entries equal to the message.
    std::size_t seen = 0;
    for (const std::string& u : bundle.unresolved) seen += u == loaded.report.unresolved.back();
    EXPECT_EQ(seen, 1u);

    const ProgramAnalysis clean =
        ProgramFixtureGenerator().analyze_from_file(tmp.file("ok.cbl", program("OKP", {"DISPLAY WS-X."})));
    // A program that parses without errors gets no such line at all, not one that says 0 errors.
    for (const std::string& u : clean.report.unresolved) EXPECT_EQ(u.find("parsed with"), std::string::npos) << u;
}

TEST(ProgramLoading, NistCalleeGivesTheArgumentDirections) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    const ProgramFixtureGenerator gen;
    const std::string path = std::string(TRELLAN_CORPUS_DIR) + "/IC101A.CBL";
    // Analyses the same caller with the given callee directories and returns the direction of DN1,
    // so the two calls below differ only in whether the callee can be found.
    auto direction_of_dn1 = [&](const Strings& callee_paths) {
        const ProgramAnalysis loaded = gen.analyze_from_file(path, {}, callee_paths);
        const analysis::Boundary* call = boundary(loaded.report, "CALL", "IC102A");
        EXPECT_NE(call, nullptr);
        // The EXPECT above does not end the lambda, so a missing boundary has to be guarded
        // against before its arguments are read.
        if (call)
            for (const analysis::CallArg& arg : call->call_args)
                if (arg.name == "DN1") return arg.direction;
        // Reached when the CALL or its argument is missing; the text equals neither expected
        // direction, so the comparison fails and shows it.
        return std::string("(none)");
    };
    EXPECT_EQ(direction_of_dn1({TRELLAN_CORPUS_DIR}), "IN");
    // Without a directory the callee is unknown and DN1 gets the same fallback as the argument of
    // BIGSUB above.
    EXPECT_EQ(direction_of_dn1({}), "BIDIRECTIONAL");
}

}  // namespace
}  // namespace trellan::generators
