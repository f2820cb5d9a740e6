#include <gtest/gtest.h>

#include "models/source_location.h"

using trellan::models::SourceLocation;

TEST(SourceLocation, WithoutLengthHasTwoKeys) {
    SourceLocation loc(3, 8);
    EXPECT_EQ(loc.to_dict().dump(), R"({"line":3,"column":8})");
    EXPECT_EQ(loc.str(), "Line 3, Column 8");
}

TEST(SourceLocation, ZeroLengthCountsAsSet) {
    SourceLocation loc(1, 1, 0);
    EXPECT_EQ(loc.to_dict().dump(), R"({"line":1,"column":1,"length":0})");
    EXPECT_EQ(loc.str(), "Line 1, Column 1 (length 0)");
    EXPECT_NE(loc, SourceLocation(1, 1));
}

TEST(SourceLocation, KeysInOrderAndTextForm) {
    SourceLocation loc(7, 1, 12);
    EXPECT_EQ(loc.to_dict().dump(), R"({"line":7,"column":1,"length":12})");
    EXPECT_EQ(loc.str(), "Line 7, Column 1 (length 12)");
    EXPECT_EQ(loc, SourceLocation(7, 1, 12));
    EXPECT_EQ(SourceLocation(0, -3).str(), "Line 0, Column -3");
}

// ---------------------------------------------------------------------------
// The file of copybook text.

namespace {

using trellan::models::SourceFile;

struct FileCase {
    SourceLocation loc;
    const char* dict;
    const char* text;
    const char* line_text;
};

}  // namespace

TEST(SourceLocationFile, DocumentAndTextForms) {
    const FileCase cases[] = {
        {SourceLocation(7, 1, 12, "CUSTREC.cpy"), R"({"line":7,"column":1,"length":12,"file":"CUSTREC.cpy"})",
         "Line 7, Column 1 (length 12) in CUSTREC.cpy", "7 of CUSTREC.cpy"},
        {SourceLocation(7, 1, std::nullopt, "copy/A.cpy"), R"({"line":7,"column":1,"file":"copy/A.cpy"})",
         "Line 7, Column 1 in copy/A.cpy", "7 of copy/A.cpy"},
        {SourceLocation(7, 1, 0, "A.cpy"), R"({"line":7,"column":1,"length":0,"file":"A.cpy"})",
         "Line 7, Column 1 (length 0) in A.cpy", "7 of A.cpy"},
        // The program file's own text: no "file", the document as before.
        {SourceLocation(7, 1, 12), R"({"line":7,"column":1,"length":12})", "Line 7, Column 1 (length 12)", "7"},
        // Quotes and back slashes are escaped like every document string
        // (non-ASCII: see the program document's test).
        {SourceLocation(2, 8, std::nullopt, "d\"ir\\CAF\xC3\xA9.cpy"),
         "{\"line\":2,\"column\":8,\"file\":\"d\\\"ir\\\\CAF\xC3\xA9.cpy\"}", "Line 2, Column 8 in d\"ir\\CAF\xC3\xA9.cpy",
         "2 of d\"ir\\CAF\xC3\xA9.cpy"},
    };
    for (const FileCase& c : cases) {
        EXPECT_EQ(c.loc.to_dict().dump(), c.dict) << c.text;
        EXPECT_EQ(c.loc.str(), c.text);
        EXPECT_EQ(c.loc.line_text(), c.line_text);
    }
}

TEST(SourceLocationFile, EqualityComparesTheFile) {
    const SourceLocation a(7, 1, 12, "CUSTREC.cpy");
    EXPECT_EQ(a, SourceLocation(7, 1, 12, std::string("CUSTREC.cpy")));
    EXPECT_NE(a, SourceLocation(7, 1, 12));
    EXPECT_NE(a, SourceLocation(7, 1, 12, "ADDRREC.cpy"));
    EXPECT_NE(a, SourceLocation(7, 1, std::nullopt, "CUSTREC.cpy"));
    SourceLocation b(7, 1, 12);
    b.file = "CUSTREC.cpy";  // assignable like the other fields
    EXPECT_EQ(a, b);
    b.file.reset();
    EXPECT_EQ(b, SourceLocation(7, 1, 12));
}

TEST(SourceLocationFile, ReadsLikeAnOptionalText) {
    SourceFile none;
    EXPECT_FALSE(none.has_value());
    EXPECT_THROW((void)none.value(), std::bad_optional_access);
    const SourceFile f("X.cpy");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(*f, "X.cpy");
    EXPECT_EQ(f->size(), 5u);
    EXPECT_EQ(SourceFile(std::nullopt), none);
    EXPECT_EQ(SourceFile(""), SourceFile(std::string()));  // an empty path is still a file
    EXPECT_NE(SourceFile(""), none);
    EXPECT_EQ(SourceLocation(1, 2, 3, "X.cpy").repr(), "SourceLocation(line=1, column=2, length=3, file=X.cpy)");
    EXPECT_EQ(SourceLocation(1, 2).repr(), "SourceLocation(line=1, column=2, length=None)");
}
