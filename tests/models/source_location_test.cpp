/*
 * Checks how a source position is written as JSON and as text, how two positions compare, and that
 * the form kept by nodes gives back what was put in. Length and file are optional throughout, and
 * the cases keep "not set" apart from zero and from an empty path. The node form writes its JSON
 * through a sink, and the result must match the text of the plain location's document. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "models/source_location.h"

using trellan::models::SourceLocation;

TEST(SourceLocation, WithoutLengthHasTwoKeys) {
    SourceLocation loc(3, 8);
    // Comparing the dumped text, not parsed values, also fixes the order of the keys and the lack
    // of spaces.
    EXPECT_EQ(loc.to_dict().dump(), R"({"line":3,"column":8})");
    EXPECT_EQ(loc.str(), "Line 3, Column 8");
}

// Whether a length is set must be decided by its presence, not by its value: a plain truth test on
// the number would drop the 0 from both forms.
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
    // Positions are not range-checked; zero and negative numbers are kept and printed as they are.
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
    // The line number, followed by " of " and the file if one is set; column and length do not
    // appear.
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
        // The cases have no names, so the expected text is printed to tell which one failed.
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
    // Same line, column and file; the missing length alone makes the two unequal.
    EXPECT_NE(a, SourceLocation(7, 1, std::nullopt, "CUSTREC.cpy"));
    SourceLocation b(7, 1, 12);
    b.file = "CUSTREC.cpy";  // assignable like the other fields
    EXPECT_EQ(a, b);
    // Resetting returns the file to "not set", which is why b equals a location built without one;
    // an empty path would not do.
    b.file.reset();
    EXPECT_EQ(b, SourceLocation(7, 1, 12));
}

TEST(SourceLocationFile, ReadsLikeAnOptionalText) {
    SourceFile none;
    EXPECT_FALSE(none.has_value());
    // Throws the same exception type as std::optional, so handlers written for that still work.
    // The cast to void marks the result as deliberately unused.
    EXPECT_THROW((void)none.value(), std::bad_optional_access);
    const SourceFile f("X.cpy");
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(*f, "X.cpy");
    EXPECT_EQ(f->size(), 5u);
    EXPECT_EQ(SourceFile(std::nullopt), none);
    EXPECT_EQ(SourceFile(""), SourceFile(std::string()));  // an empty path is still a file
    EXPECT_NE(SourceFile(""), none);
    EXPECT_EQ(SourceLocation(1, 2, 3, "X.cpy").repr(), "SourceLocation(line=1, column=2, length=3, file=X.cpy)");
    // An unset length is shown as None, while an unset file is left out altogether.
    EXPECT_EQ(SourceLocation(1, 2).repr(), "SourceLocation(line=1, column=2, length=None)");
}

// ---------------------------------------------------------------------------
// A node's compact location: whatever is stored reads back the same, in the
// 32-bit form or, beyond it, the wide one.

namespace {

using trellan::models::NodeLocation;

struct CompactCase {
    const char* what;
    SourceLocation loc;
    const char* dict;
};

// Uses a fresh sink for each call and takes the finished document as text, ready to compare with
// to_dict().dump().
std::string document_of(const NodeLocation& loc) {
    trellan::platform::JsonBuildSink sink;
    loc.write_dict(sink);
    return sink.take().dump();
}

}  // namespace

TEST(NodeLocation, EveryValueReadsBackAsStored) {
    // The largest unsigned 32-bit number. The cases sit on this limit and beyond it, with line,
    // column and length exceeding it in turn, because one field out of range is enough to need the
    // wide form; negative numbers do not fit the compact form either.
    const std::int64_t u32_max = 4294967295LL;
    const CompactCase cases[] = {
        {"plain", SourceLocation(7, 8), R"({"line":7,"column":8})"},
        {"zero length", SourceLocation(1, 1, 0), R"({"line":1,"column":1,"length":0})"},
        {"with file", SourceLocation(3, 12, 4, "CUSTREC.cpy"),
         R"({"line":3,"column":12,"length":4,"file":"CUSTREC.cpy"})"},
        {"largest compact", SourceLocation(u32_max, u32_max, u32_max),
         R"({"line":4294967295,"column":4294967295,"length":4294967295})"},
        {"line beyond", SourceLocation(u32_max + 1, 2), R"({"line":4294967296,"column":2})"},
        {"column beyond", SourceLocation(5, std::int64_t(1) << 40, 3, "W.cpy"),
         R"({"line":5,"column":1099511627776,"length":3,"file":"W.cpy"})"},
        {"length beyond", SourceLocation(5, 6, u32_max + 7), R"({"line":5,"column":6,"length":4294967302})"},
        {"negative", SourceLocation(0, -3, -1), R"({"line":0,"column":-3,"length":-1})"},
        {"extremes", SourceLocation(INT64_MIN, INT64_MAX), R"({"line":-9223372036854775808,"column":9223372036854775807})"},
    };
    for (const CompactCase& c : cases) {
        SCOPED_TRACE(c.what);
        NodeLocation loc(c.loc);
        ASSERT_TRUE(loc.has_value());
        EXPECT_EQ(*loc, c.loc);
        EXPECT_EQ(loc->line, c.loc.line);
        EXPECT_EQ(loc->column, c.loc.column);
        EXPECT_EQ(loc->length, c.loc.length);
        EXPECT_EQ(loc->file, c.loc.file);
        EXPECT_EQ(loc.line(), c.loc.line);
        EXPECT_EQ(loc.column(), c.loc.column);
        // Checked against the literal and then against the plain location's own document, so the
        // two writers cannot drift apart unnoticed.
        EXPECT_EQ(document_of(loc), c.dict);
        EXPECT_EQ(document_of(loc), c.loc.to_dict().dump());
        // Copies, moves and assignments keep the value, wide or not.
        NodeLocation copy = loc;
        EXPECT_EQ(copy, loc);
        // The copy is compared before this line, since it is moved from here and not read again.
        NodeLocation moved = std::move(copy);
        EXPECT_EQ(*moved, c.loc);
        // Starts from a small value, so for the wide cases the next assignment goes from compact
        // to wide, and the one after the check goes back to compact.
        NodeLocation assigned(SourceLocation(1, 1));
        assigned = moved;
        EXPECT_EQ(*assigned, c.loc);
        assigned = SourceLocation(2, 2);
        EXPECT_EQ(*assigned, SourceLocation(2, 2));
        std::optional<SourceLocation> back = loc;
        EXPECT_EQ(back, c.loc);
    }
}

TEST(NodeLocation, ReadsLikeTheOptionalItStandsFor) {
    NodeLocation none;
    EXPECT_FALSE(none.has_value());
    EXPECT_FALSE(static_cast<bool>(none));
    EXPECT_THROW((void)none.value(), std::bad_optional_access);
    EXPECT_EQ(none.value_or(SourceLocation(9, 9)), SourceLocation(9, 9));
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(none, std::optional<SourceLocation>());
    EXPECT_EQ(std::optional<SourceLocation>(none), std::nullopt);

    // Built from a std::optional, so code that holds one can hand it over directly, set or empty.
    NodeLocation set = std::optional<SourceLocation>(SourceLocation(4, 5, 6));
    EXPECT_TRUE(set);
    EXPECT_EQ(set.value(), SourceLocation(4, 5, 6));
    EXPECT_EQ(set, SourceLocation(4, 5, 6));
    EXPECT_EQ(set, std::optional<SourceLocation>(SourceLocation(4, 5, 6)));
    EXPECT_NE(set, none);
    EXPECT_NE(set, NodeLocation(SourceLocation(4, 5)));  // a length of none differs from any length
    EXPECT_NE(set, NodeLocation(SourceLocation(4, 5, 6, "A.cpy")));

    // A wide value and a compact one of another value differ; equal values
    // are equal whatever form holds them.
    NodeLocation wide(SourceLocation(4294967296LL, 5));
    // 4294967296 is 2 to the power 32, whose low 32 bits are all zero. A line cut down to 32 bits
    // would read as 0 and wrongly equal this one.
    EXPECT_NE(wide, NodeLocation(SourceLocation(0, 5)));
    // Two wide values built separately must be equal by content, not by where they are stored.
    EXPECT_EQ(wide, NodeLocation(SourceLocation(4294967296LL, 5)));

    set = std::nullopt;
    EXPECT_FALSE(set.has_value());
    // An empty optional clears a wide value just as std::nullopt clears a compact one, and the
    // object can then be assigned again.
    wide = std::optional<SourceLocation>();
    EXPECT_FALSE(wide.has_value());
    wide = SourceLocation(-1, -1);
    EXPECT_EQ(wide->str(), "Line -1, Column -1");
}
