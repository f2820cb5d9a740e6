// The copybook test-data generator: fragment preparation, record roots and
// generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/copybook.h"
#include "records/values.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/regex.h"

namespace {

using namespace trellan::records;
namespace platform = trellan::platform;

// ---- fragment preparation ---------------------------------------------------

TEST(Fragments, SkeletonIsByteForByte) {
    // The skeleton's exact length is pinned because text around a fragment shifts its positions.
    // The four header lines come to 32 + 36 + 22 + 32 = 122 bytes with their line feeds, and the
    // two closing lines to 27 + 21 = 48.
    EXPECT_EQ(kWrapperHead.size(), 122u);
    EXPECT_EQ(kWrapperTail.size(), 48u);
    EXPECT_EQ(std::count(kWrapperHead.begin(), kWrapperHead.end(), '\n'), 4);
    EXPECT_EQ(std::count(kWrapperTail.begin(), kWrapperTail.end(), '\n'), 2);
    EXPECT_EQ(_wrap_fragment("       01 A PIC X.\n"),
              "       IDENTIFICATION DIVISION.\n"
              "       PROGRAM-ID. COPYBOOK-LAYOUT.\n"
              "       DATA DIVISION.\n"
              "       WORKING-STORAGE SECTION.\n"
              "       01 A PIC X.\n"
              "       PROCEDURE DIVISION.\n"
              "           CONTINUE.\n");
}

TEST(Fragments, ProgramDetection) {
    struct Case { const char* text; bool program; };
    // Each row varies one thing about a header line. Letter case, extra blanks and a blank before
    // the period are accepted for IDENTIFICATION DIVISION, while the short form ID DIVISION does
    // not count and PROGRAM-ID needs its period. The header may stand on a later line, as the last
    // row shows.
    const Case cases[] = {
        {"       IDENTIFICATION DIVISION.\n", true},
        {"       identification division.\n", true},
        {"IDENTIFICATION     DIVISION .\n", true},
        {"       ID DIVISION.\n", false},
        {"       PROGRAM-ID. X.\n", true},
        {"       PROGRAM-ID X.\n", false},                  // no period
        {"       01 A PIC X.\n", false},
        // Sequence numbers in columns 1-6, a blank column 7.
        {"000100 IDENTIFICATION DIVISION.\n", true},
        {"000100    IDENTIFICATION DIVISION.\n", true},    // keyword in column 11
        {"ABCDEF PROGRAM-ID. X.\n", true},
        {"000100*IDENTIFICATION DIVISION.\n", false},      // a comment line
        {"0001 IDENTIFICATION DIVISION.\n", false},         // a sequence area of 4
        {"00010X-IDENTIFICATION DIVISION.\n", false},
        {"       01 A PIC X.\n000200 PROGRAM-ID. P.\n", true},
    };
    // The text is streamed into the message because a failure inside the loop would otherwise not
    // tell which case it was.
    for (const auto& c : cases) EXPECT_EQ(_looks_like_program(c.text), c.program) << c.text;
}

TEST(Fragments, FixedFormatDetection) {
    struct Case { const char* text; bool fixed; };
    // A level number that starts before column 7 settles the question as free form, even against
    // two well-indented lines. Otherwise the lines are weighed against each other: one line of ABC
    // against one fixed line is a tie and stays fixed, but ABC and DEF against one fixed line give
    // free form. Text with nothing to weigh, blank or empty, counts as fixed.
    const Case cases[] = {
        {"01 A.\n            05 B PIC X.\n            05 C PIC X.\n", false},  // one short level decides
        {"     05 A PIC X.\n", false},                                        // 5 blanks: decisive
        {"      05 A PIC X.\n", true},                                        // 6 blanks: blank area
        {"01\n", true},                                                       // level alone: digits
        {"000100 01 A PIC X.\n000200 05 B PIC X.\n", true},
        {"*> note\nCUST-NAME PIC X.\n", false},
        {"      * note\n       01 A PIC X.\n", true},
        {"\t01 A PIC X.\n", true},                                            // tab: 8 blanks
        {"ABC\n       01 A.\n", true},                                        // a tie is fixed
        {"ABC\nDEF\n       01 A.\n", false},
        {"\n   \n", true},
        {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(_looks_fixed_format(c.text), c.fixed) << c.text;
}

// The format decision shows up in the body here: a fixed-format fragment passes through byte for
// byte, while a free-form one has its line ends and blank lines normalised. The blank fragment
// keeps its blanks because it counts as fixed.
TEST(Fragments, WrapCases) {
    const std::string head(kWrapperHead), tail(kWrapperTail);
    struct Case { const char* fragment; const char* body; };
    const Case cases[] = {
        // Fixed format, unchanged; one LF added when missing, none after CR LF.
        {"       01 A PIC X.", "       01 A PIC X.\n"},
        {"       01 A PIC X.\r\n", "       01 A PIC X.\r\n"},
        {"   \n  ", "   \n  \n"},
        // Free form, unshifted: blank lines emptied, CR LF made LF, tabs kept.
        {"01 A.\r\n   \r\n  05 B PIC X.\r\n", "01 A.\n\n  05 B PIC X.\n"},
        {"01 A.\n\t05 B PIC X.", "01 A.\n\t05 B PIC X.\n"},
    };
    // The whole result is compared, so a stray byte between skeleton and body fails as surely as a
    // wrong body.
    for (const auto& c : cases) EXPECT_EQ(_wrap_fragment(c.fragment), head + c.body + tail) << c.fragment;
}

TEST(Fragments, EveryNistProgramLooksLikeAProgram) {
    const std::filesystem::path corpus(TRELLAN_CORPUS_DIR);
    // The corpus is optional. Without its directory the test is reported as skipped, not as
    // passed.
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "no corpus";
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(corpus)) {
        if (!e.is_regular_file()) continue;
        ++n;
        EXPECT_TRUE(_looks_like_program(platform::read_file(e.path().string()))) << e.path();
    }
    // The loop would pass over an empty directory without checking anything, so a minimum number
    // of files is demanded as well.
    EXPECT_GT(n, 300u);
    // Sequence numbers in columns 1-6; IDENTIFICATION DIVISION in column 11.
    const std::string nc101a = platform::read_file(corpus.string() + "/NC101A.CBL");
    // Taking begin() + 6 requires a file of at least six bytes, which the real program text
    // provides.
    EXPECT_TRUE(std::all_of(nc101a.begin(), nc101a.begin() + 6, [](char c) { return c >= '0' && c <= '9'; }));
    EXPECT_TRUE(_looks_like_program(nc101a));
    const std::string nc113m = platform::read_file(corpus.string() + "/NC113M.CBL");
    // Offsets count from zero, so 10 is column 11 of the first line. A search that expected the
    // header right at column 8 would miss this program.
    EXPECT_EQ(nc113m.find("IDENTIFICATION DIVISION"), 10u);
    EXPECT_TRUE(_looks_like_program(nc113m));
}

// ---- record roots -------------------------------------------------------------

std::vector<std::string> names(const CopybookRecords& r) {
    // The names are copied out, so the list stays valid after the parsed records are gone.
    std::vector<std::string> out;
    for (const auto* item : r.records) out.push_back(item->name);
    return out;
}

// Runs the parser for its error text alone. A parse that succeeds gives "no error", which then
// shows up as a plain string mismatch in the caller, and an exception of another type is not
// caught and fails the test.
std::string layout_message(const std::string& source, const std::string& filename = "<copybook>") {
    try {
        parse_copybook_records(source, filename);
    } catch (const CopybookLayoutError& e) {
        return e.what();
    }
    return "no error";
}

TEST(RecordRoots, RecordNames) {
    struct Case { const char* file; const char* name; };
    // The expected names come from the last path component without its final extension, in upper
    // case, with other characters turned into hyphens and trimmed at both ends. For "..x.y" that
    // leaves "..x", then X, then X-RECORD. A leading dot as in ".profile" does not start an
    // extension, and where nothing is left, as with "___.cpy" or "copybooks/", the name falls back
    // to COPYBOOK.
    const Case cases[] = {
        {"<copybook>", "COPYBOOK-RECORD"},
        {"copybooks/cust_rec.cpy", "CUST-REC-RECORD"},
        {"acct.master.cbl", "ACCT-MASTER-RECORD"},
        {"--x--.cpy", "X-RECORD"},
        {".profile", "PROFILE-RECORD"},
        {"order master.CPY", "ORDER-MASTER-RECORD"},
        {"___.cpy", "COPYBOOK-RECORD"},
        {"copybooks/", "COPYBOOK-RECORD"},
        {"..x.y", "X-RECORD"},
    };
    for (const auto& c : cases) EXPECT_EQ(_record_name_for(c.file), c.name) << c.file;
}

TEST(RecordRoots, Messages) {
    // Blanks, tabs and line feeds alone make a copybook empty, the same as no text at all, and the
    // subject of the message is the file name as it was passed in.
    EXPECT_EQ(layout_message(" \n\t\n", "a/b.cpy"), "a/b.cpy: copybook is empty");
    EXPECT_EQ(layout_message(""), "<copybook>: copybook is empty");
    // A program text whose parse yields no tree.
    const std::string unparsed = layout_message("       PROGRAM-ID. X.\n       01 A PIC X.\n", "p.cbl");
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // The text between the parentheses is left open, and the next check just makes sure that they
    // are closed.
    EXPECT_EQ(unparsed.rfind("p.cbl: could not parse copybook (", 0), 0u) << unparsed;
    EXPECT_EQ(unparsed.back(), ')');
    // A level-01 FILLER is not accepted as a record root even though it has a named field below
    // it.
    EXPECT_EQ(layout_message("       01 FILLER.\n          05 A PIC X.\n", "f.cpy"),
              "f.cpy: no level-01 record layout found in copybook");
}

TEST(RecordRoots, RecordsInSourceOrder) {
    const CopybookRecords r = parse_copybook_records(
        "       01 REC-A.\n          05 A1 PIC X.\n       77 COUNTER PIC 9.\n"
        "       01 REC-B.\n          05 B1 PIC X.\n          05 B2 PIC 9.\n");
    // A level-77 item stands as a record of its own between the two level-01 records, in the place
    // where the source has it.
    EXPECT_EQ(names(r), (std::vector<std::string>{"REC-A", "COUNTER", "REC-B"}));
    EXPECT_EQ(r.records[2]->get_all_children().size(), 2u);
}

TEST(RecordRoots, LooseEntriesBesideARecordAreDropped) {
    const CopybookRecords r =
        parse_copybook_records("       05 LOOSE PIC X.\n       01 REC.\n          05 A PIC X.\n");
    // A record is made up for loose entries just when there is no real one. Here REC exists, so
    // the level-05 entry before it is left out and nothing is synthesised.
    EXPECT_EQ(names(r), (std::vector<std::string>{"REC"}));
    EXPECT_EQ(r.synthesised, nullptr);
}

TEST(RecordRoots, SubordinateEntriesGetASynthesisedRecord) {
    const CopybookRecords r = parse_copybook_records(
        "       05 GRP-A.\n          10 A1 PIC X.\n          10 A2 PIC X.\n"
        "       05 FILLER PIC X.\n       05 GRP-B.\n          10 B1 PIC 9.\n");
    // Stops the test if the count is wrong, since the next line takes the first element by
    // reference.
    ASSERT_EQ(r.records.size(), 1u);
    const auto& rec = *r.records[0];
    EXPECT_EQ(rec.name, "COPYBOOK-RECORD");
    EXPECT_EQ(rec.level, 1);
    // The synthesised member owns the made-up record, and the records list points at that same
    // object. The result must therefore outlive each use of the pointer.
    EXPECT_EQ(r.synthesised.get(), &rec);
    // The entries are moved under the new record, not copied. If they stayed at the top of the
    // tree as well, a walk over both would meet them twice.
    const auto children = _top_level_items(*r.ast);  // the tree no longer holds them at the top
    EXPECT_TRUE(children.empty());
    std::vector<std::string> kids;
    // The children are held by a general node type, so the cast picks out the data items and
    // passes over other nodes. FILLER is kept here: it takes up space in the layout although no
    // value is generated for it.
    for (const auto& c : rec.children())
        if (auto* d = dynamic_cast<const trellan::models::CobolDataItem*>(c.get())) kids.push_back(d->name);
    EXPECT_EQ(kids, (std::vector<std::string>{"GRP-A", "FILLER", "GRP-B"}));
    // Three level-05 entries and the three level-10 entries below them make six, so the count
    // covers descendants and not just direct children.
    EXPECT_EQ(rec.get_all_children().size(), 6u);  // the level-10 entries stay under their groups
    // Both locations may be unset, and the following lines read through them, so this has to stop
    // the test.
    ASSERT_TRUE(rec.location && rec.children().front()->location);
    EXPECT_EQ(rec.location->line, rec.children().front()->location->line);
    EXPECT_EQ(rec.location->line, 5);  // after the 4 skeleton lines
}

TEST(RecordRoots, FreeFormFragmentKeepsLongLines) {
    // Code past column 72 of a free-form fragment is not cut off.
    const std::string source =
        "01 REC.\n  05 A-VERY-LONG-FIELD-NAME-THAT-RUNS-ON-AND-ON               PIC X(5) VALUE 'ABCDE'.\n";
    // The level number in column 1 makes this fragment free form. Read as fixed format, the end of
    // the VALUE clause would fall into the area after column 72 and be lost.
    const CopybookRecords r = parse_copybook_records(source);
    ASSERT_EQ(names(r), (std::vector<std::string>{"REC"}));
    const auto kids = r.records[0]->get_all_children();
    ASSERT_EQ(kids.size(), 1u);
    // PIC X(5) gives five bytes, which shows that the picture far to the right was read with its
    // entry.
    EXPECT_EQ(kids[0]->calculate_size(), 5);
}

// The text already has its own divisions, with sequence numbers in front and an identification
// area from column 73 on. Wrapping it would put a second set of headers around the first.
TEST(RecordRoots, SequenceNumberedProgramIsNotWrapped) {
    const std::string program =
        "000100 IDENTIFICATION DIVISION.                                         PROG01\n"
        "000200 PROGRAM-ID. SEQPROG.                                             PROG01\n"
        "000300 DATA DIVISION.                                                   PROG01\n"
        "000400 WORKING-STORAGE SECTION.                                         PROG01\n"
        "000500 01 WS-REC.                                                       PROG01\n"
        "000600    05 WS-A PIC X(3).                                             PROG01\n"
        "000700 PROCEDURE DIVISION.                                              PROG01\n"
        "000800     STOP RUN.                                                    PROG01\n";
    const CopybookRecords r = parse_copybook_records(program, "SEQ.CBL");
    // The name tells the two paths apart: a wrapped text would be parsed under the skeleton's
    // COPYBOOK-LAYOUT.
    EXPECT_EQ(r.ast->program_name, "SEQPROG");
    EXPECT_EQ(names(r), (std::vector<std::string>{"WS-REC"}));
}

// ---- the generator --------------------------------------------------------------

const char* const kTwoRecords =
    "       01 CUST-REC.\n"
    "          05 CUST-ID    PIC 9(5).\n"
    "          05 CUST-NAME  PIC X(10).\n"
    "       01 ORDER-REC.\n"
    "          05 ORDER-NO   PIC 9(6).\n";

// Builds a generator from the two options these tests vary. An empty seed leaves the generator to
// draw one itself, which is different from passing 0.
CopybookDataGenerator generator(std::int64_t rows, std::optional<std::int64_t> seed) {
    return CopybookDataGenerator(DataGeneratorOptions({.rows = rows, .seed = seed}));
}

// The generator's counterpart to layout_message: it covers errors from choosing a record and
// finding its fields, besides those from parsing.
std::string generator_message(const CopybookDataGenerator& g, const std::string& source, const SourceChoice& c) {
    try {
        g.generate_from_source(source, c);
    } catch (const CopybookLayoutError& e) {
        return e.what();
    }
    return "no error";
}

TEST(Generator, DefaultOptions) {
    const CopybookDataGenerator g;
    EXPECT_EQ(g.options.rows, 10);
    EXPECT_FALSE(g.options.seed);
}

TEST(Generator, RecordSelection) {
    const auto g = generator(2, 1);
    // With no record asked for, the first one in the source is taken.
    EXPECT_EQ(g.generate_from_source(kTwoRecords).record_name(), "CUST-REC");
    EXPECT_EQ(g.generate_from_source(kTwoRecords, {.record = "order-rec"}).record_name(), "ORDER-REC");
    // The field count confirms the choice: ORDER-REC has one field and CUST-REC has two. The name
    // is matched without regard to case.
    EXPECT_EQ(g.generate_from_source(kTwoRecords, {.record = "Order-Rec"}).fields().size(), 1u);
    // The message repeats the name in the caller's spelling but lists the available ones as the
    // source has them, in source order.
    EXPECT_EQ(generator_message(g, kTwoRecords, {.filename = "c.cpy", .record = "None-Such"}),
              "c.cpy: record 'None-Such' not found (available: CUST-REC, ORDER-REC)");
    // An empty name is still a name that was asked for. It must fail and not fall back to the
    // first record, as leaving the choice unset does.
    EXPECT_EQ(generator_message(g, kTwoRecords, {.record = ""}),
              "<copybook>: record '' not found (available: CUST-REC, ORDER-REC)");
}

TEST(Generator, NoGeneratableFields) {
    const auto g = generator(1, 1);
    // From here on the message names the record and not the file, because the source has been
    // parsed and the record found.
    EXPECT_EQ(generator_message(g, "       01 ONLY-FILLER.\n          05 FILLER PIC X(3).\n", {}),
              "ONLY-FILLER: record has no generatable fields (all FILLER, REDEFINES, or empty)");
    // Asking for S by name does not help: S redefines R, so the entries below it describe storage
    // that belongs to R and its field C is not generated.
    EXPECT_EQ(generator_message(g,
                                "       01 R.\n          05 A PIC X(4).\n          05 B REDEFINES A.\n"
                                "             10 B1 PIC X(4).\n       01 S REDEFINES R.\n          05 C PIC X.\n",
                                {.record = "S"}),
              "S: record has no generatable fields (all FILLER, REDEFINES, or empty)");
}

// Zero must not be taken for an unset seed. If it were, the reported seed would differ and two
// separate generators would give different text.
TEST(Generator, SeedZeroIsUsedAndReported) {
    const GeneratedDataset a = generator(3, 0).generate_from_source(kTwoRecords);
    EXPECT_EQ(a.seed(), 0);
    EXPECT_EQ(a.to_csv(), generator(3, 0).generate_from_source(kTwoRecords).to_csv());
}

TEST(Generator, DrawnSeedReproduces) {
    const GeneratedDataset a = generator(4, std::nullopt).generate_from_source(kTwoRecords);
    EXPECT_GE(a.seed(), 0);
    // The one is widened to 64 bits before the shift, since 1 << 31 does not fit a 32-bit int. The
    // accepted range is 0 to 2147483647.
    EXPECT_LT(a.seed(), std::int64_t(1) << 31);
    // Reporting a drawn seed has a purpose: passing it back in must give the same CSV text, byte
    // for byte.
    EXPECT_EQ(generator(4, a.seed()).generate_from_source(kTwoRecords).to_csv(), a.to_csv());
}

TEST(Generator, ZeroRowsGiveFieldsOnly) {
    const GeneratedDataset a = generator(0, std::nullopt).generate_from_source(kTwoRecords);
    EXPECT_EQ(a.fields().size(), 2u);
    EXPECT_EQ(a.rows().size(), 0u);
    // The header is still written, with its CR LF, so a consumer of an empty data set can read the
    // columns.
    EXPECT_EQ(a.to_csv(), "CUST-ID,CUST-NAME\r\n");
}

// The row count must not feed into the random draws. A caller can then ask for more rows with the
// same seed and keep the ones already in use.
TEST(Generator, FirstRowsDoNotDependOnTheRowCount) {
    const GeneratedDataset five = generator(5, 11).generate_from_source(kTwoRecords);
    const GeneratedDataset ten = generator(10, 11).generate_from_source(kTwoRecords);
    ASSERT_EQ(ten.rows().size(), 10u);
    for (std::size_t r = 0; r < 5; ++r) EXPECT_EQ(five.rows().row(r), ten.rows().row(r)) << r;
}

TEST(Generator, FirstRowNumberIsZero) {
    // A text identifier is numbered from the row number plus one.
    const auto g = generator(3, 5);
    const GeneratedDataset a = g.generate_from_source("       01 R.\n          05 ACCT-ID PIC X(8).\n");
    ASSERT_EQ(a.rows().size(), 3u);
    // The three letters and a five-digit number fill PIC X(8) exactly. Row 0 gives 00001 and row 2
    // gives 00003.
    EXPECT_EQ(a.rows().cell(0, 0), "ACC00001");
    EXPECT_EQ(a.rows().cell(2, 0), "ACC00003");
}

// Gives the file tests a directory to write into. It is shared and not emptied between tests, so
// each test uses file names of its own.
class GeneratorFiles : public testing::Test {
protected:
    std::string dir = testing::TempDir() + "/gen_copybook_test";
    void SetUp() override { std::filesystem::create_directories(dir); }
    std::string write(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        // Binary mode keeps CR and LF bytes as given, which the line-end test depends on. The
        // stream is a temporary, so it is closed at the end of this statement and the file is
        // complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(GeneratorFiles, FileIsReadWithItsPathAsSubject) {
    // The first line ends in a lone CR and the second in CR LF. Both have to end a line, or the
    // level-05 entry would run on from the level-01 line.
    const std::string path = write("cr.cpy", "       01 CUST-REC.\r          05 CUST-ID PIC 9(5).\r\n");
    const GeneratedDataset a = generator(2, 3).generate_from_file(path);
    EXPECT_EQ(a.record_name(), "CUST-REC");
    const std::string blank = write("blank.cpy", "  \n");
    try {
        generator(2, 3).generate_from_file(blank);
        // Reached when nothing was thrown. FAIL returns from the test, so the handler below does
        // not hide the missing error.
        FAIL();
    } catch (const CopybookLayoutError& e) {
        EXPECT_EQ(std::string(e.what()), blank + ": copybook is empty");
    }
}

TEST_F(GeneratorFiles, InvalidUtf8IsADecodingError) {
    // The byte FF cannot occur in UTF-8, so reading the text has to fail before the copybook is
    // parsed.
    const std::string path = write("bad.cpy", "       01 R.\n          05 A PIC X VALUE '\xff'.\n");
    try {
        generator(1, 1).generate_from_file(path);
        FAIL();
    } catch (const CopybookLayoutError&) {
        // The layout error is caught first so that it cannot pass for the expected ValueError
        // through a shared base class.
        FAIL() << "a layout error";
    } catch (const platform::ValueError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    EXPECT_THROW(generator(1, 1).generate_from_file(dir + "/none.cpy"), platform::FileNotFoundError);
}


// ---- real copybooks ---------------------------------------------------------------

// One CSV data row of `source` (seed 1), cell by cell.
std::vector<std::string> first_row(const std::string& source) {
    // The fields given to this helper carry a VALUE clause or a level-88 value, so their expected
    // cells follow from the source and not from what seed 1 happens to draw.
    const GeneratedDataset d = generator(1, 1).generate_from_source(source);
    return d.rows().row(0);
}

TEST(RealCopybooks, TabIndentedEntriesReadAsTheirTabsExpand) {
    // Tabs to stops of 8: every entry stays inside columns 8-72.
    const std::string tabbed =
        "\t01  CUSTREC.\n\t    05  CUST-ID\t\tPIC X(8).\n\t    05  CUST-ADDR.\n"
        "\t\t10  CUST-CITY\tPIC X(20).\n\t    05  CUST-BAL\tPIC S9(7)V99 COMP-3.\n";
    const CopybookRecords r = parse_copybook_records(tabbed, "tab.cpy");
    ASSERT_EQ(names(r), (std::vector<std::string>{"CUSTREC"}));
    // The packed field has nine digits and a sign, ten half-bytes in all, which take 5 bytes. The
    // group CUST-ADDR adds just the 20 of the city below it.
    EXPECT_EQ(r.records[0]->calculate_size(), 8 + 20 + 5);
    EXPECT_TRUE(r.warnings.empty());
    const GeneratedDataset d = generator(1, 1).generate_from_source(tabbed);
    // Three fields and not four, since the group CUST-ADDR has no cell of its own.
    EXPECT_EQ(d.fields().size(), 3u);
    // Text that the tabs push past column 72 is dropped, with a warning
    // naming the fragment's own line.
    const CopybookRecords cut =
        parse_copybook_records("       01  R.\n           05  A\t\t\t\t\t\t\t\tPIC X(8).\n", "cut.cpy", 8);
    // The name ends in column 16, and eight tabs to stops of 8 carry the picture to column 81,
    // beyond the limit.
    ASSERT_EQ(cut.warnings.size(), 1u);
    EXPECT_EQ(cut.warnings[0].rfind("Line 2: text beyond column 72 dropped", 0), 0u) << cut.warnings[0];
}

TEST(RealCopybooks, ProcedureTextHasNoRecord) {
    // Procedure text has no level-01 entry, so the caller gets the ordinary layout error with the
    // file name and not a failure of some other kind.
    EXPECT_EQ(layout_message("       PARA-1.\n           MOVE 1 TO WS-A.\n           MOVE WS-B TO WS-C.\n"
                             "       PARA-2.\n           DISPLAY 'X'.\n",
                             "proc.cpy"),
              "proc.cpy: no level-01 record layout found in copybook");
}

TEST(RealCopybooks, LongNumbersAreExact) {
    const std::vector<std::string> row = first_row(
        "       01 R.\n          05 BIG PIC 9(31) VALUE 1234567890123456789012345678901.\n"
        "          05 TOP PIC V9(29) VALUE 1.\n          05 NEG PIC S9(18)V9(13) VALUE -1E40.\n");
    // Thirty-one digits fit neither a 64-bit integer nor a double, so the value has to be carried
    // as exact decimal. The other two values are too large for their pictures and become the
    // nearest the picture holds: 1 in V9(29) turns into 29 nines after the point, and -1E40 into
    // 18 nines before it and 13 after.
    EXPECT_EQ(row, (std::vector<std::string>{"1234567890123456789012345678901", "0.99999999999999999999999999999",
                                             "-999999999999999999.9999999999999"}));
}

TEST(RealCopybooks, FigurativeConstantsAndHexLiteralsAreValues) {
    const std::vector<std::string> row = first_row(
        "       01 R.\n"
        "          05 Z3 PIC 9(3).\n             88 Z3-NONE VALUE ZERO.\n"
        "          05 SP PIC X(4).\n             88 SP-BLANK VALUE SPACES.\n"
        "          05 STARS PIC X(5) VALUE ALL '*'.\n"
        "          05 ZS PIC X(4) VALUE ALL ZEROS.\n"
        "          05 QT PIC X(2) VALUE QUOTES.\n"
        "          05 HX PIC X(2) VALUE X'C1C2'.\n"
        "          05 NM PIC 9(3)V99 VALUE ZEROES.\n");
    // The same constant depends on the field it fills: ZERO is a plain 0 in a numeric field, 0.00
    // with two decimals, and 0000 when ALL ZEROS fills X(4). The hex literal is read as EBCDIC,
    // where C1 and C2 are A and B.
    EXPECT_EQ(row, (std::vector<std::string>{"0", "    ", "*****", "0000", "\"\"", "AB", "0.00"}));
}

TEST(RealCopybooks, HighAndLowValuesAreDrawnAndDescribed) {
    // The constant comes from the field's own VALUE in the first case and from a level-88 entry in
    // the second, because both sources are used for values.
    const GeneratedDataset d = generator(3, 1).generate_from_source(
        "       01 R.\n          05 HV PIC X(3) VALUE HIGH-VALUES.\n          05 LV PIC X(3).\n"
        "             88 LV-LOW VALUE LOW-VALUE.\n");
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 2; ++c) {
            const std::string_view cell = d.rows().cell(r, c);
            EXPECT_EQ(cell.size(), 3u);
            EXPECT_EQ(cell.find("VALUE"), std::string_view::npos) << cell;
        }
    const platform::Json doc = d.to_dict();
    // A drawn cell no longer shows what the copybook asked for, so the field's note in the
    // description has to name the constant.
    EXPECT_NE(doc["fields"][0]["note"].get<std::string>().find("HIGH-VALUES"), std::string::npos);
    EXPECT_NE(doc["fields"][1]["note"].get<std::string>().find("LOW-VALUE"), std::string::npos);
}

TEST(RealCopybooks, DecimalPointIsComma) {
    // A whole program is needed here: the clause belongs to the ENVIRONMENT DIVISION, which the
    // skeleton around a fragment does not have.
    const std::string program =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. DC.\n       ENVIRONMENT DIVISION.\n"
        "       CONFIGURATION SECTION.\n       SPECIAL-NAMES.\n           DECIMAL-POINT IS COMMA.\n"
        "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n       01 R.\n"
        "          05 PRICE PIC 9(3)V99 VALUE 12,50.\n          05 RATE PIC 9V99.\n"
        "             88 RATE-LOW VALUE 0,10.\n          05 SHOWN PIC ZZ9,99 VALUE 3,5.\n"
        "       PROCEDURE DIVISION.\n           STOP RUN.\n";
    // The comma is the decimal point in the source, so 12,50 is twelve and a half. Plain numeric
    // cells are still written with a period, while the edited field keeps the comma of its
    // picture: 3,5 through ZZ9,99 gives 3,50, without the leading blanks.
    EXPECT_EQ(first_row(program), (std::vector<std::string>{"12.50", "0.10", "3,50"}));
}

TEST(RealCopybooks, RowsAreStreamedOneAtATime) {
    const auto g = generator(4, 9);
    const CopybookRecords r = parse_copybook_records(kTwoRecords);
    // The plan is built from a record that lives inside the parse result, which therefore stays in
    // scope until both ways of generating have run.
    const DatasetPlan plan = g.plan(*r.records[0]);
    std::vector<std::vector<std::string>> rows;
    // The callback receives a reference, so the cells are copied to be compared after the run.
    g.generate_rows(plan, [&](const std::vector<std::string>& cells) { rows.push_back(cells); });
    const GeneratedDataset whole = g.generate_from_record(*r.records[0]);
    ASSERT_EQ(rows.size(), 4u);
    // Both paths use the same generator, seed and record, so streaming has to give the same rows
    // as building the whole data set.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], whole.rows().row(i));
}

TEST(RealCopybooks, SimpleInsertionMakesAnEditedNumber) {
    const GeneratedDataset d = generator(5, 3).generate_from_source(
        "       01 R.\n          05 A PIC 99B99.\n          05 B PIC 9(3)0.\n          05 C PIC 9(3)/99.\n"
        "          05 E PIC 9(4).\n");
    // An insertion character is enough to make a picture of nines an edited one. The last field
    // has none and stays plain numeric, as a control.
    const std::vector<FieldCategory> expected = {FieldCategory::NUMERIC_EDITED, FieldCategory::NUMERIC_EDITED,
                                                 FieldCategory::NUMERIC_EDITED, FieldCategory::NUMERIC};
    ASSERT_EQ(d.fields().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(d.fields()[i].category, expected[i]) << i;
    // Insertion characters take a position but hold no digit: 99B99 counts four, and the 0 that
    // ends 9(3)0 is left out of its three.
    EXPECT_EQ(d.fields()[0].integer_digits, 4);
    EXPECT_EQ(d.fields()[1].integer_digits, 3);
}

TEST(RealCopybooks, ScaledPicturesDrawValuesOfTheirScale) {
    const GeneratedDataset d = generator(40, 2).generate_from_source(
        "       01 R.\n          05 A PIC S99PPP.\n          05 B PIC VPP99.\n          05 C PIC P(3)9.\n"
        "          05 D PIC 9P(4) VALUE 30000.\n");
    ASSERT_EQ(d.fields().size(), 4u);
    // Each P counts as a digit position although nothing is stored for it. S99PPP has 2 + 3 = 5
    // integer digits, VPP99 has 2 + 2 = 4 decimals, and P(3)9 puts the point in front of its Ps
    // and so has 3 + 1 = 4 decimals.
    EXPECT_EQ(d.fields()[0].integer_digits, 5);
    EXPECT_EQ(d.fields()[1].decimal_digits, 4);
    EXPECT_EQ(d.fields()[2].decimal_digits, 4);
    // The patterns check the scale and not just the width: stored digits 12 in S99PPP must appear
    // as 12000, 34 in VPP99 as 0.0034, and 7 in P(3)9 as 0.0007.
    const platform::Regex thousands("^-?([1-9][0-9]?000|0)$"), hundredths("^0\\.00[0-9]{2}$"),
        thousandths("^0\\.000[0-9]$");
    for (std::size_t r = 0; r < d.rows().size(); ++r) {
        EXPECT_TRUE(thousands.contains(d.rows().cell(r, 0))) << d.rows().cell(r, 0);
        EXPECT_TRUE(hundredths.contains(d.rows().cell(r, 1))) << d.rows().cell(r, 1);
        EXPECT_TRUE(thousandths.contains(d.rows().cell(r, 2))) << d.rows().cell(r, 2);
        EXPECT_EQ(d.rows().cell(r, 3), "30000");
    }
}

TEST(RealCopybooks, CurrencySignLessThanKeepsTheEditedField) {
    const std::string program =
        "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. CS.\n       ENVIRONMENT DIVISION.\n"
        "       CONFIGURATION SECTION.\n       SPECIAL-NAMES.\n           CURRENCY SIGN IS \"<\".\n"
        "       DATA DIVISION.\n       WORKING-STORAGE SECTION.\n       01 R.\n"
        "          03 FL-LESS PICTURE <(3),<<<.99 VALUE \" <1,111.11\".\n          03 AFTER-IT PIC X(2).\n"
        "       PROCEDURE DIVISION.\n           STOP RUN.\n";
    const GeneratedDataset d = generator(1, 1).generate_from_source(program);
    // A picture scan that stopped at the "<" would spoil this entry or swallow the next, so the
    // count and the name AFTER-IT matter as much as the edited field itself.
    ASSERT_EQ(d.fields().size(), 2u);
    EXPECT_EQ(d.fields()[0].name, "FL-LESS");
    EXPECT_EQ(d.fields()[0].picture, "<(3),<<<.99");
    EXPECT_EQ(d.fields()[0].category, FieldCategory::NUMERIC_EDITED);
    EXPECT_EQ(d.fields()[1].name, "AFTER-IT");
    // The literal has the ten characters of its picture, 3 + 1 + 3 + 1 + 2, and comes through with
    // its leading blank.
    EXPECT_EQ(d.rows().cell(0, 0), " <1,111.11");
}

TEST(RealCopybooks, LevelNumberInTheIndicatorColumnIsWarnedAbout) {
    // The first three lines make the text fixed format, with a blank in column 7. On the fourth,
    // six blanks fill the sequence area and the 0 of 05 lands in the indicator column.
    const CopybookRecords r = parse_copybook_records(
        "000100 01 R.\n000200     05 A PIC X.\n000300     05 B PIC X.\n      05 C PIC X.\n", "c7.cpy");
    // One warning means that the properly placed lines stay silent. Its line number counts within
    // the fragment, without the skeleton lines.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0],
              "Line 4: '0' in the indicator area (column 7) is dropped; a level number starts in column 8 or later");
}

}  // namespace

namespace {

// gen-data's cells of a DCLGEN host structure: each VARCHAR length holds
// the length of its text, and a text date of eight characters is YYYYMMDD.
TEST(Generator, VarcharLengthsAndTextDates) {
    const std::string dclgen =
        "       01 DCLCUST.\n"
        "          10 CUST-ID PIC X(6).\n"
        "          10 CUST-NAME.\n"
        "             49 CUST-NAME-LEN PIC S9(4) USAGE COMP.\n"
        "             49 CUST-NAME-TEXT PIC X(40).\n"
        "          10 CUST-OPEN-DATE PIC X(8).\n"
        "          10 CUST-NOTE.\n"
        "             49 CUST-NOTE-LEN PIC S9(4) COMP-5.\n"
        "             49 CUST-NOTE-TEXT PIC X(12).\n";
    const auto g = generator(20, 11);
    const GeneratedDataset d = g.generate_from_source(dclgen);
    std::vector<std::string> names;
    for (const FieldSpec& f : d.fields()) names.push_back(f.name);
    // Finds a column by field name. An unknown name would give an index one past the last column,
    // so the names used below must exist in the structure above.
    auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    ASSERT_EQ(d.rows().size(), 20u);
    // Years run from 1970 to 2039 and days stop at 28, so a text that matches is a real date in
    // whichever month it falls.
    const platform::Regex date("(19[7-9][0-9]|20[0-3][0-9])(0[1-9]|1[0-2])(0[1-9]|1[0-9]|2[0-8])");
    for (std::size_t r = 0; r < d.rows().size(); ++r) {
        for (const auto& [length, text] : {std::pair{"CUST-NAME-LEN", "CUST-NAME-TEXT"},
                                           std::pair{"CUST-NOTE-LEN", "CUST-NOTE-TEXT"}}) {
            const std::string cell(d.rows().cell(r, column(text)));
            // Trailing blanks are padding and do not count: a five-letter name in X(40) has its
            // last letter at index 4, giving 5. For a blank cell the search returns npos, and
            // adding one wraps round to 0, the length of an empty text.
            const std::size_t used = cell.find_last_not_of(' ') + 1;
            EXPECT_EQ(d.rows().cell(r, column(length)), std::to_string(used)) << text << " '" << cell << "'";
        }
        EXPECT_TRUE(date.full_match(d.rows().cell(r, column("CUST-OPEN-DATE"))).has_value())
            << d.rows().cell(r, column("CUST-OPEN-DATE"));
    }
    // Not a pair: a length that is no binary halfword, or a text of another level.
    FieldSpec text;
    text.name = "T";
    text.level = 49;
    text.size = 5;
    // The smallest pair that qualifies is built by hand, and each variant below changes one
    // property of it, so a failure points to the rule that broke.
    FieldSpec halfword;
    halfword.name = "L";
    halfword.level = 49;
    halfword.category = FieldCategory::NUMERIC;
    halfword.size = 4;
    halfword.integer_digits = 4;
    halfword.usage = "COMP";
    // The result holds positions in the field list, the length first and its text second.
    EXPECT_EQ(varchar_pairs(std::vector<FieldSpec>{halfword, text}), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}}));
    FieldSpec zoned = halfword;
    // With DISPLAY usage the four digits are characters and not a binary halfword, so the number
    // is an ordinary field.
    zoned.usage = "DISPLAY";
    EXPECT_TRUE(varchar_pairs(std::vector<FieldSpec>{zoned, text}).empty());
    FieldSpec other = text;
    // A text at level 10 is no sibling of the level-49 length, even though it follows directly.
    other.level = 10;
    EXPECT_TRUE(varchar_pairs(std::vector<FieldSpec>{halfword, other}).empty());
}

}  // namespace
