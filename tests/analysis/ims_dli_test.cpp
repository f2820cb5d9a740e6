// The IMS DL/I analysis: DL/I calls with their function codes and segment
// names, DLITCBL entry points, and the two literal helpers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/cobol_text.h"
#include "analysis/ims_dli.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/section.h"
#include "models/program.h"
#include "models/statements/call.h"
#include "models/statements/data.h"
#include "parsers/parser.h"

namespace trellan::analysis {
namespace {

namespace st = models::statements;
using Opt = std::optional<std::string>;
using Names = std::vector<Opt>;

// These two bytes are U+00FF in UTF-8, so the expected HIGH-VALUES is one character of text but
// two bytes in the string, not a single raw 0xFF byte.
const std::string kHigh = "\xC3\xBF";

// A program with the given WORKING-STORAGE entries and statements, in one
// paragraph ending in GOBACK.
std::string program(const std::vector<std::string>& storage, std::vector<std::string> statements,
                    const std::string& name = "IMSPROG") {
    // The vector is taken by value, so the paragraph name and GOBACK go into a copy and the
    // caller's list stays as it was. Each statement passed in has to carry its own period.
    statements.insert(statements.begin(), "P-MAIN.");
    statements.push_back("GOBACK.");
    return analysis_test::fixed_program(name, storage, statements);
}

// The tests check the pointer with ASSERT_TRUE before they use it, so a null tree ends the test
// there and is not dereferenced.
std::unique_ptr<models::CobolProgram> parse(const std::string& text) { return analysis_test::parse_clean(text); }

// Outer blanks go first, then one pair of equal quotes, and what stood between them is kept as it
// is: "  'ROOT    '  " becomes "ROOT    " with its four trailing blanks.
TEST(ImsLiterals, StripQuotesTrimsAndRemovesOneMatchingPair) {
    struct Case {
        std::string in, out;
    };
    // Mixed quotes are no pair, and a lone quote cannot serve as both ends, so both texts come
    // back unchanged. A doubled quote inside the literal is not collapsed: 'IT''S' keeps both.
    const Case cases[] = {
        {"  'ROOT    '  ", "ROOT    "}, {"\"GU\"", "GU"}, {"'GU\"", "'GU\""}, {"''", ""},
        {"'", "'"},                      {"  GU ", "GU"}, {"'IT''S'", "IT''S"},
    };
    for (const auto& c : cases) EXPECT_EQ(_strip_quotes(c.in), c.out) << c.in;
}

// An absent result means that the text is no literal, while an empty string is a literal with
// nothing in it: "''" gives "", but "" gives nullopt.
TEST(ImsLiterals, ExtractLiteralTakesQuotedFigurativeAndNumericTexts) {
    struct Case {
        Opt in, out;
    };
    // A number may start with several signs and hold one point. What is left after both are taken
    // away must be digits and not empty, so "+-3" and "7." pass, while "1.2.3" still has a point
    // and "-." has nothing left. Figurative constants match in any case, but only as the whole
    // text. A number is returned as written, not converted.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"'ROOTSEG '", "ROOTSEG "},
        {"'SPACE'", "SPACE"},  // the quotes are tested first
        {"high-values", kHigh},
        {"LOW-VALUE", std::string(1, '\0')},
        {"Zeroes", "0"},
        {" SPACES ", " "},
        {"''", ""},
        {"-12.50", "-12.50"},
        {"+-3", "+-3"},
        {".5", ".5"},
        {"7.", "7."},
        {"1.2.3", std::nullopt},
        {"+", std::nullopt},
        {"1,5", std::nullopt},
        {"12A", std::nullopt},
        {"WS-FUNC", std::nullopt},
        {"'", std::nullopt},
        {"QUOTE", std::nullopt},
        // Upper-casing follows Unicode: the long s upper-cases to S.
        {"\xC5\xBFpace", " "},
        {"HIGH-VALUESX", std::nullopt},
        {"ZERO-AND-MORE-LETTERS", std::nullopt},
        {".", std::nullopt},
        {"-.", std::nullopt},
        {"\xD9\xA1.\xD9\xA5", "\xD9\xA1.\xD9\xA5"},  // Arabic-Indic digits
        {"\xD9\xA1\xD9\xA5", "\xD9\xA1\xD9\xA5"},
        // Without its point the text is one Arabic-Indic zero.
        {"\xD9.\xA0", "\xD9.\xA0"},
        {"\xD9\xA1.x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(_extract_literal(c.in), c.out) << c.in.value_or("<none>");
}

TEST(ImsRecords, PrimarySegmentAndSegmentSummary) {
    IMSDLICall a;
    // Absent and empty names are both passed over, so the third entry is the primary segment
    // although it is not at index 0.
    a.segment_names = {std::nullopt, "", "ROOTSEG", "CHILDSEG"};
    EXPECT_EQ(a.primary_segment(), "ROOTSEG");
    IMSDLICall b;
    b.segment_names = {std::nullopt, std::nullopt};
    EXPECT_EQ(b.primary_segment(), std::nullopt);
    // A record with no segment list at all must answer in the same way as one whose names are all
    // unresolved.
    EXPECT_EQ(IMSDLICall{}.primary_segment(), std::nullopt);

    IMSDLICall r1, r2, r3;
    // PARTSEG occurs in two records but is listed once. The absent name in r1 and the empty one in
    // r3 are left out, and the result is sorted, not in call order.
    r1.segment_names = {"PARTSEG", std::nullopt};
    r2.segment_names = {"ORDERSEG", "PARTSEG"};
    r3.segment_names = {""};
    EXPECT_EQ(IMSSegmentAnalyzer::get_all_segment_names({r1, r2, r3}),
              (std::vector<std::string>{"ORDERSEG", "PARTSEG"}));
    IMSDLICall cases;
    // The order is by character code, with capitals before small letters, and names that differ
    // only in case stay apart: b, A, B gives A, B, b.
    cases.segment_names = {"b", "A", "B"};
    EXPECT_EQ(IMSSegmentAnalyzer::get_all_segment_names({cases}), (std::vector<std::string>{"A", "B", "b"}));
    EXPECT_TRUE(IMSSegmentAnalyzer::get_all_segment_names({}).empty());
}

// One DL/I call over the given storage and statements: its function code
// and segment names.
struct ResolveCase {
    // Printed with each failed check, since all cases run through the same few lines of the loop.
    const char* what;
    std::vector<std::string> storage;
    std::vector<std::string> statements;  // before the call
    // Written without its closing period, which the loop adds.
    std::string call;
    // Absent when nothing was found for the argument. An empty string is a different result: the
    // argument has a value, but it is all blanks.
    Opt function_code;
    // One entry for each SSA of the call, in argument order, with nullopt where no name was found.
    // An empty list means that the call has no SSA.
    Names segments;
};

TEST(ImsResolution, FunctionCodesAndSegmentNames) {
    // Several values are joined by "/" in sorted order, so VALUE 'GU' and MOVE 'GN' give GN/GU. If
    // any value is a function code, the others are dropped: GU and XYZ give GU, but AB and XYZ
    // give AB/XYZ. A segment name ends before "(", as 'CUSTOMER(' shows. For a group, the VALUE
    // and the MOVEs of its first child are pooled; for an elementary SSA, MOVEs count only if it
    // has no VALUE. MOVEs are followed once, in statement order.
    const std::vector<ResolveCase> cases = {
        {"VALUE with trailing blanks", {"01 F PIC X(4) VALUE 'GU  '."}, {}, "CALL 'CBLTDLI' USING F PCB IOA", "GU", {}},
        {"two entries pool their values",
         {"01 R1.", "   05 F PIC X(4) VALUE 'GU'.", "01 R2.", "   05 F PIC X(4) VALUE 'GN'."},
         {},
         "CALL 'CBLTDLI' USING F PCB IOA",
         "GN/GU",
         {}},
        {"VALUE and a MOVE", {"01 F PIC X(4) VALUE 'GU'."}, {"MOVE 'GN' TO F."}, "CALL 'CBLTDLI' USING F PCB IOA",
         "GN/GU", {}},
        {"function codes outrank other values", {"01 F PIC X(4) VALUE 'GU'."}, {"MOVE 'XYZ' TO F."},
         "CALL 'CBLTDLI' USING F PCB IOA", "GU", {}},
        {"no code among the values", {"01 F PIC X(4) VALUE 'AB'."}, {"MOVE 'XYZ' TO F."},
         "CALL 'CBLTDLI' USING F PCB IOA", "AB/XYZ", {}},
        {"only a space", {"01 F PIC X(4)."}, {"MOVE SPACES TO F."}, "CALL 'CBLTDLI' USING F PCB IOA", "", {}},
        {"quoted literal upper-cased", {}, {}, "CALL 'CBLTDLI' USING 'dlet' PCB IOA", "DLET", {}},
        {"quoted literal need not be a code", {}, {}, "CALL 'CBLTDLI' USING 'ZZZZ' PCB IOA", "ZZZZ", {}},
        {"quoted blanks", {}, {}, "CALL 'CBLTDLI' USING '    ' PCB IOA", std::nullopt, {}},
        {"no VALUE and no MOVE", {"01 F PIC X(4)."}, {}, "CALL 'CBLTDLI' USING F PCB IOA", std::nullopt, {}},
        {"a code as the argument's own name", {}, {}, "CALL 'CBLTDLI' USING GU PCB IOA", "GU", {}},
        {"first child's VALUE with a qualification",
         {"01 SSA.", "   05 SSA-SEG PIC X(9) VALUE 'CUSTOMER('."},
         {},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA SSA",
         "GU",
         {"CUSTOMER"}},
        {"trailing blanks go", {"01 SSA.", "   05 SSA-SEG PIC X(8) VALUE 'ORDER   '."}, {},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA SSA", "GU", {"ORDER"}},
        {"leading blank stays", {"01 SSA.", "   05 SSA-SEG PIC X(8) VALUE ' ORDER'."}, {},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA SSA", "GU", {" ORDER"}},
        {"MOVEs into the first child",
         {"01 SSA.", "   05 SSA-SEG PIC X(8).", "   05 FILLER PIC X VALUE SPACE."},
         {"MOVE 'PARTROOT' TO SSA-SEG.", "MOVE 'STOCK' TO SSA-SEG."},
         "CALL 'CBLTDLI' USING 'GN' PCB IOA SSA",
         "GN",
         {"PARTROOT/STOCK"}},
        {"first child's VALUE and a MOVE", {"01 SSA.", "   05 SSA-SEG PIC X(8) VALUE 'CUSTOMER'."},
         {"MOVE 'ORDER' TO SSA-SEG."}, "CALL 'CBLTDLI' USING 'GN' PCB IOA SSA", "GN", {"CUSTOMER/ORDER"}},
        {"elementary SSA with VALUE ignores MOVEs", {"01 SSA PIC X(9) VALUE 'DEPT'."}, {"MOVE 'OTHER' TO SSA."},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA SSA", "GU", {"DEPT"}},
        {"elementary SSA with blank VALUE", {"01 SSA PIC X(9) VALUE SPACES."}, {"MOVE 'DEPT' TO SSA."},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA SSA", "GU", {"SPACES"}},
        {"elementary SSA of blanks only", {"01 SSA PIC X(9) VALUE '    '."}, {"MOVE 'DEPT' TO SSA."},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA SSA", "GU", {std::nullopt}},
        {"elementary SSA without VALUE", {"01 SSA PIC X(9)."}, {"MOVE 'DEPT' TO SSA."},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA SSA", "GU", {"DEPT"}},
        {"a MOVE walked before its source has values", {"01 X PIC X(8).", "01 Y PIC X(8)."},
         {"MOVE X TO Y.", "MOVE 'A' TO X."}, "CALL 'CBLTDLI' USING 'GU' PCB IOA Y", "GU", {std::nullopt}},
        {"a MOVE walked after", {"01 X PIC X(8).", "01 Y PIC X(8)."}, {"MOVE 'A' TO X.", "MOVE X TO Y."},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA Y", "GU", {"A"}},
        {"an SSA written as a literal", {}, {}, "CALL 'CBLTDLI' USING 'GU' PCB IOA 'ROOT     '", "GU",
         {std::nullopt}},
        {"one resolved, one not", {"01 S1.", "   05 S1-SEG PIC X(8) VALUE 'ROOT'.", "01 S2 PIC X(9)."}, {},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA S1 S2", "GU", {"ROOT", std::nullopt}},
        {"same-named SSA entries: the last one's children",
         {"01 R1.", "   05 SSA.", "      10 A PIC X(8) VALUE 'FIRST'.", "01 R2.", "   05 SSA.",
          "      10 B PIC X(8) VALUE 'SECOND'."},
         {},
         "CALL 'CBLTDLI' USING 'GU' PCB IOA SSA",
         "GU",
         {"SECOND"}},
        {"a MOVE inside an IF body", {"01 F PIC X(4).", "01 SSA PIC X(9)."},
         {"IF F = SPACES", "    MOVE 'GHU' TO F", "    MOVE 'PARTSEG ' TO SSA", "END-IF."},
         "CALL 'CBLTDLI' USING F PCB IOA SSA", "GHU", {"PARTSEG"}},
        {"a MOVE of an item to itself", {"01 F PIC X(4) VALUE 'GU'."}, {"MOVE F TO F."},
         "CALL 'CBLTDLI' USING F PCB IOA", "GU", {}},
        {"two names that move into each other", {"01 A PIC X(4) VALUE 'GU'.", "01 B PIC X(4) VALUE 'GN'."},
         {"MOVE A TO B.", "MOVE B TO A."}, "CALL 'CBLTDLI' USING A PCB IOA", "GN/GU", {}},
    };
    // An ASSERT that fails returns from the whole test, so the cases after it do not run; a failed
    // EXPECT lets the loop go on.
    for (const auto& c : cases) {
        std::vector<std::string> statements = c.statements;
        // The call comes last, behind every MOVE of the case, and needs the period that the table
        // leaves out.
        statements.push_back(c.call + ".");
        const auto prog = parse(program(c.storage, statements));
        ASSERT_TRUE(prog) << c.what;
        // A new analyzer for each case, so that no result can rest on values gathered for an
        // earlier one. Many cases use the same names, such as F and SSA.
        IMSSegmentAnalyzer analyzer;
        const auto calls = analyzer.analyze(*prog);
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].function_code, c.function_code) << c.what;
        EXPECT_EQ(calls[0].segment_names, c.segments) << c.what;
        // Segment names are matched to SSAs by index, so an SSA without a resolved name must still
        // take up its place.
        EXPECT_EQ(calls[0].segment_names.size(), calls[0].ssa_names.size()) << c.what;
    }
}

// Arguments are read by position: function code, PCB, I/O area, then SSAs. A shorter list leaves
// the later fields absent, and the call is still reported.
TEST(ImsCalls, ArgumentPositionsAndInterfaces) {
    const auto prog = parse(program({}, {"CALL 'CBLTDLI'.", "CALL 'CBLTDLI' USING 'GU' P IOA.",
                                         "CALL \"aibtdli\" USING 'GU' AIB IOA S1 S2.",
                                         "CALL 'CEETDLI' USING GU."}));
    ASSERT_TRUE(prog);
    const auto calls = IMSSegmentAnalyzer().analyze(*prog);
    // Stops the test before the indexed reads below if a call was missed.
    ASSERT_EQ(calls.size(), 4u);

    EXPECT_EQ(calls[0].interface, "CBLTDLI");
    // A CALL without USING still gives a record, with every argument field absent and both lists
    // empty.
    EXPECT_EQ(calls[0].function_code, std::nullopt);
    EXPECT_EQ(calls[0].function_code_var, std::nullopt);
    EXPECT_EQ(calls[0].pcb_name, std::nullopt);
    EXPECT_EQ(calls[0].io_area_name, std::nullopt);
    EXPECT_TRUE(calls[0].ssa_names.empty());
    EXPECT_TRUE(calls[0].segment_names.empty());
    ASSERT_TRUE(calls[0].location);
    EXPECT_EQ(calls[0].location->line, 5);  // after PROCEDURE DIVISION and P-MAIN

    // The variable field keeps the argument as it is written, quotes included, whereas the
    // function code is held without them.
    EXPECT_EQ(calls[1].function_code_var, "'GU'");
    EXPECT_EQ(calls[1].pcb_name, "P");
    EXPECT_EQ(calls[1].io_area_name, "IOA");
    EXPECT_TRUE(calls[1].ssa_names.empty());

    // AIBTDLI is handled as CBLTDLI is: its AIB stands where the PCB would.
    EXPECT_EQ(calls[2].interface, "AIBTDLI");
    EXPECT_EQ(calls[2].pcb_name, "AIB");
    // The interface name above was written in lower case and double quotes, and is reported in
    // capitals without them. Everything from the fourth argument on is an SSA.
    EXPECT_EQ(calls[2].ssa_names, (std::vector<std::string>{"S1", "S2"}));
    // S1 and S2 are not declared in the program. Each still gets an entry, so the list stays in
    // step with the SSA names.
    EXPECT_EQ(calls[2].segment_names, (Names{std::nullopt, std::nullopt}));

    EXPECT_EQ(calls[3].interface, "CEETDLI");
    // GU is an undeclared name here, not a literal, and it resolves because the name itself is a
    // function code.
    EXPECT_EQ(calls[3].function_code, "GU");
    EXPECT_EQ(calls[3].pcb_name, std::nullopt);
}

TEST(ImsCalls, AThousandArguments) {
    std::string call = "CALL 'CBLTDLI' USING 'GU'";
    std::vector<std::string> lines;
    // No period yet: the argument lines that follow continue this same statement.
    lines.push_back(call);
    for (int i = 0; i < 1000; ++i) lines.push_back("    A" + std::to_string(i));
    // The period goes on the last argument only; an earlier one would end the CALL there and cut
    // the list short.
    lines.back() += ".";
    const auto prog = parse(program({}, lines));
    ASSERT_TRUE(prog);
    const auto calls = IMSSegmentAnalyzer().analyze(*prog);
    ASSERT_EQ(calls.size(), 1u);
    // 'GU' and A0..A999: A0 is the PCB, A1 the I/O area, the rest SSAs.
    EXPECT_EQ(calls[0].pcb_name, "A0");
    // The call has 1001 arguments, 'GU' and a thousand names. Less the function code, the PCB and
    // the I/O area, that leaves 998.
    EXPECT_EQ(calls[0].ssa_names.size(), 998u);
    EXPECT_EQ(calls[0].segment_names.size(), 998u);
    EXPECT_EQ(calls[0].ssa_names.back(), "A999");
}

// The second program declares the same names as the first but gives them no values, so anything
// found for them in the second run could only come from the first.
TEST(ImsAnalyzer, NothingCarriesOverFromOneProgramToTheNext) {
    const auto a = parse(program({"01 F PIC X(4) VALUE 'GU'.", "01 SSA PIC X(9) VALUE 'ROOT'."},
                                 {"MOVE 'GN' TO F.", "CALL 'CBLTDLI' USING F P IOA SSA."}));
    const auto b = parse(program({"01 F PIC X(4).", "01 SSA PIC X(9)."}, {"CALL 'CBLTDLI' USING F P IOA SSA."}));
    ASSERT_TRUE(a && b);
    IMSSegmentAnalyzer reused;
    const auto first = reused.analyze(*a);
    // Shows that the first run did gather both the VALUE and the MOVE. Without this, the checks
    // below would pass even if there had been nothing to carry over.
    EXPECT_EQ(first[0].function_code, "GN/GU");
    // The reused analyzer must give the same records as a new one, in all that their comparison
    // covers, not just in the function code checked next.
    EXPECT_EQ(reused.analyze(*b), IMSSegmentAnalyzer().analyze(*b));
    EXPECT_EQ(reused.analyze(*b)[0].function_code, std::nullopt);
}

TEST(ImsEntryPoints, ParsedEntryStatements) {
    const std::string text =
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. OUTER.\n"
        "       PROCEDURE DIVISION.\n"
        "       MAIN-PARA.\n"
        "           ENTRY 'dlitcbl' USING IO-PCB DB-PCB.\n"
        "           ENTRY 'OTHER' USING X.\n"
        "           ENTRY 'DLITCBL'.\n"
        "           GOBACK.\n"
        "       IDENTIFICATION DIVISION.\n"
        "       PROGRAM-ID. INNER.\n"
        "       PROCEDURE DIVISION.\n"
        "       P1.\n"
        "           ENTRY 'DLITCBL' USING ALT-PCB.\n"
        "           GOBACK.\n"
        "       END PROGRAM INNER.\n"
        "       END PROGRAM OUTER.\n";
    const auto prog = parse(text);
    ASSERT_TRUE(prog);
    const auto entries = IMSSegmentAnalyzer::get_entry_points(*prog);
    // ENTRY 'OTHER' is left out. The two DLITCBL entries of the outer program come first, then the
    // one of the program contained in it.
    ASSERT_EQ(entries.size(), 3u);
    // The source has the name in lower case; it is matched in any case and reported in capitals.
    EXPECT_EQ(entries[0].entry_name, "DLITCBL");
    EXPECT_EQ(entries[0].pcb_names, (std::vector<std::string>{"IO-PCB", "DB-PCB"}));
    ASSERT_TRUE(entries[0].location);
    // The position is that of the ENTRY statement, the fifth line of the text above, not that of
    // its paragraph or program.
    EXPECT_EQ(entries[0].location->line, 5);
    // An entry point without USING is still reported, with no PCB names.
    EXPECT_TRUE(entries[1].pcb_names.empty());
    EXPECT_EQ(entries[2].pcb_names, (std::vector<std::string>{"ALT-PCB"}));
}

// The tree is built by hand so that each name reaches the comparison exactly as set here, with no
// parser in between.
TEST(ImsEntryPoints, NamesAreComparedAsTheNodeHoldsThem) {
    const models::SourceLocation loc(1, 8);
    models::CobolProgram prog("P", loc);
    auto division = std::make_unique<models::CobolDivision>("PROCEDURE", loc);
    auto para = std::make_unique<models::CobolParagraph>("MAIN", loc);
    // A name that still holds its quotes, an ENTRY without a name, and one
    // whose name is written in lower case without quotes.
    auto quoted = std::make_unique<st::EntryStatement>(models::SourceLocation(9, 12));
    // The comparison does not remove quotes, so this name differs from DLITCBL and gives no entry
    // point.
    quoted->entry_name = "'DLITCBL'";
    para->add_statement(std::move(quoted));
    // Its name is never set, which must lead to no entry point and no failure.
    para->add_statement(std::make_unique<st::EntryStatement>(models::SourceLocation(10, 12)));
    auto bare = std::make_unique<st::EntryStatement>(models::SourceLocation(11, 12));
    // Case is ignored even though quotes are not, so this is the one statement of the three that
    // matches.
    bare->entry_name = "dlitcbl";
    bare->add_using_parameter("IO-PCB");
    para->add_statement(std::move(bare));
    // The paragraph is complete before it is moved: from here on the division owns it and the
    // local pointer is null. The same goes for the division on the next line.
    division->add_paragraph(std::move(para));
    prog.add_division(std::move(division));
    const auto entries = IMSSegmentAnalyzer::get_entry_points(prog);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (IMSEntryPoint{"DLITCBL", {"IO-PCB"}, models::SourceLocation(11, 12)}));
}

// Both walks take a tree far deeper than the parser builds, and a MOVE chain
// of 10,000 names, without recursion.
TEST(ImsBadInput, DeepTreesAndLongMoveChains) {
    std::vector<std::string> storage{"01 N0 PIC X(8) VALUE 'ROOTSEG'."};
    std::vector<std::string> statements;
    // The MOVEs stand in chain order: N0 to N1, N1 to N2, and so on. Each source already has its
    // value when its MOVE is walked, so one pass carries ROOTSEG to N10000. In reverse order only
    // N1 would get it.
    for (int i = 1; i <= 10000; ++i) {
        storage.push_back("01 N" + std::to_string(i) + " PIC X(8).");
        statements.push_back("MOVE N" + std::to_string(i - 1) + " TO N" + std::to_string(i) + ".");
    }
    statements.push_back("CALL 'CBLTDLI' USING 'GU' P IOA N10000.");
    const auto prog = parse(program(storage, statements));
    ASSERT_TRUE(prog);
    auto calls = IMSSegmentAnalyzer().analyze(*prog);
    ASSERT_EQ(calls.size(), 1u);
    // N10000 is an elementary item without a VALUE, so its name comes from the MOVEs alone.
    EXPECT_EQ(calls[0].segment_names, (Names{"ROOTSEG"}));

    // 10,000 levels of data entries, each the first child of the last, under
    // the program's first data section; a MOVE feeds the innermost one.
    const auto deep = parse(program({"01 SSA PIC X(9)."}, {"CALL 'CBLTDLI' USING 'GU' P IOA D0."}));
    ASSERT_TRUE(deep);
    // A plain pointer into the tree that deep owns. It moves down one level with each item, while
    // ownership stays with the tree.
    models::ASTNode* parent = deep->get_division("DATA");
    ASSERT_TRUE(parent);
    for (int i = 0; i < 10000; ++i) {
        auto item = std::make_unique<models::CobolDataItem>("D" + std::to_string(i), 5, models::SourceLocation(1, 1));
        // Only the innermost item, D9999, has a value. It must not turn up as the segment of D0,
        // because the search for a name does not go below the first child.
        if (i == 9999) item->set_value_clause("\"LEAF\"");
        // The result is the parent of the next item, which makes a chain 10,000 levels deep and
        // not 10,000 siblings.
        parent = parent->add_child(std::move(item));
    }
    calls = IMSSegmentAnalyzer().analyze(*deep);
    ASSERT_EQ(calls.size(), 1u);
    // D0's first data child is D1, which has no VALUE and no MOVE; D0 has no
    // VALUE either, and nothing is tracked under its name.
    EXPECT_EQ(calls[0].segment_names, (Names{std::nullopt}));
}


// What one call record says, in one line to compare.
std::string summary(const IMSDLICall& c) {
    // An absent value shows as "-" and an empty one as nothing, so the two can be told apart in
    // the line.
    auto opt = [](const Opt& o) { return o ? *o : std::string("-"); };
    std::string out = c.interface + (c.is_exec_dli ? " exec" : " call") + " fn=" + opt(c.function_code) +
                      " var=" + opt(c.function_code_var) + " pcb=" + opt(c.pcb_name) + " io=" + opt(c.io_area_name) +
                      " ssa=";
    // The separator goes before each name but the first. An empty list leaves just "ssa=", which
    // differs from a list with one absent segment, "seg=-".
    for (std::size_t i = 0; i < c.ssa_names.size(); ++i) out += (i ? "," : "") + c.ssa_names[i];
    out += " seg=";
    for (std::size_t i = 0; i < c.segment_names.size(); ++i) out += (i ? "," : "") + opt(c.segment_names[i]);
    return out;
}

// If the first argument is a binary integer item or a whole number, it is taken as a parameter
// count and skipped, and all other positions move up by one. PARM-CT GU-FUNC PCB then reads as
// function GU-FUNC and PCB name PCB.
TEST(ImsCalls, LeadingParameterCountMovesThePositions) {
    // The items differ in what decides whether they are a count: usage, decimal places and where
    // the usage is written. CT-IN has no USAGE of its own and counts as binary through its group,
    // CT-GRP.
    const std::vector<std::string> storage = {
        "01 PARM-CT PIC S9(9) COMP VALUE 4.", "01 CT-BIN PIC S9(9) BINARY.", "01 CT-C5 PIC 9(4) COMP-5.",
        "01 CT-DEC PIC S9(7)V99 COMP.",       "01 CT-DISP PIC 9(4).",        "01 GU-FUNC PIC X(4) VALUE 'GU'.",
        "01 CT-GRP USAGE COMP-4.",            "   05 CT-IN PIC S9(4).",      "01 SSA-1 PIC X(9) VALUE 'CUSTSEG'.",
    };
    struct Case {
        std::string call;
        std::string expected;
    };
    // The value of the count is not held against the list: the literal 4 is followed by three
    // arguments, and CT-BIN has no VALUE at all, yet both are skipped. With PARM-CT alone nothing
    // is left after the skip, so every field is absent. An item that is no count stays in place as
    // the function argument.
    const Case cases[] = {
        {"CALL 'CBLTDLI' USING PARM-CT GU-FUNC PCB IOA SSA-1.",
         "CBLTDLI call fn=GU var=GU-FUNC pcb=PCB io=IOA ssa=SSA-1 seg=CUSTSEG"},
        {"CALL 'CBLTDLI' USING CT-BIN GU-FUNC PCB IOA.", "CBLTDLI call fn=GU var=GU-FUNC pcb=PCB io=IOA ssa= seg="},
        {"CALL 'CBLTDLI' USING CT-C5 GU-FUNC PCB.", "CBLTDLI call fn=GU var=GU-FUNC pcb=PCB io=- ssa= seg="},
        {"CALL 'CBLTDLI' USING CT-IN GU-FUNC PCB.", "CBLTDLI call fn=GU var=GU-FUNC pcb=PCB io=- ssa= seg="},
        {"CALL 'CBLTDLI' USING 4 'ISRT' PCB IOA.", "CBLTDLI call fn=ISRT var='ISRT' pcb=PCB io=IOA ssa= seg="},
        // Not a count: a decimal, a DISPLAY number, the function itself.
        {"CALL 'CBLTDLI' USING CT-DEC GU-FUNC PCB.", "CBLTDLI call fn=- var=CT-DEC pcb=GU-FUNC io=PCB ssa= seg="},
        {"CALL 'CBLTDLI' USING CT-DISP GU-FUNC PCB.", "CBLTDLI call fn=- var=CT-DISP pcb=GU-FUNC io=PCB ssa= seg="},
        {"CALL 'CBLTDLI' USING GU-FUNC PCB IOA SSA-1.",
         "CBLTDLI call fn=GU var=GU-FUNC pcb=PCB io=IOA ssa=SSA-1 seg=CUSTSEG"},
        {"CALL 'CBLTDLI' USING PARM-CT.", "CBLTDLI call fn=- var=- pcb=- io=- ssa= seg="},
    };
    for (const Case& c : cases) {
        const auto prog = parse(program(storage, {c.call}));
        ASSERT_TRUE(prog) << c.call;
        const auto calls = IMSSegmentAnalyzer().analyze(*prog);
        ASSERT_EQ(calls.size(), 1u) << c.call;
        EXPECT_EQ(summary(calls[0]), c.expected) << c.call;
    }
}

// EXEC DLI blocks and CALLs end up in one list in the order of the source, including a block
// nested in an IF. The last CALL is there to show that the blocks are not simply added at the end.
TEST(ImsExecDli, CommandsAreCallsInStatementOrder) {
    const std::vector<std::string> storage = {
        "01 GU-FUNC PIC X(4) VALUE 'GN'.", "01 IO-AREA PIC X(80).", "01 SEG-NAME PIC X(8) VALUE 'ORDERSEG'.",
        "01 KEY-VAL PIC X(6).",
    };
    const auto prog = parse(program(storage, {
        "CALL 'CBLTDLI' USING GU-FUNC PCB-A IO-AREA.",
        "EXEC DLI GU USING PCB(1) SEGMENT(CUSTSEG) INTO(IO-AREA)",
        "     WHERE(CUSTNO=KEY-VAL) SEGMENT(ordseg)",
        "     INTO(IO-AREA) END-EXEC.",
        "IF KEY-VAL = SPACES",
        "   EXEC DLI GET NEXT IN PARENT USING PCB(2)",
        "        SEGMENT((SEG-NAME)) INTO(IO-AREA) END-EXEC",
        "END-IF.",
        "EXEC DLI ISRT USING PCB(2) FROM(IO-AREA) END-EXEC.",
        "EXEC DLI GET HOLD UNIQUE USING PCB(3) END-EXEC.",
        "EXEC DLI SCHD PSB(MYPSB) END-EXEC.",
        "EXEC DLI TERM END-EXEC.",
        "CALL 'CBLTDLI' USING GU-FUNC PCB-B.",
    }));
    ASSERT_TRUE(prog);
    IMSSegmentAnalyzer analyzer;
    const auto calls = analyzer.analyze(*prog);
    std::vector<std::string> got;
    for (const IMSDLICall& c : calls) got.push_back(summary(c));
    // Long command forms become short codes: GET NEXT IN PARENT is GNP and GET HOLD UNIQUE is GHU.
    // The ssa part keeps each SEGMENT operand as written, while seg has the name in capitals.
    // Parentheses inside the operand mark a data item, so (SEG-NAME) gives its VALUE, ORDERSEG. No
    // block has a function variable, and the PSB of SCHD is not taken for a PCB.
    EXPECT_EQ(got, (std::vector<std::string>{
                       "CBLTDLI call fn=GN var=GU-FUNC pcb=PCB-A io=IO-AREA ssa= seg=",
                       "EXEC DLI exec fn=GU var=- pcb=1 io=IO-AREA ssa=CUSTSEG,ordseg seg=CUSTSEG,ORDSEG",
                       "EXEC DLI exec fn=GNP var=- pcb=2 io=IO-AREA ssa=(SEG-NAME) seg=ORDERSEG",
                       "EXEC DLI exec fn=ISRT var=- pcb=2 io=IO-AREA ssa= seg=",
                       "EXEC DLI exec fn=GHU var=- pcb=3 io=- ssa= seg=",
                       "EXEC DLI exec fn=SCHD var=- pcb=- io=- ssa= seg=",
                       "EXEC DLI exec fn=TERM var=- pcb=- io=- ssa= seg=",
                       "CBLTDLI call fn=GN var=GU-FUNC pcb=PCB-B io=- ssa= seg=",
                   }));
    ASSERT_TRUE(calls[1].location);
    // The block starts one line below the first CALL and runs over three lines; its position is
    // that of its first line.
    EXPECT_EQ(calls[1].location->line, 12);
    // Names from both kinds of call go through the same summary. ORDERSEG sorts before ORDSEG
    // because they first differ at the fourth letter, E against S.
    EXPECT_EQ(IMSSegmentAnalyzer::get_all_segment_names(calls),
              (std::vector<std::string>{"CUSTSEG", "ORDERSEG", "ORDSEG"}));
}

// A program without any CALL must still have its blocks found. ROOT is not declared, and need not
// be: without inner parentheses the operand is the segment name itself.
TEST(ImsExecDli, OnlyExecBlocksAndNoCalls) {
    const auto prog = parse(program({}, {"EXEC DLI GN USING PCB(1) SEGMENT(ROOT) END-EXEC."}));
    ASSERT_TRUE(prog);
    const auto calls = IMSSegmentAnalyzer().analyze(*prog);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(summary(calls[0]), "EXEC DLI exec fn=GN var=- pcb=1 io=- ssa=ROOT seg=ROOT");
    EXPECT_EQ(calls[0].primary_segment(), "ROOT");
}

}  // namespace
}  // namespace trellan::analysis
