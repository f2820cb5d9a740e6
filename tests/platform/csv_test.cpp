#include "platform/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trellan::platform {
namespace {

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    struct Case {
        const char* field;
        const char* written;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {" padded ", " padded "},
        {"caf\u00e9;x", "caf\u00e9;x"},
    };
    for (const Case& c : cases) {
        std::string out;
        append_csv_field(out, c.field);
        EXPECT_EQ(out, c.written) << c.field;
    }
}

TEST(CsvWriter, RecordsEndWithCrLf) {
    std::string out;
    append_csv_record(out, {"id", "a,b", ""});
    append_csv_record(out, {});
    append_csv_record(out, {"x"});
    EXPECT_EQ(out, "id,\"a,b\",\r\n\r\nx\r\n");
}

}  // namespace
}  // namespace trellan::platform
