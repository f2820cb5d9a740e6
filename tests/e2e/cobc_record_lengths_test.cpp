// The record lengths of `trellan data-items` and `trellan parse` against
// GnuCOBOL's own: each fixture program displays "NAME LENGTH" for every
// record (LENGTH OF), and cobc compiles and runs it. The fixtures hold only
// what cobc lays out as IBM Enterprise COBOL does (no pointers, no
// SYNCHRONIZED, no external floating point); those cases have IBM's figures
// in the layout tests instead.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run.h"
#include "platform/json.h"

namespace {

using trellan::platform::Json;
using trellan_test::cobc_available;
using trellan_test::run_trellan;

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(TRELLAN_TEST_DATA_DIR) / "records" / "cobc_lengths";

// Standard output of a shell command, and whether it exited with 0.
std::pair<std::string, bool> run_shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {out, false};
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {out, status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// The "NAME LENGTH" lines of a program run by cobc.
std::map<std::string, long> cobc_lengths(const fs::path& program, std::string& problem) {
    const fs::path binary = fs::temp_directory_path() / ("trellan_cobc_" + std::to_string(getpid()) + "_" +
                                                         program.stem().string());
    const auto [compile_out, compiled] =
        run_shell("cobc -std=ibm -x -o '" + binary.string() + "' '" + program.string() + "' 2>&1");
    std::map<std::string, long> out;
    if (!compiled) {
        problem = "cobc did not compile " + program.string() + ":\n" + compile_out;
        return out;
    }
    const auto [run_out, ran] = run_shell("'" + binary.string() + "'");
    fs::remove(binary);
    if (!ran) {
        problem = program.string() + " did not run";
        return out;
    }
    std::istringstream lines(run_out);
    std::string name;
    long length = 0;
    while (lines >> name >> length) out[name] = length;
    return out;
}

// The record roots of the data-items document, and the records' sizes in
// the parse document, by name.
std::map<std::string, long> data_items_lengths(const fs::path& program) {
    const auto r = run_trellan({"data-items", "--compact", program.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, long> out;
    const Json doc = Json::parse(r.out);
    for (const Json& e : doc["items"])
        if (e["parent_qualified_name"].is_null()) out[e["name"].get<std::string>()] = e["byte_length"].get<long>();
    return out;
}

std::map<std::string, long> parse_lengths(const fs::path& program) {
    const auto r = run_trellan({"parse", "--compact", program.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, long> out;
    const Json doc = Json::parse(r.out);
    for (const auto& [name, section] : doc["divisions"]["DATA"]["sections"].items())
        for (const Json& record : section["marrowby"])
            out[record["name"].get<std::string>()] = record["calculated_size"].get<long>();
    return out;
}

std::vector<fs::path> fixtures() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(kFixtures))
        if (e.path().extension() == ".cbl") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CobcRecordLengths, EveryRecordAsGnuCobolLaysItOut) {
    if (!cobc_available())
        GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed, so the record lengths were not compared with it; "
                        "./scripts/install-deps.sh tests installs it";
    const std::vector<fs::path> programs = fixtures();
    ASSERT_FALSE(programs.empty());
    for (const fs::path& program : programs) {
        SCOPED_TRACE(program.filename().string());
        std::string problem;
        const std::map<std::string, long> expected = cobc_lengths(program, problem);
        ASSERT_TRUE(problem.empty()) << problem;
        ASSERT_FALSE(expected.empty());
        const std::map<std::string, long> items = data_items_lengths(program);
        const std::map<std::string, long> sizes = parse_lengths(program);
        for (const auto& [name, length] : expected) {
            ASSERT_TRUE(items.count(name)) << name;
            EXPECT_EQ(items.at(name), length) << "data-items, record " << name;
            ASSERT_TRUE(sizes.count(name)) << name;
            EXPECT_EQ(sizes.at(name), length) << "parse, record " << name;
        }
    }
}

TEST(CobcRecordLengths, NoWarningOnTheFixtures) {
    for (const fs::path& program : fixtures()) {
        const auto r = run_trellan({"data-items", "--compact", program.string()});
        EXPECT_EQ(r.status, 0) << program;
        EXPECT_EQ(r.err, "") << program;
    }
}

}  // namespace
