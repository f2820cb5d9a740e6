/*
 * Checks how a copybook member name is turned into a file path under a list of directories, and
 * which names or files are refused instead. Each test builds a small tree in the fixture's scratch
 * directory, makes a resolver over some of it and compares the returned path or the exception
 * type. Files are normally written before the first look-up, because a resolver keeps the
 * directory listing it has taken. A name that matches nothing and a name that is refused give two
 * different exception types, and the tests hold them apart.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <type_traits>

#include "copybook_test_support.h"
#include "preprocess/errors.h"
#include "preprocess/path_resolver.h"

using namespace trellan::preprocess;

namespace {

// Neither error may derive from the rejection: a handler for rejected paths would then also catch
// a missing or circular copybook. Both path errors stay catchable as PreprocessError.
static_assert(!std::is_base_of_v<CopybookNotFoundError, CopybookPathRejectedError>);
static_assert(!std::is_base_of_v<CircularReferenceError, CopybookPathRejectedError>);
static_assert(std::is_base_of_v<PreprocessError, CopybookPathRejectedError>);
static_assert(std::is_base_of_v<PreprocessError, CopybookNotFoundError>);

// GoogleTest builds a new fixture object for each test and each parameter, so files written by one
// test are not seen by another.
class ResolverTest : public ::testing::Test {
protected:
    PathResolver resolver(std::vector<std::string> dirs, std::int64_t max_file_size = MAX_COPYBOOK_SIZE_BYTES) {
        CopybookSearchPath c;
        c.directories = std::move(dirs);
        c.max_file_size = max_file_size;
        return PathResolver(c);
    }
    trellan_test::ScratchDir root;
};

// ALPHA exists three times: the bare file in the second directory loses to the first directory,
// and there .cpy is taken before .CBL. BETA and GAMMA are absent from the first directory, so the
// search goes on to the second.
TEST_F(ResolverTest, ExtensionsCaseAndDirectoryOrder) {
    const std::string d1 = root.mkdir("one"), d2 = root.mkdir("two");
    root.write("one/ALPHA.cpy", "x");
    root.write("one/ALPHA.CBL", "x");
    root.write("two/ALPHA", "x");
    root.write("two/BETA.COPY", "x");
    root.write("two/gamma.cob", "x");
    PathResolver r = resolver({d1, d2});
    EXPECT_EQ(r.resolve("ALPHA"), d1 + "/ALPHA.cpy");  // the first directory wins
    EXPECT_EQ(r.resolve("BETA"), d2 + "/BETA.COPY");
    EXPECT_EQ(r.resolve("GAMMA"), d2 + "/gamma.cob");  // lower-case file name
    // A name that already carries its extension selects that very file, even though ALPHA alone
    // gives the .cpy one.
    EXPECT_EQ(r.resolve("ALPHA.CBL"), d1 + "/ALPHA.CBL");
    EXPECT_THROW(r.resolve("DELTA"), CopybookNotFoundError);
    EXPECT_EQ(r.search_config().directories, (std::vector<std::string>{d1, d2}));
}

TEST_F(ResolverTest, DclgenMembersAndExtraExtensions) {
    const std::string d = root.mkdir("dcl");
    root.write("dcl/DCLTRTYP.dcl", "x");
    root.write("dcl/DCLUPPER.DCL", "x");
    root.write("dcl/MEMBER.inc", "x");
    root.write("dcl/OTHER.INC", "x");
    root.write("dcl/BOTH.inc", "x");
    root.write("dcl/BOTH.cpy", "x");
    root.write("dcl/NOPE.txt", "x");
    PathResolver plain = resolver({d});
    EXPECT_EQ(plain.resolve("DCLTRTYP"), d + "/DCLTRTYP.dcl");
    EXPECT_EQ(plain.resolve("DCLUPPER"), d + "/DCLUPPER.DCL");
    // Without a configured extension an .inc file is not a candidate, although MEMBER.inc is in
    // the directory.
    EXPECT_THROW(plain.resolve("MEMBER"), CopybookNotFoundError);

    // The extra extension may be given with or without its dot and in either case; all three
    // spellings must behave alike.
    for (const std::string& given : {std::string(".inc"), std::string("inc"), std::string(".INC")}) {
        CopybookSearchPath c;
        c.directories = {d};
        c.reading.copybook_extensions = {given};
        PathResolver r(c);
        EXPECT_EQ(r.resolve("MEMBER"), d + "/MEMBER.inc") << given;
        EXPECT_EQ(r.resolve("OTHER"), d + "/OTHER.INC") << given;  // either case
        EXPECT_EQ(r.resolve("BOTH"), d + "/BOTH.cpy") << given;     // after the built-in ones
        EXPECT_EQ(r.resolve("DCLTRTYP"), d + "/DCLTRTYP.dcl") << given;
        EXPECT_THROW(r.resolve("NOPE"), CopybookNotFoundError) << given;
    }
}

// A library name is tried as a subdirectory of the search directory, so PAYLIB gives
// PAYLIB/EMP.cpy. No OTHER subdirectory exists, and the look-up falls back to the EMP.cpy directly
// in the directory. A name may contain ".." as long as it ends up inside: sub/../EMP goes down one
// level and back, and the returned path has those steps removed.
TEST_F(ResolverTest, LibraryQualifierAndSubdirectories) {
    const std::string d = root.mkdir("lib");
    root.write("lib/PAYLIB/EMP.cpy", "x");
    root.write("lib/EMP.cpy", "x");
    root.write("lib/sub/INNER.cpy", "x");
    PathResolver r = resolver({d});
    EXPECT_EQ(r.resolve("EMP", std::string("PAYLIB")), d + "/PAYLIB/EMP.cpy");
    EXPECT_EQ(r.resolve("EMP", std::string("OTHER")), d + "/EMP.cpy");
    EXPECT_EQ(r.resolve("EMP"), d + "/EMP.cpy");
    EXPECT_EQ(r.resolve("sub/INNER"), d + "/sub/INNER.cpy");
    EXPECT_EQ(r.resolve("sub/../EMP"), d + "/EMP.cpy");
}

TEST_F(ResolverTest, EachDirectoryIsListedOnce) {
    const std::string d = root.mkdir("idx");
    root.write("idx/FIRST.cpy", "x");
    PathResolver r = resolver({d});
    EXPECT_EQ(r.resolve("FIRST"), d + "/FIRST.cpy");
    root.write("idx/LATER.cpy", "x");
    // The index was taken before the file appeared.
    EXPECT_THROW(r.resolve("LATER"), CopybookNotFoundError);
    // A new resolver takes its own listing and therefore sees the later file.
    EXPECT_EQ(resolver({d}).resolve("LATER"), d + "/LATER.cpy");
}

struct RejectCase {
    const char* name;
    std::string member;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RejectCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture, which keeps the scratch directory and the resolver
// helper available to the cases.
class Rejected : public ResolverTest, public ::testing::WithParamInterface<RejectCase> {};

// secret.txt really exists one level above the search directory, so climbs_out names a readable
// file and must still be refused. The missing target must give the same exception type, not
// CopybookNotFoundError.
TEST_P(Rejected, NamesThatLeaveTheDirectories) {
    const std::string d = root.mkdir("copy");
    root.write("secret.txt", "01 PASSWORD PIC X.");
    root.write("copy/OK.cpy", "x");
    PathResolver r = resolver({d});
    EXPECT_THROW(r.resolve(GetParam().member), CopybookPathRejectedError) << GetParam().member;
}

// The NUL case passes the length 7 explicitly; built from the literal alone, the string would end
// at the NUL and become "OK", which matches OK.cpy. In climbs_after_descending the depth goes +1,
// 0, -1, so the path leaves the directory only at its second "..".
INSTANTIATE_TEST_SUITE_P(
    Cases, Rejected,
    ::testing::Values(RejectCase{"climbs_out", "../secret.txt"}, RejectCase{"climbs_far", "../../../../etc/passwd"},
                      RejectCase{"climbs_out_missing", "../nothing-there"},
                      RejectCase{"climbs_after_descending", "sub/../../secret.txt"},
                      RejectCase{"absolute", "/etc/passwd"}, RejectCase{"nul", std::string("OK\0.cpy", 7)},
                      RejectCase{"dot_only", "."}),
    [](const ::testing::TestParamInfo<RejectCase>& i) { return std::string(i.param.name); });

// Links are judged by where they lead: one points straight at an outside file, the other makes an
// outside directory look like a subdirectory. ALIAS has a relative target, which the system
// resolves from the link's own directory, so it stays inside. The result is then the path of the
// link, not of REAL.cpy.
TEST_F(ResolverTest, SymlinkOutIsRejectedSymlinkInIsFine) {
    const std::string d = root.mkdir("copy");
    root.write("outside/SECRET.cpy", "x");
    root.write("copy/REAL.cpy", "x");
    ASSERT_EQ(::symlink(root.at("outside/SECRET.cpy").c_str(), root.at("copy/LEAK.cpy").c_str()), 0);
    ASSERT_EQ(::symlink(root.at("outside").c_str(), root.at("copy/outdir").c_str()), 0);
    ASSERT_EQ(::symlink("REAL.cpy", root.at("copy/ALIAS.cpy").c_str()), 0);
    PathResolver r = resolver({d});
    EXPECT_THROW(r.resolve("LEAK"), CopybookPathRejectedError);
    EXPECT_THROW(r.resolve("outdir/SECRET"), CopybookPathRejectedError);
    EXPECT_EQ(r.resolve("ALIAS"), d + "/ALIAS.cpy");
}

// ADIR, a FIFO and an oversized file are all found by name but refused, so the error is a
// rejection and not a missing copybook. Opening a FIFO for reading would normally block until a
// writer appears.
TEST_F(ResolverTest, DirectoriesSpecialFilesAndHugeFiles) {
    const std::string d = root.mkdir("copy");
    root.mkdir("copy/ADIR");
    ASSERT_EQ(::mkfifo(root.at("copy/PIPE.cpy").c_str(), 0600), 0);
    const std::string big = root.write("copy/BIG.cpy", "");
    // Extending the file with truncate sets its size without writing 100 million bytes of data.
    ASSERT_EQ(::truncate(big.c_str(), 100LL * 1000 * 1000), 0);  // 100 MB, sparse
    root.write("copy/SMALL.cpy", std::string(100, 'x'));
    PathResolver r = resolver({d}, 100);
    EXPECT_THROW(r.resolve("ADIR"), CopybookPathRejectedError);
    EXPECT_THROW(r.resolve("PIPE"), CopybookPathRejectedError);
    EXPECT_THROW(r.resolve("BIG"), CopybookPathRejectedError);
    EXPECT_EQ(r.resolve("SMALL"), d + "/SMALL.cpy");  // exactly the limit
    EXPECT_THROW(resolver({d}).resolve("BIG"), CopybookPathRejectedError);  // the default limit too
    // A directory of the member's name does not hide a file of it.
    root.write("copy/ADIR.cpy", "x");
    // The resolver is made anew here because the listing held by r was taken before ADIR.cpy was
    // written.
    EXPECT_EQ(resolver({d}).resolve("ADIR"), d + "/ADIR.cpy");
}

// The texts are compared in full, so any change of wording has to be made here too. The library
// part appears only when a library was given, and an empty directory list has its own wording.
// FAIL() returns from the test when nothing is thrown; an exception of another type passes the
// handler and is reported by GoogleTest.
TEST_F(ResolverTest, MessagesNameTheMember) {
    const std::string d = root.mkdir("copy");
    try {
        resolver({d}).resolve("NOPE", std::string("LIB"));
        FAIL();
    } catch (const CopybookNotFoundError& e) {
        EXPECT_EQ(e.member_name(), "NOPE");
        EXPECT_EQ(std::string(e.what()), "Copybook not found: 'NOPE' in library 'LIB' (searched: '" + d + "')");
    }
    try {
        resolver({d}).resolve("../x");
        FAIL();
    } catch (const CopybookPathRejectedError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Copybook path rejected: '../x': copybook name leads outside the copybook directories");
    }
    try {
        resolver({}).resolve("A");
        FAIL();
    } catch (const CopybookNotFoundError& e) {
        EXPECT_EQ(std::string(e.what()), "Copybook not found: 'A' (searched: no copybook directories)");
    }
}

}  // namespace
