// The generator options: defaults, checked construction and messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "records/options.h"
#include "platform/errors.h"

namespace {

using namespace trellan::records;

// Pins the default options, the values kept by the constructor and those it refuses. Options are
// passed as a set of named values, so a test writes down just the ones it changes and the others
// keep their defaults. Construction checks the values and throws a ValueError with a fixed message
// for a bad one. Rows start at 0 and max occurs at 1, and the blank rate may be 0.0, 1.0 or
// anything between.
TEST(DataGeneratorOptions, DefaultsAreThoseOfTheCommandLine) {
    const DataGeneratorOptions o;
    EXPECT_EQ(o.rows, 10);
    EXPECT_EQ(o.seed, std::nullopt);
    EXPECT_FALSE(o.include_filler);
    EXPECT_FALSE(o.include_redefines);
    EXPECT_TRUE(o.expand_occurs);
    EXPECT_EQ(o.max_occurs, std::nullopt);
    EXPECT_EQ(o.header_style, "short");
    EXPECT_TRUE(o.unique_fields.empty());
    EXPECT_EQ(o.blank_rate, 0.0);
    EXPECT_TRUE(o.respect_values);
    EXPECT_TRUE(o.use_condition_values);
    EXPECT_TRUE(o.semantic_hints);
    EXPECT_NO_THROW(o.validate());
}

TEST(DataGeneratorOptions, ConstructionByNameKeepsTheValues) {
    // Each value differs from its default, so one that got lost on the way would not look right by
    // chance. The names have to follow the order in which the members are declared, as C++
    // requires of designated initialisers.
    const DataGeneratorOptions o({.rows = 0,
                                  .seed = 0,
                                  .include_filler = true,
                                  .include_redefines = true,
                                  .expand_occurs = false,
                                  .max_occurs = 1,
                                  .header_style = "path",
                                  .unique_fields = {"B", "A"},
                                  .blank_rate = 1.0,
                                  .respect_values = false,
                                  .use_condition_values = false,
                                  .semantic_hints = false});
    EXPECT_EQ(o.rows, 0);
    // Seed 0 is a real seed and must not be taken for "no seed", which is the empty optional.
    EXPECT_EQ(o.seed, 0);
    EXPECT_EQ(o.max_occurs, 1);
    EXPECT_EQ(o.header_style, "path");
    // B stands before A to show that the list is kept in the given order and not sorted.
    EXPECT_EQ(o.unique_fields, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(o.blank_rate, 1.0);
    EXPECT_FALSE(o.semantic_hints);
}

TEST(DataGeneratorOptions, RejectedValuesAndTheirMessages) {
    struct Case {
        DataGeneratorOptionValues values;
        const char* message;
    };
    // Each case spoils a single value, so the message can come from that value alone. NaN needs
    // its own case: it compares false with both bounds, so a test for "below 0 or above 1" would
    // let it pass. The header style is compared with its case.
    const Case cases[] = {
        {{.rows = -1}, "rows must be 0 or more, not -1"},
        {{.blank_rate = 1.5}, "blank rate must be between 0.0 and 1.0, not 1.5"},
        {{.blank_rate = -0.25}, "blank rate must be between 0.0 and 1.0, not -0.25"},
        {{.blank_rate = std::numeric_limits<double>::quiet_NaN()}, "blank rate must be between 0.0 and 1.0, not nan"},
        {{.max_occurs = 0}, "max occurs must be 1 or more, not 0"},
        {{.max_occurs = -5}, "max occurs must be 1 or more, not -5"},
        {{.header_style = "PATH"}, "header style must be 'short' or 'path', not 'PATH'"},
        {{.header_style = ""}, "header style must be 'short' or 'path', not ''"},
    };
    for (const auto& c : cases) {
        try {
            DataGeneratorOptions o(c.values);
            // Reached only when the constructor did not throw. Without it a value wrongly accepted
            // would go unnoticed.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const trellan::platform::ValueError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(DataGeneratorOptions, BoundsAreAccepted) {
    EXPECT_NO_THROW(DataGeneratorOptions({.rows = 0, .max_occurs = 1, .blank_rate = 0.0}));
    EXPECT_NO_THROW(DataGeneratorOptions({.header_style = "path", .blank_rate = 1.0}));
}

}  // namespace
