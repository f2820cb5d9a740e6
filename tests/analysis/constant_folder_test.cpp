// The constant folder: the table of folded programs (each also compiled and
// run with cobc, whose closing DISPLAY must show every value reported), the
// fit and render table, exact division, seeds, the bad inputs, and a
// fixture program loaded from its file against its golden values.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/constant_folder.h"
#include "cobol_text.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "models/statements/arithmetic.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "platform/decimal.h"
#include "platform/json.h"
#include "records/layout_index.h"

namespace trellan::analysis {
namespace {

using analysis_test::fixed_program;
using analysis_test::parse_clean;
using platform::Decimal;
using records::FieldCategory;
using records::FieldSpec;
using records::ProgramLayoutIndex;

using Known = std::vector<std::pair<std::string, std::string>>;

// The trailing slash matters: the fixture test builds its paths by appending bare file names to
// this string.
const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/analysis/";

// One entry of the table. Rows are filled in by position, so the order of the members is part of
// the table's format: a new member belongs at the end with a default, and a row that gives `head`
// has to give `oracle` before it.
struct Row {
    const char* name;
    std::vector<std::string> storage;
    std::vector<std::string> procedure;  // "@SHOW" stands for one DISPLAY per `show` name
    // Bare field names in the order of their DISPLAYs. check_with_cobc pairs them by position with
    // the last lines of output, one line per name. Left empty, the cobc run still has to compile
    // but compares no value.
    std::vector<std::string> show;
    ConstantFolder::Seeds seeds;
    // Compared as a whole vector, so the order counts as well as the values, and a field missing
    // here is asserted to be unknown. Names are qualified: IN-CODE under IN-REC is listed as
    // IN-REC.IN-CODE.
    Known known;
    bool oracle = true;  // no EXEC block, no file, no input: cobc runs it
    std::string head = "";
};

// Builds the COBOL source from a row. The marker is replaced where it stands, so a row can put
// paragraphs after the DISPLAYs and the STOP RUN, as the PERFORM rows do.
std::string program_text(const Row& row) {
    std::vector<std::string> procedure;
    for (const std::string& line : row.procedure) {
        // An ordinary line goes through unchanged, with its own period or lack of one.
        if (line != "@SHOW") {
            procedure.push_back(line);
            continue;
        }
        // No period is added, so the DISPLAYs join the sentence that the next line ends: for A and
        // B followed by "STOP RUN." the three form a single sentence.
        for (const std::string& name : row.show) procedure.push_back("DISPLAY " + name);
    }
    return fixed_program("FOLDT", row.storage, procedure, row.head);
}

// Parses, indexes and folds one source text with a new folder. The pairs returned are strings of
// their own, so they outlive the tree and the index, both of which are destroyed on return.
Known fold_text(const std::string& text, const ConstantFolder::Seeds& seeds) {
    auto ast = parse_clean(text);
    // Without a tree there is nothing to index, and the dereferences below need one.
    if (!ast) return {};
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
    return ConstantFolder().fold(*ast, index, seeds).known;
}

// The value a DISPLAY of a field of `layout_field` shows, as the folder renders it
// (numbers as numbers, texts without trailing blanks).
std::string shown_value(const std::string& line, const FieldSpec& layout_field) {
    // Every category other than NUMERIC is compared as text, number-edited fields included.
    if (layout_field.category != FieldCategory::NUMERIC) {
        // DISPLAY writes a text field at its full width, so HELLO in a PIC X(10) comes out with
        // five blanks behind it, while the row expects plain HELLO.
        std::string t = line;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    // The sign is collected apart from the digits, so it makes no difference whether it is printed
    // before or after them, and a plus sign is simply dropped.
    std::string digits;
    bool negative = false;
    bool point = false;
    for (char c : line) {
        if (c == '-') negative = true;
        if (c == '.') point = true;
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    }
    // A line with no digits at all is read as zero, since an empty string would give the parser no
    // number to read.
    std::optional<Decimal> d = Decimal::parse(digits.empty() ? "0" : digits);
    // The leading question mark makes a text that no rendered number equals, so the comparison
    // fails and its message carries the raw line.
    if (!d) return "?" + line;
    // A point in the output is taken at its word. Without one, the digits are read as the field's
    // stored digits with an implied point: 025 for a field with one decimal digit becomes 2.5. For
    // a whole-number field the shift is zero.
    Decimal v = point ? *d : d->scaleb(-layout_field.decimal_digits);
    if (negative) v = v.copy_negate();
    // Rendering through the folder's own function puts both sides in one form: a PIC 99V9 shown as
    // 02.5 becomes 2.5, which is how the row writes it.
    return folding::_render_numeric(v, layout_field);
}

// Runs a shell command and returns what it wrote to standard output. Error output is included only
// if the command redirects it, which both callers do with 2>&1.
std::string run_command(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        // -1 marks a command that could not be started. In the other case `status` is the wait
        // status from pclose, which is 0 when the command exited normally with code 0.
        status = -1;
        return out;
    }
    char buf[4096];
    // Output is appended by the count fread returns, not as a C string, so a zero byte in the
    // output does not cut it short.
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // Closed only after the output has been read to its end: closing the pipe earlier could kill a
    // command that is still writing. This call also waits for the command to finish.
    status = pclose(p);
    return out;
}

// Compiles and runs the row's program with cobc; every known value must be
// what its closing DISPLAY shows for that field.
void check_with_cobc(const Row& row, const std::string& text, const Known& known) {
    // The process id and the row name keep apart the directories of test processes running side by
    // side and of the rows within one process.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("trellan-fold-" + std::to_string(::getpid()) + "-" + row.name);
    std::filesystem::create_directories(dir);
    const std::string src = (dir / "prog.cbl").string();
    const std::string exe = (dir / "prog").string();
    // The stream is a temporary, destroyed at the end of this statement. The source is therefore
    // flushed and closed before cobc opens it.
    std::ofstream(src) << text;
    int status = 0;
    // The redirect puts the compiler's messages into `compiled`, so a failing row reports them
    // along with its source. Single quotes keep a blank in the temporary path from splitting the
    // argument.
    const std::string compiled = run_command("cobc -x -o '" + exe + "' '" + src + "' 2>&1", status);
    ASSERT_EQ(status, 0) << row.name << ": cobc failed:\n" << compiled << "\n" << text;
    // With /dev/null as its input, a program that tries to read gets end of file instead of
    // waiting at the terminal.
    const std::string output = run_command("'" + exe + "' 2>&1 </dev/null", status);
    std::filesystem::remove_all(dir);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // This has to hold before the subtraction below: with fewer lines than names the unsigned
    // difference would wrap around, and the loop would index far outside `lines`.
    ASSERT_GE(lines.size(), row.show.size()) << row.name << ": " << output;
    // Counted from the end, so output printed before the closing DISPLAYs is skipped. With five
    // lines and two names, `first` is 3 and the lines at 3 and 4 are compared.
    const std::size_t first = lines.size() - row.show.size();
    // The text is parsed again because the tree and index used for the fold went away inside
    // fold_text. The index is needed here for the names and the digit counts of the fields.
    auto ast = parse_clean(text);
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
    // The known values come in the folder's order, not in that of `show`, so they are looked up by
    // name.
    std::map<std::string, std::string> by_name(known.begin(), known.end());
    for (std::size_t i = 0; i < row.show.size(); ++i) {
        // The row gives a bare name, while the known values are keyed by qualified name. Resolving
        // the field leads from one to the other.
        const records::ResolvedField* rf = index.resolve(row.show[i]);
        ASSERT_TRUE(rf) << row.name << ": " << row.show[i];
        auto it = by_name.find(rf->description().qualified_name());
        // A field that is shown but not reported is no error here, because the folder may leave
        // any value unknown. In move_number_into_text, for example, B is displayed but not
        // expected as known. Whether the right fields are missing is settled by the comparison
        // with row.known.
        if (it == by_name.end()) continue;
        EXPECT_EQ(shown_value(lines[first + i], rf->description()), it->second)
            << row.name << ": " << row.show[i] << " shows '" << lines[first + i] << "'";
    }
}

// Ends inside the FILE SECTION, after the record. It names WS-FS as the file status, so a program
// using it declares WS-FS in its own storage. The declaratives test cuts this text at the DATA
// DIVISION line, so that line's wording and indentation have to stay as they are.
const std::string kFileHead =
    "       ENVIRONMENT DIVISION.\n"
    "       INPUT-OUTPUT SECTION.\n"
    "       FILE-CONTROL.\n"
    "           SELECT IN-FILE ASSIGN TO 'IN.DAT' FILE STATUS IS WS-FS.\n"
    "       DATA DIVISION.\n"
    "       FILE SECTION.\n"
    "       FD  IN-FILE.\n"
    "       01  IN-REC.\n"
    "           05 IN-CODE PIC X(3).\n"
    "           05 IN-AMT PIC 9(3).\n";

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // --- MOVE ---------------------------------------------------------------
        {"move_number_into_text", {"01 A PIC 9.", "01 B PIC X(3)."},
         {"P-MAIN.", "MOVE 5 TO A B.", "@SHOW", "STOP RUN."}, {"A", "B"}, {}, {{"A", "5"}}},
        {"move_text_cut", {"01 X PIC X(3)."}, {"P-MAIN.", "MOVE 'HELLO' TO X.", "@SHOW", "STOP RUN."}, {"X"}, {},
         {{"X", "HEL"}}},
        {"move_text_short", {"01 X PIC X(10)."}, {"P-MAIN.", "MOVE 'HELLO' TO X.", "@SHOW", "STOP RUN."}, {"X"}, {},
         {{"X", "HELLO"}}},
        {"move_fraction_refused", {"01 N PIC 9.", "01 U PIC 9."},
         {"P-MAIN.", "MOVE 1.5 TO N.", "MOVE -1 TO U.", "@SHOW", "STOP RUN."}, {"N", "U"}, {}, {}},
        {"move_field_and_self", {"01 A PIC X(2).", "01 B PIC X(1)."},
         {"P-MAIN.", "MOVE 'AB' TO A.", "MOVE A TO B A.", "@SHOW", "STOP RUN."}, {"A", "B"}, {},
         {{"A", "AB"}, {"B", "A"}}},
        {"move_figurative_unknown", {"01 N PIC 9 VALUE 1.", "01 X PIC X VALUE 'A'."},
         {"P-MAIN.", "MOVE 2 TO N.", "MOVE ZERO TO N.", "MOVE SPACES TO X.", "@SHOW", "STOP RUN."}, {"N", "X"},
         {}, {}},
        {"move_doubled_quote_kept", {"01 X PIC X(5)."}, {"P-MAIN.", "MOVE 'IT''S' TO X.", "STOP RUN."}, {}, {},
         {}, false},
        // --- ADD, SUBTRACT -------------------------------------------------------------
        {"add_accumulate", {"01 X PIC 9(3)."}, {"P-MAIN.", "MOVE 5 TO X.", "ADD 1 TO X.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {{"X", "6"}}},
        {"add_many", {"01 A PIC 9.", "01 B PIC 9.", "01 X PIC 99.", "01 Y PIC 99."},
         {"P-MAIN.", "MOVE 1 TO A.", "MOVE 2 TO B.", "MOVE 10 TO X.", "ADD A B TO X Y.", "@SHOW", "STOP RUN."},
         {"A", "B", "X", "Y"}, {}, {{"A", "1"}, {"B", "2"}, {"X", "13"}}},
        {"subtract_signed", {"01 X PIC S9."}, {"P-MAIN.", "MOVE 2 TO X.", "SUBTRACT 3 FROM X.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {{"X", "-1"}}},
        {"subtract_unsigned", {"01 X PIC 9."}, {"P-MAIN.", "MOVE 2 TO X.", "SUBTRACT 3 FROM X.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {}},
        {"add_self_unknown", {"01 X PIC 9(3)."}, {"P-MAIN.", "MOVE 2 TO X.", "ADD X TO X.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {}},
        {"add_giving", {"01 A PIC 9.", "01 B PIC 9.", "01 S PIC 9."},
         {"P-MAIN.", "MOVE 1 TO A.", "MOVE 2 TO B.", "ADD A TO B GIVING S.", "@SHOW", "STOP RUN."},
         {"A", "B", "S"}, {}, {{"A", "1"}, {"B", "2"}, {"S", "3"}}},
        {"add_giving_two_receivers", {"01 X PIC 9.", "01 P PIC 9.", "01 Q PIC 99."},
         {"P-MAIN.", "MOVE 9 TO X.", "ADD 1 TO X GIVING P Q.", "@SHOW", "STOP RUN."}, {"X", "P", "Q"}, {},
         {{"X", "9"}, {"Q", "10"}}},
        {"subtract_giving", {"01 A PIC 9.", "01 B PIC 9.", "01 X PIC 99.", "01 D PIC 99."},
         {"P-MAIN.", "MOVE 1 TO A.", "MOVE 2 TO B.", "MOVE 10 TO X.", "SUBTRACT A B FROM X GIVING D.", "@SHOW",
          "STOP RUN."},
         {"X", "D"}, {}, {{"X", "10"}, {"D", "7"}}},
        {"add_rounded", {"01 X PIC 9."}, {"P-MAIN.", "MOVE 1 TO X.", "ADD 1 TO X ROUNDED.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {}},
        {"add_size_error_handler", {"01 X PIC 9."},
         {"P-MAIN.", "MOVE 1 TO X.", "ADD 1 TO X ON SIZE ERROR MOVE 0 TO X END-ADD.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {}},
        {"past_28_digits", {"01 X PIC 9(29)."},
         {"P-MAIN.", "MOVE 10000000000000000000000000000 TO X.", "ADD 1 TO X.", "@SHOW", "STOP RUN."}, {"X"}, {},
         {}},
        // --- MULTIPLY, DIVIDE -----------------------------------------------------------
        {"multiply_by", {"01 X PIC 99."}, {"P-MAIN.", "MOVE 4 TO X.", "MULTIPLY 3 BY X.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {{"X", "12"}}},
        {"multiply_overflow", {"01 X PIC 99."}, {"P-MAIN.", "MOVE 40 TO X.", "MULTIPLY 3 BY X.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {}},
        {"multiply_giving", {"01 A PIC 9.", "01 B PIC 9.", "01 R PIC 99."},
         {"P-MAIN.", "MOVE 2 TO A.", "MOVE 5 TO B.", "MULTIPLY A BY B GIVING R.", "@SHOW", "STOP RUN."},
         {"B", "R"}, {}, {{"B", "5"}, {"R", "10"}}},
        {"multiply_rounded", {"01 X PIC 9."},
         {"P-MAIN.", "MOVE 2 TO X.", "MULTIPLY 1.5 BY X ROUNDED.", "@SHOW", "STOP RUN."}, {"X"}, {}, {}},
        {"divide_into", {"01 X PIC 99V9."}, {"P-MAIN.", "MOVE 10 TO X.", "DIVIDE 4 INTO X.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {{"X", "2.5"}}},
        {"divide_into_inexact", {"01 X PIC 99."}, {"P-MAIN.", "MOVE 10 TO X.", "DIVIDE 3 INTO X.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {}},
        {"divide_by_zero", {"01 X PIC 99.", "01 Y PIC 99."},
         {"P-MAIN.", "MOVE 10 TO X Y.", "DIVIDE 0 INTO X.", "DIVIDE 0.00 INTO Y.", "@SHOW", "STOP RUN."},
         {"X", "Y"}, {}, {}},
        {"divide_by_giving", {"01 A PIC 99.", "01 B PIC 9.", "01 Q PIC 9V9."},
         {"P-MAIN.", "MOVE 10 TO A.", "MOVE 4 TO B.", "DIVIDE A BY B GIVING Q.", "@SHOW", "STOP RUN."}, {"Q"},
         {}, {{"Q", "2.5"}}},
        {"divide_into_giving", {"01 A PIC 99.", "01 B PIC 9.", "01 Q PIC 9V9."},
         {"P-MAIN.", "MOVE 10 TO A.", "MOVE 4 TO B.", "DIVIDE A INTO B GIVING Q.", "@SHOW", "STOP RUN."},
         {"Q"}, {}, {{"Q", "0.4"}}},
        {"divide_remainder", {"01 A PIC 9.", "01 B PIC 99.", "01 Q PIC 9V9.", "01 R PIC 9V9."},
         {"P-MAIN.", "MOVE 4 TO A.", "MOVE 10 TO B.", "MOVE 1 TO R.", "DIVIDE A INTO B GIVING Q REMAINDER R.",
          "@SHOW", "STOP RUN."},
         {"B", "Q", "R"}, {}, {{"B", "10"}, {"Q", "2.5"}}},
        // --- COMPUTE ----------------------------------------------------------------------
        {"compute_quotient_at_root", {"01 X PIC 9V99.", "01 Y PIC 9."},
         {"P-MAIN.", "COMPUTE X = 10 / 4.", "COMPUTE Y = 10 / 4.", "@SHOW", "STOP RUN."}, {"X", "Y"}, {},
         {{"X", "2.50"}}},
        {"compute_quotient_below_root", {"01 X PIC 9.", "01 Y PIC 99."},
         {"P-MAIN.", "COMPUTE X = (2 / 3) * 3.", "COMPUTE Y = (6 / 3) * 3.", "@SHOW", "STOP RUN."}, {"X", "Y"},
         {}, {{"Y", "6"}}},
        {"compute_repeating", {"01 X PIC V9(5)."}, {"P-MAIN.", "COMPUTE X = 1 / 3.", "@SHOW", "STOP RUN."}, {"X"},
         {}, {}},
        {"compute_power", {"01 X PIC 9.", "01 Y PIC 9V99."},
         {"P-MAIN.", "COMPUTE X = 2 ** 3.", "COMPUTE Y = 2.0 ** 2.0.", "@SHOW", "STOP RUN."}, {"X", "Y"}, {},
         {{"X", "8"}, {"Y", "4.00"}}},
        {"compute_negate", {"01 A PIC 9.", "01 X PIC S9.", "01 U PIC 9."},
         {"P-MAIN.", "MOVE 5 TO A.", "COMPUTE X = - A.", "COMPUTE U = - A.", "@SHOW", "STOP RUN."},
         {"X", "U"}, {}, {{"X", "-5"}}},
        {"compute_self", {"01 X PIC 9."}, {"P-MAIN.", "MOVE 4 TO X.", "COMPUTE X = X + 1.", "@SHOW", "STOP RUN."},
         {"X"}, {}, {{"X", "5"}}},
        {"compute_function", {"01 X PIC 9."},
         {"P-MAIN.", "MOVE 1 TO X.", "COMPUTE X = FUNCTION MAX (1, 2).", "@SHOW", "STOP RUN."}, {"X"}, {}, {}},
        {"compute_huge_power", {"01 X PIC 9."}, {"P-MAIN.", "MOVE 1 TO X.", "COMPUTE X = 10 ** 999999999.", "STOP RUN."},
         {}, {}, {}, false},
        // --- the walk ---------------------------------------------------------------------------
        {"perform_inline_value", {"01 X PIC 9."},
         {"P-MAIN.", "MOVE 5 TO X.", "PERFORM P-SET.", "@SHOW", "STOP RUN.", "P-SET.", "MOVE 7 TO X."}, {"X"}, {},
         {{"X", "7"}}},
        {"perform_loop", {"01 X PIC 9."},
         {"P-MAIN.", "MOVE 5 TO X.", "PERFORM P-SET 3 TIMES.", "@SHOW", "STOP RUN.", "P-SET.", "ADD 1 TO X."},
         {"X"}, {}, {}},
        {"perform_varying_control", {"01 I PIC 99.", "01 Y PIC 9."},
         {"P-MAIN.", "MOVE 9 TO I Y.", "PERFORM VARYING I FROM 1 BY 1 UNTIL I > 3", "CONTINUE", "END-PERFORM.",
          "@SHOW", "STOP RUN."},
         {"I", "Y"}, {}, {{"Y", "9"}}},
        {"perform_thru_range", {"01 A PIC 9.", "01 B PIC 9.", "01 C PIC 9.", "01 D PIC 9."},
         {"P-MAIN.", "MOVE 0 TO A B C D.", "PERFORM P-1 THRU P-3.", "@SHOW", "STOP RUN.", "P-1.", "MOVE 1 TO A.",
          "P-2.", "MOVE 2 TO B.", "P-3.", "MOVE 3 TO C.", "P-4.", "MOVE 4 TO D."},
         {"A", "B", "C", "D"}, {}, {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "0"}}},
        {"perform_thru_unknown_end", {"01 A PIC 9.", "01 B PIC 9."},
         {"P-MAIN.", "MOVE 0 TO A B.", "PERFORM P-1 THRU P-X.", "DISPLAY A B.", "STOP RUN.", "P-1.",
          "MOVE 1 TO A.", "P-2.", "MOVE 2 TO B."},
         {}, {}, {{"A", "1"}, {"B", "0"}}, false},
        {"perform_thru_reversed_and_unknown", {"01 A PIC 9.", "01 B PIC 9."},
         {"P-MAIN.", "MOVE 0 TO A B.", "PERFORM P-2 THRU P-1.", "PERFORM P-X.", "DISPLAY A B.", "STOP RUN.",
          "P-1.", "MOVE 1 TO A.", "P-2.", "MOVE 2 TO B."},
         {}, {}, {{"A", "0"}, {"B", "0"}}, false},
        {"sort_input_procedure", {"01 X PIC 9.", "01 Y PIC 9."},
         {"P-MAIN.", "MOVE 1 TO X Y.", "SORT SORT-FILE ON ASCENDING KEY SORT-KEY",
          "INPUT PROCEDURE IS P-FEED GIVING OUT-FILE.", "DISPLAY X Y.", "STOP RUN.", "P-FEED.", "MOVE 2 TO X.",
          "RELEASE SORT-REC."},
         {}, {}, {{"Y", "1"}}, false,
         "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n"
         "           SELECT SORT-FILE ASSIGN TO 'S.DAT'.\n           SELECT OUT-FILE ASSIGN TO 'O.DAT'.\n"
         "       DATA DIVISION.\n       FILE SECTION.\n       SD  SORT-FILE.\n       01  SORT-REC.\n"
         "           05 SORT-KEY PIC X(3).\n       FD  OUT-FILE.\n       01  OUT-REC PIC X(3).\n"},
        {"perform_section", {"01 A PIC 9.", "01 B PIC 9."},
         {"P-MAIN SECTION.", "P-START.", "MOVE 0 TO A B.", "PERFORM P-WORK.", "@SHOW", "STOP RUN.",
          "P-WORK SECTION.", "MOVE 1 TO A.", "P-WORK-2.", "MOVE 2 TO B."},
         {"A", "B"}, {}, {{"A", "1"}, {"B", "2"}}},
        {"perform_section_loop", {"01 A PIC 9."},
         {"P-MAIN SECTION.", "P-START.", "MOVE 0 TO A.", "PERFORM P-WORK 2 TIMES.", "@SHOW", "STOP RUN.",
          "P-WORK SECTION.", "P-WORK-1.", "MOVE 1 TO A."},
         {"A"}, {}, {}},
        {"perform_cycle", {"01 A PIC 9.", "01 B PIC 9."},
         {"P-MAIN.", "MOVE 0 TO A B.", "PERFORM P-A.", "@SHOW", "STOP RUN.", "P-A.", "MOVE 1 TO A.",
          "IF A = 2 PERFORM P-B END-IF.", "P-B.", "MOVE 2 TO B.", "IF B = 3 PERFORM P-A END-IF."},
         {"A", "B"}, {}, {}},
        {"stop_inside_performed", {"01 A PIC 9."},
         {"P-MAIN.", "MOVE 1 TO A.", "PERFORM P-END.", "MOVE 2 TO A.", "DISPLAY A.", "STOP RUN.", "P-END.",
          "DISPLAY A.", "STOP RUN."},
         {}, {}, {{"A", "1"}}},
        {"go_to_in_thru_range", {"01 A PIC 9.", "01 X PIC 9.", "01 Y PIC 9."},
         {"P-MAIN.", "MOVE 1 TO A Y.", "PERFORM P-A THRU P-A-EXIT.", "@SHOW", "STOP RUN.", "P-A.", "MOVE 1 TO X.",
          "IF A = 1 GO TO P-A-EXIT END-IF.", "MOVE 2 TO X.", "P-A-EXIT.", "EXIT."},
         {"X", "Y"}, {}, {}},
        {"fall_through", {"01 X PIC 9.", "01 Y PIC 9."},
         {"P-MAIN.", "MOVE 1 TO X Y.", "DISPLAY X Y.", "P-NEXT.", "MOVE 2 TO X.", "STOP RUN."},
         {}, {}, {{"Y", "1"}}, false},
        {"if_arms", {"01 A PIC 9.", "01 X PIC 9.", "01 Y PIC 9."},
         {"P-MAIN.", "MOVE 1 TO A X Y.", "IF A = 1 MOVE 2 TO X ELSE MOVE 2 TO X END-IF.", "@SHOW", "STOP RUN."},
         {"A", "X", "Y"}, {}, {{"A", "1"}, {"Y", "1"}}},
        {"if_arm_stop_ends_walk", {"01 A PIC 9.", "01 X PIC 9."},
         {"P-MAIN.", "MOVE 1 TO A.", "IF A = 2 STOP RUN END-IF.", "MOVE 3 TO X.", "@SHOW", "STOP RUN."},
         {"A", "X"}, {}, {}},
        {"evaluate_arms", {"01 A PIC 9.", "01 X PIC 9.", "01 Y PIC 9."},
         {"P-MAIN.", "MOVE 1 TO A X Y.", "EVALUATE A", "WHEN 1 MOVE 2 TO X", "WHEN OTHER MOVE 3 TO Y",
          "END-EVALUATE.", "@SHOW", "STOP RUN."},
         {"A", "X", "Y"}, {}, {{"A", "1"}}},
        {"search_when", {"01 T.", "   05 E PIC X OCCURS 3 INDEXED BY IX.", "01 X PIC 9.", "01 Y PIC 9."},
         {"P-MAIN.", "MOVE 'ABC' TO T.", "MOVE 1 TO X Y.", "SET IX TO 1.", "SEARCH E AT END MOVE 2 TO X",
          "WHEN E (IX) = 'B' MOVE 3 TO Y END-SEARCH.", "@SHOW", "STOP RUN."},
         {"X", "Y"}, {}, {}},
        // --- writes to storage ---------------------------------------------------------------
        {"group_write", {"01 WS-REC.", "   05 WS-NAME PIC X(4).", "   05 WS-CODE PIC 9."},
         {"P-MAIN.", "MOVE 'AB' TO WS-NAME.", "MOVE 1 TO WS-CODE.", "MOVE SPACES TO WS-REC.", "@SHOW", "STOP RUN."},
         {"WS-NAME", "WS-CODE"}, {}, {}},
        {"reference_modification", {"01 WS-NAME PIC X(2)."},
         {"P-MAIN.", "MOVE 'XY' TO WS-NAME.", "MOVE 'A' TO WS-NAME (1 : 1).", "@SHOW", "STOP RUN."}, {"WS-NAME"},
         {}, {}},
        {"redefines", {"01 WS-DATE PIC 9(8).", "01 WS-DATE-R REDEFINES WS-DATE.", "   05 WS-YEAR PIC 9(4).",
                       "   05 FILLER PIC 9(4)."},
         {"P-MAIN.", "MOVE 2024 TO WS-YEAR.", "MOVE 20230101 TO WS-DATE.", "@SHOW", "STOP RUN."},
         {"WS-YEAR", "WS-DATE"}, {}, {{"WS-DATE", "20230101"}}},
        // --- seeds --------------------------------------------------------------------
        {"seed_numeric_leading_zeros", {"01 N PIC 9(3).", "01 E PIC 9.", "01 T PIC X(3)."},
         {"P-MAIN.", "DISPLAY N E T.", "STOP RUN."}, {}, {{"N", "007"}, {"E", ""}, {"T", ""}, {" . ", "1"}},
         {{"N", "7"}, {"T", ""}}, false},
        {"seed_condition_name", {"01 F PIC X.", "   88 F-ON VALUE 'Y'."}, {"P-MAIN.", "DISPLAY F.", "STOP RUN."},
         {}, {{"F-ON", "Y"}}, {{"F", "Y"}}, false},
        // --- values from outside --------------------------------------------------------
        {"accept_with_seed", {"01 X PIC 9."}, {"P-MAIN.", "MOVE 5 TO X.", "ACCEPT X.", "DISPLAY X.", "STOP RUN."},
         {}, {{"X", "3"}}, {{"X", "3"}}, false},
        {"accept_without_seed", {"01 X PIC 9."}, {"P-MAIN.", "MOVE 5 TO X.", "ACCEPT X.", "DISPLAY X.", "STOP RUN."},
         {}, {}, {}, false},
        {"read_into_with_seed", {"01 WS-FS PIC XX.", "01 WS-X PIC X(6).", "01 WS-Y PIC 9."},
         {"P-MAIN.", "MOVE 1 TO WS-Y.", "OPEN INPUT IN-FILE.", "MOVE 'OLD' TO WS-X.", "READ IN-FILE INTO WS-X",
          "AT END MOVE 2 TO WS-Y END-READ.", "DISPLAY WS-X WS-Y WS-FS IN-CODE.", "STOP RUN."},
         {}, {{"WS-X", "NEWVAL"}, {"IN-CODE", "ABC"}, {"WS-FS", "00"}}, {{"WS-X", "NEWVAL"}, {"IN-REC.IN-CODE", "ABC"}},
         false, kFileHead},
        {"read_into_without_seed", {"01 WS-FS PIC XX.", "01 WS-X PIC X(6)."},
         {"P-MAIN.", "OPEN INPUT IN-FILE.", "MOVE 'OLD' TO WS-X.", "READ IN-FILE INTO WS-X END-READ.",
          "DISPLAY WS-X.", "STOP RUN."},
         {}, {}, {}, false, kFileHead},
        {"file_status_after_open_and_write", {"01 WS-FS PIC XX."},
         {"P-MAIN.", "MOVE '99' TO WS-FS.", "OPEN OUTPUT IN-FILE.", "DISPLAY WS-FS.", "MOVE '98' TO WS-FS.",
          "WRITE IN-REC.", "DISPLAY WS-FS.", "STOP RUN."},
         {}, {}, {}, false, kFileHead},
        {"sql_into_in_if_arm", {"01 WS-A PIC 9.", "01 WS-NAME PIC X(4).", "01 SQLCODE PIC S9(9) COMP."},
         {"P-MAIN.", "MOVE 1 TO WS-A.", "MOVE 'OLD' TO WS-NAME.", "IF WS-A = 1",
          "EXEC SQL SELECT NAME INTO :WS-NAME FROM T END-EXEC", "END-IF.", "DISPLAY WS-NAME WS-A.", "STOP RUN."},
         {}, {{"WS-NAME", "SEED"}}, {{"WS-A", "1"}}, false},
        {"sql_into_on_the_chain", {"01 WS-NAME PIC X(4)."},
         {"P-MAIN.", "MOVE 'OLD' TO WS-NAME.", "EXEC SQL SELECT NAME INTO :WS-NAME FROM T END-EXEC.",
          "DISPLAY WS-NAME.", "STOP RUN."},
         {}, {{"WS-NAME", "SEED"}}, {{"WS-NAME", "SEED"}}, false},
        {"cics_in_if_arm", {"01 WS-A PIC 9.", "01 WS-AREA PIC X(4)."},
         {"P-MAIN.", "MOVE 1 TO WS-A.", "MOVE 'OLD' TO WS-AREA.", "IF WS-A = 1",
          "EXEC CICS RECEIVE INTO(WS-AREA) END-EXEC", "END-IF.", "DISPLAY WS-AREA WS-A.", "STOP RUN."},
         {}, {}, {{"WS-A", "1"}}, false},
        {"call_by_reference", {"01 WS-A PIC 9.", "01 WS-B PIC 9."},
         {"P-MAIN.", "MOVE 1 TO WS-A WS-B.", "CALL 'SUB' USING BY REFERENCE WS-A BY CONTENT WS-B.",
          "DISPLAY WS-A WS-B.", "STOP RUN."},
         {}, {{"WS-A", "4"}}, {{"WS-A", "4"}}, false},
    };
    return table;
}

// Holds no state; the row is the whole input. Both TEST_P bodies below run for each row, so adding
// a row adds two tests.
class FoldTable : public ::testing::TestWithParam<Row> {};

// Checks a row from two sides: the fold against the expected list, then, where the row allows it,
// the fold against a real run of the same text.
TEST_P(FoldTable, KnownValues) {
    const Row& row = GetParam();
    const std::string text = program_text(row);
    const Known known = fold_text(text, row.seeds);
    // Vector equality covers names, rendering and order at once, and also that nothing extra is
    // reported. For compute_quotient_at_root that means X as 2.50 with both decimals, and no Y,
    // because 2.5 does not fit a PIC 9.
    EXPECT_EQ(known, row.known) << text;
    // Passes what the folder reported, not the row's expected list, so cobc judges the folder
    // itself even when the comparison above has already failed.
    if (row.oracle) check_with_cobc(row, text, known);
}

// One prepared fold of the row's program, through other seeds in between,
// gives what a fold of its own gives for each set of seeds.
TEST_P(FoldTable, PreparedFoldsAgree) {
    // The tree and the index stay alive in this scope for as long as `prepared`, which was made
    // from them, is in use.
    const Row& row = GetParam();
    auto ast = parse_clean(program_text(row));
    ASSERT_TRUE(ast);
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
    PreparedFold prepared(*ast, index);
    ConstantFolder::Seeds other;
    // Same names, altered values: a seed of 3 becomes 39, which no longer fits a PIC 9, and 00
    // becomes 009. For a row without seeds this list is empty too, and all four folds below run
    // unseeded.
    for (const auto& [name, value] : row.seeds) other.emplace_back(name, value + "9");
    // The row's seeds come first and last. Anything the prepared fold kept from the empty or
    // altered seeds in between would make the last result differ from that of a new folder.
    for (const ConstantFolder::Seeds& seeds : {row.seeds, ConstantFolder::Seeds{}, other, row.seeds})
        EXPECT_EQ(prepared.fold(seeds).known, ConstantFolder().fold(*ast, index, seeds).known);
}

// The row's name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores, as GoogleTest requires. It is also part of the path used for the cobc run.
INSTANTIATE_TEST_SUITE_P(Rows, FoldTable, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

// --- the write gate and rendering ---------------------------------------------------

FieldSpec numeric(std::int64_t integer_digits, std::int64_t decimal_digits, bool is_signed) {
    // Describes a number field without parsing any COBOL, filling in just the members these tests
    // set; the rest keep their defaults.
    FieldSpec s;
    s.category = FieldCategory::NUMERIC;
    s.integer_digits = integer_digits;
    s.decimal_digits = decimal_digits;
    s.is_signed = is_signed;
    // Counts digits alone, with no place for a sign or a point: three integer and two decimal
    // digits give 5.
    s.size = integer_digits + decimal_digits;
    return s;
}

// Tests the gate that decides whether a field can hold a value without loss, and the text written
// for a value that passes it.
TEST(ConstantFolderGate, FitAndRender) {
    // `rendered` is read only when `fits` is true; the refused cases leave it empty.
    struct Case {
        Decimal value;
        std::int64_t integer_digits, decimal_digits;
        bool is_signed, fits;
        const char* rendered;
    };
    // Dereferences the parse result without a check, so each text passed in has to be a valid
    // number.
    auto d = [](const char* t) { return *Decimal::parse(t); };
    // The pairs mark the edges of a fit. 12.345 is refused for two decimals instead of being cut,
    // while 1.50 fits one decimal because the digit lost is a zero. -12.5 needs a signed field,
    // yet -0 fits an unsigned one and renders as 0. For 29 integer digits, 1E+28 is the smallest
    // number with 29 digits and fits; 1E+29 has 30 and does not.
    const std::vector<Case> cases = {
        {d("12.5"), 3, 2, true, true, "12.50"},      {d("-12.5"), 3, 2, false, false, ""},
        {d("-12.5"), 3, 2, true, true, "-12.50"},    {d("12.345"), 3, 2, true, false, ""},
        {d("999"), 3, 0, false, true, "999"},        {d("1000"), 3, 0, false, false, ""},
        {d("1.50"), 1, 1, false, true, "1.5"},       {d("0.5"), 0, 2, false, true, "0.50"},
        {d("1"), 0, 2, false, false, ""},            {d("2.0E+2"), 3, 0, false, true, "200"},
        {d("123.40"), 5, 3, false, true, "123.400"}, {d("-0"), 1, 0, false, true, "0"},
        {d("-0.05"), 2, 2, true, true, "-0.05"},     {d("1E+28"), 29, 0, false, true, "10000000000000000000000000000"},
        {d("1E+29"), 29, 0, false, false, ""},
    };
    for (const Case& c : cases) {
        const FieldSpec layout_field = numeric(c.integer_digits, c.decimal_digits, c.is_signed);
        // The scientific form in the message keeps apart values of equal size written differently,
        // such as 2.0E+2 and 200.
        EXPECT_EQ(folding::_fits_exactly(c.value, layout_field), c.fits) << c.value.to_sci_string();
        if (c.fits) {
            EXPECT_EQ(folding::_render_numeric(c.value, layout_field), c.rendered) << c.value.to_sci_string();
        }
    }
    // Starts as a field that would hold 1 without trouble and changes nothing but the category, so
    // the refusal below can come only from the field being edited.
    FieldSpec edited = numeric(3, 0, false);
    edited.category = FieldCategory::NUMERIC_EDITED;
    EXPECT_FALSE(folding::_fits_exactly(d("1"), edited));
    // A text value is rendered as it stands: three characters in a field of five are not padded,
    // and the trailing blank is not trimmed.
    FieldSpec text;
    text.size = 5;
    EXPECT_EQ(folding::_render(folding::KnownValue(std::string("AB ")), text), "AB ");
}

// The division yields a value only when the quotient ends: 1 by 8 gives 0.125, while 1 by 3 and 2
// by 3 would repeat for ever and give no value instead of a rounded one.
TEST(ConstantFolderGate, ExactDivide) {
    auto d = [](const char* t) { return *Decimal::parse(t); };
    EXPECT_EQ(folding::_exact_divide(d("6"), d("3")), d("2"));
    EXPECT_EQ(folding::_exact_divide(d("1"), d("8")), d("0.125"));
    EXPECT_EQ(folding::_exact_divide(d("10"), d("4")), d("2.5"));
    EXPECT_FALSE(folding::_exact_divide(d("1"), d("3")));
    EXPECT_FALSE(folding::_exact_divide(d("2"), d("3")));
    // A zero divisor gives an empty result, not an exception, also when it is written with
    // decimals.
    EXPECT_FALSE(folding::_exact_divide(d("7"), d("0.00")));
}

// Pins down which spellings count as literals, and what looking up an unusable name returns.
TEST(ConstantFolderGate, LiteralsAndNames) {
    EXPECT_TRUE(folding::is_numeric_literal("+3.25"));
    EXPECT_TRUE(folding::is_numeric_literal("007"));
    // A point needs digits on both sides. The exponent form below is refused as well, although
    // Decimal::parse itself reads one such as 2.0E+2.
    EXPECT_FALSE(folding::is_numeric_literal(".5"));
    EXPECT_FALSE(folding::is_numeric_literal("5."));
    EXPECT_FALSE(folding::is_numeric_literal("1E5"));
    EXPECT_EQ(folding::quoted_literal("''").value(), "");
    // Just the outer quotes are removed; a doubled quote inside stays doubled and is not turned
    // into one.
    EXPECT_EQ(folding::quoted_literal("'IT''S'").value(), "IT''S");
    // Opening and closing quote have to be the same character, so this text is no literal.
    EXPECT_FALSE(folding::quoted_literal("'AB\""));
    // A default-constructed index, with no program behind it. An empty name and one made of a
    // period and blanks both give a null pointer instead of throwing. The row
    // seed_numeric_leading_zeros passes the same odd name as a seed.
    ProgramLayoutIndex empty;
    EXPECT_EQ(folding::_safe_resolve(empty, ""), nullptr);
    EXPECT_EQ(folding::_safe_resolve(empty, " . "), nullptr);
}

// With nothing known, the document still has its "known" key, holding an empty object.
TEST(ConstantFolderResult, Document) {
    ConstantFoldResult r;
    EXPECT_EQ(platform::write_json(r.to_dict()), "{\"known\": {}}");
    // B stands before A on purpose: the JSON must keep the order of the vector and not sort by
    // name.
    r.known = {{"B", "2"}, {"A", "1"}};
    EXPECT_EQ(platform::write_json(r.to_dict()), "{\"known\": {\"B\": \"2\", \"A\": \"1\"}}");
}

// Two programs in which the walk finds no statement: one whose single paragraph is empty, and one
// that ends after its PROGRAM-ID.
TEST(ConstantFolderResult, NoProcedureOrEmptyEntry) {
    // The seed alone is not enough: X has a value given for it, but with no statement to execute
    // it is not reported.
    EXPECT_TRUE(fold_text(fixed_program("E", {"01 X PIC 9."}, {"P-MAIN."}), {{"X", "1"}}).empty());
    auto ast = parse_clean("       IDENTIFICATION DIVISION.\n       PROGRAM-ID. E.\n");
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
    EXPECT_TRUE(ConstantFolder().fold(*ast, index, {}).known.empty());
}

// A program whose first section in the source is an error handler. The walk has to begin at the
// section after END DECLARATIVES.
TEST(ConstantFolderResult, DeclarativesAreNotTheEntry) {
    // Reuses the SELECT lines of the shared head and stops before its DATA DIVISION, because this
    // program has a record of its own and needs its WORKING-STORAGE written out by hand.
    const std::string text = kFileHead.substr(0, kFileHead.find("       DATA DIVISION")) +
                             "       DATA DIVISION.\n       FILE SECTION.\n       FD  IN-FILE.\n"
                             "       01  IN-REC PIC X(6).\n       WORKING-STORAGE SECTION.\n"
                             "       01 WS-FS PIC XX.\n       01 X PIC 9.\n       01 Y PIC 9.\n"
                             "       PROCEDURE DIVISION.\n       DECLARATIVES.\n       D-ERR SECTION.\n"
                             "           USE AFTER ERROR PROCEDURE ON IN-FILE.\n       D-1.\n"
                             "           MOVE 9 TO X.\n       END DECLARATIVES.\n       MAIN SECTION.\n"
                             "       P-MAIN.\n           MOVE 1 TO X Y.\n           DISPLAY X Y.\n"
                             "           STOP RUN.\n";
    // The walk starts in MAIN; X, which the declarative can write, is unknown.
    EXPECT_EQ(fold_text(text, {}), (Known{{"Y", "1"}}));
}

// --- bad input ---------------------------------------------------------------------

std::string program_of(const std::vector<std::string>& storage, const std::vector<std::string>& procedure) {
    // These programs are folded but not compiled with cobc, so they need neither the DISPLAY
    // marker nor a head.
    return fixed_program("BAD", storage, procedure);
}

// A chain of 10,000 paragraphs, each performing the next, with the single MOVE at the very end. X
// comes out as 7 only if the walk gets all the way down and back to P-MAIN.
TEST(ConstantFolderBadInput, LongPerformChain) {
    std::vector<std::string> proc = {"P-MAIN.", "PERFORM P-0.", "DISPLAY X.", "STOP RUN."};
    for (int i = 0; i < 10000; ++i) {
        proc.push_back("P-" + std::to_string(i) + ".");
        // Paragraphs 0 to 9998 perform their successor; number 9999 holds the MOVE.
        proc.push_back(i + 1 < 10000 ? "PERFORM P-" + std::to_string(i + 1) + "." : "MOVE 7 TO X.");
    }
    EXPECT_EQ(fold_text(program_of({"01 X PIC 9."}, proc), {}), (Known{{"X", "7"}}));
    // The same chain inside a loop: poisoned.
    proc[1] = "PERFORM P-0 2 TIMES.";
    // The PERFORM was replaced at index 1 before this insertion, which pushes it to index 2.
    // Reversing the two steps would overwrite the MOVE. X is now 1 ahead of the loop, so an empty
    // result shows that the write at the bottom of the chain took that value away.
    proc.insert(proc.begin() + 1, "MOVE 1 TO X.");
    EXPECT_EQ(fold_text(program_of({"01 X PIC 9."}, proc), {}), Known{});
}

// Each paragraph performs the next one twice, so the work doubles at every level: P-39 would be
// reached 2 to the power of 39 times, about 550 billion. A walk that followed every call would not
// finish.
TEST(ConstantFolderBadInput, DoublingChainIsBounded) {
    std::vector<std::string> proc = {"P-MAIN.", "MOVE 1 TO X.", "PERFORM P-0.", "DISPLAY X.", "STOP RUN."};
    for (int i = 0; i < 40; ++i) {
        proc.push_back("P-" + std::to_string(i) + ".");
        // Paragraphs 0 to 38 get the two PERFORMs; the last one gets a plain statement.
        if (i + 1 < 40) {
            proc.push_back("PERFORM P-" + std::to_string(i + 1) + ".");
            proc.push_back("PERFORM P-" + std::to_string(i + 1) + ".");
        } else {
            // Writes Y and not X, so no statement in the chain can be what makes X unknown in the
            // first fold.
            proc.push_back("ADD 0 TO Y.");
        }
    }
    const auto start = std::chrono::steady_clock::now();
    // The walk meets its bound: it ends as at a GO TO, and X is unknown.
    EXPECT_EQ(fold_text(program_of({"01 X PIC 9.", "01 Y PIC 9."}, proc), {}), Known{});
    // A generous limit that tells a bounded walk from an endless one; it is no measure of speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // In a loop body, each paragraph is poisoned once.
    proc[2] = "PERFORM P-0 UNTIL X = 2.";
    EXPECT_EQ(fold_text(program_of({"01 X PIC 9.", "01 Y PIC 9."}, proc), {}), (Known{{"X", "1"}}));
}

TEST(ConstantFolderBadInput, DeepNesting) {
    namespace st = models::statements;
    // IFs nested 10,000 deep inside a loop body, built by hand (the parser
    // caps nesting well below that).
    auto ast = parse_clean(program_of({"01 X PIC 9.", "01 Y PIC 9.", "01 Z PIC 9(5)."},
                                      {"P-MAIN.", "MOVE 1 TO X Y.", "PERFORM 2 TIMES", "CONTINUE", "END-PERFORM.",
                                       "COMPUTE Z = 1.", "DISPLAY X Y Z.", "STOP RUN."}));
    // Checked before the tree is taken apart by position below.
    ASSERT_TRUE(ast);
    // P-MAIN is the one paragraph. Its statements count from 0: the MOVE, the inline PERFORM at 1
    // and the COMPUTE at 2. Changing the program text above means changing these positions.
    const models::CobolParagraph* para = ast->procedure_division()->paragraphs().front();
    auto* loop = dynamic_cast<st::PerformStatement*>(para->statements()[1]);
    auto* compute = dynamic_cast<st::ComputeStatement*>(para->statements()[2]);
    // A cast gives null if another kind of statement stands at that position, so the test stops
    // here instead of writing through a null pointer.
    ASSERT_TRUE(loop && compute);
    // The innermost statement, a MOVE of 2 to X. It is the only write in the loop body, and the
    // walk has to find it beneath all the IFs.
    auto move = std::make_unique<st::MoveStatement>(std::nullopt);
    move->source = "2";
    move->add_target("X");
    models::NodePtr inner = std::move(move);
    // Builds from the inside out: each pass makes a new IF that takes over everything built so
    // far, so `inner` ends up as the outermost of 10,000.
    for (int i = 0; i < 10000; ++i) {
        auto outer = std::make_unique<st::IfStatement>(std::nullopt);
        outer->_append_to_clause(st::Clause::then_statements, std::move(inner));
        inner = std::move(outer);
    }
    // add_inline_statement takes a pointer to a statement, while `inner` is held as a general
    // node, so ownership is released and wrapped again under the narrower type. The static cast
    // holds because the outermost node is an IfStatement.
    loop->add_inline_statement(std::unique_ptr<st::CobolStatement>(static_cast<st::CobolStatement*>(inner.release())));
    // A COMPUTE tree 10,000 deep: ((1 + 1) + 1) ...
    std::unique_ptr<st::CobolExpression> tree;
    // The first pass has no tree yet and makes 1 + 1; every later pass puts the tree so far on the
    // left and adds 1. After 10,000 passes the sum is 10001, which a PIC 9(5) can hold.
    for (int i = 0; i < 10000; ++i) {
        auto node = std::make_unique<st::ArithmeticExpression>("+", std::nullopt);
        if (tree)
            node->set_left_operand(std::move(tree));
        else
            node->set_left_operand(std::string("1"));
        node->set_right_operand(std::string("1"));
        tree = std::move(node);
    }
    // Replaces the tree the parser made for the plain 1.
    compute->expression_tree = std::move(tree);
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
    // X is missing because the loop body writes it, Y keeps its value from before the loop, and Z
    // shows that the deep sum was worked out exactly. Leaving the test also destroys both
    // 10,000-level structures, so their destructors have to cope with the depth too.
    EXPECT_EQ(ConstantFolder().fold(*ast, index, {}).known, (Known{{"Y", "1"}, {"Z", "10001"}}));
}

// Two values far too large for their one-digit fields. Both fields hold 1 beforehand, so an empty
// result shows that the old values were dropped and not kept.
TEST(ConstantFolderBadInput, HugeNumbers) {
    const auto start = std::chrono::steady_clock::now();
    auto ast = parse_clean(program_of({"01 X PIC 9.", "01 Y PIC 9."},
                                      {"P-MAIN.", "MOVE 1 TO X Y.", "COMPUTE X = 10 ** 999999999.", "MOVE 0 TO Y.",
                                       "DISPLAY X Y.", "STOP RUN."}));
    ASSERT_TRUE(ast);
    // A 1,000-digit literal, set by hand (a source line holds fewer digits).
    auto* move = dynamic_cast<models::statements::MoveStatement*>(
        ast->procedure_division()->paragraphs().front()->statements()[2]);
    // Index 2 is the MOVE of 0 to Y, after the first MOVE and the COMPUTE. A null here would mean
    // that the program text and the position no longer agree.
    ASSERT_TRUE(move);
    // Still a valid numeric literal, but one with 1,000 digits for a field of one.
    move->source = std::string(1000, '7');
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*ast);
    EXPECT_EQ(ConstantFolder().fold(*ast, index, {}).known, Known{});
    // Written out, 10 to the power of 999999999 has a billion digits. The limit is there to show
    // that the power is given up without being computed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// A subscripted element is not tracked, so E (1) has no known value even straight after the MOVE.
TEST(ConstantFolderBadInput, StrayPeriodsAndSubscripts) {
    const std::vector<std::string> storage = {"01 T.", "   05 E PIC 9 OCCURS 3.", "01 X PIC 9."};
    const std::vector<std::string> proc = {"P-MAIN.", "MOVE 1 TO E (1) X.", "ADD E (1) TO X.", "DISPLAY X E (1).",
                                           "STOP RUN."};
    // X is 1 after the MOVE, but the ADD takes its addend from the table element, so the sum is
    // unknown and X drops out as well.
    EXPECT_EQ(fold_text(program_of(storage, proc), {}), Known{});
}

// --- a fixture program from its file ---------------------------------------------------

TEST(ConstantFolderFixture, GoldenKnown) {
    // Here the index is made from the file and supplies the tree itself, unlike the other tests,
    // which parse a text first and build the index from the result.
    ProgramLayoutIndex index = ProgramLayoutIndex::from_file(kDir + "constant_folder_fixture.cbl");
    ASSERT_TRUE(index.ast());
    // The seeds the fixture generator passes: every field of a one-row
    // fixture, by qualified name.
    const ConstantFolder::Seeds seeds = {
        {"CUST-ID", "00042"}, {"CUST-NAME", "ACME"}, {"WS-RATE", "1.50"}, {"WS-LIMIT", "0100"}};
    const ConstantFoldResult first = ConstantFolder().fold(*index.ast(), index, seeds);
    // Compares the indented JSON, closing newline included, with the stored file. Since the
    // document keeps the order of the known values, a change of order alone is enough to fail.
    analysis_test::expect_golden(platform::write_json(first.to_dict(), 2) + "\n", kDir + "constant_folder_fixture.json");
    // A second folder over the same tree and index has to agree, which would fail if the first
    // fold had altered either of them in a way that matters.
    EXPECT_EQ(ConstantFolder().fold(*index.ast(), index, seeds).known, first.known);
}

}  // namespace
}  // namespace trellan::analysis
