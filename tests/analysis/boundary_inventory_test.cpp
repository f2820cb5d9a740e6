// The boundary inventory: the fixture program (with a callee file and a
// contained program) against its golden document, the report as its readers
// read it, callee evidence from NIST's IC101A and IC102A, the bad inputs,
// and the receiving operands of each statement kind.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/boundary_inventory.h"
#include "cobol_text.h"
#include "models/division.h"
#include "models/statements/base.h"
#include "models/statements/control.h"
#include "models/statements/io.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "platform/text.h"
#include "records/layout_index.h"

namespace trellan::analysis {
namespace {

using records::ProgramLayoutIndex;
namespace st = models::statements;

// Checks the boundary inventory against exact names, directions, provenance texts and problem
// messages, on programs read from fixture files and the corpus, written inline or, once, built as
// a tree by hand. The index helpers parse a source and pair its tree with a layout index; the
// analyzer takes both, plus optional maps of callees, and the tests then pick single boundaries
// out of the report. The callee maps hold plain pointers, so whatever owns the callees must stay
// alive during the analysis. The last tests call the receiving-operand collector and the linkage
// tracker directly.
const std::string kDir = std::string(TRELLAN_TEST_DATA_DIR) + "/analysis/";
const std::string kCorpus = std::string(TRELLAN_CORPUS_DIR) + "/";

// A parsed program with its layout index.
struct Indexed {
    std::unique_ptr<models::CobolProgram> ast;
    // Stays null when parsing gave no tree. Being declared after the tree, it is destroyed before
    // the tree it was built from.
    std::unique_ptr<ProgramLayoutIndex> index;
};

Indexed index_text(const std::string& text, const std::string& filename) {
    parsers::ParserOptions options;
    options.filename = filename;
    parsers::ParseResult result = parsers::parse_cobol(text, options);
    // These are EXPECT checks because a fatal ASSERT returns without a value and so cannot stand
    // in a function that returns one. After a failure the caller still gets an Indexed, perhaps
    // with null members.
    EXPECT_TRUE(result.ast) << filename << ": " << result.errors_text();
    EXPECT_TRUE(result.errors.empty()) << filename << ": " << result.errors_text();
    Indexed out;
    out.ast = std::move(result.ast);
    if (out.ast) out.index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*out.ast));
    return out;
}

Indexed index_file(const std::string& path) {
    // Only the part after the last slash is kept as file name. Without a slash, npos + 1 wraps to
    // 0 and the whole path is used.
    return index_text(parsers::read_cobol_source(path), path.substr(path.rfind('/') + 1));
}

// The fixture, its callee file and its contained program, as the fixture
// generator hands them over: contained programs first, then callee files.
struct Fixture {
    // The member initializers run before the constructor body, so both programs are already parsed
    // when the constructor asks for the contained one.
    Indexed program = index_file(kDir + "boundary_inventory.cbl");
    Indexed callee = index_file(kDir + "boundary_inventory_callee.cbl");
    // Owns the index of the contained program, since the map below only points to it.
    std::unique_ptr<ProgramLayoutIndex> nested_index;
    BoundaryInventoryAnalyzer::CalleeIndexes indexes;
    BoundaryInventoryAnalyzer::CalleeAsts asts;

    Fixture() {
        // The contained program is borrowed from the fixture's tree. Using at(0) turns a fixture
        // without one into an exception instead of undefined behaviour.
        const models::CobolProgram* nested = program.ast->contained_programs().at(0);
        nested_index = std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*nested));
        // Both maps need the same keys, as a callee's tree and its index are handed over
        // separately and matched by program name.
        indexes = {{"BNDNEST", nested_index.get()}, {"BNDSUB", callee.index.get()}};
        asts = {{"BNDNEST", nested}, {"BNDSUB", callee.ast.get()}};
    }
    // Each call uses a new analyzer, so a test can call this twice to compare independent runs.
    BoundaryReport report() { return BoundaryInventoryAnalyzer().analyze(*program.ast, *program.index, indexes, asts); }
};

std::string document(const BoundaryReport& report) { return platform::write_json(report.to_dict(), 2) + "\n"; }

TEST(BoundaryInventoryFixtureTest, GoldenDocument) {
    Fixture fixture;
    analysis_test::expect_golden(document(fixture.report()), kDir + "boundary_inventory.json");
}


// The names the report feeds, by the rule of the constraint extraction: the
// record names of IN and BIDIRECTIONAL boundaries and the incoming
// arguments of any boundary, upper-cased.
std::set<std::string> fed_names(const BoundaryReport& report) {
    std::set<std::string> fed;
    auto incoming = [](const std::string& direction) { return direction == "IN" || direction == "BIDIRECTIONAL"; };
    for (const Boundary& b : report.boundaries) {
        // Record names count only when the boundary itself is incoming, whereas the arguments
        // below are judged one by one by their own direction.
        if (incoming(b.direction))
            for (const std::string& name : b.record_names) fed.insert(platform::upper(name));
        // An argument can add a second spelling of the same field: WS-A comes from the argument
        // name, WS-SUB-AREA.WS-A from the record names. Readers may look for either, so both are
        // kept.
        for (const CallArg& arg : b.call_args)
            if (incoming(arg.direction)) fed.insert(platform::upper(arg.name));
    }
    return fed;
}

// Whether the field is fed: its record's name, its own name or its dotted
// path is a fed name.
bool is_fed(const records::ResolvedField& field, const std::set<std::string>& fed) {
    // The record name covers all fields of a fed record, so LK-TAB feeds each field under it. The
    // other two forms cover single fields, where one field of a group is fed and its neighbour is
    // not.
    return fed.count(platform::upper(field.record().name)) || fed.count(platform::upper(field.description().name)) ||
           fed.count(platform::upper(field.description().qualified_name()));
}

// Returns the first match in report order, or null when there is none; an empty direction accepts
// any. The pointer leads into the report, so the report must be a named object if the result is
// kept beyond the statement.
const Boundary* find(const BoundaryReport& report, std::string_view category, std::string_view key,
                     std::string_view direction = {}) {
    for (const Boundary& b : report.boundaries)
        if (b.ref.category == category && b.ref.key == key && (direction.empty() || b.direction == direction))
            return &b;
    return nullptr;
}

TEST(BoundaryInventoryFixtureTest, FedNamesAreExactlyWhatTheOutsideDelivers) {
    Fixture fixture;
    const BoundaryReport report = fixture.report();
    const std::set<std::string> expected = {
        // LINKAGE parameters not only written (LK-OUT is written only)
        "LK-IN", "LK-BOTH", "LK-NONE", "LK-TAB", "LK-PCB",
        // READ records and INTO targets
        "WS-IN-AREA", "CUST-REC", "WS-NOST-AREA", "IDX-REC",
        // ACCEPT, SQL INTO host variables
        "WS-DATE", "WS-CUST-NAME", "WS-ORDER-NO",
        // incoming CALL arguments, as record names and as argument names
        "WS-SUB-AREA.WS-A", "WS-SUB-AREA.WS-B", "WS-SUB-AREA.WS-C", "WS-SUB-AREA.WS-E", "WS-A", "WS-B", "WS-C",
        "WS-E", "WS-RC", "WS-NEST", "WS-COMM",
        // CICS and DL/I input areas
        "WS-FILE-AREA", "WS-MAP-AREA", "WS-SEG-AREA"};
    // Comparing whole sets catches a name too many as well as a missing one.
    EXPECT_EQ(fed_names(report), expected);

    // Fields of OUT and STATUS_ONLY boundaries, and the COMMAREA of an XCTL,
    // are not fed; the fields of a fed record are.
    ProgramLayoutIndex& index = *fixture.program.index;
    const std::set<std::string> fed = fed_names(report);
    // WS-D and WS-F have to stay out although WS-A, WS-B, WS-C and WS-E are fed, which shows that
    // arguments are judged singly.
    for (const char* name : {"OUT-REC", "WS-MSG", "WS-XCTL-COMM", "LK-OUT", "WS-CUST-ID", "WS-AMOUNT", "WS-D", "WS-F",
                             "WS-CUST-STATUS", "NOST-REC", "SORT-KEY"}) {
        const records::ResolvedField* field = index.resolve(name);
        // A fatal check, because the next line dereferences the field.
        ASSERT_TRUE(field) << name;
        EXPECT_FALSE(is_fed(*field, fed)) << name;
    }
    for (const char* name : {"CUST-ID", "CUST-NAME", "WS-IN-ID", "IDX-KEY", "LK-BOTH-COUNT", "LK-PCB-STATUS", "WS-A"}) {
        const records::ResolvedField* field = index.resolve(name);
        ASSERT_TRUE(field) << name;
        EXPECT_TRUE(is_fed(*field, fed)) << name;
    }
    // These fields are fed through the name of their record, LK-TAB, and not through names of
    // their own.
    for (const records::ResolvedField* field : index.fields_under("LK-TAB")) EXPECT_TRUE(is_fed(*field, fed));
    // An XCTL is filed under CALL like other transfers to a named program. Control does not come
    // back from it, so its COMMAREA can only go out.
    const Boundary* xctl = find(report, "CALL", "BNDNEXT");
    ASSERT_TRUE(xctl);
    EXPECT_EQ(xctl->direction, "OUT");
    ASSERT_EQ(xctl->call_args.size(), 1u);
    EXPECT_EQ(xctl->call_args[0].direction, "OUT");
}

TEST(BoundaryInventoryFixtureTest, ReadKeysHandlersAndStatusFields) {
    Fixture fixture;
    const BoundaryReport report = fixture.report();
    // One READ boundary under each upper-cased file name, the lower-case
    // READ included.
    std::map<std::string, int> reads;
    // Counting per key shows that several READs of one file are merged: a second boundary for the
    // same file would give 2.
    for (const Boundary& b : report.boundaries)
        if (b.ref.category == "READ") ++reads[b.ref.key];
    EXPECT_EQ(reads, (std::map<std::string, int>{{"CUST-FILE", 1}, {"IDX-FILE", 1}, {"NOST-FILE", 1}}));
    // "AT_END" exactly where a READ of the file has AT END (NOT AT END is
    // no AT END phrase).
    EXPECT_EQ(find(report, "READ", "CUST-FILE")->handlers, std::vector<std::string>{"AT_END"});
    EXPECT_EQ(find(report, "READ", "NOST-FILE")->handlers, std::vector<std::string>{});
    // INVALID KEY is recorded apart from AT END, so a keyed READ with just that phrase must not
    // gain "AT_END".
    EXPECT_EQ(find(report, "READ", "IDX-FILE")->handlers, std::vector<std::string>{"INVALID_KEY"});
    // An OPEN's status field exactly with FILE STATUS.
    for (const Boundary& b : report.boundaries) {
        if (b.ref.category != "OPEN") continue;
        // An OPEN moves no record; all the program gets back is the file status.
        EXPECT_EQ(b.direction, "STATUS_ONLY");
        // Comparing the two truth values checks both ways: each opened file but NOST-FILE must
        // have a status field, and NOST-FILE must have none.
        EXPECT_EQ(b.status_field.has_value(), b.ref.key != "NOST-FILE") << b.ref.key;
    }
    EXPECT_EQ(find(report, "OPEN", "IDX-FILE")->status_field, std::optional<std::string>("WS-IDX-STATUS"));
    // The READ in the section's unnamed paragraph names the section.
    EXPECT_EQ(find(report, "READ", "CUST-FILE")->ref.paragraph, "MAIN");
    // Every READ of NOST-FILE has INTO: its FD record is not named.
    EXPECT_EQ(find(report, "READ", "NOST-FILE")->record_names, std::vector<std::string>{"WS-NOST-AREA"});
}

TEST(BoundaryInventoryFixtureTest, EveryReferenceIsFilledAndRunsAgree) {
    Fixture fixture;
    const BoundaryReport first = fixture.report();
    // Without this the loop below would pass on an empty report.
    ASSERT_FALSE(first.boundaries.empty());
    for (const Boundary& b : first.boundaries) {
        EXPECT_FALSE(b.ref.category.empty());
        EXPECT_FALSE(b.ref.key.empty()) << b.ref.category;
        EXPECT_FALSE(b.ref.paragraph.empty()) << b.ref.name();
        EXPECT_GT(b.ref.line, 0) << b.ref.name();
        EXPECT_FALSE(b.direction.empty()) << b.ref.name();
        for (const std::string& problem : b.unresolved)
            EXPECT_EQ(problem.rfind(b.ref.category + " " + b.ref.key + ": ", 0), 0u) << problem;
    }
    // The second report is made from the same fixture and compared as text, so a difference in
    // order or wording would show as well.
    EXPECT_EQ(document(fixture.report()), document(first));
    // References compare by category and key alone.
    BoundaryRef a{"READ", "F", "P1", 10}, b{"READ", "F", "P2", 20}, c{"OPEN", "F", "P1", 10};
    // The paragraph and the line differ here, yet the references are equal; this is what lets
    // statements at several places share one boundary.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
    // The name joins category and key with a colon, while problem messages join them with a blank,
    // as in "READ F: ".
    EXPECT_EQ(a.name(), "READ:F");
}

// --- callee evidence -----------------------------------------------------------------

TEST(BoundaryInventoryCalleeTest, NistCallerAndCallee) {
    Indexed caller = index_file(kCorpus + "IC101A.CBL");
    Indexed callee = index_file(kCorpus + "IC102A.CBL");
    if (!caller.ast || !callee.ast) GTEST_SKIP() << "corpus not found";
    const BoundaryReport with = BoundaryInventoryAnalyzer().analyze(*caller.ast, *caller.index,
                                                                    {{"IC102A", callee.index.get()}},
                                                                    {{"IC102A", callee.ast.get()}});
    // The caller may call IC102A more than once, so the search also asks for the single argument
    // DN1. The loop does not stop at a match, so the last such CALL is the one checked.
    const Boundary* call = nullptr;
    for (const Boundary& b : with.boundaries)
        if (b.ref.category == "CALL" && b.ref.key == "IC102A" && b.call_args.size() == 1 &&
            b.call_args[0].name == "DN1")
            call = &b;
    ASSERT_TRUE(call);
    // Directions are seen from the caller: what the callee writes comes IN, what it only reads
    // goes OUT.
    EXPECT_EQ(call->call_args[0], (CallArg{"DN1", "IN", "BY REFERENCE; callee IC102A writes DN1"}));
    EXPECT_EQ(call->direction, "IN");
    EXPECT_TRUE(call->unresolved.empty());

    // The same caller without callee maps must fall back on the passing mode. BY REFERENCE allows
    // traffic both ways, hence BIDIRECTIONAL and a recorded problem.
    const BoundaryReport without = BoundaryInventoryAnalyzer().analyze(*caller.ast, *caller.index);
    const Boundary* bare = find(without, "CALL", "IC102A");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->call_args.at(0), (CallArg{"DN1", "BIDIRECTIONAL", "BY REFERENCE; no callee source"}));
    EXPECT_EQ(bare->unresolved, std::vector<std::string>{
                                    "CALL IC102A: callee source not found; argument directions inferred from "
                                    "passing modes"});
}

// A program of the given sections and procedure lines (from column 12, the
// lines of a text with several alike; one starting with "P-" is a paragraph
// header, from column 8).
std::string program(const std::string& name, const std::string& environment, const std::string& files,
                    const std::vector<std::string>& storage, const std::vector<std::string>& linkage,
                    const std::string& using_list, const std::vector<std::string>& procedure) {
    // Fixed-format COBOL: seven blanks put headers and level 01 in column 8, eleven put statements
    // in column 12. A section with empty input is left out along with its header.
    std::string s = "       IDENTIFICATION DIVISION.\n       PROGRAM-ID. " + name + ".\n";
    // The environment and file texts arrive as finished lines with their own margin and line ends,
    // unlike the storage and linkage lines, which get their margin here.
    if (!environment.empty()) s += "       ENVIRONMENT DIVISION.\n       INPUT-OUTPUT SECTION.\n       FILE-CONTROL.\n" + environment;
    s += "       DATA DIVISION.\n";
    if (!files.empty()) s += "       FILE SECTION.\n" + files;
    if (!storage.empty()) {
        s += "       WORKING-STORAGE SECTION.\n";
        // An entry keeps its own leading blanks: "    05  T-ROW" gets 7 + 4 blanks and so starts
        // in column 12.
        for (const auto& line : storage) s += "       " + line + "\n";
    }
    if (!linkage.empty()) {
        s += "       LINKAGE SECTION.\n";
        for (const auto& line : linkage) s += "       " + line + "\n";
    }
    s += "       PROCEDURE DIVISION";
    if (!using_list.empty()) {
        s += " USING";
        // One name per line keeps a long USING list inside the columns that fixed format reads.
        for (std::string_view item : platform::split_ws(using_list)) s += "\n           " + std::string(item);
    }
    s += ".\n";
    for (const auto& line : procedure) {
        // Tests for the prefix "P-", which marks a paragraph header and moves the line out to
        // column 8.
        s += line.rfind("P-", 0) == 0 ? "       " : "           ";
        // A line break inside an entry is followed by eleven blanks, so the continued text cannot
        // slip into the columns before the statement area.
        for (char c : line) s += c == '\n' ? std::string("\n           ") : std::string(1, c);
        s += "\n";
    }
    return s;
}

TEST(BoundaryInventoryCalleeTest, MissingParametersAndTheProgramItself) {
    // The callee lists three USING items; the third is not in its LINKAGE
    // SECTION, and the caller passes four.
    Indexed callee = index_text(program("SUBP", "", "", {}, {"01  P1 PIC X.", "01  P2 PIC X."}, "P1 P2 P3",
                                        {"MOVE P2 TO P1.", "GOBACK."}),
                                "SUBP.cbl");
    Indexed caller = index_text(program("MAINP", "", "", {"01  A PIC X.", "01  B PIC X.", "01  C PIC X.", "01  D PIC X."},
                                        {}, "", {"CALL 'SUBP' USING A B C D.", "CALL 'MAINP' USING A.", "GOBACK."}),
                                "MAINP.cbl");
    // MAINP is entered in the maps as a callee of itself, which lets its CALL 'MAINP' be resolved
    // like any other.
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(
        *caller.ast, *caller.index, {{"SUBP", callee.index.get()}, {"MAINP", caller.index.get()}},
        {{"SUBP", callee.ast.get()}, {"MAINP", caller.ast.get()}});
    const Boundary* sub = find(report, "CALL", "SUBP");
    ASSERT_TRUE(sub);
    ASSERT_EQ(sub->call_args.size(), 4u);
    EXPECT_EQ(sub->call_args[0], (CallArg{"A", "IN", "BY REFERENCE; callee SUBP writes P1"}));
    EXPECT_EQ(sub->call_args[1], (CallArg{"B", "OUT", "BY REFERENCE; callee SUBP reads P2"}));
    // The third USING item has no LINKAGE entry, and for the fourth argument the USING list has
    // already ended; both get the same wording. Parameters are numbered from 1.
    EXPECT_EQ(sub->call_args[2], (CallArg{"C", "BIDIRECTIONAL", "BY REFERENCE; callee SUBP has no parameter 3"}));
    EXPECT_EQ(sub->call_args[3], (CallArg{"D", "BIDIRECTIONAL", "BY REFERENCE; callee SUBP has no parameter 4"}));
    // One IN, one OUT and two BIDIRECTIONAL arguments together make the boundary BIDIRECTIONAL.
    EXPECT_EQ(sub->direction, "BIDIRECTIONAL");
    // B is missing because the callee only reads it. All record names of a BIDIRECTIONAL boundary
    // count as fed, so listing B would mark it as delivered from outside.
    EXPECT_EQ(sub->record_names, (std::vector<std::string>{"A", "C", "D"}));
    // A CALL of the program itself is an ordinary CALL; it does not use A.
    const Boundary* self = find(report, "CALL", "MAINP");
    ASSERT_TRUE(self);
    // MAINP has no USING list at all, so even its first argument finds no parameter.
    EXPECT_EQ(self->call_args.at(0), (CallArg{"A", "BIDIRECTIONAL", "BY REFERENCE; callee MAINP has no parameter 1"}));
    // A callee's tree without an index is read through an index of its own.
    const BoundaryReport no_index =
        BoundaryInventoryAnalyzer().analyze(*caller.ast, *caller.index, {}, {{"SUBP", callee.ast.get()}});
    // The arguments must come out the same as with an index supplied, provenance texts included.
    EXPECT_EQ(find(no_index, "CALL", "SUBP")->call_args, sub->call_args);
}

// --- bad input -------------------------------------------------------------------------

TEST(BoundaryInventoryBadInputTest, UnknownFilesAndRecords) {
    Indexed p = index_text(program("BADIO", "", "", {"01  WS-X PIC X."}, {}, "",
                                   {"READ NO-SUCH-FILE.", "WRITE WS-X.", "READ NO-SUCH-FILE INTO WS-Y.", "GOBACK."}),
                           "BADIO.cbl");
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*p.ast, *p.index);
    const Boundary* read = find(report, "READ", "NO-SUCH-FILE");
    ASSERT_TRUE(read);
    // The INTO target is named even though WS-Y is declared nowhere; a name that cannot be
    // resolved is kept and reported.
    EXPECT_EQ(read->record_names, std::vector<std::string>{"WS-Y"});
    // Both READs share one boundary, which collects the problems of each. The messages do not
    // follow the statements: WS-Y belongs to the second READ, the missing FD record to the first,
    // which has no INTO.
    EXPECT_EQ(read->unresolved, (std::vector<std::string>{"READ NO-SUCH-FILE: WS-Y not found in the layout index",
                                                          "READ NO-SUCH-FILE: no FD record for the file"}));
    EXPECT_FALSE(read->status_field);
    const Boundary* write = find(report, "WRITE", "WS-X");
    ASSERT_TRUE(write);
    // With no FD to lead to a file, the boundary is keyed by the record name; a WRITE whose file
    // is known is keyed by the file.
    EXPECT_EQ(write->unresolved, std::vector<std::string>{"WRITE WS-X: record belongs to no FD"});
}

TEST(BoundaryInventoryBadInputTest, FileQualifiedRecordsAndTableFields) {
    const std::string env =
        "           SELECT F1 ASSIGN TO F1DD FILE STATUS IS ST-1.\n"
        "           SELECT F2 ASSIGN TO F2DD FILE STATUS IS ST-2.\n";
    // Both files have a record called PRINT-REC, so only the qualifier in WRITE PRINT-REC IN F2
    // can tell which file is meant.
    const std::string files =
        "       FD  F1.\n       01  PRINT-REC PIC X(10).\n       FD  F2.\n       01  PRINT-REC PIC X(20).\n";
    Indexed p = index_text(program("QUAL", env, files,
                                   {"01  ST-1 PIC XX.", "01  ST-2 PIC XX.", "01  T-TAB.", "    05  T-ROW PIC X OCCURS 3."},
                                   {}, "", {"WRITE PRINT-REC IN F2.", "ACCEPT T-ROW (2).", "GOBACK."}),
                           "QUAL.cbl");
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*p.ast, *p.index);
    const Boundary* write = find(report, "WRITE", "F2");
    ASSERT_TRUE(write);
    EXPECT_EQ(write->record_names, std::vector<std::string>{"PRINT-REC"});
    // The status field follows from the file that was chosen; ST-1 here would mean that the
    // qualifier was ignored.
    EXPECT_EQ(write->status_field, std::optional<std::string>("ST-2"));
    EXPECT_TRUE(write->unresolved.empty());
    // Every occurrence of a table field has one qualified name.
    const Boundary* accept = find(report, "ACCEPT", "T-ROW");
    ASSERT_TRUE(accept);
    // The subscript (2) is dropped, and the group name T-TAB is put in front.
    EXPECT_EQ(accept->record_names, std::vector<std::string>{"T-TAB.T-ROW"});
    EXPECT_TRUE(accept->unresolved.empty());
}

TEST(BoundaryInventoryBadInputTest, UncertainDliCodesAndDynamicLinks) {
    // FUNC receives two different codes before the DL/I call, so its value at the call cannot be
    // narrowed to one.
    Indexed p = index_text(
        program("DLIX", "", "", {"01  FUNC PIC X(4).", "01  IO-AREA PIC X(80).", "01  WS-PGM PIC X(8)."},
                {"01  PCB-1 PIC X(20)."}, "PCB-1",
                {"MOVE 'GU  ' TO FUNC.", "MOVE 'GN  ' TO FUNC.", "CALL 'CBLTDLI' USING FUNC PCB-1 IO-AREA.",
                 "EXEC CICS LINK PROGRAM(WS-PGM) COMMAREA(IO-AREA) END-EXEC.", "GOBACK."}),
        "DLIX.cbl");
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*p.ast, *p.index);
    const Boundary* dli = find(report, "DLI", "PCB-1");
    ASSERT_TRUE(dli);
    // With two candidate codes the direction is not settled by the code; the analyzer takes output
    // and leaves a problem that says so.
    EXPECT_EQ(dli->direction, "OUT");
    EXPECT_EQ(dli->record_names, std::vector<std::string>{"IO-AREA"});
    // The candidates are listed as GN/GU although 'GU  ' is moved first, and without their
    // trailing blanks.
    EXPECT_EQ(dli->unresolved, std::vector<std::string>{"DLI PCB-1: function code one of GN/GU; treated as output"});
    // The call to the DL/I interface is filed under DLI with its PCB as key, and must not appear a
    // second time as an ordinary CALL.
    EXPECT_FALSE(find(report, "CALL", "CBLTDLI"));
    // A DL/I CALL passes its PCB BY REFERENCE: the parameter is read and written.
    EXPECT_EQ(find(report, "LINKAGE", "PCB-1")->direction, "BIDIRECTIONAL");
    // A LINK to a program named by a data item has no callee.
    const Boundary* link = find(report, "DYNCALL", "WS-PGM");
    ASSERT_TRUE(link);
    // The target's name is held in WS-PGM, so no callee can be looked up, and the COMMAREA is
    // judged by its passing mode alone.
    EXPECT_EQ(link->call_args, (std::vector<CallArg>{{"IO-AREA", "BIDIRECTIONAL", "BY REFERENCE; no callee source"}}));
    EXPECT_EQ(link->unresolved, std::vector<std::string>{
                                    "DYNCALL WS-PGM: dynamic target; argument directions inferred from passing modes"});
}

TEST(BoundaryInventoryBadInputTest, LargeArgumentListsAndHostVariableLists) {
    std::vector<std::string> storage;
    std::string args, hosts;
    for (int i = 1; i <= 1000; ++i) {
        storage.push_back("01  A" + std::to_string(i) + " PIC X.");
        // One name per line keeps each source line short. The six blanks here follow the eleven
        // that program() puts after each line break, so the names start in column 18.
        args += "      A" + std::to_string(i) + "\n";
    }
    // The host variables are separated by commas, so the last one, :H10000, gets none.
    for (int i = 1; i <= 10000; ++i) hosts += "      :H" + std::to_string(i) + (i < 10000 ? ",\n" : "\n");
    Indexed p = index_text(program("BIGARGS", "", "", storage, {}, "",
                                   {"CALL 'SUBX' USING\n" + args + "    .",
                                    "EXEC SQL SELECT C INTO\n" + hosts + "    FROM T1 END-EXEC.", "GOBACK."}),
                           "BIGARGS.cbl");
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*p.ast, *p.index);
    const Boundary* call = find(report, "CALL", "SUBX");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->call_args.size(), 1000u);
    // All 1000 are record names too, because without a callee each BY REFERENCE argument counts as
    // BIDIRECTIONAL.
    EXPECT_EQ(call->record_names.size(), 1000u);
    // The last argument is still A1000, so a long list keeps its order.
    EXPECT_EQ(call->call_args.back().name, "A1000");
    const Boundary* sql = find(report, "SQL", "T1");
    ASSERT_TRUE(sql);
    EXPECT_EQ(sql->record_names.size(), 10000u);
    EXPECT_EQ(sql->unresolved.size(), 10000u);  // no host variable is declared
}

TEST(BoundaryInventoryBadInputTest, ManyReadsOfOneFileAndDeepNesting) {
    const std::string env = "           SELECT F1 ASSIGN TO F1DD FILE STATUS IS WS-ST.\n";
    const std::string files = "       FD  F1.\n       01  F1-REC PIC X(10).\n";
    std::vector<std::string> procedure;
    // Even rounds add a plain READ and odd ones a READ with AT END, 5000 of each. None ends in a
    // period, so they all run on in one sentence.
    for (int i = 0; i < 10000; ++i) procedure.push_back(i % 2 ? "READ F1 AT END MOVE 'Y' TO WS-EOF END-READ" : "READ F1");
    std::string nested;
    // The CONTINUE of the INVALID KEY phrase is the thousandth level of
    // statements, as deep as the parser nests.
    for (int i = 0; i < 998; ++i) nested += "IF WS-EOF = 'N'\n";
    // The 998 IFs above put this READ at level 999 and its CONTINUE at level 1000.
    nested += "READ F1 INVALID KEY CONTINUE END-READ\n";
    // Each IF needs its own END-IF, since there is no period to close them before the final
    // GOBACK.
    for (int i = 0; i < 998; ++i) nested += "END-IF\n";
    procedure.push_back(nested);
    procedure.push_back("GOBACK.");
    Indexed p = index_text(program("MANYREAD", env, files, {"01  WS-ST PIC XX.", "01  WS-EOF PIC X."}, {}, "", procedure),
                           "MANYREAD.cbl");
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*p.ast, *p.index);
    // The 10000 READs of the loop and the nested one, 10001 in all, must end up in a single
    // boundary.
    ASSERT_EQ(report.boundaries.size(), 1u);
    const Boundary& read = report.boundaries[0];
    EXPECT_EQ(read.ref.key, "F1");
    EXPECT_EQ(read.record_names, std::vector<std::string>{"F1-REC"});
    // The handlers are the union over all READs. INVALID KEY occurs only on the innermost READ, so
    // finding it shows that the walk reached the bottom.
    EXPECT_EQ(read.handlers, (std::vector<std::string>{"AT_END", "INVALID_KEY"}));
    EXPECT_EQ(read.status_field, std::optional<std::string>("WS-ST"));
}

TEST(BoundaryInventoryBadInputTest, TreeNestedTenThousandDeep) {
    // A tree made by hand, deeper than any parse: the walks keep their own
    // stacks.
    models::CobolProgram program("DEEP", models::SourceLocation(1, 8));
    auto division = std::make_unique<models::CobolDivision>("PROCEDURE", models::SourceLocation(2, 8));
    auto top = std::make_unique<st::IfStatement>(models::SourceLocation(3, 12));
    // A borrowed pointer to the innermost IF. Ownership passes to the tree at each step, and the
    // cast below is valid because the statement just added is an IF.
    st::IfStatement* inner = top.get();
    for (int i = 0; i < 10000; ++i)
        inner = static_cast<st::IfStatement*>(
            inner->add_then_statement(std::make_unique<st::IfStatement>(models::SourceLocation(4 + i, 12))));
    auto read = std::make_unique<st::IOReadStatement>(models::SourceLocation(20000, 12));
    read->set_file_name("deep-file");
    inner->add_then_statement(std::move(read));
    division->add_statement(std::move(top));
    program.add_division(std::move(division));
    ProgramLayoutIndex index = ProgramLayoutIndex::build(program);
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(program, index);
    ASSERT_EQ(report.boundaries.size(), 1u);
    // The file name was set in lower case; the key comes out in upper case.
    EXPECT_EQ(report.boundaries[0].ref.key, "DEEP-FILE");
    EXPECT_EQ(report.boundaries[0].ref.line, 20000);
    // The tree has no paragraph, and the reference falls back to "MAIN" so that it is never left
    // empty.
    EXPECT_EQ(report.boundaries[0].ref.paragraph, "MAIN");
}

TEST(BoundaryInventoryBadInputTest, CursorDeclaredTwice) {
    // C1 is declared over T1 in WORKING-STORAGE and again over T2 in the PROCEDURE DIVISION, then
    // fetched in lower case.
    Indexed p = index_text(program("CURS", "", "",
                                   {"01  WS-X PIC X.", "    EXEC SQL DECLARE C1 CURSOR FOR SELECT X FROM T1 END-EXEC."},
                                   {}, "",
                                   {"EXEC SQL DECLARE C1 CURSOR FOR SELECT X FROM T2 END-EXEC.",
                                    "EXEC SQL FETCH c1 INTO :WS-X END-EXEC.", "GOBACK."}),
                           "CURS.cbl");
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*p.ast, *p.index);
    // Only the FETCH makes a boundary; neither declaration makes one of its own.
    ASSERT_EQ(report.boundaries.size(), 1u);
    // The key is the table behind the cursor, and the first declaration wins over the second.
    EXPECT_EQ(report.boundaries[0].ref.key, "T1");
    EXPECT_TRUE(report.boundaries[0].unresolved.empty());
}

TEST(BoundaryInventoryBadInputTest, NoProcedureDivision) {
    Indexed p = index_file(kDir + "no_procedure.cbl");
    ASSERT_TRUE(p.ast);
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*p.ast, *p.index);
    // No statements means an empty report, and the missing division is not itself reported as a
    // problem.
    EXPECT_TRUE(report.boundaries.empty());
    EXPECT_TRUE(report.unresolved.empty());
}

// --- the use of a name -----------------------------------------------------------------

struct ReceivingCase {
    // Written without its closing period, which the test adds.
    std::string statement;
    std::vector<std::pair<std::string, bool>> expected;  // (text, also read)
};

TEST(BoundaryInventoryUseTest, ReceivingOperandsOfEachStatementKind) {
    // The flag tells an update from an overwrite: ADD A TO B needs the old value of B, so it is
    // also read, while GIVING C only replaces C. In a CALL, A is passed BY REFERENCE and counts as
    // both, but BY CONTENT B hands over a copy and is no receiver. Literals, ADDRESS OF, OMITTED
    // and ZERO are skipped, whereas 1ST-ITEM is a name despite its leading digit.
    const std::vector<ReceivingCase> cases = {
        {"MOVE A TO B C", {{"B", false}, {"C", false}}},
        {"SET I J TO 1", {{"I", false}, {"J", false}}},
        {"ADD A TO B", {{"B", true}}},
        {"ADD A TO B GIVING C", {{"C", false}}},
        {"SUBTRACT A FROM B C", {{"B", true}, {"C", true}}},
        {"MULTIPLY A BY B", {{"B", true}}},
        {"MULTIPLY A BY B GIVING C", {{"C", false}}},
        {"DIVIDE A INTO B GIVING C REMAINDER D", {{"C", false}, {"D", false}}},
        {"COMPUTE X = A * 2", {{"X", false}}},
        {"ACCEPT X", {{"X", false}}},
        {"STRING A DELIMITED BY SIZE INTO B WITH POINTER P", {{"B", false}, {"P", true}}},
        {"UNSTRING S DELIMITED BY ',' INTO X DELIMITER IN D COUNT IN C\n"
         "               WITH POINTER P TALLYING IN T",
         {{"X", false}, {"D", false}, {"C", false}, {"P", true}, {"T", true}}},
        {"INSPECT X TALLYING N FOR ALL 'A'", {{"N", true}}},
        {"INSPECT X REPLACING ALL 'A' BY 'B'", {{"X", true}}},
        {"INSPECT X CONVERTING 'A' TO 'B'", {{"X", true}}},
        {"INITIALIZE X Y", {{"X", false}, {"Y", false}}},
        {"CALL 'P' USING A BY CONTENT B OMITTED RETURNING R", {{"A", true}, {"R", false}}},
        {"CALL 'P' USING 1ST-ITEM 12 'LIT' ADDRESS OF A ZERO", {{"1ST-ITEM", true}}},
        {"DISPLAY A", {}},
    };
    for (const ReceivingCase& c : cases) {
        // Just A is declared; the other names are undeclared, so the collector has to work from
        // the statement text without a layout.
        auto ast = analysis_test::parse_clean(analysis_test::fixed_program("RCV", {"01  A PIC X."}, {c.statement + "."}));
        ASSERT_TRUE(ast) << c.statement;
        const auto& statements = *ast->get_all_statements();
        ASSERT_FALSE(statements.empty()) << c.statement;
        std::vector<ReceivingOperand> out;
        // Only the first statement is examined, the one under test.
        receiving_operands(*statements.front(), out);
        std::vector<std::pair<std::string, bool>> got;
        for (const ReceivingOperand& r : out) got.emplace_back(std::string(r.text), r.also_read);
        // Vectors are compared, so the operands must also come in the order in which the table
        // lists them.
        EXPECT_EQ(got, c.expected) << c.statement;
    }
}

TEST(BoundaryInventoryUseTest, LinkageUseThroughFieldsSubscriptsAndConditions) {
    const std::vector<std::string> linkage = {
        "01  L-READ.", "    05  L-READ-X PIC X.", "01  L-TAB.", "    05  L-ROW PIC X OCCURS 5.", "01  L-WRITE.",
        "    05  L-W-A PIC X.", "    05  L-W-B PIC X.", "01  L-FLAG PIC X.", "    88  L-ON VALUE 'Y'.",
        "01  L-SUB PIC 9.", "01  L-NONE PIC X.", "01  L-CALL PIC X."};
    Indexed p = index_text(
        program("USES", "", "", {"01  W PIC X.", "01  W-TAB.", "    05  W-ROW PIC X OCCURS 9."}, linkage,
                "L-READ L-TAB L-WRITE L-FLAG L-SUB L-NONE L-CALL",
                {"IF L-READ-X = 'A' MOVE L-ROW (3) TO W END-IF.", "MOVE 'B' TO L-W-B OF L-WRITE.",
                 "IF L-ON CONTINUE END-IF.", "MOVE W TO W-ROW (L-SUB).", "CALL 'X' USING L-CALL.", "GOBACK."}),
        "USES.cbl");
    LinkageUses uses(*p.index);
    // The uses must be noted from the program before they can be asked for.
    uses.note_program(*p.ast);
    auto use = [&](const char* name) { return uses.use_of(name).value_or(NameUse{true, true}); };
    // Nothing names L-READ in the procedure; reading its field L-READ-X counts for the whole
    // parameter. In these pairs, written comes first and read second.
    EXPECT_EQ(use("L-READ"), (NameUse{false, true}));
    // Asked in lower case to show that the lookup ignores case.
    EXPECT_EQ(use("l-tab"), (NameUse{false, true}));
    // Writing L-W-B, one of two fields, is enough to make the group written, and the qualifier OF
    // L-WRITE does not count as a read.
    EXPECT_EQ(use("L-WRITE"), (NameUse{true, false}));
    // Testing the condition name L-ON reads the item it belongs to.
    EXPECT_EQ(use("L-FLAG"), (NameUse{false, true}));
    // The subscript is read even though it stands inside a receiving operand, W-ROW (L-SUB).
    EXPECT_EQ(use("L-SUB"), (NameUse{false, true}));
    EXPECT_EQ(use("L-NONE"), (NameUse{false, false}));
    // An argument passed BY REFERENCE may be read and changed by the callee, so it counts as both.
    EXPECT_EQ(use("L-CALL"), (NameUse{true, true}));
    // W is no linkage item, so there is no answer at all, which differs from L-NONE, a parameter
    // known to be unused.
    EXPECT_FALSE(uses.use_of("W").has_value());
    const BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*p.ast, *p.index);
    std::vector<std::string> directions;
    for (const Boundary& b : report.boundaries)
        if (b.ref.category == "LINKAGE") directions.push_back(b.ref.key + " " + b.direction);
    // The boundaries follow the USING list. Read gives IN, written gives OUT, both give
    // BIDIRECTIONAL, and the unused L-NONE is IN, since the caller still passes it.
    EXPECT_EQ(directions, (std::vector<std::string>{"L-READ IN", "L-TAB IN", "L-WRITE OUT", "L-FLAG IN", "L-SUB IN",
                                                    "L-NONE IN", "L-CALL BIDIRECTIONAL"}));
}

}  // namespace
}  // namespace trellan::analysis
