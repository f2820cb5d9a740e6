// FieldCategory texts and FieldSpec: the qualified name, the dictionary form
// and value semantics.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "records/layout.h"
#include "platform/json.h"

namespace {

using namespace trellan::records;
using trellan::platform::Json;

// Order and wording are both fixed here: adding, dropping or reordering a member of
// kFieldCategories fails until the list of texts follows suit.
TEST(FieldCategory, MembersInOrderWithTheirTexts) {
    const std::vector<std::string> texts = {"alphanumeric",   "alphabetic",          "national", "numeric",
                                            "numeric-edited", "alphanumeric-edited", "float"};
    // This has to stop the test on a mismatch, since the loop uses the same index for both lists
    // and would read past the end of a shorter kFieldCategories.
    ASSERT_EQ(kFieldCategories.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(field_category_text(kFieldCategories[i]), texts[i]);
        EXPECT_EQ(field_category_from_text(texts[i]), kFieldCategories[i]);
    }
    // The lookup is exact. A text in another case and the empty text both give nullopt, not a
    // fallback category or an exception.
    EXPECT_EQ(field_category_from_text("NUMERIC"), std::nullopt);
    EXPECT_EQ(field_category_from_text(""), std::nullopt);
}

TEST(FieldCategory, MemberComparesEqualToItsText) {
    // Both operand orders are tried, so a text may stand on either side of the comparison, and the
    // right side may be a literal or a std::string.
    EXPECT_TRUE(FieldCategory::NUMERIC_EDITED == "numeric-edited");
    EXPECT_TRUE("numeric-edited" == FieldCategory::NUMERIC_EDITED);
    EXPECT_FALSE(FieldCategory::NUMERIC_EDITED == "numeric");
    EXPECT_TRUE(FieldCategory::FLOAT == std::string("float"));
    std::ostringstream os;
    os << FieldCategory::NUMERIC_EDITED;
    EXPECT_EQ(os.str(), "numeric-edited");
}

// Sets neither value_clause, condition_values, subscripts nor redefines, so the dictionary test
// can show how members left at their defaults are written.
FieldSpec filler_spec() {
    return FieldSpec{.name = "FILLER",
                     .path = {"REC", "GRP", "FILLER"},
                     .column = "FILLER_2",
                     .level = 5,
                     .picture = std::nullopt,
                     .usage = "DISPLAY",
                     .category = FieldCategory::NUMERIC,
                     .size = 9,
                     .integer_digits = 9,
                     .decimal_digits = 0,
                     .is_signed = false,
                     .is_filler = true};
}

// Neither is_filler nor path is a key of its own; the path shows only in its joined form, as
// qualified_name.
TEST(FieldSpec, DictionaryFormHasFifteenKeysInOrder) {
    const Json d = filler_spec().to_dict();
    std::vector<std::string> keys;
    for (const auto& [k, v] : d.items()) keys.push_back(k);
    // Comparing vectors checks the order as well as the set of keys, so a new key must be added at
    // its exact place in this list.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "column", "qualified_name", "level", "picture", "usage",
                                              "category", "size", "integer_digits", "decimal_digits", "is_signed",
                                              "value_clause", "condition_values", "subscripts", "redefines"}));
    // The compact text also pins the value types: an unset optional is written as null, an empty
    // list as [], and a digit count as a bare number.
    EXPECT_EQ(trellan::platform::write_json_compact(d),
              R"({"name":"FILLER","column":"FILLER_2","qualified_name":"REC.GRP.FILLER","level":5,)"
              R"("picture":null,"usage":"DISPLAY","category":"numeric","size":9,"integer_digits":9,)"
              R"("decimal_digits":0,"is_signed":false,"value_clause":null,"condition_values":[],)"
              R"("subscripts":[],"redefines":null})");
}

TEST(FieldSpec, DictionaryFormOfATableFieldWithValues) {
    // The values are given by position, so this line depends on the member order of FieldSpec. The
    // size of 5 fits S9(3)V99: three digits and two decimals, with no place for S or V.
    FieldSpec desc{"AMT", {"REC", "TAB", "AMT"}, "AMT(2,1)", 10, "S9(3)V99", "COMP-3", FieldCategory::NUMERIC, 5,
                   3,     2,                     true,       "'1.5'", {"1", "2"},  {2, 1},  "OLD"};
    const Json d = desc.to_dict();
    EXPECT_EQ(d["picture"], "S9(3)V99");
    EXPECT_EQ(d["category"], "numeric");
    // The quotes belong to the stored clause and pass through unchanged; they are not stripped on
    // the way to the dictionary.
    EXPECT_EQ(d["value_clause"], "'1.5'");
    EXPECT_EQ(d["condition_values"], Json::parse(R"(["1","2"])"));
    EXPECT_EQ(d["subscripts"], Json::parse("[2,1]"));
    EXPECT_EQ(d["redefines"], "OLD");
    // The document is a copy: changing it leaves the field alone.
    Json copy = desc.to_dict();
    copy["condition_values"].push_back("3");
    copy["subscripts"].push_back(9);
    EXPECT_EQ(desc.condition_values.size(), 2u);
    EXPECT_EQ(desc.subscripts.size(), 2u);
}

TEST(FieldSpec, QualifiedNameJoinsThePath) {
    FieldSpec whole{.name = "WS-CTR", .path = {"WS-CTR"}};
    EXPECT_EQ(whole.qualified_name(), "WS-CTR");
    FieldSpec city{.name = "CITY", .path = {"CUST-REC", "ADDRESS", "CITY"}};
    EXPECT_EQ(city.qualified_name(), "CUST-REC.ADDRESS.CITY");
}

TEST(FieldSpec, TwoOccurrencesShareTheQualifiedNameButDiffer) {
    FieldSpec a{.name = "CITY", .path = {"R", "ADDR", "CITY"}, .column = "CITY(1)", .subscripts = {1}};
    // A plain copy is enough to make a second occurrence: only the header and the subscripts
    // change, while the path stays shared in content.
    FieldSpec b = a;
    b.column = "CITY(2)";
    b.subscripts = {2};
    EXPECT_EQ(a.qualified_name(), b.qualified_name());
    EXPECT_NE(a, b);
    // Once both changed members are put back the two are equal again, which shows that equality
    // goes by member values and not by identity.
    b.column = a.column;
    b.subscripts = a.subscripts;
    EXPECT_EQ(a, b);
}

TEST(FieldSpec, EachNewSpecHasItsOwnDefaultLists) {
    // The list stops at is_signed, so the members after it take their default initialisers, the
    // ones checked below on the second object.
    FieldSpec a{"A", {"A"}, "A", 1, std::nullopt, "DISPLAY", FieldCategory::NUMERIC, 9, 9, 0, false};
    FieldSpec b{"B", {"B"}, "B", 1, std::nullopt, "DISPLAY", FieldCategory::NUMERIC, 9, 9, 0, false};
    a.condition_values.push_back("X");
    a.subscripts.push_back(1);
    EXPECT_TRUE(b.condition_values.empty());
    EXPECT_TRUE(b.subscripts.empty());
    EXPECT_EQ(b.value_clause, std::nullopt);
    EXPECT_EQ(b.redefines, std::nullopt);
    EXPECT_FALSE(b.is_filler);
}

}  // namespace
