// The generated data set: compact rows, CSV text and description, pinned by
// golden files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/dataset.h"
#include "platform/csv.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace {

using namespace trellan::records;
namespace platform = trellan::platform;

// Ends in a slash, so the tests append a bare file name.
const std::string kData = std::string(TRELLAN_TEST_DATA_DIR) + "/records/";

// Builds a field specification by hand, so these tests do not depend on the copybook parser or the
// generator.
FieldSpec field(const std::string& name, const std::string& column, const std::string& picture,
                FieldCategory category, std::int64_t size) {
    FieldSpec f;
    f.name = name;
    f.path = {"REC", name};
    f.column = column;
    f.level = 5;
    f.picture = picture;
    f.usage = "DISPLAY";
    f.category = category;
    f.size = size;
    // With DISPLAY usage a digit takes one byte, so 9(3) has size 3 and three digits. Other
    // categories keep the default.
    if (category == FieldCategory::NUMERIC) f.integer_digits = size;
    return f;
}

// The cells are picked for the CSV writer: a comma, double quotes and a line feed need quoting,
// and the last one is empty. The golden files depend on this data and have to change with it.
GeneratedDataset sample() {
    std::vector<FieldSpec> fields = {
        field("ID", "ID", "9(3)", FieldCategory::NUMERIC, 3),
        field("NOTE", "NOTE", "X(12)", FieldCategory::ALPHANUMERIC, 12),
    };
    // Gives the description a field that has condition values next to one without.
    fields[1].condition_values = {"A", "B"};
    return GeneratedDataset("REC", fields,
                            std::vector<std::vector<std::string>>{
                                {"001", "Smith, John"},
                                {"002", "say \"hi\""},
                                {"003", "two\nlines"},
                                {"004", ""},
                            },
                            42);
}

TEST(DatasetRows, CellsComeBackAsStored) {
    DatasetRows rows(3);
    // Cells arrive in one run without row marks, and the width of 3 splits the six of them into
    // two rows. Empty cells must be counted, or later ones would move to the left.
    for (const char* c : {"a", "", "ccc", "", "", ""}) rows.push_cell(c);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.row(0), (std::vector<std::string>{"a", "", "ccc"}));
    EXPECT_EQ(rows.row(1), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(rows.cell(0, 2), "ccc");
}

TEST(DatasetRows, RowsOfTheWrongWidthAreRejected) {
    // The second row is one cell short. Stored as it is, it would shift the cells of the rows
    // after it.
    EXPECT_THROW(DatasetRows(2, {{"a", "b"}, {"c"}}), platform::ValueError);
}

TEST(GeneratedDataset, CsvMatchesGolden) {
    const std::string csv = sample().to_csv();
    EXPECT_EQ(csv, platform::read_file(kData + "dataset_sample.csv"));
    // The text reads back as the same cells.
    const auto records = platform::read_csv(csv);
    // One header record and four data records: the line feed inside a quoted cell must not start a
    // new one.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[3].fields, (std::vector<std::string>{"003", "two\nlines"}));
}

TEST(GeneratedDataset, DescriptionMatchesGolden) {
    const platform::Json doc = sample().to_dict();
    // The writer ends without a line feed while the golden file has one, so it is added here.
    EXPECT_EQ(platform::write_json(doc, 2) + "\n", platform::read_file(kData + "dataset_sample.json"));
}

TEST(GeneratedDataset, DescribeWritesTheSameMembersAsText) {
    std::string text;
    {
        // describe writes members without the braces around them, so the caller opens and closes
        // the object. The block ends the sink's life before the text is read.
        platform::JsonTextSink sink(text, 2);
        sink.begin_object();
        sample().describe(sink);
        sink.end_object();
    }
    EXPECT_EQ(text, platform::write_json(sample().to_dict(), 2));
}

TEST(GeneratedDataset, NoRowsGiveTheHeaderOnly) {
    GeneratedDataset ds("REC", {field("A,B", "A,B", "X", FieldCategory::ALPHANUMERIC, 1)},
                        std::vector<std::vector<std::string>>{}, 0);
    // Column names are quoted by the same rule as cells.
    EXPECT_EQ(ds.to_csv(), "\"A,B\"\r\n");
    EXPECT_EQ(ds.to_dict()["summary"]["row_count"], 0);
    EXPECT_EQ(ds.to_dict()["summary"]["field_count"], 1);
}

TEST(GeneratedDataset, WriteCsvWritesTheTextAndReportsFailures) {
    const std::string dir = testing::TempDir() + "/gen_dataset_test";
    std::filesystem::create_directories(dir);
    sample().write_csv(dir + "/out.csv");
    EXPECT_EQ(platform::read_file(dir + "/out.csv"), sample().to_csv());
    try {
        // The parent directory does not exist, so opening the file has to fail and must be
        // reported, not passed over.
        sample().write_csv(dir + "/missing/out.csv");
        FAIL() << "no error";
    } catch (const platform::IOError& e) {
        EXPECT_NE(std::string(e.what()).find(": No such file or directory"), std::string::npos) << e.what();
    }
}

}  // namespace
