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
