#include "platform/hash_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trellan::platform {
namespace {

// A table of numbers over a list of names, grown well past its first size,
// finds every name at its number and no name it was not given, also when
// every name has one hash (the probe runs compare the names).
TEST(IndexTable, FindsEachNumberByItsKeyThroughGrowthAndCollisions) {
    for (const bool one_hash : {false, true}) {
        std::vector<std::string> names;
        IndexTable table;
        auto hash = [&](const std::string& s) { return one_hash ? 7u : text_key_hash(s); };
        for (int i = 0; i < 300; ++i) {
            const std::string name = "NAME-" + std::to_string(i);
            const auto number = static_cast<IndexTable::Number>(names.size());
            EXPECT_EQ(table.find_or_insert(hash(name), number, [&](auto k) { return names[k] == name; }),
                      IndexTable::npos);
            names.push_back(name);
            // A second entry of the name finds the first.
            EXPECT_EQ(table.find_or_insert(hash(name), 999, [&](auto k) { return names[k] == name; }), number);
        }
        EXPECT_EQ(table.size(), 300u);
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(table.find(hash(names[i]), [&](auto k) { return names[k] == names[i]; }), i);
        const std::string absent = "NAME-300";
        EXPECT_EQ(table.find(hash(absent), [&](auto k) { return names[k] == absent; }), IndexTable::npos);
    }
    IndexTable empty;
    EXPECT_EQ(empty.find(1, [](auto) { return true; }), IndexTable::npos);
    EXPECT_EQ(empty.home(1), nullptr);
}

TEST(IndexTable, UpperKeyHashIsCaseBlind) {
    EXPECT_EQ(upper_text_key_hash("ws-Total"), upper_text_key_hash("WS-TOTAL"));
    EXPECT_EQ(upper_text_key_hash("ws-Total"), text_key_hash("WS-TOTAL"));
}

// The set keeps each address once, and clear empties it for the next walk.
TEST(AddressSet, InsertsEachAddressOnceAndClears) {
    std::vector<int> nodes(500);
    AddressSet set;
    for (int round = 0; round < 2; ++round) {
        for (const int& n : nodes) EXPECT_TRUE(set.insert(&n));
        for (const int& n : nodes) EXPECT_FALSE(set.insert(&n));
        EXPECT_EQ(set.size(), nodes.size());
        for (const int& n : nodes) EXPECT_TRUE(set.contains(&n));
        const int other = 0;
        EXPECT_FALSE(set.contains(&other));
        set.clear();
        EXPECT_EQ(set.size(), 0u);
        EXPECT_FALSE(set.contains(&nodes[0]));
    }
}

}  // namespace
}  // namespace trellan::platform
