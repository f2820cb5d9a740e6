// The fixture generator: sub-seeds, status fields, the boundary and CALL
// builders (table cases on hand-built boundaries over one small program),
// scenario statuses that report no data, the happy-path bundle and its
// document, folded expectations, and large inputs.
#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "fixed_format.h"
#include "generators/fixtures.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "records/layout_index.h"

namespace trellan::generators {
namespace {

using analysis::CallArg;
using analysis::SequenceConstraint;

using trellan_test::fixed;

// The names here are chosen to collide and differ: CUSTFILE has a status field and two record
// layouts, NOSTAT has neither, CUST-NAME exists in two groups and so needs qualifying, and WS-GRP
// is a group inside a group. Changing a field or its order changes the column lists, layout sizes
// and witness names expected below.
const std::string kProgram = fixed({
    "IDENTIFICATION DIVISION.",
    "PROGRAM-ID. FIXT.",
    "ENVIRONMENT DIVISION.",
    "INPUT-OUTPUT SECTION.",
    "FILE-CONTROL.",
    "    SELECT CUSTFILE ASSIGN TO 'CUST' FILE STATUS IS WS-FS.",
    "    SELECT NOSTAT ASSIGN TO 'NS'.",
    "DATA DIVISION.",
    "FILE SECTION.",
    "FD CUSTFILE.",
    "01 CUST-REC.",
    "   05 CUST-ID PIC 9(5).",
    "   05 CUST-NAME PIC X(10).",
    "01 CUST-ALT.",
    "   05 ALT-CODE PIC X(3).",
    "   05 ALT-AMT PIC 9(4).",
    "FD NOSTAT.",
    "01 NS-REC PIC X(4).",
    "WORKING-STORAGE SECTION.",
    "01 WS-FS PIC XX.",
    "01 WS-RATE PIC 9(3)V99.",
    "01 WS-PARMS.",
    "   05 WS-P1 PIC X(4).",
    "   05 WS-GRP.",
    "      10 WS-G1 PIC 9(2).",
    "      10 WS-G2 PIC X(2).",
    "01 WS-OTHER.",
    "   05 CUST-NAME PIC X(8).",
    "01 WS-OUT PIC X(10).",
    "PROCEDURE DIVISION.",
    "MAIN-PARA.",
    "    DISPLAY WS-OUT.",
    "    STOP RUN.",
});

// Both members sit behind pointers, so moving a Program leaves the tree and its index at the same
// addresses. The index is declared last and is therefore destroyed before the tree it was built
// from.
struct Program {
    std::unique_ptr<models::CobolProgram> ast;
    std::unique_ptr<ProgramLayoutIndex> index;
};

// A text that gives no tree leaves both pointers null, so callers assert on ast before they
// dereference index.
Program parse(const std::string& text) {
    parsers::ParseResult parsed = parsers::parse_cobol(text);
    Program p;
    p.ast = std::move(parsed.ast);
    if (p.ast) p.index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*p.ast));
    return p;
}

// Paragraph and line are the same for all boundaries built here, so what tells two of them apart
// is category and key, the same pair that goes into the sub-seed and the override keys.
Boundary boundary(std::string category, std::string key, std::string direction,
                  std::vector<std::string> record_names = {}, std::vector<std::string> handlers = {}) {
    Boundary b;
    b.ref = BoundaryRef{std::move(category), std::move(key), "MAIN-PARA", 1};
    b.direction = std::move(direction);
    b.record_names = std::move(record_names);
    b.handlers = std::move(handlers);
    return b;
}

// The third member is the provenance; the text "test" comes back in the notes of CALL stubs as
// "(provenance=test)".
CallArg arg(std::string name, std::string direction) { return CallArg{std::move(name), std::move(direction), "test"}; }

// Columns are asked for per row because a file with several record layouts can give different
// columns from one row to the next.
std::vector<std::string> columns(const BoundaryFixture& f, std::size_t row) {
    std::vector<std::string> out;
    for (const FieldSpec& s : f.row_fields(row)) out.push_back(s.column);
    return out;
}

class FixtureTest : public ::testing::Test {
protected:
    void SetUp() override {
        program = parse(kProgram);
        ASSERT_TRUE(program.ast);
    }
    // The layout table belongs to the test object and is shared by the builds of one test, so keys
    // registered by an earlier build influence the keys of a later one. A test that needs a clean
    // table passes its own to _build_fixture.
    BuildResult build(const Boundary& b, const PlannedScenario* override_ = nullptr, std::int64_t seed = 42) {
        return gen._build_fixture(b, *program.index, seed, layouts, kHappyPathScenario, override_);
    }
    Program program;
    ProgramFixtureGenerator gen;
    LayoutTable layouts;
};

// --- sub-seeds -------------------------------------------------------------------------

TEST(FixtureSubSeed, KnownValuesAndHighBits) {
    // Seed 0 shows the bare CRC-32 of the joined names; other seeds are XORed into it. For 42 the
    // low six bits go from 56 to 56 XOR 42 = 18, so the value drops by 38 to 3253999570. A seed of
    // 2^40 lies above the 32 bits of the checksum and is simply added, which shows that high seed
    // bits are not cut off.
    EXPECT_EQ(_sub_seed(0, "happy path", "READ", "CUSTFILE"), 3253999608);
    EXPECT_EQ(_sub_seed(42, "happy path", "READ", "CUSTFILE"), 3253999570);
    EXPECT_EQ(_sub_seed(std::int64_t{1} << 40, "happy path", "READ", "CUSTFILE"), 1102765627384);
    const std::string check = "123456789";
    // This is the published check value of CRC-32 for the digits 1 to 9. It ties the fixed numbers
    // above to the standard polynomial, so a failure here points at the library and not at the
    // sub-seed.
    EXPECT_EQ(crc32_z(0L, reinterpret_cast<const Bytef*>(check.data()), check.size()), 0xCBF43926u);
    // A negative seed keeps its bits too.
    EXPECT_EQ(_sub_seed(-1, "happy path", "READ", "CUSTFILE"), static_cast<std::int64_t>(~std::uint64_t{3253999608}));
}

TEST(FixtureSubSeed, NonAsciiAndControlCharactersAreHashedAsUtf8) {
    // The escapes spell the UTF-8 bytes of an accented capital E, then a newline and a control
    // character. Hashing must take these raw bytes, not the escaped form that the document shows.
    const std::string key = "CUST\xC3\x89\n\x01";
    const std::string joined = "sc\xC3\xA9n|READ|" + key;
    const auto crc = crc32_z(0L, reinterpret_cast<const Bytef*>(joined.data()), joined.size());
    // With seed 0 the XOR changes nothing, so the sub-seed equals the checksum of scenario,
    // category and key joined by bars.
    EXPECT_EQ(_sub_seed(0, "sc\xC3\xA9n", "READ", key), static_cast<std::int64_t>(crc));
}

TEST_F(FixtureTest, NonAsciiKeysAreEscapedInTheDocument) {
    Boundary b = boundary("SQL", "T\xC3\x89\x01", "IN", {"WS-RATE"});
    BuildResult r = build(b);
    ASSERT_TRUE(r.fixture);
    const std::string text = platform::write_json(r.fixture->to_dict());
    // The two UTF-8 bytes come out as one code point escape, and the control character as another.
    // The raw string literal keeps the backslashes as they appear in the document.
    EXPECT_NE(text.find(R"("key": "T\u00c9\u0001")"), std::string::npos) << text;
    LayoutTable other;
    // An empty second table gives the same rows: the values follow from seed, scenario and
    // boundary, not from what has been registered before.
    EXPECT_EQ(gen._build_fixture(b, *program.index, 42, other, kHappyPathScenario).fixture->sequence, r.fixture->sequence);
}

// --- statuses ----------------------------------------------------------------------------

TEST_F(FixtureTest, StatusFields) {
    // Overrides are keyed by category and key together. That is why the OPEN case below keeps "00"
    // although the READ of the same file is overridden with "23".
    PlannedScenario over;
    over.status_overrides.set("READ:CUSTFILE", "23");
    over.status_overrides.set("SQL:EMPLOYEE", "100");
    struct Case {
        const char* what;
        Boundary b;
        const PlannedScenario* override_;
        StatusMap want;
    };
    Boundary sql = boundary("SQL", "EMPLOYEE", "IN");
    // The SQL boundary gets a status field on purpose: the expected maps still name SQLCODE, so
    // the category decides before the field is looked at.
    sql.status_field = "WS-FS";
    Boundary explicit_field = boundary("READ", "CUSTFILE", "IN");
    explicit_field.status_field = "WS-CUST-FS";
    // The expected order of lookup is SQLCODE for SQL, then the boundary's own field, then the
    // FILE STATUS of the file, found whatever the case of the key. A file without a status field,
    // or one the program does not know, gives an empty map, not an error. Success is "0" for SQL
    // and "00" for files.
    const std::vector<Case> cases = {
        {"SQL reports in SQLCODE", sql, nullptr, {{"SQLCODE", "0"}}},
        {"SQL override", sql, &over, {{"SQLCODE", "100"}}},
        {"boundary's own field", explicit_field, nullptr, {{"WS-CUST-FS", "00"}}},
        {"file facts, any case", boundary("READ", "custfile", "IN"), nullptr, {{"WS-FS", "00"}}},
        {"READ override", boundary("READ", "CUSTFILE", "IN"), &over, {{"WS-FS", "23"}}},
        {"same key, other category", boundary("OPEN", "CUSTFILE", "STATUS_ONLY"), &over, {{"WS-FS", "00"}}},
        {"OPEN through file facts", boundary("OPEN", "CUSTFILE", "STATUS_ONLY"), nullptr, {{"WS-FS", "00"}}},
        {"no FILE STATUS", boundary("READ", "NOSTAT", "IN"), &over, {}},
        {"unknown file", boundary("READ", "NOFILE", "IN"), nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFixtureGenerator::_status_dict(c.b, *program.index, c.override_), c.want) << c.what;
}

// --- the boundary builder ----------------------------------------------------------------

TEST_F(FixtureTest, OutputOnlyAndStatusOnly) {
    Boundary out = boundary("WRITE", "CUSTFILE", "OUT", {"CUST-REC"});
    // The boundary's own texts have to come through even when no fixture is built.
    out.unresolved = {"WRITE CUSTFILE: x"};
    BuildResult r = build(out);
    EXPECT_FALSE(r.fixture);
    ASSERT_EQ(r.expectations.size(), 1u);
    // A stub carries a null value, since the value is made by the program under test and cannot be
    // known here.
    EXPECT_EQ(r.expectations[0], (Expectation{"stub", "WRITE:CUSTFILE", nullptr, "value produced by the program under test"}));
    EXPECT_EQ(r.unresolved, out.unresolved);
    // An output boundary must not register a layout, although it names a record that would
    // resolve.
    EXPECT_TRUE(layouts.empty());

    // An OPEN returns a status but no data, so it has a fixture without columns or rows. The call
    // still happens once, hence a call count of 1 that does not come from the number of rows.
    r = build(boundary("OPEN", "CUSTFILE", "STATUS_ONLY"));
    ASSERT_TRUE(r.fixture);
    EXPECT_EQ(r.fixture->status, (StatusMap{{"WS-FS", "00"}}));
    EXPECT_TRUE(r.fixture->layout.empty());
    EXPECT_TRUE(r.fixture->sequence.empty());
    EXPECT_FALSE(r.fixture->terminal);
    ASSERT_EQ(r.expectations.size(), 1u);
    EXPECT_EQ(r.expectations[0], _call_count_expectation(r.fixture->ref, 1));
    // Comparing the dumped text also fixes the order of the keys, which a comparison of values
    // might not.
    EXPECT_EQ(r.expectations[0].to_dict().dump(),
              R"({"kind":"call_count","ref":"OPEN:CUSTFILE","value":1,"note":"derived from this scenario's own generated sequence length"})");
}

TEST_F(FixtureTest, ReadRowsTerminalAndCounts) {
    struct Case {
        const char* what;
        Boundary b;
        std::optional<std::int64_t> length;
        std::size_t rows;
        bool terminal;
        std::int64_t count;
    };
    // The call count is the number of rows, plus one when the boundary handles AT END: the program
    // must call once more to learn that the file is finished. Ten rows give 11, and no rows give
    // 1. NOSTAT has no status field, so its terminal row has nothing to report and is absent, yet
    // the extra call is still counted. SQL gives one row unless a length is set.
    const std::vector<Case> cases = {
        {"AT END with status", boundary("READ", "CUSTFILE", "IN", {"CUST-REC"}, {"AT_END"}), {}, 10, true, 11},
        {"AT END without status", boundary("READ", "NOSTAT", "IN", {"NS-REC"}, {"AT_END"}), {}, 10, false, 11},
        {"no AT END", boundary("READ", "CUSTFILE", "IN", {"CUST-REC"}), {}, 10, false, 10},
        {"length 0", boundary("READ", "CUSTFILE", "IN", {"CUST-REC"}), 0, 0, false, 0},
        {"length 0, AT END", boundary("READ", "CUSTFILE", "IN", {"CUST-REC"}, {"AT_END"}), 0, 0, true, 1},
        {"SQL one row", boundary("SQL", "EMP", "IN", {"WS-RATE"}), {}, 1, false, 1},
        {"SQL length 3", boundary("SQL", "EMP", "IN", {"WS-RATE"}), 3, 3, false, 3},
    };
    for (const Case& c : cases) {
        PlannedScenario over;
        over.sequence_constraints.emplace_back(BoundaryRef{c.b.ref.category, c.b.ref.key, "", 0}, std::nullopt, "none");
        if (c.length) over.sequence_constraints.emplace_back(BoundaryRef{c.b.ref.category, c.b.ref.key, "", 0}, c.length, "t");
        BuildResult r = build(c.b, c.length ? &over : nullptr);
        ASSERT_TRUE(r.fixture) << c.what;
        EXPECT_EQ(r.fixture->sequence.size(), c.rows) << c.what;
        EXPECT_EQ(r.fixture->terminal.has_value(), c.terminal) << c.what;
        // File status "10" is COBOL's end of file; here it is reported by the terminal row and not
        // by a data row.
        if (c.terminal) {
            EXPECT_EQ(*r.fixture->terminal, (StatusMap{{"WS-FS", "10"}})) << c.what;
        }
        // The size is asserted first because the next line indexes the list.
        ASSERT_EQ(r.expectations.size(), 1u) << c.what;
        EXPECT_EQ(r.expectations[0].value, c.count) << c.what;
    }
}

TEST_F(FixtureTest, NamesThatGiveNoFields) {
    // Both names fail to resolve, yet one text is expected for the boundary as a whole, placed
    // after the boundary's own.
    Boundary none = boundary("READ", "CUSTFILE", "IN", {"NO-SUCH", "ALSO-NOT"});
    none.unresolved = {"READ CUSTFILE: own"};
    BuildResult r = build(none);
    EXPECT_FALSE(r.fixture);
    EXPECT_TRUE(r.expectations.empty());
    EXPECT_EQ(r.unresolved,
              (std::vector<std::string>{"READ CUSTFILE: own", "READ CUSTFILE: no generatable fields in resolved layout"}));

    // A boundary that names no records at all is a different case from one whose names fail: it
    // gives no fixture and no complaint.
    r = build(boundary("READ", "CUSTFILE", "IN"));
    EXPECT_FALSE(r.fixture);
    EXPECT_TRUE(r.unresolved.empty());

    // The output side of a bidirectional boundary gets its stub even when the input side cannot be
    // generated.
    r = build(boundary("SQL", "T", "BIDIRECTIONAL", {"NO-SUCH"}));
    EXPECT_FALSE(r.fixture);
    ASSERT_EQ(r.expectations.size(), 1u);
    EXPECT_EQ(r.expectations[0].note, "bidirectional: OUT aspect not asserted in v1");
}

TEST_F(FixtureTest, BidirectionalFixtureCountThenStub) {
    BuildResult r = build(boundary("LINKAGE", "WS-PARMS", "BIDIRECTIONAL", {"WS-PARMS"}));
    ASSERT_TRUE(r.fixture);
    // The order is part of the contract: the count for the input side comes first, then the stub
    // for the output side.
    ASSERT_EQ(r.expectations.size(), 2u);
    EXPECT_EQ(r.expectations[0].kind, "call_count");
    EXPECT_EQ(r.expectations[1], (Expectation{"stub", "LINKAGE:WS-PARMS", nullptr, "bidirectional: OUT aspect not asserted in v1"}));
    // WS-GRP holds no cell itself; the columns are the elementary fields below it, in declaration
    // order.
    EXPECT_EQ(columns(*r.fixture, 0), (std::vector<std::string>{"WS-P1", "WS-G1", "WS-G2"}));
}

TEST_F(FixtureTest, WitnessPinsEveryRowAndShiftsLaterDraws) {
    const Boundary b = boundary("READ", "CUSTFILE", "IN", {"CUST-REC"});
    BuildResult plain = build(b);
    PlannedScenario over;
    // Witnesses are keyed by the qualified field name. The text has the five digits of PIC 9(5)
    // and is expected in the cells unchanged.
    over.witnesses.set("CUST-REC.CUST-ID", "00042");
    BuildResult pinned = build(b, &over);
    ASSERT_TRUE(plain.fixture && pinned.fixture);
    ASSERT_EQ(pinned.fixture->sequence.size(), 10u);
    for (const FixtureRow& row : pinned.fixture->sequence) EXPECT_EQ(row[0], "00042");
    // The name cells are drawn from a stream that lacks the id draws.
    bool differs = false;
    // The columns are compared over ten rows and one difference is enough, since a single pair of
    // drawn names could happen to be equal.
    for (std::size_t i = 0; i < 10; ++i) differs |= plain.fixture->sequence[i][1] != pinned.fixture->sequence[i][1];
    EXPECT_TRUE(differs);
    // Building again without the override gives the first name back, so the difference comes from
    // the witness and not from state kept between builds.
    EXPECT_EQ(plain.fixture->sequence[0][1], build(b).fixture->sequence[0][1]);
}

TEST_F(FixtureTest, LayoutKeys) {
    build(boundary("READ", "CUSTFILE", "IN", {"CUST-REC"}));
    build(boundary("SQL", "T1", "IN", {"CUST-REC"}));  // the same fields: the same key
    // The first record name is already taken by a layout of two fields. This one has WS-RATE as a
    // third, so it cannot share the key and gets the suffix "#2"; the entry under the plain key
    // stays as it was.
    BuildResult other = build(boundary("SQL", "T2", "IN", {"CUST-REC", "WS-RATE"}));
    ASSERT_TRUE(other.fixture);
    EXPECT_EQ(other.fixture->layout_keys, (std::vector<std::string>{"CUST-REC#2"}));
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts.find("CUST-REC")->size(), 2u);
    EXPECT_EQ(layouts.find("CUST-REC#2")->size(), 3u);
    // A boundary without record names registers under its key.
    EXPECT_EQ(ProgramFixtureGenerator::_register_layout(layouts, boundary("CALL", "P", "IN"), {}), "P");
}

TEST_F(FixtureTest, ColumnCollisionsKeepTheFirstAndSaySo) {
    // Both names are qualified, so both resolve, but a row is keyed by the bare column name and
    // can hold one CUST-NAME. Order decides: the field listed first stays.
    BuildResult r = build(boundary("SQL", "T", "IN", {"CUST-NAME OF CUST-REC", "CUST-NAME OF WS-OTHER"}));
    ASSERT_TRUE(r.fixture);
    ASSERT_EQ(r.fixture->layout.size(), 1u);
    EXPECT_EQ(r.fixture->layout[0].qualified_name(), "CUST-REC.CUST-NAME");
    EXPECT_EQ(r.unresolved, (std::vector<std::string>{
                                "SQL T: column CUST-NAME of WS-OTHER.CUST-NAME dropped (already taken by CUST-REC.CUST-NAME)"}));
}

TEST_F(FixtureTest, MultiRecordReadDrawsOneRecordPerRow) {
    BuildResult r = build(boundary("READ", "CUSTFILE", "IN", {"CUST-REC", "CUST-ALT"}, {"AT_END"}));
    ASSERT_TRUE(r.fixture);
    // Each record keeps a layout of its own instead of the two being merged into one wide row.
    EXPECT_EQ(r.fixture->layout_keys, (std::vector<std::string>{"CUST-REC", "CUST-ALT"}));
    ASSERT_EQ(r.fixture->sequence.size(), 10u);
    EXPECT_EQ(columns(*r.fixture, 0), (std::vector<std::string>{"CUST-ID", "CUST-NAME"}));
    EXPECT_EQ(columns(*r.fixture, 1), (std::vector<std::string>{"ALT-CODE", "ALT-AMT"}));
    // Rows 1 and 3 use the second record and row 0 the first, so the columns of one row must not
    // be used to read another.
    EXPECT_EQ(columns(*r.fixture, 3), columns(*r.fixture, 1));
    const platform::Json doc = r.fixture->to_dict();
    // Two keys, not four: a row in the document holds the columns of its own record and leaves the
    // others out.
    EXPECT_EQ(doc["sequence"][1].size(), 2u);
    EXPECT_TRUE(doc["sequence"][1].contains("ALT-CODE"));
    // The count covers the file as a whole, both records together: ten rows plus the read that
    // meets the end.
    EXPECT_EQ(r.expectations[0].value, 11);
}

// --- statuses that report no data ----------------------------------------------------------

TEST_F(FixtureTest, ErrorStatusesGiveNoRows) {
    // Three ways to get no data: a query that finds nothing, a read that fails, and a file whose
    // OPEN fails. The last is set on the OPEN, yet it has to affect the READ and START of the same
    // file.
    PlannedScenario over;
    over.status_overrides.set("SQL:EMP", "100");
    over.status_overrides.set("READ:CUSTFILE", "23");
    over.status_overrides.set("OPEN:NOSTAT", "35");
    struct Case {
        const char* what;
        Boundary b;
        std::optional<std::int64_t> count;  // none: no call count
    };
    // A call that reports an error was still made, so it counts once, and AT_END adds neither a
    // terminal row nor a second call. After a failed OPEN the later operations are not expected to
    // be reached, so no count may be asserted; an absent count is not the same as a count of zero.
    const std::vector<Case> cases = {
        {"SQL 100", boundary("SQL", "EMP", "IN", {"WS-RATE"}), 1},
        {"READ 23", boundary("READ", "CUSTFILE", "IN", {"CUST-REC"}, {"AT_END"}), 1},
        {"READ after failed OPEN", boundary("READ", "NOSTAT", "IN", {"NS-REC"}, {"AT_END"}), std::nullopt},
        {"START after failed OPEN", boundary("START", "NOSTAT", "STATUS_ONLY"), std::nullopt},
    };
    for (const Case& c : cases) {
        BuildResult r = build(c.b, &over);
        ASSERT_TRUE(r.fixture) << c.what;
        EXPECT_TRUE(r.fixture->sequence.empty()) << c.what;
        EXPECT_FALSE(r.fixture->terminal) << c.what;
        // An empty optional stands for no expectation at all, so the list itself must be empty.
        if (c.count) {
            ASSERT_EQ(r.expectations.size(), 1u) << c.what;
            EXPECT_EQ(r.expectations[0].value, *c.count) << c.what;
        } else {
            EXPECT_TRUE(r.expectations.empty()) << c.what;
        }
    }
    // After a failed OPEN of a file that reports statuses there is no
    // end-of-file invocation either: no terminal row.
    PlannedScenario closed;
    // CUSTFILE is used because it has a status field and would normally get a terminal row. With
    // NOSTAT the missing row would prove nothing.
    closed.status_overrides.set("OPEN:CUSTFILE", "35");
    BuildResult unread = build(boundary("READ", "CUSTFILE", "IN", {"CUST-REC"}, {"AT_END"}), &closed);
    ASSERT_TRUE(unread.fixture);
    EXPECT_TRUE(unread.fixture->sequence.empty());
    EXPECT_FALSE(unread.fixture->terminal);
    EXPECT_TRUE(unread.expectations.empty());
    // The success status is no failure.
    PlannedScenario ok;
    ok.status_overrides.set("SQL:EMP", "0");
    // An override that spells out the success value must leave the usual single SQL row in place;
    // the presence of an override is not itself a failure.
    EXPECT_EQ(build(boundary("SQL", "EMP", "IN", {"WS-RATE"}), &ok).fixture->sequence.size(), 1u);
}

// --- CALL fixtures -----------------------------------------------------------------------------

TEST_F(FixtureTest, CallFixtures) {
    // A CALL without arguments has nothing to supply or to check, so just its own texts come back.
    Boundary none = boundary("CALL", "PAYCALC", "OUT");
    none.unresolved = {"CALL PAYCALC: own"};
    BuildResult r = build(none);
    EXPECT_FALSE(r.fixture);
    EXPECT_TRUE(r.expectations.empty());
    EXPECT_EQ(r.unresolved, none.unresolved);

    Boundary outs = boundary("CALL", "PAYCALC", "OUT");
    // Stubs of a CALL refer to the argument's name, not to category and key. The third argument
    // does not resolve and gives a text in place of a stub, so three arguments make two
    // expectations.
    outs.call_args = {arg("WS-RATE", "OUT"), arg("WS-FS", "OUT"), arg("NO-SUCH", "OUT")};
    r = build(outs);
    EXPECT_FALSE(r.fixture);
    ASSERT_EQ(r.expectations.size(), 2u);
    EXPECT_EQ(r.expectations[0], (Expectation{"stub", "WS-RATE", nullptr,
                                              "value supplied by the program under test, not mock-generated (provenance=test)"}));
    EXPECT_EQ(r.unresolved, (std::vector<std::string>{"CALL PAYCALC: argument NO-SUCH not resolvable in layout index"}));

    Boundary in = boundary("DYNCALL", "WS-PROG", "IN");
    in.call_args = {arg("CUST-REC", "IN"), arg("WS-RATE", "IN")};
    DataGeneratorOptions many;
    // The row option is set high to show that it does not apply to calls: one call returns one set
    // of values, so one row and a count of 1 are expected.
    many.rows = 50;
    ProgramFixtureGenerator gen50(many);
    r = gen50._build_fixture(in, *program.index, 1, layouts, "s");
    ASSERT_TRUE(r.fixture);
    EXPECT_EQ(r.fixture->sequence.size(), 1u);
    EXPECT_EQ(columns(*r.fixture, 0), (std::vector<std::string>{"CUST-ID", "CUST-NAME", "WS-RATE"}));
    ASSERT_EQ(r.expectations.size(), 1u);
    EXPECT_EQ(r.expectations[0].value, 1);
    // The layout of a call is put together from several arguments, so it is registered under the
    // boundary's key and not under one of the records.
    EXPECT_EQ(r.fixture->layout_keys, (std::vector<std::string>{"WS-PROG"}));

    Boundary bidi = boundary("CALL", "PAYCALC", "BIDIRECTIONAL");
    // WS-GRP lies inside WS-PARMS, so its two fields are reached twice. The first argument has
    // already placed them, and the second adds no columns but leaves a text for each field it
    // lost.
    bidi.call_args = {arg("WS-PARMS", "BIDIRECTIONAL"), arg("WS-GRP", "IN"), arg("WS-BAD", "IN")};
    bidi.unresolved = {"CALL PAYCALC: own"};
    r = build(bidi);
    ASSERT_TRUE(r.fixture);
    // A subordinate group resolves to the fields under it.
    EXPECT_EQ(columns(*r.fixture, 0), (std::vector<std::string>{"WS-P1", "WS-G1", "WS-G2"}));
    // One argument is bidirectional, so one stub follows the count; the IN arguments add none.
    ASSERT_EQ(r.expectations.size(), 2u);
    EXPECT_EQ(r.expectations[0].kind, "call_count");
    EXPECT_EQ(r.expectations[1].note,
              "bidirectional: the OUT aspect (value the caller supplies) is not asserted in v1 (provenance=test)");
    // The fixture keeps just the texts the boundary came with. Those found while building, the
    // dropped columns and the unknown argument, are appended in the result's list.
    EXPECT_EQ(r.fixture->unresolved, bidi.unresolved);
    EXPECT_EQ(r.unresolved, (std::vector<std::string>{
                                "CALL PAYCALC: own",
                                "CALL PAYCALC: column WS-G1 of WS-PARMS.WS-GRP.WS-G1 dropped (already taken by WS-PARMS.WS-GRP.WS-G1)",
                                "CALL PAYCALC: column WS-G2 of WS-PARMS.WS-GRP.WS-G2 dropped (already taken by WS-PARMS.WS-GRP.WS-G2)",
                                "CALL PAYCALC: argument WS-BAD not resolvable in layout index"}));
    EXPECT_FALSE(r.fixture->exception);

    PlannedScenario over;
    // WS-RATE is a level 01 item with no group above it, so its witness key is the bare name. Its
    // cell is at index 2, behind the two fields of CUST-REC, and the text is kept with its decimal
    // point.
    over.witnesses.set("WS-RATE", "123.45");
    r = build(in, &over);
    EXPECT_EQ(r.fixture->sequence[0][2], "123.45");
}

TEST_F(FixtureTest, CallExceptionStatus) {
    PlannedScenario over;
    // For a CALL an override means that the call itself fails. It is expected as the exception
    // flag, and the status map stays empty because a call has no status field here.
    over.status_overrides.set("CALL:PAYCALC", "12");
    for (const char* direction : {"OUT", "BIDIRECTIONAL"}) {
        Boundary b = boundary("CALL", "PAYCALC", direction);
        b.call_args = {arg("WS-RATE", direction)};
        BuildResult r = build(b, &over);
        // The OUT direction matters: without the override such a call gives no fixture, but the
        // failure needs one to be carried in. The argument's stub is still expected after the
        // count.
        ASSERT_TRUE(r.fixture) << direction;
        EXPECT_TRUE(r.fixture->exception);
        EXPECT_TRUE(r.fixture->sequence.empty());
        EXPECT_TRUE(r.fixture->status.empty());
        ASSERT_EQ(r.expectations.size(), 2u);
        EXPECT_EQ(r.expectations[0].value, 1);
        EXPECT_EQ(r.expectations[1].kind, "stub");
        EXPECT_EQ(r.fixture->to_dict()["exception"], true);
    }
}

// --- generate ------------------------------------------------------------------------------

TEST_F(FixtureTest, GenerateSeedsCoverageAndOrder) {
    BoundaryReport report;
    // The same text appears twice to show that report texts are copied through without removing
    // duplicates.
    report.unresolved = {"REPORT a", "REPORT a"};
    Boundary read = boundary("READ", "CUSTFILE", "IN", {"CUST-REC"});
    Boundary bad = boundary("READ", "NOSTAT", "IN", {"NO-SUCH"});
    bad.unresolved = {"READ NOSTAT: own"};
    Boundary out = boundary("DISPLAY", "SYSOUT", "OUT", {"WS-OUT"});
    // The first and last boundaries are identical, so one category and key pair occurs twice in a
    // single bundle.
    report.boundaries = {read, bad, out, read};
    // Zero is a seed like others and must not be taken for "no seed given", which would draw one.
    FixtureBundle b0 = gen.generate(*program.ast, *program.index, report, 0);
    EXPECT_EQ(b0.seed, 0);
    ASSERT_EQ(b0.scenarios.size(), 1u);
    const Scenario& s = b0.scenarios[0];
    EXPECT_EQ(s.name, "happy path");
    EXPECT_EQ(s.entry, "MAIN-PARA");
    EXPECT_EQ(s.fixtures.size(), 2u);
    EXPECT_EQ(s.fixtures[0].sequence, s.fixtures[1].sequence);  // same category and key
    // Of four boundaries one is unresolved, the READ whose record does not exist. The DISPLAY
    // counts as resolved although it gives a stub and no fixture, which is why there are two
    // fixtures but three resolved boundaries.
    EXPECT_EQ(b0.coverage, (CoverageSummary{4, 3, 1}));
    EXPECT_EQ(b0.unresolved, (std::vector<std::string>{"REPORT a", "REPORT a", "READ NOSTAT: own",
                                                       "READ NOSTAT: no generatable fields in resolved layout"}));
    // A boundary's values do not change when another is added before it.
    BoundaryReport alone;
    alone.boundaries = {read};
    EXPECT_EQ(gen.generate(*program.ast, *program.index, alone, 0).scenarios[0].fixtures[0].sequence, s.fixtures[0].sequence);

    // Without a seed one is drawn from 0 up to, but not including, 2^31. The bundle reports it, so
    // a random run can be repeated exactly.
    FixtureBundle drawn = gen.generate(*program.ast, *program.index, report);
    EXPECT_GE(drawn.seed, 0);
    EXPECT_LT(drawn.seed, std::int64_t{1} << 31);
    EXPECT_EQ(gen.generate(*program.ast, *program.index, report, drawn.seed).to_dict(), drawn.to_dict());

    // An empty inventory still gives one scenario, with no fixtures in it, and the report's text
    // is kept.
    FixtureBundle empty = gen.generate(*program.ast, *program.index, BoundaryReport{{}, {"only"}}, 7);
    EXPECT_TRUE(empty.scenarios[0].fixtures.empty());
    EXPECT_EQ(empty.coverage, (CoverageSummary{0, 0, 0}));
    EXPECT_EQ(empty.unresolved, (std::vector<std::string>{"only"}));
    EXPECT_TRUE(empty.layouts.empty());
}

TEST_F(FixtureTest, BundleDocumentKeys) {
    BoundaryReport report;
    report.boundaries = {boundary("READ", "CUSTFILE", "IN", {"CUST-REC"}, {"AT_END"}),
                         boundary("WRITE", "NOSTAT", "OUT", {"NS-REC"})};
    const platform::Json doc = gen.generate(*program.ast, *program.index, report, 42).to_dict();
    // The keys are gathered in iteration order and compared as lists, so the order of the
    // document's keys is checked along with their names.
    auto keys = [](const platform::Json& j) {
        std::vector<std::string> out;
        for (const auto& [k, v] : j.items()) out.push_back(k);
        return out;
    };
    EXPECT_EQ(keys(doc), (std::vector<std::string>{"program_name", "seed", "scenarios", "layouts", "coverage",
                                                   "unresolved", "scenario_coverage"}));
    // The happy path has no plan to measure; the key is present with null, so readers need not
    // test whether it exists.
    EXPECT_TRUE(doc["scenario_coverage"].is_null());
    const platform::Json& scen = doc["scenarios"][0];
    EXPECT_EQ(keys(scen), (std::vector<std::string>{"name", "intent", "entry", "fixtures", "expectations"}));
    const platform::Json& fx = scen["fixtures"][0];
    EXPECT_EQ(keys(fx), (std::vector<std::string>{"ref", "direction", "layouts", "sequence", "terminal", "status",
                                                  "exception", "unresolved"}));
    EXPECT_EQ(keys(fx["ref"]), (std::vector<std::string>{"category", "key", "paragraph", "line"}));
    EXPECT_EQ(keys(fx["sequence"][0]), (std::vector<std::string>{"CUST-ID", "CUST-NAME"}));
    EXPECT_EQ(fx["terminal"], platform::Json::parse(R"({"WS-FS":"10"})"));
    EXPECT_EQ(keys(scen["expectations"][0]), (std::vector<std::string>{"kind", "ref", "value", "note"}));
    // The expectations follow the boundaries: the first is the READ's call count, the second the
    // stub of the WRITE.
    EXPECT_TRUE(scen["expectations"][1]["value"].is_null());
    EXPECT_EQ(keys(doc["coverage"]),
              (std::vector<std::string>{"total_boundaries", "resolved_boundaries", "unresolved_boundaries"}));
    // The layout entry is the field's own description, so the bundle and the layout index cannot
    // describe one field differently.
    EXPECT_EQ(doc["layouts"]["CUST-REC"][0], program.index->resolve("CUST-ID")->description().to_dict());
}

TEST(FixtureEntry, EntryParagraph) {
    struct Case {
        const char* what;
        std::vector<std::string> procedure;
        std::optional<std::string> want;
    };
    // The entry is the first paragraph in running order. Sections without paragraphs are passed
    // over, and so are the declaratives, which run on errors and not at the start. Statements with
    // no paragraph name above them are reported under the name of what holds them, the section or
    // the division itself.
    const std::vector<Case> cases = {
        {"no PROCEDURE DIVISION", {}, std::nullopt},
        {"direct paragraph", {"PROCEDURE DIVISION.", "FIRST-P.", "    STOP RUN."}, "FIRST-P"},
        {"first section empty", {"PROCEDURE DIVISION.", "S1 SECTION.", "S2 SECTION.", "P2.", "    STOP RUN."}, "P2"},
        {"sections, no paragraphs", {"PROCEDURE DIVISION.", "S1 SECTION.", "S2 SECTION."}, std::nullopt},
        {"unnamed at the head", {"PROCEDURE DIVISION.", "    DISPLAY 'X'.", "    STOP RUN."}, "PROCEDURE DIVISION"},
        {"unnamed in a section", {"PROCEDURE DIVISION.", "MAIN-S SECTION.", "    STOP RUN."}, "MAIN-S"},
        {"declaratives passed over",
         {"PROCEDURE DIVISION.", "DECLARATIVES.", "ERR-S SECTION.", "    USE AFTER ERROR PROCEDURE ON INPUT.",
          "ERR-P.", "    DISPLAY 'E'.", "END DECLARATIVES.", "MAIN-S SECTION.", "MAIN-P.", "    STOP RUN."},
         "MAIN-P"},
    };
    for (const Case& c : cases) {
        // The case lists begin at the PROCEDURE DIVISION, so the two lines every case shares go in
        // front. The case with an empty list is then a program that has no procedure at all.
        std::vector<std::string> lines = {"IDENTIFICATION DIVISION.", "PROGRAM-ID. E."};
        lines.insert(lines.end(), c.procedure.begin(), c.procedure.end());
        Program p = parse(fixed(lines));
        ASSERT_TRUE(p.ast) << c.what;
        EXPECT_EQ(ProgramFixtureGenerator::_entry_paragraph(*p.ast), c.want) << c.what;
    }
}

// --- folded expectations -------------------------------------------------------------------

TEST(FixtureFolding, OneRowFixturesSeedTheFold) {
    // WS-NAME is filled by the query and cut from 12 to 5 characters by its MOVE. WS-N is never
    // filled by the program, so WS-M can be folded just when a fixture supplies WS-N.
    Program p = parse(fixed({
        "IDENTIFICATION DIVISION.",
        "PROGRAM-ID. FOLD.",
        "DATA DIVISION.",
        "WORKING-STORAGE SECTION.",
        "01 WS-NAME PIC X(12).",
        "01 WS-OUT PIC X(5).",
        "01 WS-N PIC 9(3).",
        "01 WS-M PIC 9(3).",
        "PROCEDURE DIVISION.",
        "MAIN-PARA.",
        "    EXEC SQL SELECT NAME INTO :WS-NAME FROM EMP END-EXEC.",
        "    MOVE WS-NAME TO WS-OUT.",
        "    MOVE WS-N TO WS-M.",
        "    DISPLAY WS-OUT WS-M.",
        "    STOP RUN.",
    }));
    ASSERT_TRUE(p.ast);
    // The inventory comes from the analyzer here, not from hand-built boundaries, so this part
    // runs the path from source text to folded value.
    const BoundaryReport report = analysis::BoundaryInventoryAnalyzer().analyze(*p.ast, *p.index);
    ProgramFixtureGenerator gen;
    FixtureBundle bundle = gen.generate(*p.ast, *p.index, report, 42);
    const Scenario& s = bundle.scenarios[0];
    const BoundaryFixture* sql = nullptr;
    for (const BoundaryFixture& f : s.fixtures)
        if (f.ref.category == "SQL") sql = &f;
    ASSERT_NE(sql, nullptr);
    ASSERT_EQ(sql->sequence.size(), 1u);
    const Expectation* out = nullptr;
    for (const Expectation& e : s.expectations)
        if (e.kind == "field_equals" && e.ref == "WS-OUT") out = &e;
    ASSERT_NE(out, nullptr);
    // The expected value is derived from the generated cell, so the test does not depend on what
    // the generator draws for the seed.
    EXPECT_EQ(out->value, sql->sequence[0][0].substr(0, 5));
    EXPECT_EQ(out->note, "constant-folded from this scenario's own mock-supplied inputs");
    EXPECT_EQ(bundle.to_dict().dump(), gen.generate(*p.ast, *p.index, report, 42).to_dict().dump());

    // Hand-built scenarios: a missing column, the later fixture, multi-row.
    auto fixture = [&](std::vector<std::string> names, std::vector<FixtureRow> rows) {
        // The layout is resolved from the names but the rows are taken as given, so a row may be
        // shorter than its layout. The missing cell case below relies on that.
        BoundaryFixture f{.ref = BoundaryRef{"SQL", "X", "", 0}, .direction = "IN"};
        f.layout = gen._fields_for_names(names, *p.index);
        f.sequence = std::move(rows);
        return f;
    };
    // The text "absent" stands for a field that was not folded; it differs from the values used
    // below, so it cannot be mistaken for one.
    auto value_of = [&](const Scenario& sc, const std::string& name) -> platform::Json {
        for (const Expectation& e : ProgramFixtureGenerator::_tier2_expectations(*p.ast, *p.index, sc))
            if (e.ref == name) return e.value;
        return "absent";
    };
    Scenario sc{.name = "t", .intent = "", .entry = std::nullopt};
    // Both fixtures supply WS-N, first "7" and then "9". The later one wins, and the fold gives
    // "9" as written, without padding to the three digits of the picture.
    sc.fixtures = {fixture({"WS-NAME", "WS-N"}, {{"ABCDEFG", "7"}}), fixture({"WS-N"}, {{"9"}})};
    EXPECT_EQ(value_of(sc, "WS-OUT"), "ABCDE");
    EXPECT_EQ(value_of(sc, "WS-M"), "9");
    sc.fixtures = {fixture({"WS-NAME", "WS-N"}, {{"ABCDEFG"}})};  // no WS-N cell: the empty text, no number
    EXPECT_EQ(value_of(sc, "WS-OUT"), "ABCDE");
    EXPECT_EQ(value_of(sc, "WS-M"), "absent");
    // With two rows there is no single value for WS-NAME at the MOVE, so nothing may be folded,
    // not even from the first row.
    sc.fixtures = {fixture({"WS-NAME"}, {{"AAAAAA"}, {"BBBBBB"}})};
    EXPECT_EQ(value_of(sc, "WS-OUT"), "absent");
}

// --- large inputs ------------------------------------------------------------------------------

TEST(FixtureLarge, ManyBoundariesArgumentsAndRows) {
    std::vector<std::string> lines = {"IDENTIFICATION DIVISION.", "PROGRAM-ID. BIG.", "DATA DIVISION.",
                                      "WORKING-STORAGE SECTION.", "01 BIG-REC."};
    for (int i = 0; i < 1000; ++i) lines.push_back("   05 F" + std::to_string(i) + " PIC X(4).");
    lines.push_back("PROCEDURE DIVISION.");
    lines.push_back("MAIN-PARA.");
    lines.push_back("    STOP RUN.");
    Program p = parse(fixed(lines));
    ASSERT_TRUE(p.ast);
    ProgramFixtureGenerator gen;
    BoundaryReport report;
    // The thousand reads share seven keys but name a different field each. Layouts are registered
    // by record name, so the repeated keys do not reduce their number.
    for (int i = 0; i < 1000; ++i)
        report.boundaries.push_back(boundary("READ", "F" + std::to_string(i % 7), "IN", {"F" + std::to_string(i)}));
    Boundary call = boundary("CALL", "P", "BIDIRECTIONAL");
    // Odd arguments are OUT and even ones IN: 500 become columns of the call's fixture and 500
    // become stubs.
    for (int i = 0; i < 1000; ++i) call.call_args.push_back(arg("F" + std::to_string(i), i % 2 ? "OUT" : "IN"));
    report.boundaries.push_back(call);
    FixtureBundle b = gen.generate(*p.ast, *p.index, report, 1);
    EXPECT_EQ(b.scenarios[0].fixtures.size(), 1001u);
    EXPECT_EQ(b.scenarios[0].fixtures.back().layout.size(), 500u);
    // A thousand reads give one count each, the call gives one more, and its 500 OUT arguments
    // give a stub each.
    EXPECT_EQ(b.scenarios[0].expectations.size(), 1000u + 1 + 500);
    // A thousand layouts named after the fields, and one for the call under its key P.
    EXPECT_EQ(b.layouts.size(), 1001u);

    // 200 fields, 10,000 rows.
    std::vector<std::string> wide = {"IDENTIFICATION DIVISION.", "PROGRAM-ID. WIDE.", "DATA DIVISION.",
                                     "WORKING-STORAGE SECTION.", "01 WIDE-REC."};
    for (int i = 0; i < 200; ++i) wide.push_back("   05 W" + std::to_string(i) + " PIC 9(3).");
    Program w = parse(fixed(wide));
    ASSERT_TRUE(w.ast);
    DataGeneratorOptions opts;
    // No length is set for this READ, so the row option decides how many rows there are, in
    // contrast to a CALL, which ignores it.
    opts.rows = 10000;
    LayoutTable layouts;
    BuildResult r = ProgramFixtureGenerator(opts)._build_fixture(boundary("READ", "WIDE", "IN", {"WIDE-REC"}), *w.index,
                                                                 3, layouts, "s");
    ASSERT_TRUE(r.fixture);
    EXPECT_EQ(r.fixture->sequence.size(), 10000u);
    EXPECT_EQ(r.fixture->layout.size(), 200u);
}

}  // namespace
}  // namespace trellan::generators
