// Queries over CALL and ENTRY statements: IMS DL/I batch programs and
// Language Environment callable services.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/program.h"
#include "models/statements/call.h"

namespace {

using namespace trellan::models;
using statements::CallStatement;
using statements::CobolStatement;
using statements::EntryStatement;

// Every test builds its own Fixture, so no tree is shared between tests. program owns the nodes;
// para is a plain pointer into that tree and stays usable only as long as program keeps the
// paragraph.
struct Fixture {
    std::unique_ptr<CobolProgram> program = std::make_unique<CobolProgram>("CALLS", SourceLocation(1, 8));
    CobolParagraph* para = nullptr;
    Fixture() {
        // The add methods take the node over and return a plain pointer to it, which is what lets
        // the calls chain and leaves para pointing at the stored paragraph.
        para = program->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(2, 8)))
                   ->add_paragraph(std::make_unique<CobolParagraph>("MAIN", SourceLocation(3, 8)));
    }
};

// Writes entry_name directly instead of going through set_entry_name, so a test can store quotes,
// an empty string or no name at all exactly as given.
std::unique_ptr<EntryStatement> entry(std::optional<std::string> raw_name) {
    auto e = std::make_unique<EntryStatement>(SourceLocation(4, 12));
    e->entry_name = std::move(raw_name);
    return e;
}

// The name is handed over with its quotes: "'CBLTDLI'" stands for a literal, WS-PGM for a data
// item. candidates are the values the data item may hold; an empty list stands for an analysis
// that gave nothing.
std::unique_ptr<CallStatement> call(const std::string& program, bool dynamic = false,
                                    std::vector<std::string> candidates = {}) {
    auto c = std::make_unique<CallStatement>(SourceLocation(5, 12));
    c->set_called_program(program, dynamic);
    c->set_possible_values(std::move(candidates));
    return c;
}

// ---- ENTRY and DLITCBL -----------------------------------------------------------

TEST(EntryQueries, DlitcblInAnyCaseMakesAnImsProgram) {
    Fixture f;
    // The CALL is here to show that it does not count as an IMS statement: get_ims_statements
    // stays empty although has_ims is true.
    f.para->add_statement(call("'CBLTDLI'"));
    auto* e = f.para->add_statement(entry("DliTcbl"));
    EXPECT_TRUE(f.program->is_ims_dlitcbl_program());
    EXPECT_TRUE(f.program->has_ims());
    EXPECT_TRUE(f.program->get_ims_statements().empty());
    EXPECT_EQ(f.program->get_entry_statements(), (std::vector<EntryStatement*>{e}));
}

TEST(EntryQueries, QuotedUnsetOrOtherNamesDoNotMatch) {
    // Quotes are not stripped when names are compared, so a name stored with them fails. DLITCBLX
    // shows that the whole name must match and not just its start.
    for (std::optional<std::string> name : {std::optional<std::string>("'DLITCBL'"),
                                            std::optional<std::string>(std::nullopt), std::optional<std::string>(""),
                                            std::optional<std::string>("DLITCBLX")}) {
        Fixture f;
        f.para->add_statement(entry(name));
        EXPECT_FALSE(f.program->is_ims_dlitcbl_program()) << name.value_or("<unset>");
        EXPECT_FALSE(f.program->has_ims()) << name.value_or("<unset>");
    }
}

TEST(EntryQueries, ParsedEntryNameIsStoredUnquoted) {
    Fixture f;
    auto e = std::make_unique<EntryStatement>(SourceLocation(4, 12));
    // The setter removes the quotes on the way in. Without that step this entry would behave like
    // the quoted case above and not match.
    e->set_entry_name("'DLITCBL'");
    f.para->add_statement(std::move(e));
    EXPECT_TRUE(f.program->is_ims_dlitcbl_program());
}

TEST(EntryQueries, ContainedProgramEntriesFollowTheProgramsOwn) {
    Fixture f;
    auto* own = f.para->add_statement(entry("MAIN-ENTRY"));
    auto inner = std::make_unique<CobolProgram>("IN", SourceLocation(10, 8));
    auto* in_entry = inner->add_division(std::make_unique<CobolDivision>("PROCEDURE", SourceLocation(11, 8)))
                         ->add_paragraph(std::make_unique<CobolParagraph>("P", SourceLocation(12, 8)))
                         ->add_statement(entry("DLITCBL"));
    f.program->add_contained_program(std::move(inner));
    // Added last, yet expected before in_entry: the list is ordered by owning program first, then
    // by position. MAIN-ENTRY and LATE do not match DLITCBL, so has_ims can be true here only
    // through the contained program.
    auto* later = f.para->add_statement(entry("LATE"));
    // The walk was not taken yet, so the late entry is part of it.
    EXPECT_EQ(f.program->get_entry_statements(), (std::vector<EntryStatement*>{own, later, in_entry}));
    EXPECT_TRUE(f.program->has_ims());
}

TEST(EntryQueries, AStatementOfTypeEntryThatIsNoEntryNodeIsNotListed) {
    Fixture f;
    // The type text says ENTRY, but the node is a plain CobolStatement. The list holds
    // EntryStatement pointers, so the class of the node decides, not its type text.
    f.para->add_statement(std::make_unique<CobolStatement>("ENTRY", SourceLocation(4, 12)));
    EXPECT_TRUE(f.program->get_entry_statements().empty());
}

// ---- Language Environment ------------------------------------------------------------

struct LeCase {
    const char* label;
    std::string called;
    bool dynamic;
    std::vector<std::string> candidates;
    // Expected answer for both queries: one listed call and true, or no call and false.
    bool listed;
};

class LanguageEnvironment : public ::testing::TestWithParam<LeCase> {};

TEST_P(LanguageEnvironment, CeeCallableServices) {
    const auto& c = GetParam();
    Fixture f;
    f.para->add_statement(call(c.called, c.dynamic, c.candidates));
    EXPECT_EQ(f.program->get_le_callable_service_calls().size(), c.listed ? 1u : 0u) << c.label;
    EXPECT_EQ(f.program->uses_language_environment(), c.listed) << c.label;
}

// The cases fit one rule: drop quote characters from both ends, ignore case, then look for CEE at
// the start. 'XCEEDATE' begins with X and fails. Candidates count only for a dynamic call, so the
// static 'ABC' is not listed despite CEEDATE. The name of a dynamic call is tested too, which is
// why CEE-PGM-NAME is listed with no candidates.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageEnvironment,
    ::testing::Values(LeCase{"quoted literal", "'CEEDATE'", false, {}, true},
                      LeCase{"double quotes", "\"CEEDATE\"", false, {}, true},
                      LeCase{"lower case", "'ceedate'", false, {}, true},
                      LeCase{"unbalanced quote", "'CEEDATE", false, {}, true},
                      LeCase{"exactly CEE", "CEE", false, {}, true},
                      LeCase{"mixed quotes at both ends", "\"'CEE3ABD'\"'", false, {}, true},
                      LeCase{"prefix elsewhere", "'XCEEDATE'", false, {}, false},
                      LeCase{"dynamic with a CEE candidate", "WS-PGM", true, {"ABC", "CEELOCT"}, true},
                      LeCase{"dynamic without a CEE candidate", "WS-PGM", true, {"ABC"}, false},
                      LeCase{"dynamic, analysis not run", "WS-PGM", true, {}, false},
                      LeCase{"dynamic data item named CEE...", "CEE-PGM-NAME", true, {}, true},
                      LeCase{"static call with CEE candidates", "'ABC'", false, {"CEEDATE"}, false}));

TEST(LanguageEnvironment, EachCallOnceInWalkOrderAndOnlyCalls) {
    Fixture f;
    // Both candidates match, but the call must appear once, since the list holds statements and
    // not matched names.
    auto* a = f.para->add_statement(call("WS-PGM", true, {"CEEDATE", "CEELOCT"}));
    auto other = std::make_unique<CobolStatement>("MOVE", SourceLocation(6, 12));
    // The same literal as an operand of MOVE must not be picked up.
    other->operands = {"'CEEDATE'"};
    f.para->add_statement(std::move(other));
    // A statement of type CALL that is no CALL node has no called program.
    auto plain = std::make_unique<CobolStatement>("CALL", SourceLocation(7, 12));
    plain->operands = {"'CEEDATE'"};
    f.para->add_statement(std::move(plain));
    auto* b = f.para->add_statement(call("'CEEGMT'"));
    StatementList calls = f.program->get_le_callable_service_calls();
    EXPECT_EQ(calls, (StatementList{a, b}));
}

TEST(ImsInterfaceCalls, CallNodesThemselvesInWalkOrder) {
    Fixture f;
    auto* first = f.para->add_statement(call("'CBLTDLI'"));
    f.para->add_statement(call("'OTHER'"));
    auto through_item = call("WS-DLI-PGM", true);
    // This call has no literal target. What can identify it is the item name WS-DLI-PGM and a
    // parameter containing AIBTDLI.
    through_item->add_using_parameter("WS-AIBTDLI-AREA");
    auto* second = f.para->add_statement(std::move(through_item));
    // The lists compare by pointer, so the result must hold the very nodes in the tree, in order,
    // with 'OTHER' left out.
    EXPECT_EQ(f.program->get_ims_interface_calls(), (StatementList{first, second}));
    EXPECT_TRUE(f.program->uses_ims_interface());
}

}  // namespace
