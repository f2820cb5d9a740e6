// The CSV directory of a fixture bundle: one file per fixture layout, the
// names (sanitised, cut, de-duplicated, always inside the directory), the
// contents, and what is refused in the directory: symbolic links, FIFOs,
// directories under a name the run writes, and an output path that is a file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "generators/bundle.h"
#include "platform/errors.h"
#include "temp_dir.h"

namespace trellan::generators {
namespace {

namespace fs = std::filesystem;
using trellan_test::TempDir;
using Strings = std::vector<std::string>;

analysis::BoundaryRef ref(const std::string& category, const std::string& key) {
    analysis::BoundaryRef out;
    out.category = category;
    out.key = key;
    return out;
}

records::FieldSpec field(const std::string& record, const std::string& name) {
    return records::FieldSpec{.name = name, .path = {record, name}, .column = name};
}

// A fixture of one record with these columns and rows.
BoundaryFixture fixture(const std::string& category, const std::string& key, const Strings& columns,
                        const std::vector<Strings>& rows) {
    BoundaryFixture f{.ref = ref(category, key), .direction = "IN"};
    for (const std::string& c : columns) f.layout.push_back(field(key + "-REC", c));
    f.layout_keys = {key + "-REC"};
    f.sequence = rows;
    return f;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::set<std::string> files_in(const std::string& dir) {
    std::set<std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
        out.insert(fs::relative(e.path(), dir).string());
    return out;
}

std::string io_error_of(const FixtureBundle& bundle, const std::string& dir) {
    try {
        bundle.write_csv_dir(dir);
    } catch (const platform::IOError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no IOError";
    return {};
}

TEST(BundleCsvDir, OneFilePerFixtureLayout) {
    FixtureBundle bundle{.program_name = "P"};
    Scenario happy{.name = "happy path", .intent = "i", .entry = std::nullopt};
    happy.fixtures.push_back(fixture("READ", "CUSTFILE", {"CUST-ID", "CUST-NAME"},
                                     {{"00001", "Ann, \"A\""}, {"00002", "Bob"}}));
    // A status-only fixture and a CALL that cannot be loaded have no layout.
    happy.fixtures.push_back(BoundaryFixture{.ref = ref("OPEN", "CUSTFILE"), .direction = "STATUS_ONLY"});
    happy.fixtures.push_back(BoundaryFixture{.ref = ref("CALL", "SUB"), .direction = "IN", .exception = true});
    // A READ of two records: one file per record, rows alternating.
    BoundaryFixture two = fixture("READ", "MIXED", {"A1", "A2"}, {});
    two.layout.push_back(field("B-REC", "B1"));
    two.record_ends = {2, 3};
    two.layout_keys = {"A-REC", "B-REC#2"};
    two.sequence = {{"a", "b"}, {"c"}, {"d", "e"}};
    happy.fixtures.push_back(two);
    bundle.scenarios.push_back(happy);
    Scenario empty{.name = "empty input", .intent = "i", .entry = "MAIN"};
    empty.fixtures.push_back(fixture("READ", "CUSTFILE", {"CUST-ID", "CUST-NAME"}, {}));
    bundle.scenarios.push_back(empty);

    TempDir tmp;
    const std::string dir = tmp.path("out/nested/csv");  // made with its parents
    bundle.write_csv_dir(dir);
    EXPECT_EQ(files_in(dir), (std::set<std::string>{"01_happy_path_READ_CUSTFILE.csv", "01_happy_path_READ_MIXED_A-REC.csv",
                                                    "01_happy_path_READ_MIXED_B-REC_2.csv",
                                                    "02_empty_input_READ_CUSTFILE.csv"}));
    EXPECT_EQ(read_file(dir + "/01_happy_path_READ_CUSTFILE.csv"),
              "CUST-ID,CUST-NAME\r\n00001,\"Ann, \"\"A\"\"\"\r\n00002,Bob\r\n");
    EXPECT_EQ(read_file(dir + "/01_happy_path_READ_MIXED_A-REC.csv"), "A1,A2\r\na,b\r\nd,e\r\n");
    EXPECT_EQ(read_file(dir + "/01_happy_path_READ_MIXED_B-REC_2.csv"), "B1\r\nc\r\n");
    EXPECT_EQ(read_file(dir + "/02_empty_input_READ_CUSTFILE.csv"), "CUST-ID,CUST-NAME\r\n");

    // Written again into the existing directory: each file replaced whole.
    bundle.scenarios[0].fixtures[0].sequence = {{"9", "Z"}};
    bundle.write_csv_dir(dir);
    EXPECT_EQ(read_file(dir + "/01_happy_path_READ_CUSTFILE.csv"), "CUST-ID,CUST-NAME\r\n9,Z\r\n");
    EXPECT_EQ(files_in(dir).size(), 4u);
}

TEST(BundleCsvDir, NamesAreSanitisedCutAndMadeUnique) {
    struct Case {
        std::string scenario;
        std::string category;
        std::string key;
        std::string expected;
    };
    const std::string long_name(100, 'x');
    const Case cases[] = {
        {"../../etc/passwd", "READ", "F", "_SN_.._.._etc_passwd_READ_F.csv"},
        {"..", "READ", "..", "_SN_.._READ_...csv"},
        {"a/b\\c", "SQL", "'../T 1'", "_SN_a_b_c_SQL__.._T_1_.csv"},
        {"caf\xc3\xa9 \xe2\x82\xac", "READ", "F", "_SN_caf____READ_F.csv"},  // one "_" per character
        {std::string("nul\0here", 8), "READ", "F", "_SN_nul_here_READ_F.csv"},
        {long_name, "READ", long_name, "_SN_" + std::string(64, 'x') + "_READ_" + std::string(64, 'x') + ".csv"},
        // Keys that sanitise alike: the later ones numbered.
        {"same", "READ", "A/B", "_SN_same_READ_A_B.csv"},
        {"same", "READ", "A B", "_SN_same_READ_A_B-2.csv"},
        {"same", "READ", "A:B", "_SN_same_READ_A_B-3.csv"},
        {"same", "READ", "A_B-2", "_SN_same_READ_A_B-2-2.csv"},
    };
    FixtureBundle bundle{.program_name = "P"};
    // The scenarios of one name share one position, so the cases of "same"
    // collide with each other.
    for (const Case& c : cases) {
        if (bundle.scenarios.empty() || bundle.scenarios.back().name != c.scenario)
            bundle.scenarios.push_back(Scenario{.name = c.scenario, .intent = "", .entry = std::nullopt});
        bundle.scenarios.back().fixtures.push_back(fixture(c.category, c.key, {"C"}, {{"v"}}));
    }
    TempDir tmp;
    const std::string dir = tmp.dir("out");
    bundle.write_csv_dir(dir);
    std::set<std::string> expected;
    std::size_t position = 0;
    std::string last;
    for (const Case& c : cases) {
        if (c.scenario != last || position == 0) ++position;
        last = c.scenario;
        std::string nn = std::to_string(position);
        if (nn.size() < 2) nn = "0" + nn;
        expected.insert(nn + c.expected.substr(3));
    }
    EXPECT_EQ(files_in(dir), expected);
    EXPECT_EQ(files_in(tmp.root().string()).size(), expected.size() + 1);  // nothing outside "out"
}

TEST(BundleCsvDir, PositionsPastNinetyNineKeepTheirDigits) {
    FixtureBundle bundle{.program_name = "P"};
    for (int i = 0; i < 101; ++i) {
        bundle.scenarios.push_back(Scenario{.name = "s", .intent = "", .entry = std::nullopt});
        bundle.scenarios.back().fixtures.push_back(fixture("READ", "F", {"C"}, {}));
    }
    TempDir tmp;
    bundle.write_csv_dir(tmp.path("out"));
    const std::set<std::string> files = files_in(tmp.path("out"));
    EXPECT_EQ(files.size(), 101u);
    EXPECT_TRUE(files.contains("01_s_READ_F.csv"));
    EXPECT_TRUE(files.contains("99_s_READ_F.csv"));
    EXPECT_TRUE(files.contains("101_s_READ_F.csv"));
}

TEST(BundleCsvDir, RefusesWhatItMustNotWriteThrough) {
    FixtureBundle bundle{.program_name = "P"};
    bundle.scenarios.push_back(Scenario{.name = "happy path", .intent = "", .entry = std::nullopt});
    bundle.scenarios[0].fixtures.push_back(fixture("READ", "F", {"C"}, {{"v"}}));
    const std::string name = "01_happy_path_READ_F.csv";

    {  // A symbolic link under the name: refused, its target untouched.
        TempDir tmp;
        const std::string target = tmp.file("target.txt", "keep");
        const std::string dir = tmp.dir("out");
        fs::create_symlink(target, dir + "/" + name);
        const std::string message = io_error_of(bundle, dir);
        EXPECT_NE(message.find(name), std::string::npos) << message;
        EXPECT_NE(message.find("symbolic link"), std::string::npos) << message;
        EXPECT_EQ(read_file(target), "keep");
        // A dangling link is no better.
        fs::remove(dir + "/" + name);
        fs::create_symlink(tmp.path("nowhere.txt"), dir + "/" + name);
        io_error_of(bundle, dir);
        EXPECT_FALSE(fs::exists(tmp.path("nowhere.txt")));
    }
    {  // A FIFO or a directory under the name: refused without blocking.
        TempDir tmp;
        const std::string dir = tmp.dir("out");
        ASSERT_EQ(::mkfifo((dir + "/" + name).c_str(), 0600), 0);
        EXPECT_NE(io_error_of(bundle, dir).find(name), std::string::npos);
        fs::remove(dir + "/" + name);
        fs::create_directory(dir + "/" + name);
        EXPECT_NE(io_error_of(bundle, dir).find(name), std::string::npos);
    }
    {  // The output path names a file.
        TempDir tmp;
        const std::string file = tmp.file("plain.txt", "x");
        EXPECT_EQ(io_error_of(bundle, file), file + ": not a directory");
        EXPECT_EQ(read_file(file), "x");
        EXPECT_NE(io_error_of(bundle, file + "/sub").find(file), std::string::npos);
    }
    {  // An output directory reached through a link is used as it is.
        TempDir tmp;
        const std::string real = tmp.dir("real");
        fs::create_symlink(real, tmp.path("link"));
        bundle.write_csv_dir(tmp.path("link"));
        EXPECT_EQ(read_file(real + "/" + name), "C\r\nv\r\n");
    }
}

}  // namespace
}  // namespace trellan::generators
