/*
 * Pins how a DB2 column type turns into a COBOL picture and usage. Two table-driven suites feed
 * type, length, precision and scale to the free functions, one for accepted types and one for
 * packed decimals that must raise ValueError. The closing tests look at the keyword map behind the
 * type predicates and at DB2ColumnDefinition, whose constructor derives both COBOL values and can
 * therefore throw the same error.
 */
#include <gtest/gtest.h>

#include "models/db2_types.h"
#include "platform/errors.h"

namespace sql = trellan::models::sql;
using sql::Db2Int;

namespace {

// One row of the table. The numeric inputs may be empty, meaning the column gave no such value,
// and an empty picture means the type has no COBOL counterpart. Usage is never empty: unknown
// types fall back to DISPLAY.
struct PicCase {
    const char* type;
    Db2Int length, precision, scale;
    std::optional<std::string> picture;
    const char* usage;
};

class Db2Picture : public ::testing::TestWithParam<PicCase> {};

// Usage is asked for with the precision but without length or scale, since precision alone
// separates COMP-1 from COMP-2 for FLOAT.
TEST_P(Db2Picture, MapsTypeToPictureAndUsage) {
    const auto& c = GetParam();
    EXPECT_EQ(sql::db2_type_to_cobol_pic(c.type, c.length, c.precision, c.scale), c.picture) << c.type;
    EXPECT_EQ(sql::db2_type_to_cobol_usage(c.type, c.precision), c.usage) << c.type;
}

// Left as a bare nullopt so that one name can fill both the integer fields and the optional
// string.
const auto none = std::nullopt;

// For packed decimals the digits before V are precision minus scale, but at least one: 7,2 gives
// S9(5)V9(2), while 5,5 gives S9(1)V9(5). A missing or zero precision counts as 5, so 0,2 gives
// S9(3)V9(2), and a zero scale drops the V part. Keywords match in either case but must match
// whole, so a leading blank makes the type unknown.
INSTANTIATE_TEST_SUITE_P(
    Table, Db2Picture,
    ::testing::Values(
        PicCase{"char", 20, none, none, "X(20)", "DISPLAY"}, PicCase{"CHAR", none, none, none, "X(1)", "DISPLAY"},
        PicCase{"CHAR", 0, none, none, "X(1)", "DISPLAY"},
        PicCase{"CHARACTER", 3, none, none, "X(3)", "DISPLAY"},
        PicCase{"VARCHAR", 254, none, none, "X(254)", "DISPLAY"},
        PicCase{"CLOB", 1048576, none, none, "X(1048576)", "DISPLAY"},
        PicCase{"INTEGER", none, none, none, "S9(9)", "COMP"}, PicCase{"INT", 4, none, none, "S9(9)", "COMP"},
        PicCase{"SMALLINT", 10, none, none, "S9(4)", "COMP"}, PicCase{"BIGINT", 3, 2, 1, "S9(18)", "COMP"},
        PicCase{"DECIMAL", none, none, none, "S9(5)", "COMP-3"},
        PicCase{"DECIMAL", none, 7, none, "S9(7)", "COMP-3"},
        PicCase{"decimal", none, 7, 2, "S9(5)V9(2)", "COMP-3"},
        PicCase{"DECIMAL", none, 5, 5, "S9(1)V9(5)", "COMP-3"},
        PicCase{"DECIMAL", none, 6, 5, "S9(1)V9(5)", "COMP-3"},
        PicCase{"DECIMAL", none, 0, 2, "S9(3)V9(2)", "COMP-3"},
        PicCase{"DEC", none, 7, 2, "S9(5)V9(2)", "COMP-3"}, PicCase{"NUMERIC", none, 4, 0, "S9(4)", "COMP-3"},
        PicCase{"NUM", none, 3, 1, "S9(2)V9(1)", "COMP-3"}, PicCase{"FLOAT", none, none, none, "COMP-2", "COMP-2"},
        PicCase{"REAL", none, none, none, "COMP-1", "COMP-1"},
        PicCase{"FLOAT", none, 22, none, "COMP-2", "COMP-2"}, PicCase{"FLOAT", none, 53, none, "COMP-2", "COMP-2"},
        PicCase{"DEC", none, none, 2, "S9(3)V9(2)", "COMP-3"},
        PicCase{"DOUBLE", none, none, none, "COMP-2", "COMP-2"},
        PicCase{"DATE", none, none, none, "X(10)", "DISPLAY"}, PicCase{"TIME", none, none, none, "X(8)", "DISPLAY"},
        PicCase{"TIMESTAMP", 6, none, none, "X(26)", "DISPLAY"},
        PicCase{"BLOB", 10, none, none, none, "DISPLAY"}, PicCase{"GRAPHIC", 2, none, none, none, "DISPLAY"},
        PicCase{"DECFLOAT", none, none, none, none, "DISPLAY"}, PicCase{"XML", none, none, none, none, "DISPLAY"},
        PicCase{"DOUBLE PRECISION", none, none, none, none, "DISPLAY"},
        PicCase{" CHAR", 5, none, none, none, "DISPLAY"}));

// Single precision up to FLOAT(21); REAL and DOUBLE whatever the precision.
INSTANTIATE_TEST_SUITE_P(
    FloatBounds, Db2Picture,
    ::testing::Values(PicCase{"FLOAT", none, 1, none, "COMP-1", "COMP-1"},
                      PicCase{"float", none, 21, none, "COMP-1", "COMP-1"},
                      PicCase{"REAL", none, 40, none, "COMP-1", "COMP-1"},
                      PicCase{"DOUBLE", none, 10, none, "COMP-2", "COMP-2"}));

struct ErrorCase {
    const char* type;
    Db2Int precision, scale;
    const char* message;
};

class Db2PictureError : public ::testing::TestWithParam<ErrorCase> {};

// The message is compared in full, so its wording and the numbers in it are part of the contract.
TEST_P(Db2PictureError, InvalidPackedDecimalRaisesValueError) {
    const auto& c = GetParam();
    try {
        sql::db2_type_to_cobol_pic(c.type, std::nullopt, c.precision, c.scale);
        // FAIL returns from the test body here; it is reached when no exception was raised.
        FAIL() << "no error for " << c.type;
    } catch (const trellan::platform::ValueError& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
}

// The first row shows the default at work: no precision means 5, and scale 12 exceeds it. With
// precision -1 and scale 7 the precision is reported, so that check must come before the
// comparison with the scale.
INSTANTIATE_TEST_SUITE_P(
    Messages, Db2PictureError,
    ::testing::Values(
        ErrorCase{"DECIMAL", none, 12, "Invalid DECIMAL definition: scale (12) cannot exceed precision (5)"},
        ErrorCase{"NUMERIC", 3, 5, "Invalid DECIMAL definition: scale (5) cannot exceed precision (3)"},
        ErrorCase{"NUMERIC", -1, none, "Invalid DECIMAL precision: -1"},
        ErrorCase{"NUMERIC", -1, 7, "Invalid DECIMAL precision: -1"},
        ErrorCase{"DEC", 5, -2, "Invalid DECIMAL scale: -2"}));

TEST(Db2TypeMap, EighteenKeywordsInOrder) {
    const auto& map = sql::db2_type_map();
    ASSERT_EQ(map.size(), 18u);
    // First and last entry stand in for the order, so inserting a keyword at either end breaks
    // this test as well as the count.
    EXPECT_EQ(map.front().first, "CHAR");
    EXPECT_EQ(map.back().first, "CLOB");
    EXPECT_TRUE(sql::is_db2_char_type("TIMESTAMP"));
    EXPECT_TRUE(sql::is_db2_comp3_type("NUM"));
    EXPECT_TRUE(sql::is_db2_float_type("DOUBLE"));
    EXPECT_TRUE(sql::is_db2_comp_type("BIGINT"));
    EXPECT_FALSE(sql::is_db2_char_type("BLOB"));
}

TEST(Db2Column, DerivesPictureAndUsageOnce) {
    sql::DB2ColumnDefinition col("SALARY", "DECIMAL", std::nullopt, 9, 2);
    EXPECT_TRUE(col.nullable);
    EXPECT_EQ(col.cobol_picture, "S9(7)V9(2)");
    EXPECT_EQ(col.cobol_usage, "COMP-3");
    col.precision = 3;  // not recomputed
    EXPECT_EQ(col.cobol_picture, "S9(7)V9(2)");
    // Comparing the dumped text fixes the key order too, and shows that empty values are written
    // as null, not left out.
    EXPECT_EQ(sql::DB2ColumnDefinition("PHOTO", "BLOB").to_dict().dump(),
              R"({"name":"PHOTO","db2_type":"BLOB","length":null,"precision":null,"scale":null,)"
              R"("nullable":true,"cobol_picture":null,"cobol_usage":"DISPLAY"})");
    EXPECT_EQ(sql::DB2ColumnDefinition("A", "CHAR", 1, std::nullopt, std::nullopt, false),
              sql::DB2ColumnDefinition("A", "CHAR", 1, std::nullopt, std::nullopt, false));
    EXPECT_THROW(sql::DB2ColumnDefinition("P", "NUMERIC", std::nullopt, 5, 7), trellan::platform::ValueError);
}

}  // namespace
