#include <gtest/gtest.h>

#include "e2e/run.h"

TEST(Cli, VersionNamesProgramAndVersion) {
    auto r = trellan_test::run_trellan({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("trellan ", 0), 0u) << r.out;
}

TEST(Cli, HelpExitsZero) {
    auto r = trellan_test::run_trellan({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: trellan"), std::string::npos);
}

// The program is linked with mimalloc in ordinary builds; a link step that
// dropped it (for example through --as-needed) would silently leave the C
// library's allocator in place. mimalloc answers MIMALLOC_VERBOSE on stderr.
TEST(Cli, ProgramRunsOnTheAllocatorItWasLinkedWith) {
#ifndef TRELLAN_LINKS_MIMALLOC
    GTEST_SKIP() << "built without mimalloc";
#else
    ::setenv("MIMALLOC_VERBOSE", "1", 1);
    auto r = trellan_test::run_trellan({"--version"});
    ::unsetenv("MIMALLOC_VERBOSE");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("mimalloc:"), std::string::npos) << r.err;
#endif
}
