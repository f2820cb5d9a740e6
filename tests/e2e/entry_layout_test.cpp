// Data entries whose name stands on the line after the level number, and
// alphanumeric items edited by B, 0 and / insertion: their offsets and
// lengths (data-items), their categories (gen-data), and, where cobc runs,
// what GnuCOBOL shows for each record after the program's MOVEs, which
// places every item's bytes and shows its insertion characters.
#include <gtest/gtest.h>

#include <unistd.h>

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
using trellan_test::run_trellan;

namespace fs = std::filesystem;

// The three tests below read this one program, so a change to its items or its MOVEs must be
// matched in the table of entries().
const fs::path kProgram = fs::path(TRELLAN_TEST_DATA_DIR) / "records" / "entry_layout" / "entries.cbl";

// One expected elementary item. Offset and length count bytes, the offset from the start of the
// record, and shown must be exactly length characters long, since record_bytes() advances by the
// text's own size.
struct Entry {
    std::string record;          // the level-01 or 77 entry it belongs to
    std::string qualified_name;  // as data-items names it
    long offset;
    long length;
    std::string category;  // as gen-data classifies it
    std::string shown;     // its bytes after the program's MOVEs
};

// Within a record the items abut, so each offset is the one before plus its length: in E-ONE 0 + 3
// = 3, 3 + 6 = 9, 9 + 4 = 13, 13 + 6 = 19, and E-X ends at 23. Inserted characters take a byte
// too: ABC/DE is 6 long for 5 letters.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> table = {
        {"W-SEVEN", "W-SEVEN", 0, 3, "alphanumeric", "ABC"},
        {"R-ONE", "R-ONE.R-A", 0, 2, "alphanumeric", "AB"},
        {"R-ONE", "R-ONE.R-B", 2, 2, "alphanumeric", "CD"},
        {"R-ONE", "R-ONE.R-C", 4, 3, "numeric", "123"},
        {"U-ONE", "U-ONE.U-A", 0, 2, "alphanumeric", "  "},
        {"U-ONE", "U-ONE.U-B", 2, 2, "alphanumeric", "UV"},
        {"E-ONE", "E-ONE.E-A", 0, 3, "alphanumeric-edited", "P Q"},
        {"E-ONE", "E-ONE.E-B", 3, 6, "alphanumeric-edited", "ABC/DE"},
        {"E-ONE", "E-ONE.E-C", 9, 4, "alphanumeric-edited", "XY0Z"},
        {"E-ONE", "E-ONE.E-D", 13, 6, "alphanumeric-edited", "KL M0N"},
        {"E-ONE", "E-ONE.E-X", 19, 4, "alphanumeric", "WXYZ"},
    };
    return table;
}

// The -1 defaults can never equal an expected offset or length.
struct Layout {
    long offset = -1;
    long length = -1;
};

// Keyed by qualified name, so items of the same name in different groups stay apart. Groups and
// records are included, which is how record_bytes() finds a record's full length.
std::map<std::string, Layout> data_items() {
    const auto r = run_trellan({"data-items", "--compact", kProgram.string()});
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, Layout> out;
    const Json doc = Json::parse(r.out);
    for (const Json& e : doc["items"])
        out[e["qualified_name"].get<std::string>()] = {e["byte_offset"].get<long>(), e["byte_length"].get<long>()};
    return out;
}

// Qualified name -> category of every field gen-data lays out for `record`.
std::map<std::string, std::string> categories(const std::string& record) {
    const auto r = run_trellan(
        {"gen-data", kProgram.string(), "--record", record, "--describe", "--rows", "1", "--seed", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::string> out;
    // An empty map makes the caller's lookup of the field fail, instead of parsing output that may
    // not be JSON.
    if (r.status != 0) return out;
    const Json doc = Json::parse(r.out);
    for (const Json& f : doc["fields"])
        out[f["qualified_name"].get<std::string>()] = f["category"].get<std::string>();
    return out;
}

// A record's bytes as the table lays them out.
std::string record_bytes(const std::string& record, const std::map<std::string, Layout>& layout) {
    // Bytes that no table entry covers stay '?', so a gap or a record longer than its items shows
    // up in the comparison. R-ONE starts as seven '?' and becomes ABCD123.
    std::string bytes(static_cast<std::size_t>(layout.at(record).length), '?');
    for (const Entry& e : entries())
        if (e.record == record) bytes.replace(static_cast<std::size_t>(e.offset), e.shown.size(), e.shown);
    return bytes;
}

TEST(EntryLayout, OffsetsLengthsAndCategories) {
    const std::map<std::string, Layout> layout = data_items();
    // This covers every item of the program, including the groups that the table leaves out.
    for (const auto& [name, _] : layout) EXPECT_EQ(name.find("ANONYMOUS"), std::string::npos) << name;
    std::map<std::string, std::map<std::string, std::string>> by_record;
    for (const Entry& e : entries()) {
        SCOPED_TRACE(e.qualified_name);
        // Fatal, because at() below would throw on a missing name.
        ASSERT_TRUE(layout.count(e.qualified_name));
        EXPECT_EQ(layout.at(e.qualified_name).offset, e.offset);
        EXPECT_EQ(layout.at(e.qualified_name).length, e.length);
        // gen-data describes a whole record at a time, so it runs once per record, four times for
        // the eleven entries.
        if (!by_record.count(e.record)) by_record[e.record] = categories(e.record);
        const auto& fields = by_record.at(e.record);
        ASSERT_TRUE(fields.count(e.qualified_name));
        EXPECT_EQ(fields.at(e.qualified_name), e.category);
    }
}

TEST(EntryLayout, AGroupWithAMemberNamedOnTheNextLineIsUsedThroughIt) {
    const auto r = run_trellan({"unused-variables", "--compact", kProgram.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> unused;
    const Json doc = Json::parse(r.out);
    for (const Json& i : doc["hollin"]) unused.push_back(i["name"].get<std::string>());
    // The whole list is compared: U-A is the only unused item, so U-ONE counts as used through
    // U-B.
    EXPECT_EQ(unused, std::vector<std::string>{"U-A"});
}

TEST(EntryLayout, RecordsAsGnuCobolShowsThem) {
    // The shell's status is nonzero when cobc is absent, and the test is then skipped, not failed.
    if (std::system("cobc --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "cobc (GnuCOBOL 3) is not installed, so the layouts were not compared with it; "
                        "./scripts/install-deps.sh tests installs it";
    // The process id keeps test processes running at the same time from overwriting each other's
    // executable.
    const fs::path binary = fs::temp_directory_path() / ("trellan_entries_" + std::to_string(getpid()));
    const auto compiled = trellan_test::run_program_in(
        fs::temp_directory_path().string(), "cobc", {"-std=ibm", "-x", "-o", binary.string(), kProgram.string()});
    ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    const auto ran = trellan_test::run_program_in(fs::temp_directory_path().string(), binary.string(), {});
    // Removed before the status is checked, so a failed run leaves no executable behind.
    fs::remove(binary);
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::string& run_out = ran.out;
    std::vector<std::string> lines;
    std::istringstream in(run_out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The program displays W-SEVEN, R-ONE, U-B and E-ONE, in that order.
    const std::map<std::string, Layout> layout = data_items();
    // Fatal, because the lines are indexed next.
    ASSERT_EQ(lines.size(), 4U) << run_out;
    EXPECT_EQ(lines[0], record_bytes("W-SEVEN", layout));
    EXPECT_EQ(lines[1], record_bytes("R-ONE", layout));
    // The program displays U-B alone, so the two bytes of U-A before it are dropped: four bytes
    // with UV at offset 2 leave UV.
    EXPECT_EQ(lines[2], record_bytes("U-ONE", layout).substr(2));
    EXPECT_EQ(lines[3], record_bytes("E-ONE", layout));
}

}  // namespace
