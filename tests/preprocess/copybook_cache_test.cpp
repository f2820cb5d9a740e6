/*
 * Checks the cache in front of the copybook reader, and the reader's own failures. The cache is
 * shared by the whole process through free functions, so the fixture resets it around each test
 * and the tests read its state back as counters and a key list. Entries are keyed by path,
 * encoding and error policy, and the least recently used one is evicted first. Files are written
 * to a scratch directory, then read through cached_read_file or straight through
 * read_file_with_encoding.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "copybook_test_support.h"
#include "platform/errors.h"
#include "preprocess/copybook_reader.h"
#include "preprocess/errors.h"

using namespace trellan::preprocess;

namespace {

class FileCacheTest : public ::testing::Test {
protected:
    // Both calls are needed: clearing drops entries and counters but leaves the size limit as the
    // last test set it.
    void SetUp() override {
        clear_file_cache();
        set_file_cache_size(DEFAULT_FILE_CACHE_SIZE);
    }
    void TearDown() override {
        clear_file_cache();
        set_file_cache_size(DEFAULT_FILE_CACHE_SIZE);
    }
    std::string file(const std::string& name, const std::string& text = "       01  A PIC X.\n") {
        return dir.write(name, text);
    }
    // Five bare integers in a row: the order is size, limit, hits, misses, evictions.
    static FileCacheStats stats(std::int64_t size, std::int64_t max, std::int64_t hits, std::int64_t misses,
                                std::int64_t evictions) {
        return FileCacheStats{size, max, hits, misses, evictions};
    }
    // GoogleTest builds a new fixture for each test, so each gets its own directory.
    trellan_test::ScratchDir dir;
};

TEST_F(FileCacheTest, KeyTexts) {
    EXPECT_EQ(file_cache_key("copy/EMPREC.cpy", std::nullopt, "replace"), "copy/EMPREC.cpy::auto::replace");
    EXPECT_EQ(file_cache_key("copy/EMPREC.cpy", std::string("cp1047"), "strict"), "copy/EMPREC.cpy::cp1047::strict");
    // An empty override gives the same key as an absent one, so both share one entry.
    EXPECT_EQ(file_cache_key("copy/EMPREC.cpy", std::string(""), "replace"), "copy/EMPREC.cpy::auto::replace");
}

TEST_F(FileCacheTest, CapacityOneEvictsTheOther) {
    set_file_cache_size(1);
    const std::string a = file("A.cpy"), b = file("B.cpy");
    cached_read_file(a);
    cached_read_file(b);
    EXPECT_EQ(get_file_cache_stats(), stats(1, 1, 0, 2, 1));
    EXPECT_EQ(file_cache_keys(), std::vector<std::string>{b + "::auto::replace"});
    cached_read_file(a);
    // Reading A again is a third miss, since B had pushed it out, and storing it evicts B as the
    // second eviction.
    EXPECT_EQ(get_file_cache_stats(), stats(1, 1, 0, 3, 2));
    EXPECT_EQ(file_cache_keys(), std::vector<std::string>{a + "::auto::replace"});
}

TEST_F(FileCacheTest, AHitProtectsFromTheNextEviction) {
    set_file_cache_size(2);
    const std::string a = file("A.cpy"), b = file("B.cpy"), c = file("C.cpy");
    cached_read_file(a);
    cached_read_file(b);
    // This hit makes A the most recently used entry, so reading C evicts B although A was stored
    // first.
    cached_read_file(a);
    cached_read_file(c);
    EXPECT_EQ(file_cache_keys(), (std::vector<std::string>{a + "::auto::replace", c + "::auto::replace"}));
    EXPECT_EQ(get_file_cache_stats(), stats(2, 2, 1, 3, 1));
}

TEST_F(FileCacheTest, ResizeRulesAndClear) {
    for (int i = 0; i < 5; ++i) cached_read_file(file("F" + std::to_string(i) + ".cpy"));
    try {
        // A limit of 0 is refused before anything changes: the counters below still show five
        // entries and the default limit.
        set_file_cache_size(0);
        FAIL();
    } catch (const trellan::platform::ValueError& e) {
        EXPECT_STREQ(e.what(), "File cache size must be at least 1, got 0");
    }
    EXPECT_EQ(get_file_cache_stats(), stats(5, 2048, 0, 5, 0));
    // Shrinking evicts at once, oldest first: F0, F1 and F2 go, which counts as 3 evictions, and
    // F3 becomes the front key.
    set_file_cache_size(2);
    EXPECT_EQ(get_file_cache_stats(), stats(2, 2, 0, 5, 3));
    EXPECT_EQ(file_cache_keys().front(), dir.at("F3.cpy") + "::auto::replace");
    clear_file_cache();
    // Clearing resets the counters too, but the limit of 2 stays.
    EXPECT_EQ(get_file_cache_stats(), stats(0, 2, 0, 0, 0));
    EXPECT_EQ(get_file_cache_stats().to_dict().dump(),
              R"({"size":0,"max_size":2,"hits":0,"misses":0,"evictions":0})");
}

TEST_F(FileCacheTest, FailedReadCountsAMissAndCachesNothing) {
    std::vector<std::string> w{"before"};
    EXPECT_THROW(cached_read_file(dir.at("missing.cpy"), std::nullopt, &w), EncodingError);
    // The failure was not stored, so the second attempt is another miss and tries the read again.
    EXPECT_THROW(cached_read_file(dir.at("missing.cpy"), std::nullopt, &w), EncodingError);
    EXPECT_EQ(get_file_cache_stats(), stats(0, 2048, 0, 2, 0));
    EXPECT_EQ(w, std::vector<std::string>{"before"});
}

TEST_F(FileCacheTest, LossyWarningsAreReplayedOnEveryHit) {
    // Byte E9 is not ASCII, so the decode replaces it and produces one warning. The warning is
    // kept with the cached text, because a hit does not decode again and would otherwise be
    // silent.
    const std::string p = file("L.cpy", "       01  A PIC X VALUE 'caf\xE9'.\n");
    const std::string warning = "Lossy decode of '" + p +
                                "' as ascii: 1 byte(s) could not be mapped and were replaced with U+FFFD. Set "
                                "CopybookSearchPath.encoding explicitly to silence this warning.";
    std::vector<std::string> w;
    cached_read_file(p, std::nullopt, &w);
    cached_read_file(p, std::nullopt, &w);
    cached_read_file(p, std::nullopt, &w);
    EXPECT_EQ(w, (std::vector<std::string>{warning, warning, warning}));
    EXPECT_EQ(get_file_cache_stats().hits, 2);

    // A first read without a list still records the warning for later hits.
    clear_file_cache();
    cached_read_file(p);
    w.clear();
    cached_read_file(p, std::nullopt, &w);
    EXPECT_EQ(w, std::vector<std::string>{warning});
    EXPECT_EQ(get_file_cache_stats(), stats(1, 2048, 1, 1, 0));
}

TEST_F(FileCacheTest, OverridesHaveTheirOwnEntriesButEmptyIsAbsent) {
    const std::string p = file("E.cpy", "\xC1\xC2\xC3");
    // The bytes C1 C2 C3 are ABC in code page 037. The read without an override that follows makes
    // a second entry for the same path.
    EXPECT_EQ(cached_read_file(p, std::string("cp037")), "ABC");
    cached_read_file(p);
    EXPECT_EQ(get_file_cache_stats(), stats(2, 2048, 0, 2, 0));
    // The empty override is detection, for the key and for the read alike:
    // no lossy ASCII text is ever cached under the detection key.
    std::vector<std::string> w;
    // Finds the entry stored by the read without an override: hits go to 1 while misses stay at 2.
    const std::string via_empty = cached_read_file(p, std::string(""), &w);
    EXPECT_EQ(get_file_cache_stats(), stats(2, 2048, 1, 2, 0));
    clear_file_cache();
    std::vector<std::string> w2;
    EXPECT_EQ(read_file_with_encoding(p, std::string(""), &w2), read_file_with_encoding(p, std::nullopt));
    EXPECT_EQ(via_empty, read_file_with_encoding(p));
}

TEST_F(FileCacheTest, ReadFailures) {
    std::string path;
    try {
        // With an encoding given, detection is skipped and the read itself fails; without one, as
        // in the next block, detection touches the file first. The message prefix tells the two
        // apart.
        read_file_with_encoding(dir.at("gone.cpy"), std::string("utf-8"));
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.path(), dir.at("gone.cpy"));
        EXPECT_EQ(e.message().rfind("Failed to read file: ", 0), 0u) << e.message();
    }
    try {
        read_file_with_encoding(dir.at("gone.cpy"));
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.message().rfind("Failed to detect encoding: ", 0), 0u) << e.message();
    }
    try {
        // The file exists and is readable, so the failure comes from the policy name alone.
        read_file_with_encoding(file("ok.cpy"), std::nullopt, nullptr, "ignore");
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.message(), "Failed to read file: encoding errors policy must be 'replace' or 'strict', got 'ignore'");
    }
    // Strict decoding failures come through as the conversion made them.
    try {
        read_file_with_encoding(file("bad.cpy", "AB\xFF"), std::string("utf-8"), nullptr, "strict");
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.message().rfind("Cannot decode byte 0xff at offset 2 as utf-8: ", 0), 0u) << e.message();
    }
}

TEST_F(FileCacheTest, SpecialFilesAreNeverRead) {
    const std::string fifo = dir.at("pipe.cpy");
    // Opening a pipe for reading normally waits for a writer. None exists here, so a reader that
    // opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Neither detection nor the read may block on the pipe.
    EXPECT_THROW(read_file_with_encoding(fifo), EncodingError);
    EXPECT_THROW(read_file_with_encoding(fifo, std::string("utf-8")), EncodingError);
    EXPECT_THROW(read_file_with_encoding(dir.mkdir("sub"), std::string("utf-8")), EncodingError);
}

}  // namespace
