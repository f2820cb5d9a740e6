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
