// The gen-data subcommand as a user runs it, on the bundled sample copybook
// with two records (CUST-REC and ORDER-REC) and on the NIST programs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "e2e/run.h"
#include "platform/csv.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/regex.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using trellan::platform::Json;
using trellan_test::run_trellan;
using trellan_test::RunResult;

const std::string kCopybook = std::string(TRELLAN_SOURCE_DIR) + "/samples/CUSTREC.cpy";

const char* const kHeader =
    "CUST-ID,CUST-NAME,CUST-INITIALS,STATUS-CD,BALANCE,CREDIT-LIMIT,OPENED-DATE,"
    "PHONE-TYPE(1),PHONE-NUMBER(1),PHONE-TYPE(2),PHONE-NUMBER(2),PHONE-TYPE(3),PHONE-NUMBER(3),RATING";

struct Csv {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

Csv read(const std::string& text) {
    Csv csv;
    const auto records = trellan::platform::read_csv(text);
    if (records.empty()) return csv;
    csv.header = records[0].fields;
    for (std::size_t i = 1; i < records.size(); ++i) csv.rows.push_back(records[i].fields);
    return csv;
}

std::string header_line(const std::string& csv) { return csv.substr(0, csv.find("\r\n")); }

std::vector<std::string> column(const Csv& csv, const std::string& name) {
    std::vector<std::string> out;
    for (std::size_t c = 0; c < csv.header.size(); ++c)
        if (csv.header[c] == name)
            for (const auto& row : csv.rows) out.push_back(row[c]);
    return out;
}

std::string temp_dir() {
    const std::string dir = testing::TempDir() + "/gen_data_e2e";
    fs::create_directories(dir);
    return dir;
}

TEST(GenData, SeededCsvIsReproducibleAndFitsThePictures) {
    const auto a = run_trellan({"gen-data", kCopybook, "-n", "5", "--seed", "7"});
    const auto b = run_trellan({"gen-data", kCopybook, "-n", "5", "--seed", "7"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.err, "");
    EXPECT_EQ(header_line(a.out), kHeader);
    ASSERT_GE(a.out.size(), 2u);
    EXPECT_EQ(a.out.substr(a.out.size() - 2), "\r\n");  // as the data set ends it
    const Csv csv = read(a.out);
    ASSERT_EQ(csv.rows.size(), 5u);
    struct Pattern { const char* column; const char* re; };
    const Pattern patterns[] = {
        {"CUST-ID", "^[0-9]{1,6}$"},
        {"CUST-NAME", "^[A-Za-z .,'-]{1,20}$"},
        {"CUST-INITIALS", "^[A-Za-z ]{1,3}$"},
        {"STATUS-CD", "^[AC]$"},
        {"BALANCE", "^[+-]?[0-9]{1,7}(\\.[0-9]{1,2})?$"},
        {"CREDIT-LIMIT", "^[0-9 ,]{0,6}[0-9]\\.[0-9]{2}$"},
        {"OPENED-DATE", "^[0-9]{8}$"},
        {"PHONE-TYPE(2)", "^.$"},
        {"PHONE-NUMBER(3)", "^[0-9]{1,10}$"},
    };
    for (const auto& p : patterns) {
        const trellan::platform::Regex re(p.re);
        for (const std::string& cell : column(csv, p.column)) EXPECT_TRUE(re.contains(cell)) << p.column << ": " << cell;
    }
}

TEST(GenData, DescribedSeedReproducesTheCsv) {
    const auto d = run_trellan({"gen-data", kCopybook, "--describe", "-n", "4"});
    ASSERT_EQ(d.status, 0) << d.err;
    const Json doc = Json::parse(d.out);
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"source_file", "record_name", "fields", "rows", "seed", "summary"}));
    EXPECT_EQ(doc["source_file"], kCopybook);
    EXPECT_EQ(doc["record_name"], "CUST-REC");
    EXPECT_EQ(doc["summary"]["row_count"], 4);
    EXPECT_EQ(doc["summary"]["field_count"], 14);
    const std::string seed = std::to_string(doc["seed"].get<std::int64_t>());
    const auto again = run_trellan({"gen-data", kCopybook, "-n", "4", "--seed", seed});
    ASSERT_EQ(again.status, 0);
    const Csv csv = read(again.out);
    ASSERT_EQ(csv.rows.size(), 4u);
    for (std::size_t r = 0; r < 4; ++r) EXPECT_EQ(csv.rows[r], doc["rows"][r].get<std::vector<std::string>>());
}

TEST(GenData, ListRecords) {
    const auto l = run_trellan({"gen-data", kCopybook, "--list-records"});
    ASSERT_EQ(l.status, 0) << l.err;
    const Json doc = Json::parse(l.out);
    EXPECT_EQ(doc, Json::parse(R"({"source_file": ")" + kCopybook + R"(", "records": [
        {"name": "CUST-REC", "level": 1, "size": 97},
        {"name": "ORDER-REC", "level": 1, "size": 18}]})"));
    // The listing wins over the other results; a value out of range is
    // refused all the same.
    const auto m = run_trellan({"gen-data", kCopybook, "--list-records", "--describe", "--record", "X"});
    EXPECT_EQ(m.status, 0) << m.err;
    EXPECT_EQ(m.out, l.out);
    const auto bad = run_trellan({"gen-data", kCopybook, "--list-records", "--blank-rate", "5"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "error: blank rate must be between 0.0 and 1.0, not 5.0\n");
}

TEST(GenData, RecordChoice) {
    const auto o = run_trellan({"gen-data", kCopybook, "--record", "order-rec", "-n", "2", "--seed", "1"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(header_line(o.out), "ORDER-NO,ORDER-CUST-ID,ORDER-AMOUNT");
    const auto n = run_trellan({"gen-data", kCopybook, "--record", "NONE-SUCH"});
    EXPECT_EQ(n.status, 1);
    EXPECT_EQ(n.out, "");
    EXPECT_EQ(n.err, "error: " + kCopybook + ": record 'NONE-SUCH' not found (available: CUST-REC, ORDER-REC)\n");
}

TEST(GenData, GenerationOptions) {
    const std::vector<std::string> base = {"gen-data", kCopybook, "-n", "6", "--seed", "3"};
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = run_trellan(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return read(r.out);
    };
    const Csv plain = run({});
    // Distinct cells in the unique columns.
    const Csv unique = run({"--unique", "CUST-ID", "--unique", "CUST-NAME", "-n", "200"});
    for (const char* name : {"CUST-ID", "CUST-NAME"}) {
        auto cells = column(unique, name);
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << name;
    }
    // Without level-88 values STATUS-CD takes other letters too.
    const Csv ignore = run({"--ignore-values", "-n", "200"});
    auto status = column(ignore, "STATUS-CD");
    EXPECT_TRUE(std::any_of(status.begin(), status.end(), [](const std::string& s) { return s != "A" && s != "C"; }));
    const Csv path_style = run({"--header-style", "path"});
    ASSERT_FALSE(path_style.header.empty());
    EXPECT_EQ(path_style.header.front(), "CUST-REC.CUST-ID");
    const Csv no_occurs = run({"--no-expand-occurs"});
    EXPECT_EQ(no_occurs.header.size(), plain.header.size() - 4);
    EXPECT_EQ(column(no_occurs, "PHONE-TYPE(1)").size(), 6u);
    EXPECT_TRUE(column(no_occurs, "PHONE-TYPE(2)").empty());
    EXPECT_EQ(run({"--max-occurs", "2"}).header.size(), plain.header.size() - 2);
    const Csv filler = run({"--include-filler"});
    EXPECT_EQ(filler.header.size(), plain.header.size() + 1);
    EXPECT_EQ(filler.header[7], "FILLER");
    const Csv redefines = run({"--include-redefines"});
    EXPECT_EQ(redefines.header.size(), plain.header.size() + 2);
    const Csv blank = run({"--blank-rate", "1"});
    ASSERT_EQ(blank.rows.size(), 6u);
    for (const auto& row : blank.rows)
        for (const auto& cell : row) EXPECT_EQ(cell, "");
    EXPECT_NE(run({"--no-semantic"}).rows, plain.rows);
}

TEST(GenData, OptionValuesRejected) {
    struct Case { std::vector<std::string> args; const char* message; };
    const Case cases[] = {
        {{"--rows", "-1"}, "error: rows must be 0 or more, not -1\n"},
        {{"--blank-rate", "nan"}, "error: blank rate must be between 0.0 and 1.0, not nan\n"},
        {{"--blank-rate", "1.5"}, "error: blank rate must be between 0.0 and 1.0, not 1.5\n"},
        {{"--max-occurs", "0"}, "error: max occurs must be 1 or more, not 0\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"gen-data", kCopybook};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = run_trellan(args);
        EXPECT_EQ(r.status, 2) << c.args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.message);
    }
    const auto zero = run_trellan({"gen-data", kCopybook, "--rows", "0"});
    EXPECT_EQ(zero.status, 0);
    EXPECT_EQ(zero.out, std::string(kHeader) + "\r\n");
}

TEST(GenData, OutputFiles) {
    const std::string dir = temp_dir();
    const std::string out = dir + "/out.csv";
    const auto stdout_run = run_trellan({"gen-data", kCopybook, "-n", "3", "--seed", "9"});
    const auto f = run_trellan({"gen-data", kCopybook, "-n", "3", "--seed", "9", "--output", out});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(f.out, "");
    EXPECT_EQ(trellan::platform::read_file(out), stdout_run.out);
    const auto missing = run_trellan({"gen-data", kCopybook, "-o", dir + "/no/such/dir/out.csv"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, StartsWith("error: Cannot write output file: cannot write " + dir + "/no/such/dir/out.csv: No such file or directory"));
    const std::string json = dir + "/out.json";
    const auto d = run_trellan({"gen-data", kCopybook, "--describe", "--compact", "-o", json, "--seed", "2"});
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.out, "");
    const std::string text = trellan::platform::read_file(json);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_EQ(Json::parse(text)["seed"], 2);
}

std::string write_file(const std::string& name, const std::string& bytes) {
    const std::string path = temp_dir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(GenData, BadInput) {
    struct Case { std::string name; std::string bytes; std::string message; };
    const std::string dir = temp_dir();
    const Case cases[] = {
        {"empty.cpy", "", "copybook is empty"},
        {"blank.cpy", " \n\t\n", "copybook is empty"},
        {"filler.cpy", "       01 FILLER.\n          05 A PIC X.\n", "no level-01 record layout found in copybook"},
        {"redef.cpy", "       01 R.\n          05 A PIC X(2).\n       01 S REDEFINES R.\n          05 B PIC X.\n", ""},
    };
    for (const auto& c : cases) {
        const std::string path = write_file(c.name, c.bytes);
        const auto r = run_trellan({"gen-data", path});
        if (c.message.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, "error: " + path + ": " + c.message + "\n");
    }
    const std::string bad = write_file("bad.cpy", "       01 R.\n          05 A PIC X VALUE '\xfe'.\n");
    EXPECT_THAT(run_trellan({"gen-data", bad}).err,
                StartsWith("error: Cannot read file (not valid UTF-8): " + bad + ": byte 0xFE at line 2, "));
    const auto d = run_trellan({"gen-data", dir});
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.err, "error: " + dir + ": is a directory\n");
    const std::string binary = write_file("binary.cpy", std::string("\x7f" "ELF\x01\x00\x00\x02", 8));
    const auto b = run_trellan({"gen-data", binary});
    EXPECT_EQ(b.status, 1);
    EXPECT_THAT(b.err, StartsWith("error: " + binary + ": "));
    const std::string redef = write_file("under.cpy", "       01 R.\n          05 A PIC X(2).\n          05 B REDEFINES A.\n"
                                         "             10 B1 PIC X(2).\n");
    const auto u = run_trellan({"gen-data", redef, "--no-expand-occurs", "-n", "1", "--seed", "1"});
    EXPECT_EQ(u.status, 0);
    EXPECT_EQ(header_line(u.out), "A");
}

TEST(GenData, LargeAndCappedLayouts) {
    std::string big = "       01 BIG-REC.\n";
    for (int i = 0; i < 100000; ++i) big += "          05 F" + std::to_string(i) + " PIC X.\n";
    const std::string path = write_file("big.cpy", big);
    const auto l = run_trellan({"gen-data", path, "--list-records"});
    EXPECT_EQ(l.status, 0) << l.err;
    EXPECT_EQ(Json::parse(l.out)["records"][0]["size"], 100000);
    const auto g = run_trellan({"gen-data", path, "-n", "1"});
    EXPECT_EQ(g.status, 0) << g.err.substr(0, 200);
    const std::string occurs = write_file("occurs.cpy", "       01 T.\n          05 E OCCURS 99999999 TIMES PIC X.\n");
    const auto o = run_trellan({"gen-data", occurs, "-n", "1", "--seed", "1"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(read(o.out).header.size(), 10000u);
    const std::string nested = write_file("nested.cpy",
                                          "       01 N.\n          05 A OCCURS 1000 TIMES.\n"
                                          "             10 B OCCURS 1000 TIMES PIC X.\n");
    const auto n = run_trellan({"gen-data", nested, "-n", "1"});
    EXPECT_EQ(n.status, 1);
    EXPECT_THAT(n.err, StartsWith("error: N: the record yields more than 100000"));
}

TEST(GenData, FragmentFormats) {
    const std::string seq = write_file("seq.cpy",
                                       "000100 01  SEQ-REC.                                                     SEQ00001\n"
                                       "000200     05  SEQ-A   PIC X(4).                                        SEQ00001\n");
    const auto s = run_trellan({"gen-data", seq, "-n", "1", "--seed", "1"});
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(header_line(s.out), "SEQ-A");
    const std::string free = write_file("free.cpy",
                                        "01 FREE-REC.\n  05 A-FIELD-WHOSE-NAME-IS-LONG-ENOUGH-TO-PASS-COLUMN-SEVENTY-TWO"
                                        "  PIC X(3).\n  05 B PIC 9.\n");
    const auto f = run_trellan({"gen-data", free, "--list-records"});
    EXPECT_EQ(f.status, 0) << f.err;
    EXPECT_EQ(Json::parse(f.out)["records"][0]["size"], 4);
}

TEST(GenData, NistCorpus) {
    const std::vector<std::string> files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    const std::vector<std::vector<std::string>> extras = {{"--list-records"}, {"--describe", "--rows", "3"}};
    trellan_test::for_each_program_run(
        files,
        [&](const std::string& file) {
            std::vector<std::vector<std::string>> runs;
            for (const std::vector<std::string>& extra : extras) {
                runs.push_back({"gen-data", file});
                runs.back().insert(runs.back().end(), extra.begin(), extra.end());
            }
            return runs;
        },
        [&](const std::string& file, std::vector<RunResult>& runs) {
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const RunResult& r = runs[i];
                if (r.status == 0) continue;
                EXPECT_EQ(r.status, 1) << file << " " << extras[i][0] << ": " << r.err;
                EXPECT_THAT(r.err, StartsWith("error: ")) << file;
            }
        });
}


TEST(GenData, ProcedureTextCopybookIsAnError) {
    const std::string path = write_file("PROCS.cpy",
                                        "       PARA-1.\n           MOVE 1 TO WS-A.\n           MOVE WS-B TO WS-C.\n"
                                        "       PARA-2.\n           DISPLAY 'X'.\n");
    const auto r = run_trellan({"gen-data", path, "-n", "2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("error: " + path + ": no level-01 record layout found in copybook"));
}

TEST(GenData, TabsPushingTextPastColumn72AreWarnedAboutByLine) {
    const std::string path = write_file("TABBED.cpy",
                                        "       01  REC.\n"
                                        "           05  KEPT\tPIC X(4).\n"
                                        "           05  CUT\t\t\t\t\t\t\t\tPIC X(8).\n");
    const auto r = run_trellan({"gen-data", path, "-n", "1", "--seed", "1", "--tab-width", "8"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(header_line(r.out), "KEPT,CUT");
    EXPECT_EQ(r.err, "warning: " + path +
                         ": Line 3: text beyond column 72 dropped from a line with tab characters (tabs expand to "
                         "stops of 8; --tab-width N sets another width)\n");
    // Unasked, the file is read at the width at which it fits.
    const auto fitted = run_trellan({"gen-data", path, "-n", "1", "--seed", "1"});
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    EXPECT_EQ(header_line(fitted.out), "KEPT,CUT");
    EXPECT_EQ(fitted.err, "warning: " + path +
                              ": tabs read at stops of 4: at stops of 8 its lines would pass column 72 (--tab-width N "
                              "sets the width)\n");
}

TEST(GenData, RowsStreamUnderAnAddressSpaceLimit) {
    // Ten rows of a field of almost a gigabyte, under 8 GB of address space:
    // memory grows with one row, never rows times the declared size.
    const std::string path = write_file("HUGE.cpy", "       01  REC.\n           05  BLOB PIC X(999999999).\n"
                                                    "           05  STARS PIC X(9) VALUE ALL '*'.\n");
    const std::string out = temp_dir() + "/huge.csv";
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's shadow memory needs far more address space than
    // any such limit: the sanitizer tree runs the same generation unlimited.
    const std::string limit;
#else
    const std::string limit = "ulimit -v 8388608 && ";
#endif
    for (const char* mode : {"", " --describe"}) {
        const std::string command = limit + "'" + std::string(TRELLAN_BIN) + "' gen-data '" + path +
                                    "' -n 10 --seed 3" + mode + " -o '" + out + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(out, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (*mode == '\0') {
            const Csv csv = read(text);
            ASSERT_EQ(csv.rows.size(), 10u);
            for (const auto& row : csv.rows) EXPECT_EQ(row[1], "*********");
        } else {
            const Json doc = Json::parse(text);
            EXPECT_EQ(doc["summary"]["row_count"], 10);
            EXPECT_EQ(doc["rows"][9][1], "*********");
        }
    }
}

}  // namespace
