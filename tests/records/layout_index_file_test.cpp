// Indexing a source file: real files in a temporary directory, copybook
// expansion in strict and non-strict mode, the errors and their causes; and
// a fixture program with its copybook directory, whose resolved facts are
// a golden table.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "records/errors.h"
#include "temp_dir.h"
#include "records/layout_index.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "preprocess/errors.h"

namespace {

namespace fs = std::filesystem;
using namespace trellan::records;
using trellan::platform::Json;
using Strings = std::vector<std::string>;

using trellan_test::TempDir;

// A fixed-format program whose WORKING-STORAGE holds `entries` (each line
// already indented to area A or B).
std::string fixed_program(const std::string& entries) {
    // The entries follow WS-OWN-A directly, so a level 05 entry joins WS-OWN while a level 01
    // entry starts a new record. Each entry must end with a newline, or the PROCEDURE DIVISION
    // header would run on in its last line.
    return "       IDENTIFICATION DIVISION.\n"
           "       PROGRAM-ID. T.\n"
           "       DATA DIVISION.\n"
           "       WORKING-STORAGE SECTION.\n"
           "       01  WS-OWN.\n"
           "           05  WS-OWN-A         PIC X.\n" +
           entries +
           "       PROCEDURE DIVISION.\n"
           "           STOP RUN.\n";
}

// An absent value becomes JSON null, so it differs from a stored 0 when compared with the golden
// table.
Json opt_json(const std::optional<std::int64_t>& v) { return v ? Json(*v) : Json(nullptr); }

// The top-level records of every section, in indexing order.
Strings names_of_records(const ProgramLayoutIndex& ix) {
    Strings out;
    for (const auto& [key, records] : ix._section_records())
        for (const auto* r : records) out.push_back(r->name);
    return out;
}

// It starts at level 01, so copying it after WS-OWN-A adds a second record instead of extending
// WS-OWN.
const std::string kCopyRecord = "       01  CPY-REC.\n           05  CPY-FIELD        PIC X(4).\n";

// The message of the ProgramLayoutError that `call` throws, and the text of
// its nested cause ("" when none).
template <class Call>
std::pair<std::string, std::string> layout_error_of(Call&& call) {
    try {
        call();
    } catch (const ProgramLayoutError& e) {
        std::string cause;
        // rethrow_if_nested simply returns when e carries no nested exception, which leaves the
        // cause empty.
        try {
            std::rethrow_if_nested(e);
        } catch (const std::exception& nested) {
            cause = nested.what();
        }
        return {e.what(), cause};
    }
    // Reached only when the call returns normally. An exception of another type is not caught here
    // and goes on to the calling test.
    ADD_FAILURE() << "no ProgramLayoutError";
    return {};
}

TEST(LayoutIndexFromFile, NoSuchFile) {
    TempDir tmp;
    // A path that exists but is not a regular file must be reported like a missing one. Opening a
    // FIFO for reading normally blocks until a writer appears, so from_file has to reject it
    // before trying to read, or this test would hang.
    const std::string fifo = tmp.path("pipe.cbl");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string copy = tmp.dir("copy");
    for (const std::string& path : {tmp.path("missing.cbl"), tmp.dir("a-dir"), fifo}) {
        // No expansion, strict and non-strict: the lenient mode forgives copybook problems, not a
        // missing source, so all three must give the same message and no cause.
        for (const FromFileOptions& options : {FromFileOptions{}, FromFileOptions{.copybook_paths = {copy}},
                                               FromFileOptions{.copybook_paths = {copy}, .strict_copybooks = false}}) {
            auto [message, cause] = layout_error_of([&] { ProgramLayoutIndex::from_file(path, options); });
            EXPECT_EQ(message, path + ": no such file");
            EXPECT_EQ(cause, "");
        }
    }
}

TEST(LayoutIndexFromFile, WithoutCopy) {
    TempDir tmp;
    const std::string path = tmp.file("prog.cbl", fixed_program(""));
    // Leaving copybook_paths out and initializing it with empty braces must give the same result.
    for (const FromFileOptions& options : {FromFileOptions{}, FromFileOptions{.copybook_paths = {}}}) {
        ProgramLayoutIndex ix = ProgramLayoutIndex::from_file(path, options);
        ASSERT_NE(ix.ast(), nullptr);
        EXPECT_EQ(ix.ast()->program_name, "T");
        EXPECT_TRUE(ix.unresolved.empty());
        EXPECT_TRUE(ix.ambiguities.empty());
        EXPECT_EQ(ix.section_of("WS-OWN-A"), "working_storage");
    }
}

TEST(LayoutIndexFromFile, KeepsTheErrorsOfItsParse) {
    TempDir tmp;
    // The incomplete MOVE stands on the seventh line, which is the line number expected below.
    // COPY NOWHERE makes the expansion fail under the second set of options, so that the
    // unexpanded source is what gets parsed.
    const std::string broken = "       IDENTIFICATION DIVISION.\n"
                               "       PROGRAM-ID. T.\n"
                               "       DATA DIVISION.\n"
                               "       WORKING-STORAGE SECTION.\n"
                               "       01  WS-A PIC X.\n"
                               "       PROCEDURE DIVISION.\n"
                               "           MOVE 'A' TO .\n"
                               "           COPY NOWHERE.\n"
                               "           STOP RUN.\n";
    const std::string path = tmp.file("broken.cbl", broken);
    // Unexpanded, and parsed again unexpanded after a missing copybook.
    for (const FromFileOptions& options :
         {FromFileOptions{}, FromFileOptions{.copybook_paths = {tmp.dir("copy")}, .strict_copybooks = false}}) {
        const ProgramLayoutIndex ix = ProgramLayoutIndex::from_file(path, options);
        // Exactly one error: the COPY left in place must not add its own, and the repeated parse
        // must not report the MOVE twice.
        ASSERT_EQ(ix.parse_errors.size(), 1u);
        EXPECT_NE(std::string(ix.parse_errors[0].what()).find("MOVE"), std::string::npos);
        EXPECT_EQ(ix.parse_errors[0].line_number(), 7);
        // The tree the errors came with is indexed all the same.
        EXPECT_NE(ProgramLayoutIndex::build(*ix.ast()).section_of("WS-A"), std::nullopt);
        // The errors belong to the parse that from_file runs. An index built from a bare tree has
        // none to carry, even when the tree came from faulty source.
        EXPECT_TRUE(ProgramLayoutIndex::build(*ix.ast()).parse_errors.empty());
    }
    EXPECT_TRUE(ProgramLayoutIndex::from_file(tmp.file("ok.cbl", fixed_program(""))).parse_errors.empty());
}

TEST(LayoutIndexFromFile, AllMembersFound) {
    TempDir tmp;
    const std::string copy = tmp.dir("copy");
    tmp.file("copy/CPYREC.cpy", kCopyRecord);
    const std::string path = tmp.file("prog.cbl", fixed_program("           COPY CPYREC.\n"));
    for (bool strict : {true, false}) {
        // The first directory holds no copybook, so the member is found only if the search goes on
        // to the second. Strictness must make no difference when every member is found.
        ProgramLayoutIndex ix = ProgramLayoutIndex::from_file(
            path, {.copybook_paths = {tmp.dir("empty"), copy}, .strict_copybooks = strict});
        ASSERT_NE(ix.record_named("CPY-REC"), nullptr);
        const ResolvedField* f = ix.resolve("CPY-FIELD OF CPY-REC");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->section(), "working_storage");
        // PIC X(4) takes four bytes, which shows that the copied text was parsed and laid out, not
        // just its names registered.
        EXPECT_EQ(f->description().size, 4);
        EXPECT_TRUE(ix.unresolved.empty());
    }
}

TEST(LayoutIndexFromFile, MissingMember) {
    TempDir tmp;
    const std::string copy = tmp.dir("copy");
    const std::string path = tmp.file("prog.cbl", fixed_program("           COPY NOSUCH.\n"));

    // strict_copybooks is left at its default here, so the throw also shows that strict is the
    // default.
    auto [message, cause] =
        layout_error_of([&] { ProgramLayoutIndex::from_file(path, {.copybook_paths = {copy}}); });
    ASSERT_FALSE(cause.empty());
    EXPECT_EQ(message, path + ": unresolved copybook dependency: " + cause);
    // layout_error_of keeps only texts, so the call is repeated to check the type of the nested
    // exception. Should nothing be thrown here, the block passes silently, but the call above
    // would already have recorded a failure.
    try {
        ProgramLayoutIndex::from_file(path, {.copybook_paths = {copy}});
    } catch (const ProgramLayoutError& e) {
        EXPECT_THROW(std::rethrow_if_nested(e), trellan::preprocess::CopybookNotFoundError);
    }

    ProgramLayoutIndex ix = ProgramLayoutIndex::from_file(path, {.copybook_paths = {copy}, .strict_copybooks = false});
    EXPECT_NE(ix.record_named("WS-OWN"), nullptr);
    // The whole list is compared, so a record made up for the missing copybook would fail the test
    // as well.
    EXPECT_EQ(names_of_records(ix), Strings{"WS-OWN"});
    // Fatal, because back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(ix.unresolved.empty());
    EXPECT_EQ(ix.unresolved.back(), "copybooks not expanded: " + cause);
}

TEST(LayoutIndexFromFile, CopybookThatIncludesItself) {
    TempDir tmp;
    const std::string copy = tmp.dir("copy");
    // The record stands before the inner COPY, so a partial expansion would already contain
    // CPY-REC when the cycle is met.
    tmp.file("copy/LOOP.cpy", kCopyRecord + "           COPY LOOP.\n");
    const std::string path = tmp.file("prog.cbl", fixed_program("           COPY LOOP.\n"));

    auto [message, cause] =
        layout_error_of([&] { ProgramLayoutIndex::from_file(path, {.copybook_paths = {copy}}); });
    ASSERT_FALSE(cause.empty());
    EXPECT_EQ(message, path + ": unresolved copybook dependency: " + cause);
    try {
        ProgramLayoutIndex::from_file(path, {.copybook_paths = {copy}});
    } catch (const ProgramLayoutError& e) {
        // A cycle gets the same outer message as a missing member. Only the nested type tells the
        // two apart.
        EXPECT_THROW(std::rethrow_if_nested(e), trellan::preprocess::CircularReferenceError);
    }

    ProgramLayoutIndex ix = ProgramLayoutIndex::from_file(path, {.copybook_paths = {copy}, .strict_copybooks = false});
    // The lenient mode gives up the expansion as a whole: CPY-REC is absent although its text
    // comes before the point of failure, while the program's own record is still indexed.
    EXPECT_EQ(ix.record_named("CPY-REC"), nullptr);
    EXPECT_NE(ix.record_named("WS-OWN"), nullptr);
    EXPECT_EQ(ix.unresolved.back(), "copybooks not expanded: " + cause);
}

// Only missing and circular copybooks are turned into a ProgramLayoutError or, in lenient mode, a
// note in unresolved. These two errors must reach the caller with their own types in both modes.
TEST(LayoutIndexFromFile, OtherExpansionFailuresPropagate) {
    TempDir tmp;
    const std::string copy = tmp.dir("copy");
    // A chain of 102 copybooks, each including the next: deeper than 100.
    for (int i = 0; i < 102; ++i)
        tmp.file("copy/C" + std::to_string(i) + ".cpy", "           COPY C" + std::to_string(i + 1) + ".\n");
    // The chain ends in a real record, so depth is the only thing that can go wrong. Without this
    // file the last COPY would name a missing member.
    tmp.file("copy/C102.cpy", kCopyRecord);
    const std::string deep = tmp.file("deep.cbl", fixed_program("           COPY C0.\n"));
    // This file exists, but one level above the copybook directory, so the error must come from
    // the path leaving that directory and not from a failed search.
    tmp.file("x.cpy", kCopyRecord);
    const std::string escaping = tmp.file("escape.cbl", fixed_program("           COPY '../x'.\n"));
    for (bool strict : {true, false}) {
        EXPECT_THROW(ProgramLayoutIndex::from_file(deep, {.copybook_paths = {copy}, .strict_copybooks = strict}),
                     trellan::preprocess::NestingDepthError);
        EXPECT_THROW(ProgramLayoutIndex::from_file(escaping, {.copybook_paths = {copy}, .strict_copybooks = strict}),
                     trellan::preprocess::CopybookPathRejectedError);
    }
}

TEST(LayoutIndexFromFile, NotAProgramSaysWhy) {
    TempDir tmp;
    struct Case {
        const char* name;
        const char* text;
        const char* reason;
    };
    // Whitespace alone counts as empty, so the blank file and the zero-length file share one
    // reason.
    const Case cases[] = {
        {"notes.txt", "just some notes, no divisions at all\n", "no IDENTIFICATION DIVISION found"},
        {"blank.cbl", "   \n\n", "the file is empty"},
        {"empty.cbl", "", "the file is empty"},
    };
    for (const Case& c : cases) {
        const std::string path = tmp.file(c.name, c.text);
        // Confirms the starting point: the parser gives neither a tree nor an error for these
        // texts, so the reason in the message cannot be copied from a parse error.
        const trellan::parsers::ParseResult parsed = trellan::parsers::parse_cobol_file(path);
        ASSERT_EQ(parsed.ast, nullptr) << c.name;
        ASSERT_TRUE(parsed.errors.empty()) << c.name;
        // The second set of options takes the expansion route. With nothing to copy it must end in
        // the same message, and with no copybook error to nest.
        for (const FromFileOptions& options :
             {FromFileOptions{}, FromFileOptions{.copybook_paths = {tmp.dir("copy")}}}) {
            auto [message, cause] = layout_error_of([&] { ProgramLayoutIndex::from_file(path, options); });
            EXPECT_EQ(message, path + " did not produce a program AST: " + c.reason);
            EXPECT_EQ(cause, "");
        }
    }
}

TEST(LayoutIndexFromFile, NotAProgramAfterAFailedExpansionNestsTheCopybookError) {
    TempDir tmp;
    // The only line is a COPY that cannot be expanded. The lenient mode gets past that, but the
    // text left over is no program, so the earlier copybook error is kept as the cause.
    const std::string path = tmp.file("notes.txt", "           COPY NOSUCH.\n");
    auto [message, cause] = layout_error_of([&] {
        ProgramLayoutIndex::from_file(path, {.copybook_paths = {tmp.dir("copy")}, .strict_copybooks = false});
    });
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(message.rfind(path + " did not produce a program AST: ", 0), 0u) << message;
    EXPECT_NE(cause.find("NOSUCH"), std::string::npos) << cause;
}

TEST(LayoutIndexFromFile, InvalidUtf8AndLineEnds) {
    TempDir tmp;
    const std::string copy = tmp.dir("copy");
    // The byte 0xFF never occurs in valid UTF-8. As a level 05 entry the field becomes part of
    // WS-OWN.
    std::string source = fixed_program("           05  WS-BAD           PIC X(3) VALUE '\xff'.\n");
    std::string crlf;
    // Every line end becomes CR LF, so one file covers both the foreign line ends and the invalid
    // byte.
    for (char c : source) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const std::string path = tmp.file("bad.cbl", crlf);
    // The source is read once without and once with copybook paths, and both routes must treat the
    // bytes alike.
    for (const FromFileOptions& options : {FromFileOptions{}, FromFileOptions{.copybook_paths = {copy}}}) {
        ProgramLayoutIndex ix = ProgramLayoutIndex::from_file(path, options);
        const ResolvedField* f = ix.resolve("WS-BAD");
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->description().value_clause);
        // EF BF BD is the UTF-8 form of U+FFFD, the replacement character: the bad byte is
        // replaced, not dropped, and the parse goes on.
        EXPECT_NE(f->description().value_clause->find("\xef\xbf\xbd"), std::string::npos) << *f->description().value_clause;
    }
}

// --- the fixture program --------------------------------------------------------------

const std::string kFixtureDir = std::string(TRELLAN_TEST_DATA_DIR) + "/records/layout_index/";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string here, not an exception.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

TEST(LayoutIndexFromFile, FixtureProgramMatchesTheGoldenTable) {
    // Strict by default, so a copybook missing from the fixture directory throws here instead of
    // showing up as differences from the table.
    ProgramLayoutIndex ix =
        ProgramLayoutIndex::from_file(kFixtureDir + "ORDERS.cbl", {.copybook_paths = {kFixtureDir + "copy"}});
    const Json golden = trellan::platform::read_json(read_text(kFixtureDir + "orders_golden.json"));
    ASSERT_TRUE(golden.is_object());
    // A lower bound, so that a golden file cut short cannot pass by having little to compare.
    ASSERT_GE(golden.at("names").size(), 12u);
    for (const auto& [name, expected] : golden.at("names").items()) {
        const ResolvedField* f = ix.resolve(name);
        // Stays null when the name does not resolve, so a null in the golden table means that the
        // name must resolve to nothing.
        Json actual = nullptr;
        if (f) actual = Json{{"section", f->section()}, {"record", f->record().name}, {"field", f->description().to_dict()}};
        EXPECT_EQ(actual, expected) << name << ":\n" << trellan::platform::write_json(actual, 2);
    }
    for (const auto& [file, expected] : golden.at("files").items()) {
        const FileFacts* facts = ix.file_facts(file);
        ASSERT_NE(facts, nullptr) << file;
        // A dash in the golden table stands for a clause the program does not give, here and for
        // the status field.
        EXPECT_EQ(facts->organization.value_or("-"), expected.at("organization").get<std::string>()) << file;
        EXPECT_EQ(facts->file_status_field.value_or("-"), expected.at("file_status_field").get<std::string>())
            << file;
        // Compared as a list, so the order of the record names counts too.
        EXPECT_EQ(facts->record_names, expected.at("record_names").get<Strings>()) << file;
        EXPECT_EQ(opt_json(facts->record_contains), expected.at("record_contains")) << file;
        EXPECT_EQ(opt_json(facts->record_contains_min), expected.at("record_contains_min")) << file;
        EXPECT_EQ(opt_json(facts->record_contains_max), expected.at("record_contains_max")) << file;
        EXPECT_EQ(Json(facts->alternate_keys), expected.at("alternate_keys")) << file;
    }
    // Nothing may be left unresolved, which would otherwise go unnoticed for names the table does
    // not list.
    EXPECT_TRUE(ix.unresolved.empty());
}

}  // namespace
