/*
 * Pins the state that one expansion carries along: a bounded cache of expanded copybooks, the keys
 * that index it and the stack of open sources. It also fixes the JSON layout of a finished
 * CopybookExpansion, including key order. The tests work on these objects directly, with no
 * copybook files involved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"
#include "preprocess/models.h"

using namespace trellan::preprocess;

namespace {

std::shared_ptr<const ExpandedCopybook> text(const std::string& t) {
    auto e = std::make_shared<ExpandedCopybook>();
    e->text = t;
    return e;
}

TEST(ExpansionContext, CacheKeysDifferWithPathAndClauses) {
    using Clauses = std::optional<std::vector<ReplacingClause>>;
    const std::string plain = ExpansionContext::get_cache_key("copy/A.cpy", std::nullopt);
    EXPECT_EQ(plain, "10:copy/A.cpy");
    // A clause adds its mode, then both texts, each with its length in front. The path
    // "copy/A.cpy" has ten characters, hence the leading 10.
    EXPECT_EQ(ExpansionContext::get_cache_key("copy/A.cpy", Clauses{{{"OLD", "NEW", "ALL"}}}),
              "10:copy/A.cpy|ALL:3:OLD:3:NEW");
    const std::vector<std::string> keys = {
        plain,
        ExpansionContext::get_cache_key("copy/B.cpy", std::nullopt),
        ExpansionContext::get_cache_key("copy/A.cpy", Clauses{{{"OLD", "NEW", "ALL"}}}),
        ExpansionContext::get_cache_key("copy/A.cpy", Clauses{{{"OLD", "NEW", "LEADING"}}}),
        ExpansionContext::get_cache_key("copy/A.cpy", Clauses{{{"OLD", "NEWER", "ALL"}}}),
        ExpansionContext::get_cache_key("copy/A.cpy", Clauses{{{"OLD", "NEW", "ALL"}, {"X", "Y", "ALL"}}}),
        ExpansionContext::get_cache_key("copy/A.cpy", Clauses{{{"X", "Y", "ALL"}, {"OLD", "NEW", "ALL"}}}),
        // Texts that would run together without their lengths.
        ExpansionContext::get_cache_key("copy/A.cpy", Clauses{{{"OLD:3:NEW", "", "ALL"}}}),
        ExpansionContext::get_cache_key("copy/A.cpy|ALL:3:OLD:3:NEW", std::nullopt),
    };
    // Compares each pair once. The last two keys show what the lengths are for: the clause text
    // "OLD:3:NEW" is written with length 9, not 3, and the longer path starts with 26, not 10.
    // Clause order also has to change the key.
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j) EXPECT_NE(keys[i], keys[j]) << i << " " << j;
}

TEST(ExpansionContext, LeastRecentlyUsedEntryGoesFirst) {
    ExpansionContext ctx;
    ctx.max_cache_size = 2;
    ctx.cache_put("a", text("A"));
    ctx.cache_put("b", text("B"));
    // This lookup has a side effect the test relies on: it renews "a". Without it "a" would be the
    // oldest entry and the put of "c" would evict it instead of "b".
    ASSERT_TRUE(ctx.cache_get("a"));  // a is now the most recent
    ctx.cache_put("c", text("C"));
    EXPECT_EQ(ctx.cache_size(), 2u);
    EXPECT_FALSE(ctx.cache_get("b"));
    EXPECT_EQ(ctx.cache_get("a")->text, "A");
    EXPECT_EQ(ctx.cache_get("c")->text, "C");
    ctx.cache_put("c", text("C2"));  // replacing keeps the size
    EXPECT_EQ(ctx.cache_size(), 2u);
    EXPECT_EQ(ctx.cache_get("c")->text, "C2");
    EXPECT_EQ(ctx.cache_get("zzz"), nullptr);
}

TEST(ExpansionContext, StackWithItsSet) {
    ExpansionContext ctx("<main>", {"<main>"}, 0, {});
    EXPECT_TRUE(ctx.stack_contains("<main>"));
    // The same name goes on twice, so membership has to follow the number of entries. A plain set
    // that erased the name on the first pop would fail the next check.
    ctx.stack_push("A");
    ctx.stack_push("A");
    ctx.stack_pop();
    EXPECT_TRUE(ctx.stack_contains("A"));  // still entered once
    ctx.stack_pop();
    EXPECT_FALSE(ctx.stack_contains("A"));
    EXPECT_EQ(ctx.expansion_stack(), std::vector<std::string>{"<main>"});
    EXPECT_EQ(ctx.total_bytes, 0);
    // The first of these pops removes "<main>", the second meets an empty stack.
    ctx.stack_pop();
    ctx.stack_pop();  // popping an empty stack is harmless
    EXPECT_TRUE(ctx.expansion_stack().empty());
}

TEST(CopybookExpansion, DocumentKeysInOrder) {
    CopybookExpansion e;
    e.expanded_source = "X\n";
    e.included_copybooks = {"c/A.cpy"};
    e.max_depth_reached = 1;
    e.statistics.file_count = 2;
    e.statistics.total_bytes_processed = 10;
    e.statistics.total_lines = 1;
    e.statistics.parse_time_ms = 0.5;
    e.statistics.warnings = {"w"};
    EXPECT_EQ(trellan::platform::write_json(e.to_dict()),
              "{\"expanded_source\": \"X\\n\", \"included_copybooks\": [\"c/A.cpy\"], \"max_depth_reached\": 1, "
              "\"source_location_map\": null, \"statistics\": {\"file_count\": 2, \"total_bytes_processed\": 10, "
              "\"total_lines\": 1, \"parse_time_ms\": 0.5, \"warnings\": [\"w\"]}}");
    // The three values are expanded line, source file and original line; the first is written
    // under the key "line". Until the map is set, its key is still present with null.
    e.source_location_map = std::vector<SourceMapEntry>{{1, "<main>", 3}};
    EXPECT_EQ(trellan::platform::write_json(e.to_dict()["source_location_map"]),
              "[{\"line\": 1, \"source_file\": \"<main>\", \"original_line\": 3}]");
}

}  // namespace
