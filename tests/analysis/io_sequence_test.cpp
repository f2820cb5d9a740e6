// The I/O sequence check: a row per rule, the joins of IF, EVALUATE and the
// phrases, PERFORM loops, GO TO loops, SORT procedures, which programs are
// entered again after EXIT PROGRAM and what only those later calls find,
// dispatch items, the budget, the document, and a table of control shapes
// whose walk enters exactly the procedures the control model reaches.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "analysis/dead_code.h"
#include "analysis/io_sequence.h"
#include "analysis/program_flow/control_model.h"
#include "cobol_text.h"
#include "platform/json.h"

namespace trellan::analysis {
namespace {

using analysis_test::fixed_program;
using analysis_test::parse_clean;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using platform::Json;

const std::string kFiles =
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT A-FILE ASSIGN TO \"A.DAT\".\n"
    "           SELECT B-FILE ASSIGN TO \"B.DAT\".\n"
    "           SELECT X-FILE ASSIGN TO \"X.DAT\"\n"
    "               ORGANIZATION IS INDEXED\n"
    "               ACCESS MODE IS DYNAMIC\n"
    "               RECORD KEY IS X-KEY.\n"
    "           SELECT S-FILE ASSIGN TO \"S.TMP\".\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  A-FILE.\n"
    "       01  A-REC PIC X(80).\n"
    "       FD  B-FILE.\n"
    "       01  B-REC PIC X(80).\n"
    "       FD  X-FILE.\n"
    "       01  X-REC.\n"
    "           05 X-KEY PIC X(8).\n"
    "           05 FILLER PIC X(72).\n"
    "       SD  S-FILE.\n"
    "       01  S-REC.\n"
    "           05 S-KEY PIC X(8).\n"
    "           05 FILLER PIC X(72).\n";

IOSequenceReport run(const std::vector<std::string>& procedure, std::int64_t budget = 0) {
    auto program = parse_clean(fixed_program("IOSEQ", {"01  W PIC 9 VALUE 0."}, procedure, kFiles));
    IOSequenceAnalyzer analyzer;
    if (budget) analyzer.set_visit_budget(budget);
    return analyzer.analyze(*program);
}

// "RULE severity FILE OPERATION PARAGRAPH STATES", UNUSED_FILE left out
// unless asked for.
std::vector<std::string> findings(const IOSequenceReport& report, bool unused = false) {
    std::vector<std::string> out;
    for (const IOSequenceFinding& f : report.findings) {
        if (f.rule == "UNUSED_FILE" && !unused) continue;
        std::string states;
        for (const std::string& s : f.states) states += (states.empty() ? "" : ",") + s;
        out.push_back(f.rule + " " + f.severity + " " + f.file + " " + f.operation + " " + f.paragraph.value_or("-") +
                      " " + (states.empty() ? "-" : states));
    }
    return out;
}

struct Row {
    const char* name;
    std::vector<std::string> procedure;
    std::vector<std::string> expected;
};

class IOSequenceRules : public ::testing::TestWithParam<Row> {};

TEST_P(IOSequenceRules, FindsExactlyTheExpectedFindings) {
    const Row& row = GetParam();
    EXPECT_THAT(findings(run(row.procedure)), ElementsAreArray(row.expected)) << row.name;
}

const Row kRows[] = {
    {"read_while_closed",
     {"P-MAIN.", "READ A-FILE AT END MOVE 1 TO W END-READ", "STOP RUN."},
     {"READ_NOT_OPEN_INPUT error A-FILE READ P-MAIN CLOSED"}},
    {"read_after_open_in_one_if_arm",
     {"P-MAIN.", "IF W = 0 OPEN INPUT A-FILE END-IF", "READ A-FILE AT END MOVE 1 TO W END-READ", "CLOSE A-FILE",
      "STOP RUN."},
     {"READ_NOT_OPEN_INPUT warning A-FILE READ P-MAIN CLOSED,INPUT",
      "CLOSE_WHILE_CLOSED warning A-FILE CLOSE P-MAIN CLOSED,INPUT"}},
    {"start_while_open_output",
     {"P-MAIN.", "OPEN OUTPUT X-FILE", "START X-FILE KEY IS = X-KEY INVALID KEY MOVE 1 TO W END-START",
      "CLOSE X-FILE", "STOP RUN."},
     {"READ_NOT_OPEN_INPUT error X-FILE START P-MAIN OUTPUT"}},
    {"write_while_open_input",
     {"P-MAIN.", "OPEN INPUT A-FILE", "WRITE A-REC", "CLOSE A-FILE", "STOP RUN."},
     {"WRITE_NOT_OPEN_OUTPUT error A-FILE WRITE P-MAIN INPUT"}},
    {"write_sequential_in_i_o",
     {"P-MAIN.", "OPEN I-O A-FILE", "WRITE A-REC", "CLOSE A-FILE", "STOP RUN."},
     {"WRITE_NOT_OPEN_OUTPUT error A-FILE WRITE P-MAIN I-O"}},
    {"write_indexed_in_i_o_is_allowed",
     {"P-MAIN.", "OPEN I-O X-FILE", "WRITE X-REC INVALID KEY MOVE 1 TO W END-WRITE", "CLOSE X-FILE", "STOP RUN."},
     {}},
    {"write_extend_is_allowed",
     {"P-MAIN.", "OPEN EXTEND A-FILE", "WRITE A-REC", "CLOSE A-FILE", "STOP RUN."},
     {}},
    {"rewrite_while_open_input",
     {"P-MAIN.", "OPEN INPUT A-FILE", "REWRITE A-REC", "CLOSE A-FILE", "STOP RUN."},
     {"REWRITE_NOT_OPEN_IO error A-FILE REWRITE P-MAIN INPUT"}},
    {"delete_while_open_input",
     {"P-MAIN.", "OPEN INPUT X-FILE", "DELETE X-FILE INVALID KEY MOVE 1 TO W END-DELETE", "CLOSE X-FILE",
      "STOP RUN."},
     {"DELETE_NOT_OPEN_IO error X-FILE DELETE P-MAIN INPUT"}},
    {"open_while_open",
     {"P-MAIN.", "OPEN INPUT A-FILE", "OPEN INPUT A-FILE", "CLOSE A-FILE", "STOP RUN."},
     {"OPEN_WHILE_OPEN error A-FILE OPEN P-MAIN INPUT"}},
    {"close_while_closed", {"P-MAIN.", "CLOSE A-FILE", "STOP RUN."},
     {"CLOSE_WHILE_CLOSED error A-FILE CLOSE P-MAIN CLOSED"}},
    {"left_open_at_stop_run", {"P-MAIN.", "OPEN INPUT A-FILE", "STOP RUN."},
     {"LEFT_OPEN warning A-FILE STOP RUN P-MAIN INPUT"}},
    // CLOSE REEL and CLOSE UNIT, FOR REMOVAL or not, leave the file open
    // in its mode (cobc: status 07 on a disk file); any other CLOSE
    // closes it. A CLOSE REEL of a closed file is still an error (42).
    {"close_reel_leaves_output_open",
     {"P-MAIN.", "OPEN OUTPUT A-FILE", "WRITE A-REC", "CLOSE A-FILE REEL", "WRITE A-REC", "CLOSE A-FILE",
      "STOP RUN."},
     {}},
    {"close_unit_for_removal_leaves_input_open",
     {"P-MAIN.", "OPEN INPUT A-FILE", "READ A-FILE", "CLOSE A-FILE UNIT FOR REMOVAL", "READ A-FILE",
      "CLOSE A-FILE", "STOP RUN."},
     {}},
    {"open_after_close_reel_for_removal",
     {"P-MAIN.", "OPEN OUTPUT A-FILE", "CLOSE A-FILE REEL FOR REMOVAL", "OPEN INPUT A-FILE", "CLOSE A-FILE",
      "STOP RUN."},
     {"OPEN_WHILE_OPEN error A-FILE OPEN P-MAIN OUTPUT"}},
    {"close_reel_while_closed", {"P-MAIN.", "CLOSE A-FILE REEL", "STOP RUN."},
     {"CLOSE_WHILE_CLOSED error A-FILE CLOSE P-MAIN CLOSED"}},
    {"left_open_after_close_unit", {"P-MAIN.", "OPEN EXTEND A-FILE", "CLOSE A-FILE UNIT", "STOP RUN."},
     {"LEFT_OPEN warning A-FILE STOP RUN P-MAIN EXTEND"}},
    {"close_reel_on_one_arm_then_read",
     {"P-MAIN.", "OPEN INPUT A-FILE", "IF W = 0 CLOSE A-FILE REEL ELSE CLOSE A-FILE END-IF", "READ A-FILE",
      "STOP RUN."},
     {"READ_NOT_OPEN_INPUT warning A-FILE READ P-MAIN CLOSED,INPUT",
      "LEFT_OPEN warning A-FILE STOP RUN P-MAIN CLOSED,INPUT"}},
    // The phrase belongs to the file it follows.
    {"close_reel_of_one_file_closes_the_other",
     {"P-MAIN.", "OPEN INPUT A-FILE B-FILE", "CLOSE A-FILE REEL B-FILE", "READ A-FILE", "READ B-FILE",
      "CLOSE A-FILE", "STOP RUN."},
     {"READ_NOT_OPEN_INPUT error B-FILE READ P-MAIN CLOSED"}},
    {"close_with_no_rewind_or_lock_closes",
     {"P-MAIN.", "OPEN INPUT A-FILE B-FILE", "CLOSE A-FILE WITH NO REWIND B-FILE WITH LOCK", "CLOSE A-FILE",
      "CLOSE B-FILE", "STOP RUN."},
     {"CLOSE_WHILE_CLOSED error A-FILE CLOSE P-MAIN CLOSED", "CLOSE_WHILE_CLOSED error B-FILE CLOSE P-MAIN CLOSED"}},
    // The state a run ends in never comes back as the state at an entry:
    // the OPEN finds the file closed.
    {"left_open_on_one_path_at_goback",
     {"P-MAIN.", "OPEN INPUT A-FILE", "IF W = 0 CLOSE A-FILE END-IF", "GOBACK."},
     {"LEFT_OPEN warning A-FILE GOBACK P-MAIN CLOSED,INPUT"}},
    // A file opened once on every path, another left open at GOBACK.
    {"opened_once_on_every_path_with_another_file_left_open",
     {"P-MAIN.", "PERFORM P-OPEN", "PERFORM P-WORK", "CLOSE A-FILE", "GOBACK.", "P-OPEN.",
      "OPEN INPUT A-FILE", "OPEN OUTPUT B-FILE.", "P-WORK.", "READ A-FILE AT END MOVE 1 TO W END-READ",
      "WRITE B-REC."},
     {"LEFT_OPEN warning B-FILE GOBACK P-MAIN OUTPUT"}},
    {"left_open_at_the_end_of_the_division", {"P-MAIN.", "OPEN OUTPUT B-FILE", "WRITE B-REC."},
     {"LEFT_OPEN warning B-FILE END P-MAIN OUTPUT"}},
    {"undeclared_file_and_record",
     {"P-MAIN.", "READ Z-FILE AT END MOVE 1 TO W END-READ", "WRITE Z-REC", "STOP RUN."},
     {"UNDECLARED_FILE error Z-FILE READ P-MAIN -", "UNDECLARED_FILE error Z-REC WRITE P-MAIN -"}},
    {"open_input_a_output_b",
     {"P-MAIN.", "OPEN INPUT A-FILE OUTPUT B-FILE", "READ A-FILE AT END MOVE 1 TO W END-READ", "WRITE B-REC",
      "CLOSE A-FILE B-FILE", "STOP RUN."},
     {}},
    {"read_inside_perform_until",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM P-READ UNTIL W = 1", "CLOSE A-FILE", "STOP RUN.", "P-READ.",
      "READ A-FILE AT END MOVE 1 TO W END-READ."},
     {}},
    {"close_inside_the_loop_reaches_the_next_iteration",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM P-READ UNTIL W = 1", "CLOSE A-FILE", "STOP RUN.", "P-READ.",
      "READ A-FILE AT END MOVE 1 TO W END-READ", "CLOSE A-FILE."},
     {"CLOSE_WHILE_CLOSED warning A-FILE CLOSE P-MAIN CLOSED,INPUT",
      "READ_NOT_OPEN_INPUT warning A-FILE READ P-READ CLOSED,INPUT",
      "CLOSE_WHILE_CLOSED warning A-FILE CLOSE P-READ CLOSED,INPUT"}},
    {"inline_perform_varying",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM VARYING W FROM 1 BY 1 UNTIL W > 5",
      "READ A-FILE AT END MOVE 9 TO W END-READ", "END-PERFORM", "CLOSE A-FILE", "STOP RUN."},
     {}},
    {"go_to_loop_with_an_exit",
     {"P-MAIN.", "OPEN INPUT A-FILE.", "P-LOOP.", "READ A-FILE AT END GO TO P-DONE END-READ", "GO TO P-LOOP.",
      "P-DONE.", "CLOSE A-FILE", "STOP RUN."},
     {}},
    {"go_to_loop_without_an_exit", {"P-LOOP.", "OPEN INPUT A-FILE", "GO TO P-LOOP."},
     {"OPEN_WHILE_OPEN warning A-FILE OPEN P-LOOP CLOSED,INPUT"}},
    {"open_in_a_sort_input_procedure_closed_after_the_sort",
     {"P-MAIN.", "SORT S-FILE ON ASCENDING KEY S-KEY INPUT PROCEDURE IS P-IN GIVING B-FILE", "CLOSE A-FILE",
      "STOP RUN.", "P-IN.", "OPEN INPUT A-FILE", "READ A-FILE AT END MOVE 1 TO W END-READ", "RELEASE S-REC."},
     {}},
    {"evaluate_without_other_joins_the_skipping_state",
     {"P-MAIN.", "EVALUATE W", "WHEN 1 OPEN INPUT A-FILE", "WHEN 2 OPEN I-O A-FILE", "END-EVALUATE",
      "READ A-FILE AT END MOVE 1 TO W END-READ", "STOP RUN."},
     {"READ_NOT_OPEN_INPUT warning A-FILE READ P-MAIN CLOSED,I-O,INPUT",
      "LEFT_OPEN warning A-FILE STOP RUN P-MAIN CLOSED,I-O,INPUT"}},
    {"evaluate_with_other_covers_every_arm",
     {"P-MAIN.", "EVALUATE W", "WHEN 1 OPEN INPUT A-FILE", "WHEN OTHER OPEN I-O A-FILE", "END-EVALUATE",
      "READ A-FILE AT END MOVE 1 TO W END-READ", "CLOSE A-FILE", "STOP RUN."},
     {}},
    {"a_phrase_body_joins_the_state_that_skips_it",
     {"P-MAIN.", "OPEN INPUT A-FILE", "READ A-FILE AT END CLOSE A-FILE END-READ", "READ A-FILE",
      "STOP RUN."},
     {"READ_NOT_OPEN_INPUT warning A-FILE READ P-MAIN CLOSED,INPUT",
      "LEFT_OPEN warning A-FILE STOP RUN P-MAIN CLOSED,INPUT"}},
    {"perform_thru_returns_after_the_range",
     {"P-MAIN.", "PERFORM P-OPEN THRU P-READ", "CLOSE A-FILE", "STOP RUN.", "P-OPEN.", "OPEN INPUT A-FILE.",
      "P-READ.", "READ A-FILE AT END MOVE 1 TO W END-READ.", "P-LAST.", "CLOSE A-FILE."},
     {}},
    {"perform_recursion_passes_the_state_on",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM P-REC", "CLOSE A-FILE", "STOP RUN.", "P-REC.", "PERFORM P-REC",
      "READ A-FILE AT END MOVE 1 TO W END-READ."},
     {}},
    {"exit_paragraph_leaves_the_rest_of_the_paragraph",
     {"P-MAIN.", "PERFORM P-A", "CLOSE A-FILE", "STOP RUN.", "P-A.", "OPEN INPUT A-FILE",
      "IF W = 0 EXIT PARAGRAPH END-IF", "CLOSE A-FILE."},
     {"CLOSE_WHILE_CLOSED warning A-FILE CLOSE P-MAIN CLOSED,INPUT"}},
    {"exit_section_returns_from_the_performed_section",
     {"P-MAIN SECTION.", "P-M1.", "PERFORM P-S", "CLOSE A-FILE", "STOP RUN.", "P-S SECTION.", "P-S1.",
      "OPEN INPUT A-FILE", "IF W = 0 EXIT SECTION END-IF.", "P-S2.", "CLOSE A-FILE."},
     {"CLOSE_WHILE_CLOSED warning A-FILE CLOSE P-M1 CLOSED,INPUT"}},
    {"exit_perform_leaves_the_inline_loop",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM UNTIL W = 1", "IF W = 0 EXIT PERFORM END-IF", "CLOSE A-FILE",
      "OPEN INPUT A-FILE", "END-PERFORM", "CLOSE A-FILE", "STOP RUN."},
     {}},
    {"go_to_depending_on_also_falls_through",
     {"P-MAIN.", "OPEN INPUT A-FILE", "GO TO P-X DEPENDING ON W", "CLOSE A-FILE", "STOP RUN.", "P-X.",
      "STOP RUN."},
     {"LEFT_OPEN warning A-FILE STOP RUN P-X INPUT"}},
    {"altered_go_to_goes_where_the_alter_sends_it_and_never_on",
     {"P-MAIN.", "OPEN INPUT A-FILE", "ALTER P-SW TO PROCEED TO P-END.", "P-SW.", "GO TO.", "P-NEXT.",
      "CLOSE A-FILE", "CLOSE A-FILE", "STOP RUN.", "P-END.", "CLOSE A-FILE", "STOP RUN."},
     {}},
    {"go_to_inside_a_thru_range_returns_at_its_end",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM P-A THRU P-EXIT", "CLOSE A-FILE", "STOP RUN.", "P-A.",
      "IF W = 0 GO TO P-EXIT END-IF", "MOVE 1 TO W.", "P-EXIT.", "EXIT.", "P-AFTER.", "OPEN INPUT A-FILE",
      "STOP RUN."},
     {}},
    // The second paragraph of a name keeps its own place: the PERFORM runs
    // the first one only.
    {"a_repeated_paragraph_name_is_two_procedures",
     {"P-MAIN.", "PERFORM P-DUP", "CLOSE A-FILE", "STOP RUN.", "P-DUP.", "OPEN INPUT A-FILE.", "P-OTHER.",
      "STOP RUN.", "P-DUP.", "CLOSE A-FILE."},
     {}},
    {"unreached_statements_give_no_finding",
     {"P-MAIN.", "STOP RUN.", "P-NEVER.", "READ A-FILE", "CLOSE B-FILE."},
     {}},
    // A paragraph name repeated in another section: an unqualified PERFORM
    // or GO TO means the paragraph of its own section, a qualified one the
    // section it names.
    {"repeated_name_performed_from_its_own_section",
     {"P-MAIN SECTION.", "P-M.", "PERFORM P-STEP OF P-OPEN", "PERFORM P-DO", "STOP RUN.", "P-OPEN SECTION.",
      "P-STEP.", "OPEN INPUT A-FILE.", "P-CLOSE SECTION.", "P-DO.", "PERFORM P-STEP.", "P-DO-EXIT.", "EXIT.",
      "P-STEP.", "CLOSE A-FILE."},
     {}},
    {"repeated_name_gone_to_in_its_own_section",
     {"P-MAIN SECTION.", "P-M.", "OPEN INPUT A-FILE", "PERFORM P-CLOSE", "STOP RUN.", "P-OTHER SECTION.",
      "P-STEP.", "OPEN INPUT A-FILE.", "P-CLOSE SECTION.", "P-C1.", "GO TO P-STEP.", "P-STEP.", "CLOSE A-FILE."},
     {}},
    // P-CHECK leaves its own range for the end of P-WRITE's, whose PERFORM
    // returns: nothing falls into P-DANGLING.
    {"go_to_out_of_a_nested_range_returns_from_the_outer_perform",
     {"P-MAIN.", "OPEN OUTPUT B-FILE", "PERFORM P-WRITE THRU P-WRITE-EXIT", "CLOSE B-FILE", "STOP RUN.",
      "P-WRITE.", "PERFORM P-CHECK THRU P-CHECK-EXIT", "WRITE B-REC.", "P-WRITE-EXIT.", "EXIT.", "P-CHECK.",
      "IF W = 1 GO TO P-WRITE-EXIT END-IF.", "P-CHECK-EXIT.", "EXIT.", "P-DANGLING.", "OPEN OUTPUT B-FILE",
      "STOP RUN."},
     {}},
    // The GO TO of P-SW goes to P-ONE until the ALTER sends it to P-TWO:
    // the first PERFORM leaves the file open, the second closes it.
    {"altered_go_to_with_a_target_goes_where_the_alter_sends_it",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM P-SW THRU P-SW-EXIT", "ALTER P-SW TO PROCEED TO P-TWO",
      "PERFORM P-SW THRU P-SW-EXIT", "STOP RUN.", "P-SW.", "GO TO P-ONE.", "P-ONE.", "GO TO P-SW-EXIT.", "P-TWO.",
      "CLOSE A-FILE.", "P-SW-EXIT.", "EXIT."},
     {}},
    // Once the ALTER may have run, either target may be taken.
    {"altered_go_to_after_an_alter_in_one_arm_takes_either_target",
     {"P-MAIN.", "OPEN INPUT A-FILE", "IF W = 1 ALTER P-SW TO PROCEED TO P-TWO END-IF",
      "PERFORM P-SW THRU P-SW-EXIT", "STOP RUN.", "P-SW.", "GO TO P-ONE.", "P-ONE.", "GO TO P-SW-EXIT.", "P-TWO.",
      "CLOSE A-FILE.", "P-SW-EXIT.", "EXIT."},
     {"LEFT_OPEN warning A-FILE STOP RUN P-MAIN CLOSED,INPUT"}},
    // A GO TO out of every active range keeps the ranges: the PERFORM
    // returns when control meets its range's end again.
    {"go_to_out_of_every_range_returns_at_the_range_end",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM P-A THRU P-EXIT", "CLOSE A-FILE", "STOP RUN.", "P-A.",
      "GO TO P-OUT.", "P-BACK.", "MOVE 1 TO W.", "P-EXIT.", "EXIT.", "P-OUT.", "GO TO P-BACK."},
     {}},
    // The THRU procedure comes first: P-B runs on in sequence, and the
    // end of P-A returns.
    {"thru_before_the_first_returns_at_the_end_of_the_thru_procedure",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM P-B THRU P-A", "CLOSE A-FILE", "STOP RUN.", "P-A.", "MOVE 1 TO W.",
      "P-B.", "GO TO P-A."},
     {}},
    // EXIT SECTION leaves for the end of the section, past the range's
    // end: control goes on after it in sequence.
    {"exit_section_past_the_range_end_goes_on_in_sequence",
     {"P-MAIN SECTION.", "P-M.", "OPEN INPUT A-FILE", "PERFORM P-1 THRU P-2", "CLOSE A-FILE", "STOP RUN.",
      "P-S SECTION.", "P-1.", "IF W = 1 EXIT SECTION END-IF.", "P-2.", "EXIT.", "P-3.", "EXIT.", "P-T SECTION.",
      "P-T1.", "CLOSE A-FILE", "CLOSE A-FILE", "STOP RUN."},
     {"CLOSE_WHILE_CLOSED error A-FILE CLOSE P-T1 CLOSED"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, IOSequenceRules, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

TEST(IOSequence, UnusedFileIsAnInfoAtItsSelect) {
    const IOSequenceReport report =
        run({"P-MAIN.", "OPEN INPUT A-FILE", "READ A-FILE AT END MOVE 1 TO W END-READ", "CLOSE A-FILE", "STOP RUN."});
    // S-FILE is the SD of no SORT here; B-FILE and X-FILE no statement names.
    EXPECT_THAT(findings(report, true), ElementsAre("UNUSED_FILE info B-FILE SELECT - -",
                                                    "UNUSED_FILE info X-FILE SELECT - -",
                                                    "UNUSED_FILE info S-FILE SELECT - -"));
    EXPECT_EQ(report.findings[0].line, 7);
}

// A GLOBAL file and its records are the files of the programs its program
// contains. The outer program finds it used by their I/O statements (and
// counts them under the file), a contained program finds it declared; as
// either opens and closes it between the other's statements, neither
// follows its state. L-FILE is not GLOBAL.
const std::string kGlobalFiles =
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT G-FILE ASSIGN TO \"G.DAT\".\n"
    "           SELECT L-FILE ASSIGN TO \"L.DAT\".\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  G-FILE GLOBAL.\n"
    "       01  G-REC PIC X(80).\n"
    "       FD  L-FILE.\n"
    "       01  L-REC PIC X(80).\n";

// A contained program of its own files.
const std::string kOwnGFile =
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT G-FILE ASSIGN TO \"OWN.DAT\".\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  G-FILE.\n"
    "       01  OWN-REC PIC X(80).\n";

std::string contained(const std::string& name, const std::vector<std::string>& procedure, const std::string& head = "",
                      const std::string& inner = "") {
    return fixed_program(name, {}, procedure, head) + inner + "       END PROGRAM " + name + ".\n";
}

struct GlobalRow {
    const char* name;
    std::vector<std::string> outer;  // the outer program's procedure
    std::string inner;               // its contained programs
    std::vector<std::string> outer_findings;  // UNUSED_FILE included
    std::string g_operations;                 // the outer's G-FILE "open_modes" and "operations"
    std::vector<std::string> inner_findings;  // of the first contained program
};

class IOSequenceGlobalFiles : public ::testing::TestWithParam<GlobalRow> {};

TEST_P(IOSequenceGlobalFiles, CountForTheOuterProgramAndAreDeclaredInTheContainedOnes) {
    const GlobalRow& row = GetParam();
    auto program = parse_clean(fixed_program("OUTER", {"01  W PIC 9."}, row.outer, kGlobalFiles) + row.inner +
                               "       END PROGRAM OUTER.\n");
    ASSERT_FALSE(program->contained_programs().empty()) << row.name;
    const IOSequenceReport outer = IOSequenceAnalyzer().analyze(*program);
    EXPECT_THAT(findings(outer, true), ElementsAreArray(row.outer_findings)) << row.name;
    ASSERT_EQ(outer.files.size(), 2u);
    const Json g = outer.files[0].to_dict();
    EXPECT_EQ(g["open_modes"].dump() + " " + g["operations"].dump(), row.g_operations) << row.name;
    const IOSequenceReport inner = IOSequenceAnalyzer().analyze(*program->contained_programs().front());
    EXPECT_THAT(findings(inner, true), ElementsAreArray(row.inner_findings)) << row.name;
    // A file of the outer program is none of the contained one's SELECTs.
    for (const IOSequenceFile& f : inner.files) EXPECT_NE(f.name, "L-FILE") << row.name;
}

const GlobalRow kGlobalRows[] = {
    {"only_the_contained_program_names_it",
     {"P-MAIN.", "CALL \"INNER\"", "STOP RUN."},
     contained("INNER", {"P-INNER.", "OPEN INPUT G-FILE", "READ G-FILE", "EXIT PROGRAM."}),
     {"UNUSED_FILE info L-FILE SELECT - -"},
     R"(["INPUT"] {"OPEN":1,"READ":1,"WRITE":0,"REWRITE":0,"DELETE":0,"START":0,"CLOSE":0})",
     {}},
    // Opened in the contained program, written and closed in the outer one
    // after the CALL: followed as a file of the outer program alone, the
    // WRITE and the CLOSE would find it closed.
    {"opened_inside_closed_outside",
     {"P-MAIN.", "CALL \"INNER\"", "WRITE G-REC", "CLOSE G-FILE", "STOP RUN."},
     contained("INNER", {"P-INNER.", "OPEN OUTPUT G-FILE", "WRITE G-REC OF G-FILE", "EXIT PROGRAM."}),
     {"UNUSED_FILE info L-FILE SELECT - -"},
     R"(["OUTPUT"] {"OPEN":1,"READ":0,"WRITE":2,"REWRITE":0,"DELETE":0,"START":0,"CLOSE":1})",
     {}},
    // Opened outside, read inside: the contained program's READ and CLOSE
    // find it declared, and it is not left open in the outer one.
    {"opened_outside_read_and_closed_inside",
     {"P-MAIN.", "OPEN INPUT G-FILE", "CALL \"INNER\"", "STOP RUN."},
     contained("INNER", {"P-INNER.", "READ G-FILE", "CLOSE G-FILE", "EXIT PROGRAM."}),
     {"UNUSED_FILE info L-FILE SELECT - -"},
     R"(["INPUT"] {"OPEN":1,"READ":1,"WRITE":0,"REWRITE":0,"DELETE":0,"START":0,"CLOSE":1})",
     {}},
    // At any depth.
    {"a_program_two_levels_down",
     {"P-MAIN.", "CALL \"INNER\"", "STOP RUN."},
     contained("INNER", {"P-INNER.", "CALL \"DEEPER\"", "EXIT PROGRAM."}, "",
               contained("DEEPER", {"P-DEEPER.", "OPEN EXTEND G-FILE", "WRITE G-REC", "CLOSE G-FILE",
                                    "EXIT PROGRAM."})),
     {"UNUSED_FILE info L-FILE SELECT - -"},
     R"(["EXTEND"] {"OPEN":1,"READ":0,"WRITE":1,"REWRITE":0,"DELETE":0,"START":0,"CLOSE":1})",
     {}},
    // A contained program that declares a G-FILE of its own names that one:
    // the outer G-FILE stays unused and followed, and the contained
    // program's own file is followed as its own.
    {"hidden_by_a_file_of_the_same_name",
     {"P-MAIN.", "CALL \"INNER\"", "CLOSE G-FILE", "STOP RUN."},
     contained("INNER", {"P-INNER.", "OPEN OUTPUT G-FILE", "WRITE OWN-REC", "EXIT PROGRAM."}, kOwnGFile),
     {"UNUSED_FILE info L-FILE SELECT - -", "CLOSE_WHILE_CLOSED error G-FILE CLOSE P-MAIN CLOSED"},
     R"([] {"OPEN":0,"READ":0,"WRITE":0,"REWRITE":0,"DELETE":0,"START":0,"CLOSE":1})",
     {"LEFT_OPEN warning G-FILE EXIT PROGRAM P-INNER OUTPUT"}},
    // A file that is not GLOBAL is not the contained program's.
    {"not_global",
     {"P-MAIN.", "OPEN INPUT G-FILE", "CLOSE G-FILE", "STOP RUN."},
     contained("INNER", {"P-INNER.", "OPEN INPUT L-FILE", "WRITE L-REC", "EXIT PROGRAM."}),
     {"UNUSED_FILE info L-FILE SELECT - -"},
     R"(["INPUT"] {"OPEN":1,"READ":0,"WRITE":0,"REWRITE":0,"DELETE":0,"START":0,"CLOSE":1})",
     {"UNDECLARED_FILE error L-FILE OPEN P-INNER -", "UNDECLARED_FILE error L-REC WRITE P-INNER -"}},
    // Used by a SORT of the contained program.
    {"named_by_a_sort_inside",
     {"P-MAIN.", "CALL \"INNER\"", "STOP RUN."},
     contained("INNER", {"P-INNER.", "SORT S-FILE ON ASCENDING KEY S-KEY USING G-FILE GIVING G-FILE",
                         "EXIT PROGRAM."},
               "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
               "           SELECT S-FILE ASSIGN TO \"S.TMP\".\n       DATA DIVISION.\n       FILE SECTION.\n"
               "       SD  S-FILE.\n       01  S-REC.\n           05 S-KEY PIC X(8).\n"),
     {"UNUSED_FILE info L-FILE SELECT - -"},
     R"([] {"OPEN":0,"READ":0,"WRITE":0,"REWRITE":0,"DELETE":0,"START":0,"CLOSE":0})",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Nested, IOSequenceGlobalFiles, ::testing::ValuesIn(kGlobalRows),
                         [](const ::testing::TestParamInfo<GlobalRow>& info) { return std::string(info.param.name); });

TEST(IOSequence, SummaryCountsStatementsUnreachedAndSeverities) {
    const IOSequenceReport report = run({"P-MAIN.", "OPEN INPUT A-FILE", "READ A-FILE", "STOP RUN.", "P-NEVER.",
                                         "CLOSE A-FILE", "WRITE B-REC."});
    const platform::Json d = report.to_dict();
    EXPECT_EQ(d["summary"].dump(),
              R"({"file_count":4,"io_statement_count":4,"unreached_io_statements":2,"error_count":0,)"
              R"("warning_count":1,"info_count":2})");
    EXPECT_FALSE(d["truncated"].get<bool>());
    const platform::Json& a = d["files"][0];
    EXPECT_EQ(a.dump(), R"({"name":"A-FILE","organization":"SEQUENTIAL","open_modes":["INPUT"],)"
                        R"("operations":{"OPEN":1,"READ":1,"WRITE":0,"REWRITE":0,"DELETE":0,"START":0,"CLOSE":1}})");
    EXPECT_EQ(d["files"][2]["organization"], "INDEXED");
    std::vector<std::string> keys;
    for (const auto& [key, value] : d.items()) keys.push_back(key);
    EXPECT_THAT(keys, ElementsAre("files", "findings", "truncated", "summary"));
    std::vector<std::string> finding_keys;
    for (const auto& [key, value] : d["findings"][0].items()) finding_keys.push_back(key);
    EXPECT_THAT(finding_keys,
                ElementsAre("rule", "severity", "file", "operation", "paragraph", "line", "states", "message"));
}

TEST(IOSequence, MessagesSaySeverityAndRequirement) {
    const IOSequenceReport report =
        run({"P-MAIN.", "IF W = 0 OPEN INPUT A-FILE END-IF", "READ A-FILE", "REWRITE A-REC", "STOP RUN."});
    std::vector<std::string> messages;
    for (const IOSequenceFinding& f : report.findings)
        if (f.rule != "UNUSED_FILE") messages.push_back(f.message);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "READ of A-FILE while the file may be closed; it must be open INPUT or I-O.");
    EXPECT_EQ(messages[1],
              "REWRITE of A-FILE while the file is closed or open INPUT; it must be open I-O.");
}

TEST(IOSequence, ATruncatedRunSaysSoAndStillWritesTheDocument) {
    const IOSequenceReport report = run(
        {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM P-READ 3 TIMES", "CLOSE A-FILE", "STOP RUN.", "P-READ.",
         "READ A-FILE AT END MOVE 1 TO W END-READ", "DISPLAY W", "DISPLAY W", "DISPLAY W."},
        4);
    EXPECT_TRUE(report.truncated);
    EXPECT_TRUE(report.to_dict()["truncated"].get<bool>());
    EXPECT_GT(report.unreached_io_statements, 0);
}

TEST(IOSequence, TheDefaultBudgetTruncatesARangeWalkedFromManyStates) {
    // 150 files opened one after another, each followed by a PERFORM of a
    // long paragraph: 150 entry states of it, more than 100 visits per
    // statement.
    std::string head = "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n";
    std::string fds = "       DATA DIVISION.\n       FILE SECTION.\n";
    std::vector<std::string> procedure{"P-MAIN."};
    for (int i = 0; i < 150; ++i) {
        const std::string n = std::to_string(i);
        head += "           SELECT F" + n + " ASSIGN TO \"F" + n + "\".\n";
        fds += "       FD  F" + n + ".\n       01  R" + n + " PIC X.\n";
        procedure.push_back("OPEN INPUT F" + n);
        procedure.push_back("PERFORM P-BIG");
    }
    procedure.back() += ".";
    procedure.push_back("STOP RUN.");
    procedure.push_back("P-BIG.");
    for (int i = 0; i < 1000; ++i) procedure.push_back("MOVE 1 TO W");
    procedure.back() += ".";
    auto program = parse_clean(fixed_program("BIG", {"01  W PIC 9."}, procedure, head + fds));
    const IOSequenceReport report = IOSequenceAnalyzer().analyze(*program);
    EXPECT_TRUE(report.truncated);
    EXPECT_EQ(report.files.size(), 150u);
}

TEST(IOSequence, ACalledProgramIsNotEnteredAgainWithItsFilesAsLeft) {
    // The first call opens, a later one reads: the walk follows one run
    // from the entry with every file closed and never takes the state a
    // run ended in as an entry state, so the READ and the CLOSE find the
    // file closed.
    auto program = parse_clean(fixed_program(
        "SUBPROG", {"01  W PIC 9."},
        {"P-MAIN.", "GO TO P-OPEN P-READ P-CLOSE DEPENDING ON W.", "P-OPEN.", "OPEN INPUT A-FILE",
         "EXIT PROGRAM.", "P-READ.", "READ A-FILE AT END MOVE 1 TO W END-READ", "EXIT PROGRAM.", "P-CLOSE.",
         "CLOSE A-FILE", "EXIT PROGRAM."},
        kFiles));
    const IOSequenceReport report = IOSequenceAnalyzer().analyze(*program);
    std::vector<std::string> rules;
    for (const IOSequenceFinding& f : report.findings)
        if (f.rule != "UNUSED_FILE") rules.push_back(f.rule + " " + f.severity);
    EXPECT_THAT(rules, ::testing::UnorderedElementsAre("READ_NOT_OPEN_INPUT error", "CLOSE_WHILE_CLOSED error",
                                                       "LEFT_OPEN warning"));
}

// "RULE severity" per finding, UNUSED_FILE left out, "(reentry)" after
// one that only a later call produces.
std::vector<std::string> rules_of(const IOSequenceReport& report) {
    std::vector<std::string> rules;
    for (const IOSequenceFinding& f : report.findings)
        if (f.rule != "UNUSED_FILE") rules.push_back(f.rule + " " + f.severity + (f.on_reentry ? " (reentry)" : ""));
    return rules;
}

// `text` with its "PROCEDURE DIVISION." header replaced.
std::string with_header(std::string text, const std::string& header) {
    const std::size_t at = text.find("PROCEDURE DIVISION.");
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, 19, header);
    return text;
}

TEST(IOSequence, ACalledSubprogramIsEnteredAgainInTheStatesItsReturnsLeft) {
    // The same shape as above, in a program called with parameters: one
    // call opens, a later one reads or closes. What one run does (the read
    // or close of a first call finds the file closed; the opening call
    // leaves it open) stays a finding; what only a later call can do (open
    // it again, return with it open after a read) is an info on re-entry.
    const std::vector<std::string> procedure = {"P-MAIN.", "GO TO P-OPEN P-READ P-CLOSE DEPENDING ON W.", "P-OPEN.",
                                                "OPEN INPUT A-FILE", "GOBACK.", "P-READ.",
                                                "READ A-FILE AT END MOVE 1 TO W END-READ", "EXIT PROGRAM.",
                                                "P-CLOSE.", "CLOSE A-FILE", "GOBACK."};
    auto program = parse_clean(
        with_header(fixed_program("SUBPROG", {"01  W PIC 9."}, procedure, kFiles), "PROCEDURE DIVISION USING W."));
    const IOSequenceReport report = IOSequenceAnalyzer().analyze(*program);
    EXPECT_THAT(rules_of(report), ElementsAre("OPEN_WHILE_OPEN info (reentry)", "LEFT_OPEN warning",
                                              "READ_NOT_OPEN_INPUT warning", "LEFT_OPEN info (reentry)",
                                              "CLOSE_WHILE_CLOSED warning"));
    // Past the UNUSED_FILE infos of the SELECT lines.
    const Json doc = report.to_dict();
    std::size_t first = 0;
    while (first < doc["findings"].size() && doc["findings"][first]["rule"] == "UNUSED_FILE") ++first;
    ASSERT_LT(first + 1, doc["findings"].size());
    EXPECT_EQ(doc["findings"][first]["on_reentry"], true);
    EXPECT_FALSE(doc["findings"][first + 1].contains("on_reentry"));
    EXPECT_EQ(doc["findings"][first]["message"],
              "OPEN of A-FILE while the file may be open INPUT; it must be closed first. Only a later call can do "
              "this, with the files as the call before left them.");
}

// Programs no caller calls again: the system starts a batch main program
// with the JCL PARM, and an IMS main program with its PCBs, once per run; a
// LINKAGE SECTION that only maps storage by address implies no caller. Each
// opens B-FILE on every path and leaves it open: that is the one finding,
// never an OPEN of an open file.
struct OnceRow {
    const char* name;
    std::vector<std::string> storage;
    std::string header;
    std::vector<std::string> procedure;
    std::vector<std::string> expected;
};

const std::vector<std::string> kOpensOnce = {"P-MAIN.", "OPEN OUTPUT B-FILE", "WRITE B-REC", "GOBACK."};

const OnceRow kOnceRows[] = {
    {"JclParm",
     {"01  W PIC 9.", "LINKAGE SECTION.", "01  PARM-AREA.", "    05 PARM-LEN PIC S9(4) COMP.",
      "    05 PARM-TEXT PIC X(100)."},
     "PROCEDURE DIVISION USING PARM-AREA.",
     kOpensOnce,
     {"LEFT_OPEN warning"}},
    {"ImsMainByPcb",
     {"01  W PIC 9.", "01  GU-FUNC PIC X(4) VALUE 'GU  '.", "01  IO-AREA PIC X(80).", "LINKAGE SECTION.",
      "01  IO-PCB.", "    05 LTERM PIC X(8).", "    05 FILLER PIC X(2).", "    05 STATUS-CODE PIC X(2)."},
     "PROCEDURE DIVISION USING IO-PCB.",
     {"P-MAIN.", "CALL 'CBLTDLI' USING GU-FUNC IO-PCB IO-AREA", "OPEN OUTPUT B-FILE", "WRITE B-REC", "GOBACK."},
     {"LEFT_OPEN warning"}},
    {"ImsMainByDlitcbl",
     {"01  W PIC 9.", "LINKAGE SECTION.", "01  DB-PCB PIC X(40)."},
     "PROCEDURE DIVISION.",
     {"P-MAIN.", "ENTRY 'DLITCBL' USING DB-PCB", "OPEN OUTPUT B-FILE", "WRITE B-REC", "GOBACK."},
     {"LEFT_OPEN warning"}},
    {"LinkageMappedByAddress",
     {"01  W PIC 9.", "01  PTR USAGE POINTER.", "LINKAGE SECTION.", "01  L-AREA PIC X(80)."},
     "PROCEDURE DIVISION.",
     {"P-MAIN.", "SET ADDRESS OF L-AREA TO PTR", "OPEN OUTPUT B-FILE", "WRITE B-REC", "GOBACK."},
     {"LEFT_OPEN warning"}},
    // A subprogram with a parameter of its own is called again.
    {"CalledWithParameters",
     {"01  W PIC 9.", "LINKAGE SECTION.", "01  REQUEST.", "    05 REQ-CODE PIC X(4).", "    05 REQ-DATA PIC X(76)."},
     "PROCEDURE DIVISION USING REQUEST.",
     kOpensOnce,
     {"OPEN_WHILE_OPEN info (reentry)", "LEFT_OPEN warning"}},
    {"CalledThroughAnEntryWithParameters",
     {"01  W PIC 9.", "LINKAGE SECTION.", "01  L PIC X(4)."},
     "PROCEDURE DIVISION.",
     {"P-MAIN.", "ENTRY 'ALTENT' USING L", "OPEN OUTPUT B-FILE", "WRITE B-REC", "GOBACK."},
     {"OPEN_WHILE_OPEN info (reentry)", "LEFT_OPEN warning"}},
};

class IOSequenceCalledOnce : public ::testing::TestWithParam<OnceRow> {};

TEST_P(IOSequenceCalledOnce, OnlyAProgramACallerCallsAgainIsEnteredAgain) {
    const OnceRow& row = GetParam();
    auto program = parse_clean(with_header(fixed_program("PROG", row.storage, row.procedure, kFiles), row.header));
    ASSERT_TRUE(program);
    EXPECT_THAT(rules_of(IOSequenceAnalyzer().analyze(*program)), ElementsAreArray(row.expected)) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Programs, IOSequenceCalledOnce, ::testing::ValuesIn(kOnceRows),
                         [](const ::testing::TestParamInfo<OnceRow>& info) { return std::string(info.param.name); });

// A subprogram that dispatches on its request: the IFs test conditions of
// one item that nothing sets, so one call takes one of the arms and never
// opens A-FILE in one mode and then again in the other. Only a later call
// finds it open. Once a statement sets the item, or its conditions share a
// value, the walk combines the arms as before.
struct DispatchRow {
    const char* name;
    std::vector<std::string> conditions;  // the level-88 entries under MODE-FLAG
    std::vector<std::string> extra;       // more statements, in P-OTHER
    std::vector<std::string> expected;
};

const DispatchRow kDispatchRows[] = {
    {"DisjointConditions",
     {"88 M-IN VALUE 'I'.", "88 M-OUT VALUE 'O'.", "88 M-END VALUE 'E'."},
     {},
     {"OPEN_WHILE_OPEN info (reentry)", "OPEN_WHILE_OPEN info (reentry)", "CLOSE_WHILE_CLOSED warning",
      "LEFT_OPEN warning"}},
    {"ItemSetByAStatement",
     {"88 M-IN VALUE 'I'.", "88 M-OUT VALUE 'O'.", "88 M-END VALUE 'E'."},
     {"SET M-END TO TRUE"},
     {"OPEN_WHILE_OPEN info (reentry)", "OPEN_WHILE_OPEN warning", "CLOSE_WHILE_CLOSED warning",
      "LEFT_OPEN warning"}},
    {"ItemMovedTo",
     {"88 M-IN VALUE 'I'.", "88 M-OUT VALUE 'O'.", "88 M-END VALUE 'E'."},
     {"MOVE 'I' TO MODE-FLAG"},
     {"OPEN_WHILE_OPEN info (reentry)", "OPEN_WHILE_OPEN warning", "CLOSE_WHILE_CLOSED warning",
      "LEFT_OPEN warning"}},
    {"ConditionsShareAValue",
     {"88 M-IN VALUE 'I' 'B'.", "88 M-OUT VALUE 'O' 'B'.", "88 M-END VALUE 'E'."},
     {},
     {"OPEN_WHILE_OPEN info (reentry)", "OPEN_WHILE_OPEN warning", "CLOSE_WHILE_CLOSED warning",
      "LEFT_OPEN warning"}},
    {"NegatedTest",
     {"88 M-IN VALUE 'I'.", "88 M-OUT VALUE 'O'.", "88 M-END VALUE 'E'."},
     {},
     {"OPEN_WHILE_OPEN info (reentry)", "OPEN_WHILE_OPEN info (reentry)", "CLOSE_WHILE_CLOSED warning",
      "LEFT_OPEN warning"}},
};

class IOSequenceDispatch : public ::testing::TestWithParam<DispatchRow> {};

TEST_P(IOSequenceDispatch, OneCallTakesTheArmsOfOneValue) {
    const DispatchRow& row = GetParam();
    std::vector<std::string> storage = {"01  W PIC 9.", "LINKAGE SECTION.", "01  MODE-FLAG PIC X."};
    for (const std::string& c : row.conditions) storage.push_back("    " + c);
    const bool negated = std::string_view(row.name) == "NegatedTest";
    std::vector<std::string> procedure = {"P-MAIN.", "IF M-IN OPEN INPUT A-FILE END-IF"};
    if (negated)
        procedure.push_back("IF NOT M-OUT CONTINUE ELSE OPEN OUTPUT A-FILE END-IF");
    else
        procedure.push_back("IF M-OUT OPEN OUTPUT A-FILE END-IF");
    procedure.insert(procedure.end(), {"IF M-END CLOSE A-FILE END-IF", "GOBACK.", "P-OTHER."});
    procedure.insert(procedure.end(), row.extra.begin(), row.extra.end());
    procedure.push_back("GOBACK.");
    auto program = parse_clean(
        with_header(fixed_program("DISPATCH", storage, procedure, kFiles), "PROCEDURE DIVISION USING MODE-FLAG."));
    ASSERT_TRUE(program);
    EXPECT_THAT(rules_of(IOSequenceAnalyzer().analyze(*program)), ElementsAreArray(row.expected)) << row.name;
}

INSTANTIATE_TEST_SUITE_P(Items, IOSequenceDispatch, ::testing::ValuesIn(kDispatchRows),
                         [](const ::testing::TestParamInfo<DispatchRow>& info) {
                             return std::string(info.param.name);
                         });

TEST(IOSequence, AMainProgramNeverTakesItsEndStateIntoAnEntryState) {
    // A-FILE is opened once on every path; B-FILE is left open at GOBACK.
    auto program = parse_clean(fixed_program(
        "MAINPROG", {"01  W PIC 9."},
        {"P-MAIN.", "OPEN OUTPUT B-FILE", "PERFORM P-A", "GOBACK.", "P-A.", "OPEN INPUT A-FILE",
         "READ A-FILE AT END MOVE 1 TO W END-READ", "CLOSE A-FILE."},
        kFiles));
    const IOSequenceReport report = IOSequenceAnalyzer().analyze(*program);
    EXPECT_THAT(findings(report), ElementsAre("LEFT_OPEN warning B-FILE GOBACK P-MAIN OUTPUT"));
}

TEST(IOSequence, ExternalFilesAndSortFilesTakeNoLifecycleChecks) {
    const std::string head =
        "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
        "           SELECT E-FILE ASSIGN TO \"E.DAT\".\n"
        "       DATA DIVISION.\n       FILE SECTION.\n"
        "       FD  E-FILE IS EXTERNAL.\n       01  E-REC PIC X(10).\n";
    auto program = parse_clean(
        fixed_program("EXT", {"01  W PIC 9."}, {"P-MAIN.", "CALL \"OPENER\"", "READ E-FILE", "STOP RUN."}, head));
    EXPECT_THAT(IOSequenceAnalyzer().analyze(*program).findings, IsEmpty());
}

// The entry points of the flow model: declarative sections, HANDLE labels
// and ENTRY procedures are walked too, each in the states the run can be
// in where control enters it; EXEC CICS RETURN, XCTL and ABEND end a path.
struct EntryRow {
    const char* name;
    std::vector<std::string> procedure;
    std::vector<std::string> expected;
    std::int64_t unreached;
};

class IOSequenceEntries : public ::testing::TestWithParam<EntryRow> {};

TEST_P(IOSequenceEntries, WalksFromEveryEntryPoint) {
    const EntryRow& row = GetParam();
    const IOSequenceReport report = run(row.procedure);
    EXPECT_THAT(findings(report), ElementsAreArray(row.expected)) << row.name;
    EXPECT_EQ(report.unreached_io_statements, row.unreached) << row.name;
}

const std::vector<std::string> kMainLine = {
    "P-MAIN SECTION.", "P-FIRST.", "OPEN INPUT A-FILE", "READ A-FILE AT END MOVE 1 TO W END-READ", "CLOSE A-FILE",
    "STOP RUN."};

std::vector<std::string> with_declaratives(std::vector<std::string> declaratives) {
    declaratives.insert(declaratives.begin(), "DECLARATIVES.");
    declaratives.push_back("END DECLARATIVES.");
    declaratives.insert(declaratives.end(), kMainLine.begin(), kMainLine.end());
    return declaratives;
}

const EntryRow kEntryRows[] = {
    // Entered during an I/O statement on A-FILE: the failed OPEN finds it
    // closed, the READ and the CLOSE open.
    {"error_declarative_takes_the_states_at_its_files_statements",
     with_declaratives({"P-ERR SECTION.", "USE AFTER STANDARD ERROR PROCEDURE ON A-FILE.", "P-ERR-1.",
                        "CLOSE A-FILE."}),
     {"CLOSE_WHILE_CLOSED warning A-FILE CLOSE P-ERR-1 CLOSED,INPUT"}, 0},
    // B-FILE opened there is left open where that path stops the run; the
    // end of the section goes back to the run time and ends no path.
    {"declarative_opens_a_file_and_stops_the_run",
     with_declaratives({"P-ERR SECTION.", "USE AFTER ERROR PROCEDURE ON A-FILE.", "P-ERR-1.", "OPEN OUTPUT B-FILE",
                        "WRITE B-REC", "IF W = 0 STOP RUN END-IF."}),
     {"LEFT_OPEN warning A-FILE STOP RUN P-ERR-1 CLOSED,INPUT", "LEFT_OPEN warning B-FILE STOP RUN P-ERR-1 OUTPUT"},
     0},
    // An open-mode USE: only statements on a file open (or being opened)
    // INPUT call it, and B-FILE is never open then.
    {"open_mode_declarative_takes_the_states_of_that_mode",
     with_declaratives({"P-ERR SECTION.", "USE AFTER ERROR PROCEDURE ON INPUT.", "P-ERR-1.", "CLOSE B-FILE."}),
     {"CLOSE_WHILE_CLOSED error B-FILE CLOSE P-ERR-1 CLOSED"}, 0},
    // No statement on X-FILE is reached: its declarative never runs.
    {"declarative_of_a_file_no_statement_reaches_is_not_entered",
     with_declaratives({"P-ERR SECTION.", "USE AFTER ERROR PROCEDURE ON X-FILE.", "P-ERR-1.", "CLOSE X-FILE."}),
     {}, 1},
    // A HANDLE CONDITION label is entered in the states at the EXEC CICS
    // commands: B-FILE is closed at each.
    {"handle_label_path_opens_a_file",
     {"P-MAIN.", "EXEC CICS HANDLE CONDITION NOTFND(P-ERR) END-EXEC", "EXEC CICS READ FILE('F') INTO(W) END-EXEC",
      "EXEC CICS RETURN END-EXEC.", "P-NEVER.", "GOBACK.", "P-ERR.", "OPEN OUTPUT B-FILE", "WRITE B-REC",
      "GOBACK."},
     {"LEFT_OPEN warning B-FILE GOBACK P-ERR OUTPUT"}, 0},
    {"handle_label_takes_the_states_at_the_cics_commands",
     {"P-MAIN.", "OPEN INPUT A-FILE", "EXEC CICS HANDLE AID PF3(P-END) END-EXEC",
      "EXEC CICS RECEIVE INTO(W) END-EXEC", "CLOSE A-FILE", "GOBACK.", "P-END.", "OPEN INPUT A-FILE",
      "CLOSE A-FILE", "GOBACK."},
     {"OPEN_WHILE_OPEN error A-FILE OPEN P-END INPUT"}, 0},
    // A HANDLE ABEND label may take over at any point of the run.
    {"handle_abend_label_is_entered",
     {"P-MAIN.", "EXEC CICS HANDLE ABEND LABEL(P-ABEND) END-EXEC", "OPEN INPUT A-FILE", "CLOSE A-FILE",
      "EXEC CICS RETURN END-EXEC.", "P-ABEND.", "CLOSE A-FILE", "EXEC CICS ABEND ABCODE('X') END-EXEC."},
     {"CLOSE_WHILE_CLOSED warning A-FILE CLOSE P-ABEND CLOSED,INPUT"}, 0},
    // The CLOSE after the RETURN is on no path: the file is left open at
    // the RETURN, and the paragraph after it is not reached.
    {"cics_return_ends_the_path",
     {"P-MAIN.", "OPEN INPUT A-FILE", "EXEC CICS RETURN END-EXEC", "CLOSE A-FILE.", "P-NEXT.", "CLOSE A-FILE",
      "GOBACK."},
     {"LEFT_OPEN warning A-FILE EXEC CICS RETURN P-MAIN INPUT"}, 2},
    {"cics_xctl_in_one_arm_ends_that_path",
     {"P-MAIN.", "OPEN INPUT A-FILE", "IF W = 0 EXEC CICS XCTL PROGRAM('NEXT') END-EXEC END-IF", "CLOSE A-FILE",
      "CLOSE A-FILE", "GOBACK."},
     {"LEFT_OPEN warning A-FILE EXEC CICS XCTL P-MAIN INPUT",
      "CLOSE_WHILE_CLOSED error A-FILE CLOSE P-MAIN CLOSED"}, 0},
    {"cics_abend_ends_the_path",
     {"P-MAIN.", "OPEN INPUT A-FILE", "EXEC CICS ABEND ABCODE('E1') END-EXEC.", "P-NEXT.", "CLOSE A-FILE",
      "GOBACK."},
     {"LEFT_OPEN warning A-FILE EXEC CICS ABEND P-MAIN INPUT"}, 1},
    // LINK returns: the CLOSE after it is on the path.
    {"cics_link_goes_on",
     {"P-MAIN.", "OPEN INPUT A-FILE", "EXEC CICS LINK PROGRAM('SUB') END-EXEC", "CLOSE A-FILE", "GOBACK."},
     {}, 0},
    // An ENTRY procedure is entered as the program is, with every file
    // closed, never in the state the main line ended in.
    {"entry_procedure_is_walked_from_closed_files",
     {"P-MAIN.", "OPEN INPUT A-FILE", "READ A-FILE AT END MOVE 1 TO W END-READ", "CLOSE A-FILE", "GOBACK.",
      "P-ALT.", "ENTRY \"ALTENT\"", "READ A-FILE AT END MOVE 1 TO W END-READ", "GOBACK."},
     {"READ_NOT_OPEN_INPUT error A-FILE READ P-ALT CLOSED"}, 0},
};

INSTANTIATE_TEST_SUITE_P(Entries, IOSequenceEntries, ::testing::ValuesIn(kEntryRows),
                         [](const ::testing::TestParamInfo<EntryRow>& info) { return std::string(info.param.name); });

TEST(IOSequence, AnEntryOfACalledProgramTakesTheStatesItsReturnsLeft) {
    // Called through its program name it opens A-FILE and returns; called
    // through ALTENT it reads and closes it. A first call through ALTENT
    // finds the file closed; only a later call through the program name
    // finds it open.
    std::vector<std::string> storage = {"01  W PIC 9.", "LINKAGE SECTION.", "01  L PIC 9."};
    auto program = parse_clean(fixed_program(
        "SUBPROG", storage,
        {"P-MAIN.", "OPEN INPUT A-FILE", "GOBACK.", "P-ALT.", "ENTRY \"ALTENT\" USING L",
         "READ A-FILE AT END MOVE 1 TO W END-READ", "CLOSE A-FILE", "GOBACK."},
        kFiles));
    const IOSequenceReport report = IOSequenceAnalyzer().analyze(*program);
    EXPECT_THAT(findings(report),
                ElementsAre("OPEN_WHILE_OPEN info A-FILE OPEN P-MAIN CLOSED,INPUT",
                            "LEFT_OPEN warning A-FILE GOBACK P-MAIN INPUT",
                            "READ_NOT_OPEN_INPUT warning A-FILE READ P-ALT CLOSED,INPUT",
                            "CLOSE_WHILE_CLOSED warning A-FILE CLOSE P-ALT CLOSED,INPUT"));
    for (const IOSequenceFinding& f : report.findings)
        EXPECT_EQ(f.on_reentry, f.rule == "OPEN_WHILE_OPEN") << f.rule;
}

TEST(IOSequence, ADebuggingDeclarativeTakesEveryStateOfTheRun) {
    const IOSequenceReport report =
        run(with_declaratives({"P-DBG SECTION.", "USE FOR DEBUGGING ON P-FIRST.", "P-DBG-1.", "CLOSE A-FILE."}));
    EXPECT_THAT(findings(report), ElementsAre("CLOSE_WHILE_CLOSED warning A-FILE CLOSE P-DBG-1 CLOSED,INPUT"));
}

TEST(IOSequence, BadInputGivesAWholeReport) {
    // A PERFORM chain 2,000 deep, each paragraph opening and closing.
    std::vector<std::string> chain;
    for (int i = 0; i < 2000; ++i) {
        chain.push_back("P-" + std::to_string(i) + ".");
        chain.push_back("OPEN INPUT A-FILE");
        chain.push_back("CLOSE A-FILE");
        chain.push_back("PERFORM P-" + std::to_string(i + 1) + ".");
    }
    chain.push_back("P-2000.");
    chain.push_back("STOP RUN.");
    IOSequenceReport report = run(chain);
    EXPECT_FALSE(report.truncated);
    EXPECT_THAT(findings(report), IsEmpty());

    // 100 files in one OPEN, none declared.
    std::vector<std::string> open{"P-MAIN.", "OPEN INPUT"};
    for (int i = 0; i < 100; ++i) open.push_back("U" + std::to_string(i));
    open.push_back("STOP RUN.");
    report = run(open);
    EXPECT_EQ(findings(report).size(), 100u);
    EXPECT_EQ(report.findings.back().rule, "UNDECLARED_FILE");

    // IF nested as deep as the parser takes, the OPEN innermost.
    std::vector<std::string> nested{"P-MAIN."};
    for (int i = 0; i < 900; ++i) nested.push_back("IF W = 0");
    nested.push_back("OPEN INPUT A-FILE");
    for (int i = 0; i < 900; ++i) nested.push_back("END-IF");
    nested.push_back("READ A-FILE");
    nested.push_back("STOP RUN.");
    report = run(nested);
    EXPECT_THAT(findings(report), ElementsAre("READ_NOT_OPEN_INPUT warning A-FILE READ P-MAIN CLOSED,INPUT",
                                              "LEFT_OPEN warning A-FILE STOP RUN P-MAIN CLOSED,INPUT"));

    // No PROCEDURE DIVISION at all.
    auto bare = parse_clean("       IDENTIFICATION DIVISION.\n       PROGRAM-ID. BARE.\n");
    report = IOSequenceAnalyzer().analyze(*bare);
    EXPECT_EQ(report.io_statement_count, 0);
    EXPECT_THAT(report.findings, IsEmpty());
}

// The walk enters exactly the procedures the control model reaches (a
// section reached only through its paragraphs aside), none that dead-code
// reports, and every I/O statement of those procedures.
struct ReachRow {
    const char* name;
    std::vector<std::string> procedure;
};

class IOSequenceReach : public ::testing::TestWithParam<ReachRow> {};

TEST_P(IOSequenceReach, EntersWhatTheControlModelReaches) {
    const ReachRow& row = GetParam();
    auto program = parse_clean(fixed_program("IOSEQ", {"01  W PIC 9 VALUE 0."}, row.procedure, kFiles));
    const IOSequenceReport report = IOSequenceAnalyzer().analyze(*program);
    const program_flow::ControlFlowModel model = program_flow::build_control_flow_model(*program);
    std::vector<char> reached(model.procedures.size(), 0);
    for (const auto& state : model.states) reached[state.first] = 1;
    std::vector<std::string> names;
    for (std::size_t p = 0; p < model.procedures.size(); ++p)
        if (reached[p]) names.push_back(model.procedures[p].name);
    EXPECT_THAT(report.entered_procedures, ElementsAreArray(names)) << row.name;
    EXPECT_EQ(report.unreached_io_statements, 0) << row.name;
    const DeadCodeReport dead = DeadCodeAnalyzer().analyze(*program);
    for (const DeadCodeItem& item : dead.dead_items)
        EXPECT_THAT(report.entered_procedures, Not(Contains(item.name))) << row.name;
    EXPECT_FALSE(report.truncated) << row.name;
}

const ReachRow kReachRows[] = {
    // A range nested in another, left by GO TO for the outer one's end;
    // P-DEAD is reached by nothing.
    {"nested_thru_ranges",
     {"P-MAIN.", "OPEN OUTPUT B-FILE", "PERFORM P-A THRU P-A-EXIT", "CLOSE B-FILE", "STOP RUN.", "P-A.",
      "PERFORM P-B THRU P-B-EXIT", "PERFORM P-C THRU P-C-EXIT", "WRITE B-REC.", "P-A-EXIT.", "EXIT.", "P-B.",
      "IF W = 1 GO TO P-A-EXIT END-IF.", "P-B-EXIT.", "EXIT.", "P-C.", "IF W = 2 GO TO P-A-EXIT END-IF",
      "PERFORM P-B.", "P-C-EXIT.", "EXIT.", "P-DEAD.", "DISPLAY 'DEAD'", "STOP RUN."}},
    // The SORT procedures: the input one leaves its range by GO TO and
    // comes back; the output one leaves for its own end at end of file.
    {"sort_input_and_output_procedures",
     {"P-MAIN SECTION.", "P-M.", "OPEN INPUT A-FILE",
      "SORT S-FILE ON ASCENDING KEY S-KEY", "INPUT PROCEDURE IS P-IN THRU P-IN-EXIT",
      "OUTPUT PROCEDURE IS P-OUT THRU P-OUT-EXIT", "CLOSE A-FILE", "STOP RUN.", "P-IN.",
      "READ A-FILE AT END GO TO P-IN-EXIT END-READ", "GO TO P-AWAY.", "P-BACK.", "RELEASE S-REC.", "P-IN-EXIT.",
      "EXIT.", "P-OUT.", "OPEN OUTPUT B-FILE.", "P-OUT-LOOP.", "RETURN S-FILE AT END GO TO P-OUT-END END-RETURN",
      "WRITE B-REC", "GO TO P-OUT-LOOP.", "P-OUT-END.", "CLOSE B-FILE.", "P-OUT-EXIT.", "EXIT.", "P-AWAY.",
      "GO TO P-BACK."}},
    // A declarative section of a file the main line reads.
    {"declaratives",
     with_declaratives({"P-ERR SECTION.", "USE AFTER STANDARD ERROR PROCEDURE ON A-FILE.", "P-ERR-1.",
                        "PERFORM P-ERR-2 THRU P-ERR-3.", "P-ERR-2.", "DISPLAY 'ERROR'.", "P-ERR-3.",
                        "CLOSE A-FILE."})},
    // Sections performed whole, one left by EXIT SECTION, another by a
    // GO TO into a paragraph of the performing section.
    {"performed_sections",
     {"P-MAIN SECTION.", "P-M.", "OPEN INPUT A-FILE", "PERFORM P-S1", "PERFORM P-S2", "CLOSE A-FILE", "STOP RUN.",
      "P-S1 SECTION.", "P-S1A.", "IF W = 1 EXIT SECTION END-IF.", "P-S1B.",
      "READ A-FILE AT END MOVE 1 TO W END-READ.", "P-S2 SECTION.", "P-S2A.", "IF W = 1 GO TO P-S2C END-IF.",
      "P-S2B.", "CLOSE A-FILE", "OPEN INPUT A-FILE.", "P-S2C.", "EXIT."}},
    // An ALTERed GO TO with a target, a GO TO DEPENDING ON and a PERFORM
    // loop over a range that a GO TO goes round.
    {"altered_and_depending_go_to_and_loops",
     {"P-MAIN.", "OPEN INPUT A-FILE", "PERFORM P-SW THRU P-SW-EXIT", "ALTER P-SW TO PROCEED TO P-TWO",
      "PERFORM P-SW THRU P-SW-EXIT", "PERFORM P-LOOP THRU P-LOOP-EXIT UNTIL W = 1", "STOP RUN.", "P-SW.",
      "GO TO P-ONE.", "P-ONE.", "GO TO P-THREE P-SW-EXIT DEPENDING ON W.", "P-TWO.", "CLOSE A-FILE.",
      "P-THREE.", "GO TO P-SW-EXIT.", "P-SW-EXIT.", "EXIT.", "P-LOOP.", "ADD 1 TO W",
      "IF W < 5 GO TO P-LOOP END-IF.", "P-LOOP-EXIT.", "EXIT."}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, IOSequenceReach, ::testing::ValuesIn(kReachRows),
                         [](const ::testing::TestParamInfo<ReachRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trellan::analysis
