/*
 * Checks the CSV writer and reader against literal texts, then against each other. The writer
 * tests append fields or whole records to one string; the reader tests parse a text and compare
 * fields, starting lines and the messages of thrown errors. The round trip feeds written records
 * back to the reader, so quoting rules changed on one side alone show up there.
 */
#include "platform/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"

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
    // A record without fields still writes its line end, which is the bare CRLF in the middle of
    // the expected text.
    append_csv_record(out, {});
    append_csv_record(out, {"x"});
    EXPECT_EQ(out, "id,\"a,b\",\r\n\r\nx\r\n");
}

}  // namespace
}  // namespace trellan::platform

namespace trellan::platform {
namespace {

std::vector<std::vector<std::string>> fields_of(std::string_view text) {
    std::vector<std::vector<std::string>> out;
    for (const CsvRecord& r : read_csv(text)) out.push_back(r.fields);
    return out;
}

TEST(CsvReader, RecordsAndLineEnds) {
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(fields_of(""), Rows{});
    EXPECT_EQ(fields_of("a,b\r\nc,d\r\n"), (Rows{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(fields_of("a,b\nc,d"), (Rows{{"a", "b"}, {"c", "d"}}));
    EXPECT_EQ(fields_of("a,\n,\n"), (Rows{{"a", ""}, {"", ""}}));
    EXPECT_EQ(fields_of("\"x,y\",\"say \"\"hi\"\"\"\n"), (Rows{{"x,y", "say \"hi\""}}));
    EXPECT_EQ(fields_of("\"two\r\nlines\",b\n"), (Rows{{"two\r\nlines", "b"}}));
    EXPECT_EQ(fields_of("a\rb,c\n"), (Rows{{"a\rb", "c"}}));  // a lone CR is text
    // An empty line is one record with one empty field, while the empty text above has no records.
    EXPECT_EQ(fields_of("\n"), (Rows{{""}}));
}

TEST(CsvReader, LinesOfRecords) {
    const std::vector<CsvRecord> r = read_csv("h\n\"a\nb\"\nc\r\nd");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].line, 1u);
    EXPECT_EQ(r[1].line, 2u);
    EXPECT_EQ(r[2].line, 4u);
    EXPECT_EQ(r[3].line, 5u);
}

TEST(CsvReader, RoundTripsTheWriter) {
    const std::vector<std::string> fields = {"plain", "a,b", "q\"q", "l1\nl2", "", "cr\r\nlf"};
    std::string text;
    append_csv_record(text, fields);
    append_csv_record(text, {"x"});
    const std::vector<CsvRecord> r = read_csv(text);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].fields, fields);
    EXPECT_EQ(r[1].fields, std::vector<std::string>{"x"});
}

TEST(CsvReader, Errors) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case& c : {Case{"a\n\"open", "unterminated quoted field starting at line 2"},
                          Case{"\"a\"b,c", "unexpected text after a quoted field at line 1"},
                          Case{"x\n\"a\nb\" ,c", "unexpected text after a quoted field at line 3"}}) {
        try {
            read_csv(c.text);
            ADD_FAILURE() << c.text;
        } catch (const ValueError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
}  // namespace trellan::platform
