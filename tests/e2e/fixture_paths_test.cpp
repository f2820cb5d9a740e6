// Claims and counts judged by cobc. The programs of tests/data/fixture_paths
// stop the run in some arms (STOP RUN, a GO TO of a GOBACK), check a
// parameter card before they read anything, dispatch into a PERFORM THRU
// range, look every transaction up in an indexed file by key, and take a
// record from a CALLed subprogram that a stub plays from the manifest's
// "calls". Each
// program is compiled with `cobc -x -std=ibm -ftraceall`; every scenario of
// `gen-fixtures --format files` is staged from its manifest alone (the
// loaders run in the scenario's folder, stdin.txt on standard input) and run
// with the trace on. Every arm a scenario claims must print its tag
// "@LINE/ARM", and every call_count must equal the times the trace shows the
// boundary's statements ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/fixture_staging.h"
#include "e2e/run.h"
#include "platform/json.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using trellan::platform::Json;
using trellan_test::call_stub;
using trellan_test::cobc_available;
using trellan_test::FixtureLoaders;
using trellan_test::read_file;
using trellan_test::run_program_in;
using trellan_test::run_trellan;
using trellan_test::RunResult;
using trellan_test::tag_of;
using trellan_test::TempDir;

const fs::path kPrograms = fs::path(TRELLAN_TEST_DATA_DIR) / "fixture_paths";

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string w;
    for (char c : line + " ") {
        if (c == ' ' || c == '.' || c == ',') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w.push_back(c);
        }
    }
    return out;
}

// "CATEGORY:KEY" -> the source lines (from 1) of its statements: a line of
// the procedure division holding the verb and the key as words.
std::set<int> statement_lines(const std::string& source, const std::string& ref) {
    const std::string verb = ref.substr(0, ref.find(':')), key = ref.substr(ref.find(':') + 1);
    std::set<int> out;
    std::istringstream in(source);
    std::string line;
    bool procedure = false;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.find("PROCEDURE DIVISION") != std::string::npos) procedure = true;
        if (!procedure || line.size() < 7) continue;
        const std::vector<std::string> w = words(line.substr(7));
        if (std::find(w.begin(), w.end(), verb) != w.end() && std::find(w.begin(), w.end(), key) != w.end())
            out.insert(n);
    }
    return out;
}

// How often the trace shows the verb run on one of the lines.
long long times_run(const std::string& trace, const std::string& verb, const std::set<int>& lines) {
    long long n = 0;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t at = line.find("Line:");
        if (at == std::string::npos || line.find("Paragraph:") != std::string::npos ||
            line.find("Entry:") != std::string::npos)
            continue;
        const std::vector<std::string> w = words(line.substr(0, at));
        if (w.empty() || std::find(w.begin(), w.end(), verb) == w.end()) continue;
        if (lines.count(std::stoi(line.substr(at + 5)))) ++n;
    }
    return n;
}

TEST(FixturePaths, ClaimedArmsRunAndCallCountsEqualTheTrace) {
    if (!cobc_available()) GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed";
    TempDir scratch;
    std::vector<fs::path> programs;
    for (const auto& e : fs::directory_iterator(kPrograms))
        if (e.path().extension() == ".cbl") programs.push_back(e.path());
    std::sort(programs.begin(), programs.end());
    ASSERT_FALSE(programs.empty());
    std::size_t tagged = 0, counts = 0;
    FixtureLoaders loaders(scratch.root());
    std::map<std::string, fs::path> stubs;    // stub text -> the folder of its module
    for (const fs::path& program : programs) {
        SCOPED_TRACE(program.filename().string());
        const std::string source = read_file(program);
        const fs::path binary = scratch.root() / program.stem();
        const RunResult compiled = run_program_in(scratch.root().string(), "cobc",
                                                  {"-x", "-std=ibm", "-ftraceall", "-o", binary.string(), program.string()});
        ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
        const fs::path root = scratch.root() / ("out-" + program.stem().string());
        const RunResult gen = run_trellan({"gen-fixtures", program.string(), "--scenarios", "all", "--seed", "7",
                                           "--format", "files", "-o", root.string()});
        ASSERT_EQ(gen.status, 0) << gen.err;
        const Json manifest = Json::parse(read_file(root / "manifest.json"));
        for (const Json& scenario : manifest["scenarios"]) {
            SCOPED_TRACE(scenario["name"].get<std::string>());
            const fs::path dir = root / scenario["dir"].get<std::string>();
            ASSERT_EQ(loaders.stage(root, scenario), std::vector<std::string>{});
            // The callees: a stub each, compiled once per text, found
            // through COB_LIBRARY_PATH.
            std::string library_path = scratch.root().string();
            for (const Json& call : scenario["calls"]) {
                // Without results it reads a file that is not there.
                const std::string text =
                    call_stub(call, call["path"].is_null() ? std::string("NO-RESULTS.dat")
                                                           : fs::path(call["path"].get<std::string>()).filename().string());
                if (!stubs.count(text)) {
                    const fs::path stub_dir = scratch.root() / ("stubs-" + std::to_string(stubs.size()));
                    fs::create_directories(stub_dir);
                    const fs::path stub_source = stub_dir / (call["program"].get<std::string>() + ".cbl");
                    std::ofstream(stub_source) << text;
                    const RunResult c = run_program_in(stub_dir.string(), "cobc", {"-m", "-std=ibm", stub_source.string()});
                    ASSERT_EQ(c.status, 0) << c.out << c.err << text;
                    stubs.emplace(text, stub_dir);
                }
                library_path = stubs.at(text).string() + ":" + library_path;
            }
            const std::string input =
                scenario["stdin"].is_null() ? std::string() : read_file(root / scenario["stdin"].get<std::string>());
            fs::remove(dir / "trace.txt");
            const RunResult run = run_program_in(
                dir.string(), "env",
                {"COB_SET_TRACE=Y", "COB_TRACE_FILE=trace.txt", "COB_LIBRARY_PATH=" + library_path, binary.string()},
                input);
            const std::string trace = read_file(dir / "trace.txt");
            for (const Json& arm : scenario["arms"]) {
                const std::string tag = tag_of(arm.get<std::string>());
                if (source.find("'" + tag + "'") == std::string::npos) continue;
                ++tagged;
                EXPECT_NE(run.out.find(tag + "\n"), std::string::npos)
                    << arm.get<std::string>() << " is claimed but did not run:\n" << run.out << run.err;
            }
            for (const Json& e : scenario["expectations"]) {
                if (e["kind"] != "call_count") continue;
                const std::string ref = e["ref"].get<std::string>();
                const std::set<int> lines = statement_lines(source, ref);
                ASSERT_FALSE(lines.empty()) << ref;
                ++counts;
                EXPECT_EQ(times_run(trace, ref.substr(0, ref.find(':')), lines), e["value"].get<long long>())
                    << ref << "\n" << run.out;
            }
        }
    }
    EXPECT_GT(tagged, 8u);
    EXPECT_GT(counts, 20u);
    std::cout << "[fixture paths] claimed arms with a tag " << tagged << ", call counts " << counts << "\n";
}

TEST(FixturePaths, TheManifestListsOutputParametersAndTheCallResults) {
    TempDir scratch;
    const fs::path program = scratch.root() / "PTSUB.cbl";
    std::ofstream(program) << "       IDENTIFICATION DIVISION.\n"
                              "       PROGRAM-ID. PTSUB.\n"
                              "       DATA DIVISION.\n"
                              "       WORKING-STORAGE SECTION.\n"
                              "       01 WS-KEY PIC X(4) VALUE 'K001'.\n"
                              "       01 WS-ROW.\n"
                              "          05 WS-CODE PIC X.\n"
                              "          05 WS-QTY PIC 9(3).\n"
                              "       LINKAGE SECTION.\n"
                              "       01 LK-RESULT PIC X(12).\n"
                              "       PROCEDURE DIVISION USING LK-RESULT.\n"
                              "       MAIN-PARA.\n"
                              "           CALL 'PTGET' USING BY CONTENT WS-KEY\n"
                              "                              BY REFERENCE WS-ROW\n"
                              "           IF WS-CODE = 'A' MOVE 'FOUND' TO LK-RESULT END-IF\n"
                              "           GOBACK.\n";
    const fs::path root = scratch.root() / "out";
    const RunResult gen = run_trellan({"gen-fixtures", program.string(), "--scenarios", "all", "--seed", "7",
                                       "--format", "files", "-o", root.string()});
    ASSERT_EQ(gen.status, 0) << gen.err;
    const Json manifest = Json::parse(read_file(root / "manifest.json"));
    ASSERT_FALSE(manifest["scenarios"].empty());
    bool aimed = false;
    for (const Json& scenario : manifest["scenarios"]) {
        SCOPED_TRACE(scenario["name"].get<std::string>());
        // The program only writes its parameter: its size, nothing to read.
        EXPECT_EQ(scenario["linkage"],
                  Json::parse(R"([{"parameter": "LK-RESULT", "path": null, "size": 12, "direction": "out"}])"));
        ASSERT_EQ(scenario["calls"].size(), 1u);
        const Json& call = scenario["calls"][0];
        EXPECT_EQ(call["boundary"], "CALL:PTGET");
        EXPECT_EQ(call["exception"], false);
        EXPECT_EQ(call["record_length"], 4);
        // The key is only passed; the row comes back at the start of each record.
        EXPECT_EQ(call["using"], Json::parse(R"([{"parameter": "WS-KEY", "direction": "out", "offset": null, "length": 4},
                                                 {"parameter": "WS-ROW", "direction": "inout", "offset": 0, "length": 4}])"));
        ASSERT_TRUE(call["path"].is_string());
        const std::string bytes = read_file(root / call["path"].get<std::string>());
        EXPECT_EQ(static_cast<long long>(bytes.size()), call["invocations"].get<long long>() * 4);
        for (const Json& arm : scenario["arms"])
            if (arm.get<std::string>().find("/THEN") != std::string::npos) {
                aimed = true;
                EXPECT_EQ(bytes.substr(0, 1), "A");
            }
    }
    EXPECT_TRUE(aimed);
}

}  // namespace
