// A copybook of two records, placed in the WORKING-STORAGE of a
// fixed-format program and parsed with parse_cobol: its flattened fields,
// with FILLER and REDEFINES included, are a golden document; beside them the
// headers of the default options and of the "path" style.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "records/layout.h"
#include "records/layout_test_util.h"
#include "parsers/parser.h"
#include "platform/json.h"

namespace {

using namespace trellan::records;
using trellan::platform::Json;

// TRELLAN_TEST_DATA_DIR must be defined by the build as something a std::string can be made from;
// the slash is added here, so it needs none at its end.
const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/records/";

// Binary mode keeps the bytes and line ends as they are on disk. A file that can't be opened gives
// an empty string, not an error, so the caller has to check.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

TEST(FlattenFixture, CopybookRecordsToGoldenFields) {
    const std::string copybook = read_file(kDir + "custfile.cpy");
    ASSERT_FALSE(copybook.empty());
    // The seven blanks put each line's text in column 8, where fixed-format COBOL starts its area
    // A, after the sequence and indicator columns.
    const std::string source = std::string("       IDENTIFICATION DIVISION.\n"
                                           "       PROGRAM-ID. CUSTFILE.\n"
                                           "       DATA DIVISION.\n"
                                           "       WORKING-STORAGE SECTION.\n") +
                               copybook +
                               "       PROCEDURE DIVISION.\n"
                               "           STOP RUN.\n";
    const auto result = trellan::parsers::parse_cobol(source, "custfile.cbl");
    ASSERT_NE(result.ast, nullptr);
    EXPECT_TRUE(result.errors.empty()) << result.errors_text();
    const auto records = layout_test::top_level_items(*result.ast);
    ASSERT_EQ(records.size(), 2u);

    // Only the two switches differ from the defaults, so "fields" holds the FILLER and REDEFINES
    // items that both column lists below leave out.
    DataGeneratorOptions all;
    all.include_filler = true;
    all.include_redefines = true;
    DataGeneratorOptions path_style;
    path_style.header_style = "path";
    Json doc = Json::object();
    for (const auto* record : records) {
        Json entry = Json::object();
        Json fields = Json::array();
        for (const FieldSpec& f : flatten_record(*record, &all)) fields.push_back(f.to_dict());
        entry["fields"] = std::move(fields);
        entry["default_columns"] = layout_test::columns(flatten_record(*record));
        entry["path_columns"] = layout_test::columns(flatten_record(*record, &path_style));
        // Entries are keyed by record name, so two records of one name would overwrite each other;
        // the copybook's names must differ.
        doc[record->name] = std::move(entry);
    }
    // The added newline is part of the comparison: the golden file must end with one after the
    // closing brace.
    const std::string document = trellan::platform::write_json(doc, 2) + "\n";
    const std::string expected = read_file(kDir + "custfile_fields.json");
    // On a mismatch the whole document is saved in the temporary directory, so it can be compared
    // with the golden file by a diff tool.
    if (document != expected)
        std::ofstream(std::string(::testing::TempDir()) + "custfile_fields.actual.json") << document;
    EXPECT_EQ(document, expected);
}

}  // namespace
