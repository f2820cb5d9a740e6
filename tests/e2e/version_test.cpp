#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

// The program reserves address space for its heap up front. Under a limit
// on address space smaller than that reservation, the reservation fails and
// the program runs on the ordinary heap, with nothing said about it.
TEST(Cli, ProgramRunsUnderAnAddressSpaceLimit) {
#ifndef TRELLAN_LINKS_MIMALLOC
    GTEST_SKIP() << "built without mimalloc (sanitizer runtimes need their own address space)";
#else
    const std::string err_file = testing::TempDir() + "trellan_limit_err.txt";
    const std::string command = "ulimit -v 1500000 && '" + std::string(TRELLAN_BIN) + "' parse --compact '" +
                                std::string(TRELLAN_SOURCE_DIR) + "/samples/hello.cbl' > /dev/null 2> '" + err_file + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(err_file);
    std::stringstream err;
    err << in.rdbuf();
    EXPECT_EQ(err.str(), "");
    std::remove(err_file.c_str());
#endif
}
