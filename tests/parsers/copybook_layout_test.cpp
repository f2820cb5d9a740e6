// Record sizes and field offsets of real-style banking copybooks, parsed
// through COPY expansion: each copybook documents its record length in a
// comment at its top ("RECORD LENGTH: n BYTES"), which the level-01 size
// must match; a few offsets are worked out by hand below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "models/data_item.h"
#include "models/program.h"
#include "parsers/parse_with_expansion.h"

using namespace trellan;
using models::CobolDataItem;

namespace {

const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/copybooks/banking";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

// The length the copybook's heading comment documents, or -1.
std::int64_t documented_length(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 7 || line[6] != '*') break;  // the heading ends at the first entry
        std::string up = line;
        for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto at = up.find("RECORD LENGTH:");
        if (at == std::string::npos) continue;
        return std::stoll(up.substr(at + 14));
    }
    return -1;
}

// A program whose WORKING-STORAGE section copies one member.
std::string program_copying(const std::string& member) {
    return "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. LAYOUT.\n"
           "       DATA DIVISION.\n"
           "       WORKING-STORAGE SECTION.\n"
           "       COPY " + member + ".\n"
           "       PROCEDURE DIVISION.\n"
           "           GOBACK.\n";
}

struct Parsed {
    parsers::ParseResult result;
    const CobolDataItem* record = nullptr;
};

Parsed parse_member(const std::string& member) {
    Parsed p;
    p.result = parsers::parse_cobol_with_expansion(program_copying(member), member + ".cbl", {kDir});
    if (!p.result.ast) return p;
    const auto* data = p.result.ast->data_division();
    if (!data) return p;
    for (const auto& [name, section] : data->section_map())
        if (name == "WORKING-STORAGE" && !section->data_items().empty()) p.record = section->data_items().front();
    return p;
}

std::vector<std::string> members() {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(kDir))
        if (entry.path().extension() == ".cpy") out.push_back(entry.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CopybookLayout, EveryRecordMeasuresItsDocumentedLength) {
    const auto all = members();
    ASSERT_GE(all.size(), 4u);
    for (const std::string& member : all) {
        const std::int64_t documented = documented_length(read_file(kDir + "/" + member + ".cpy"));
        ASSERT_GT(documented, 0) << member << " documents no record length";
        const Parsed p = parse_member(member);
        ASSERT_NE(p.record, nullptr) << member << ": " << p.result.errors_text();
        EXPECT_TRUE(p.result.errors.empty()) << member << ": " << p.result.errors_text();
        EXPECT_TRUE(p.result.warnings.empty()) << member << ": " << p.result.warnings.front();
        EXPECT_EQ(p.record->calculate_size(), documented) << member;
        EXPECT_EQ(models::layout_record(*p.record).size(), documented) << member;
    }
}

// Offsets (from the start of the record), sizes and slack of chosen fields.
struct FieldCase {
    const char* member;
    const char* field;
    std::int64_t offset;
    std::int64_t size;
    std::int64_t slack;
};

class CopybookField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CopybookField, SitsWhereItWasWorkedOutByHand) {
    const FieldCase& c = GetParam();
    const Parsed p = parse_member(c.member);
    ASSERT_NE(p.record, nullptr);
    const models::RecordLayout layout = models::layout_record(*p.record);
    const models::ItemLayout* found = nullptr;
    for (const auto& e : layout.items())
        if (e.item->name == c.field) found = &e;
    ASSERT_NE(found, nullptr) << c.field;
    EXPECT_EQ(found->offset, c.offset) << c.field;
    EXPECT_EQ(found->size, c.size) << c.field;
    EXPECT_EQ(found->slack_bytes, c.slack) << c.field;
}

INSTANTIATE_TEST_SUITE_P(
    Banking, CopybookField,
    ::testing::Values(
        // The date's REDEFINES overlays it and adds nothing.
        FieldCase{"ACCTMAST", "ACCT-OPEN-DATE-R", 17, 8, 0}, FieldCase{"ACCTMAST", "ACCT-OPEN-MM", 21, 2, 0},
        // The COMP-3 group packs its items: 8 + 8 + 7 bytes.
        FieldCase{"ACCTMAST", "ACCT-BALANCES", 25, 23, 0}, FieldCase{"ACCTMAST", "ACCT-HOLD-AMT", 41, 7, 0},
        FieldCase{"ACCTMAST", "ACCT-TXN-COUNT", 52, 4, 0},
        // Eleven digits and the separate sign.
        FieldCase{"ACCTMAST", "ACCT-LAST-TXN-AMT", 56, 12, 0}, FieldCase{"ACCTMAST", "ACCT-OWNER-NAME", 68, 40, 0},
        // The table at its maximum; fields of its first entry.
        FieldCase{"TXNHIST", "TXN-ENTRY", 12, 1300, 0}, FieldCase{"TXNHIST", "TXN-AMOUNT", 23, 7, 0},
        FieldCase{"TXNHIST", "TXN-BAL-AFTER", 30, 8, 0},
        // Synchronized binary fields on their boundaries: a halfword up to
        // 4 digits, a fullword from 5 to 18 digits, a doubleword for COMP-2.
        FieldCase{"CARDAUTH", "AUTH-SEQ-NO", 8, 4, 3}, FieldCase{"CARDAUTH", "AUTH-RETRY-CNT", 14, 2, 0},
        FieldCase{"CARDAUTH", "AUTH-AMOUNT", 20, 8, 3}, FieldCase{"CARDAUTH", "AUTH-LIMIT-AMT", 32, 4, 3},
        // Each entry of 11 bytes is padded to 12.
        FieldCase{"CARDAUTH", "AUTH-LIMITS", 28, 36, 0}, FieldCase{"CARDAUTH", "AUTH-TERMINAL", 64, 8, 0},
        FieldCase{"CARDAUTH", "AUTH-FX-RATE", 72, 8, 0},
        // Lower-case entries.
        FieldCase{"BRNCHREC", "brn-region-code", 34, 2, 0}, FieldCase{"BRNCHREC", "brn-deposits-ytd", 44, 8, 0},
        FieldCase{"BRNCHREC", "brn-staff-count", 52, 2, 0}, FieldCase{"BRNCHREC", "brn-phone", 62, 10, 0}));

TEST(CopybookLayout, TablePaddingIsRecorded) {
    const Parsed p = parse_member("CARDAUTH");
    ASSERT_NE(p.record, nullptr);
    const models::RecordLayout layout = models::layout_record(*p.record);
    for (const auto& e : layout.items()) {
        if (e.item->name != "AUTH-LIMITS") continue;
        EXPECT_EQ(e.occurrences, 3);
        EXPECT_EQ(e.occurrence_size, 12);
        EXPECT_EQ(e.occurrence_padding, 1);
        return;
    }
    FAIL() << "AUTH-LIMITS not laid out";
}

}  // namespace
