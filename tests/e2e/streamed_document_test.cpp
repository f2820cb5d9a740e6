// The parse document is written as it is made, in blocks, to standard output
// or to the -o file. A document of many blocks must read byte for byte as
// the same value written whole, and the failures of the output must say
// what they said when the document was written at once, at the same point,
// leaving the target as it was.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

namespace fs = std::filesystem;
using trellan::platform::read_json;
using trellan::platform::write_json;
using trellan_test::RunResult;
using trellan_test::run_program_in;
using trellan_test::run_trellan;

// 300 records and 200 paragraphs of ten MOVEs: about 0.7 MB of compact
// document and 1.4 MB indented, more than one block either way.
std::string large_program() {
    std::string text = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. STREAMED.\n"
                       "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n";
    auto name = [](int i) {
        std::string n = std::to_string(i);
        return "WS-F" + std::string(4 - n.size(), '0') + n;
    };
    for (int i = 0; i < 300; ++i) text += "       01  " + name(i) + " PIC X(10) VALUE 'A\"B'.\n";
    text += "       PROCEDURE DIVISION.\n";
    for (int p = 0; p < 200; ++p) {
        text += "       PARA-" + std::to_string(1000 + p) + ".\n";
        for (int k = 0; k < 10; ++k)
            text += "           MOVE " + name((p * 10 + k) % 300) + " TO " + name((p * 10 + k + 1) % 300) + ".\n";
    }
    // One statement the parser cannot take: the document has an error to list.
    text += "           MOVE.\n           STOP RUN.\n";
    return text;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class StreamedDocument : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("trellan_stream_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        source_ = (dir_ / "big.cbl").string();
        std::ofstream(source_, std::ios::binary) << large_program();
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Runs trellan through the shell, so that standard output can be sent
    // somewhere (`redirect`, such as "> /dev/full" or ">&-").
    RunResult run_shell(const std::vector<std::string>& args, const std::string& redirect = "") {
        std::string line = "exec \"$0\"";
        for (std::size_t i = 0; i < args.size(); ++i) line += " \"$" + std::to_string(i + 1) + "\"";
        line += " " + redirect;
        std::vector<std::string> words = {"-c", line, TRELLAN_BIN};
        words.insert(words.end(), args.begin(), args.end());
        return run_program_in(dir_.string(), "/bin/sh", words);
    }
    fs::path dir_;
    std::string source_;
};

// The timings of --stats differ from run to run: masked before two runs are
// compared.
std::string masked(const std::string& document, std::optional<int> indent) {
    trellan::platform::Json doc = read_json(document);
    if (doc.contains("statistics") && doc["statistics"].is_object()) {
        doc["statistics"]["parse_time_seconds"] = 0;
        doc["statistics"]["memory_peak_mb"] = 0;
    }
    return write_json(doc, indent) + "\n";
}

TEST_F(StreamedDocument, ReadsAsTheWholeDocumentToStandardOutputAndToAFile) {
    struct Case {
        const char* what;
        std::vector<std::string> flags;
        std::size_t at_least;  // bytes: the document spans several blocks
    };
    const std::vector<Case> cases = {
        {"compact", {"--compact"}, 600'000},
        {"indented", {}, 1'200'000},
        {"compact with errors", {"--compact", "--errors"}, 600'000},
        {"indented with errors and statistics", {"--errors", "--stats"}, 1'200'000},
        {"compact with statistics", {"--compact", "--stats"}, 600'000},
        {"the matches of a node type", {"--find-type", "MoveStatement"}, 600'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool compact = std::find(c.flags.begin(), c.flags.end(), "--compact") != c.flags.end();
        const std::optional<int> indent = compact ? std::nullopt : std::optional<int>(2);
        const bool find_type = std::find(c.flags.begin(), c.flags.end(), "--find-type") != c.flags.end();
        std::vector<std::string> args = {"parse", source_};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const RunResult to_stdout = run_trellan(args);
        EXPECT_EQ(to_stdout.status, find_type ? 0 : 2) << to_stdout.err;
        ASSERT_GE(to_stdout.out.size(), c.at_least);
        // The value written whole by the JSON writer reads byte for byte as
        // the streamed text.
        const bool timed = std::find(c.flags.begin(), c.flags.end(), "--stats") != c.flags.end();
        if (!timed) {
            EXPECT_EQ(write_json(read_json(to_stdout.out), indent) + "\n", to_stdout.out);
        }

        const std::string target = (dir_ / "out.json").string();
        args.insert(args.end(), {"-o", target});
        const RunResult to_file = run_trellan(args);
        EXPECT_EQ(to_file.status, to_stdout.status);
        EXPECT_EQ(to_file.out, "");
        EXPECT_EQ(to_file.err, to_stdout.err);
        const std::string written = slurp(target);
        if (timed) {
            EXPECT_EQ(masked(written, indent), masked(to_stdout.out, indent));
        } else {
            EXPECT_EQ(written, to_stdout.out);
        }
        EXPECT_EQ(names(), (std::vector<std::string>{"big.cbl", "out.json"}));
    }
}

// Each failure of the output says what it says for a small document, the
// target stays as it was and no temporary file is left beside it.
TEST_F(StreamedDocument, AFailedOutputKeepsItsMessageAndStatusAndLeavesTheTarget) {
    const std::string previous = "{\"the previous\": \"document\"}\n";
    const std::string target = (dir_ / "out.json").string();
    const std::string missing = (dir_ / "no-such-folder" / "out.json").string();
    const std::string warning_head = "warning: unknown node type 'NoSuch' for --find-type; known types: ";
    // Written once the document is out, whether standard output took it or not.
    const std::string parse_warning = "warning: parse of " + source_ +
                                      " completed with 2 error(s); AST may be incomplete (re-run with --errors to "
                                      "include them in the JSON output)\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string redirect;
        int status;
        std::string err;  // its first line, when `err_tail` is given
        std::string err_tail;
    };
    const std::vector<Case> cases = {
        {"a full device as the file", {"--compact", "-o", "/dev/full"}, "", 1,
         "error: Cannot write output file: cannot write /dev/full: No space left on device\n", ""},
        {"a full device, indented", {"-o", "/dev/full"}, "", 1,
         "error: Cannot write output file: cannot write /dev/full: No space left on device\n", ""},
        {"a full standard output", {"--compact"}, "> /dev/full", 1,
         parse_warning + "error: Cannot write output: No space left on device\n", ""},
        {"a closed standard output", {"--compact"}, ">&-", 1,
         parse_warning + "error: Cannot write output: Bad file descriptor\n", ""},
        {"a folder that does not exist", {"--compact", "-o", missing}, "", 1,
         "error: Cannot write output file: cannot write " + missing + ": No such file or directory\n", ""},
        {"a folder as the file", {"--compact", "-o", dir_.string()}, "", 1,
         "error: Cannot write output file: cannot write " + dir_.string() + ": Is a directory\n", ""},
        {"the input as the file", {"--compact", "-o", source_}, "", 2,
         "error: --output is the input file " + source_ + "\n", ""},
        {"a file-size limit", {"--compact", "-o", target}, "ulimit -f 100", 1,
         "error: Cannot write output file: cannot write " + target + ": File too large\n", ""},
        // A path that names nothing fails before the output is opened.
        {"a path that names nothing", {"--compact", "no.such.path", "-o", missing}, "", 1,
         "error: Division 'no' not found. Available: IDENTIFICATION, DATA, PROCEDURE\n", ""},
        // The warning comes before the output fails.
        {"an unknown node type", {"--find-type", "NoSuch", "-o", missing}, "", 1, warning_head,
         "error: Cannot write output file: cannot write " + missing + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(target, std::ios::binary) << previous;
        std::vector<std::string> args = {"parse", source_};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r;
        if (c.redirect.rfind("ulimit", 0) == 0) {
            // The limit is set by the shell before it becomes trellan.
            std::string line = c.redirect + "; exec \"$0\"";
            for (std::size_t i = 0; i < args.size(); ++i) line += " \"$" + std::to_string(i + 1) + "\"";
            std::vector<std::string> words = {"-c", line, TRELLAN_BIN};
            words.insert(words.end(), args.begin(), args.end());
            r = run_program_in(dir_.string(), "/bin/sh", words);
        } else {
            r = run_shell(args, c.redirect);
        }
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, "");
        if (c.err_tail.empty()) {
            EXPECT_EQ(r.err, c.err);
        } else {
            EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
            ASSERT_GE(r.err.size(), c.err_tail.size());
            EXPECT_EQ(r.err.substr(r.err.size() - c.err_tail.size()), c.err_tail) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
        }
        EXPECT_EQ(slurp(target), previous);
        EXPECT_EQ(names(), (std::vector<std::string>{"big.cbl", "out.json"}));
    }
}

}  // namespace
