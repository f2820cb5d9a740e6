// The reading of a source file that the parse of a file and the layout
// index share: UTF-8 with replacement, CR LF and CR read as LF, a
// byte-order mark kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsers/parser.h"
#include "platform/errors.h"
#include "platform/files.h"

namespace {

using trellan::parsers::read_cobol_source;

TEST(ReadCobolSource, Cases) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"plain", "A.\nB.\n", "A.\nB.\n"},
        {"crlf", "A.\r\nB.\r\n", "A.\nB.\n"},
        {"cr", "A.\rB.\r", "A.\nB.\n"},
        {"cr-then-crlf", "A.\r\r\nB.", "A.\n\nB."},
        {"invalid-utf8", "A\xff" "B\xc3.", "A\xef\xbf\xbd" "B\xef\xbf\xbd."},
        {"bom-kept", "\xef\xbb\xbf" "A.\r\n", "\xef\xbb\xbf" "A.\n"},
        {"utf8-kept", "CAF\xc3\x89.\n", "CAF\xc3\x89.\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        const std::string path = ::testing::TempDir() + "/read_source_" + c.name + ".cbl";
        trellan::platform::write_file(path, c.bytes);
        EXPECT_EQ(read_cobol_source(path), c.text) << c.name;
    }
}

TEST(ReadCobolSource, MissingFileThrows) {
    EXPECT_THROW(read_cobol_source(::testing::TempDir() + "/no/such/file.cbl"), trellan::platform::IOError);
}

}  // namespace
