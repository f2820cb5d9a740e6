// The statistics document of the parse road.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/cmd_parse.h"

namespace {

using trellan::platform::Json;

TEST(StatsDict, FourKeysInOrderWithValuesUnchanged) {
    trellan::parsers::ParseStatistics stats;
    stats.lines_processed = 12;
    stats.tokens_processed = 345;
    stats.parse_time_seconds = 0.0123456;
    stats.memory_peak_mb = 1.5;
    const Json doc = trellan::cli::stats_dict(stats);
    std::vector<std::string> keys;
    // Walks the document instead of looking keys up, so their order is tested too: sorted keys
    // would put memory_peak_mb second, not last.
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_THAT(keys, ::testing::ElementsAre("lines_processed", "tokens_processed", "parse_time_seconds",
                                             "memory_peak_mb"));
    EXPECT_EQ(doc["lines_processed"], 12);
    EXPECT_EQ(doc["tokens_processed"], 345);
    EXPECT_EQ(doc["parse_time_seconds"].get<double>(), 0.0123456);
    EXPECT_EQ(doc["memory_peak_mb"].get<double>(), 1.5);
    // The exact text pins the compact layout and shows that 0.0123456 is written with all its
    // digits, not rounded to fewer decimals.
    EXPECT_EQ(doc.dump(), R"({"lines_processed":12,"tokens_processed":345,"parse_time_seconds":0.0123456,"memory_peak_mb":1.5})");
}

}  // namespace
