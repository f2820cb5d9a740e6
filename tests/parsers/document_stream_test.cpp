// The documents of parsed programs written to a text sink are the text of
// the built documents (same members, same order, each member once).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "corpus.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace {

using namespace trellan;
using platform::Json;

// The sink is given text to write into and fills it while write_dict runs, so text is declared
// first and outlives the sink. An empty indent stands for the layout write_json uses when it is
// called without one, and 2 for the indented layout. The indent must be the same on both sides of
// a comparison, or equal documents would differ in blanks.
std::string streamed(const models::CobolProgram& program, std::optional<int> indent) {
    std::string text;
    platform::JsonTextSink sink(text, indent);
    program.write_dict(sink);
    return text;
}

// The two sides are compared as text, not as Json values, so a member that is written twice or in
// another order shows up as a difference. The tree is built once and serves both layouts. The
// checks are EXPECTs, so a mismatch in the compact text still lets the indented text be compared,
// and label tells which program it was.
void expect_streams_as_built(const models::CobolProgram& program, const std::string& label) {
    const Json built = program.to_dict();
    EXPECT_EQ(streamed(program, std::nullopt), platform::write_json(built)) << label;
    EXPECT_EQ(streamed(program, 2), platform::write_json(built, 2)) << label;
}

// Contained programs, an FD and an SD, level 88 and 66 entries, OCCURS with
// keys and indexes, and EXEC SQL, CICS and DLI blocks.
const char* const kProgram = R"(       IDENTIFICATION DIVISION.
       PROGRAM-ID. OUTER.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT IN-FILE ASSIGN TO 'IN.DAT'.
           SELECT SORT-FILE ASSIGN TO 'SORT.TMP'.
       DATA DIVISION.
       FILE SECTION.
       FD  IN-FILE
           LABEL RECORDS ARE STANDARD
           BLOCK CONTAINS 2 TO 10 RECORDS
           RECORD CONTAINS 40 TO 80 CHARACTERS
           RECORDING MODE IS F
           DATA RECORDS ARE IN-REC.
       01  IN-REC.
           05  IN-TYPE        PIC X.
               88  IN-HEADER  VALUE 'H'.
               88  IN-DETAIL  VALUE 'A' THRU 'F', 'X'.
           05  IN-AMOUNT      PIC S9(7)V99 COMP-3.
       SD  SORT-FILE.
       01  SORT-REC           PIC X(80).
       WORKING-STORAGE SECTION.
           EXEC SQL INCLUDE SQLCA END-EXEC.
       01  WS-COUNT           PIC 9(3) VALUE ZERO.
       01  WS-TABLE.
           05  WS-ROW OCCURS 1 TO 50 TIMES DEPENDING ON WS-COUNT
                   ASCENDING KEY IS WS-KEY INDEXED BY WS-IX WS-JX.
               10  WS-KEY     PIC X(4).
               10  WS-VAL     PIC ZZ,ZZ9.99-.
       01  WS-DATE            PIC 9(8).
       01  WS-PARTS REDEFINES WS-DATE.
           05  WS-YEAR        PIC 9(4).
           05  WS-MONTH       PIC 99.
       66  WS-YM RENAMES WS-YEAR THRU WS-MONTH.
       PROCEDURE DIVISION.
       MAIN-SECTION SECTION.
       MAIN-PARA.
           EXEC SQL DECLARE C1 CURSOR FOR SELECT A FROM T END-EXEC.
           EXEC SQL OPEN C1 END-EXEC.
           EXEC SQL FETCH C1 INTO :WS-KEY, :WS-VAL END-EXEC.
           EXEC SQL SELECT NAME INTO :WS-KEY FROM EMP WHERE ID = :WS-COUNT
           END-EXEC.
           EXEC SQL PREPARE S1 FROM :WS-DATE END-EXEC.
           EXEC SQL COMMIT WORK END-EXEC.
           EXEC SQL DECLARE EMP TABLE (ID INTEGER NOT NULL,
                NAME CHAR(20)) END-EXEC.
           EXEC CICS SEND MAP('MAP1') MAPSET('SET1') RESP(WS-COUNT) ERASE
           END-EXEC.
           EXEC DLI GU USING PCB(1) SEGMENT(ROOT) INTO(WS-DATE) END-EXEC.
           IF WS-COUNT > 1
              PERFORM VARYING WS-IX FROM 1 BY 1 UNTIL WS-IX > 5
                 MOVE WS-KEY (WS-IX) TO WS-DATE
              END-PERFORM
           ELSE
              CALL 'SUBPROG' USING BY CONTENT WS-DATE
           END-IF.
           STOP RUN.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNER.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       01  INNER-X            PIC X.
       PROCEDURE DIVISION.
           DISPLAY INNER-X.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. INNERMOST.
       PROCEDURE DIVISION.
           EXIT PROGRAM.
       END PROGRAM INNERMOST.
       END PROGRAM INNER.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. SIBLING.
       PROCEDURE DIVISION.
           GOBACK.
       END PROGRAM SIBLING.
       END PROGRAM OUTER.
)";

// The source nests programs to two depths: INNER and SIBLING stand directly in OUTER, and
// INNERMOST stands in INNER. It is parsed with default options, so the columns of the raw string
// matter: code begins in column 8 or later. The test needs a tree but does not require an empty
// error list.
TEST(DocumentStream, ProgramWithEveryKindOfEntry) {
    parsers::ParseResult result = parsers::parse_cobol(kProgram);
    ASSERT_TRUE(result.ast);
    expect_streams_as_built(*result.ast, "inline program");
    // The document holds what the test is about.
    const std::string text = platform::write_json(result.ast->to_dict());
    // Equal texts alone would prove little, since an entry the parser had dropped would be absent
    // from both sides. Looking for these names in the built document shows that the nested
    // programs, the level 88 and 66 entries, OCCURS with its keys and the EXEC blocks really went
    // through the comparison.
    for (const char* part : {"\"contained_programs\"", "\"INNERMOST\"", "\"SIBLING\"",
                             "\"ConditionNameItem\"", "\"RenamesItem\"", "\"OccursClause\"", "\"EXEC_CICS\"",
                             "\"EXEC_IMS\"", "\"sql_text\"", "\"key_clauses\""})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

// These files pass through both layouts, as the inline program does. The name doubles as the
// failure label, because one loop covers them all.
TEST(DocumentStream, Fixtures) {
    for (const char* name : {"parsers/data_division_fixture.cbl", "parsers/procedure_e2e.cbl", "cli/fixed.cbl",
                             "cli/free.cbl", "cli/parse_errors.cbl", "cli/query_sections.cbl",
                             "cli/query_paragraphs.cbl"}) {
        const std::string path = std::string(TRELLAN_TEST_DATA_DIR) + "/" + name;
        parsers::ParserOptions options;
        // The source format is not detected here but set by name: cli/free.cbl is read as free
        // form and the other files as fixed columns.
        options.free_form = std::string(name) == "cli/free.cbl";
        parsers::ParseResult result = parsers::parse_cobol_file(path, options);
        // Without a tree there is nothing to write, so such a file is passed over and does not
        // fail the test. A file that has errors but still yields a tree is compared like the
        // others.
        if (!result.ast) continue;
        expect_streams_as_built(*result.ast, name);
    }
}

// The corpus run compares the compact layout alone; the indented one is covered by the two tests
// above. The path is the label, so a failure names the file.
TEST(DocumentStream, EveryCorpusProgram) {
    const std::vector<std::string> files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    for (const std::string& path : files) {
        parsers::ParseResult result = parsers::parse_cobol_file(path);
        if (!result.ast) continue;
        const Json built = result.ast->to_dict();
        EXPECT_EQ(streamed(*result.ast, std::nullopt), platform::write_json(built)) << path;
    }
}

}  // namespace
