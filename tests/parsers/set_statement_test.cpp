/*
 * Checks how a SET statement is split into receiving items, a form and a value, and where its
 * parsing stops. A table drives the forms: each row's text is lexed behind the word SET, parsed
 * into a SetStatement and compared field by field, and then the tokens left in the stream are
 * compared too. Two further tests cover a following paragraph header and the helper that strips a
 * period.
 */
#include <gtest/gtest.h>

#include "models/statements/data.h"
#include "parsers/statements/set_statement.h"
#include "parsers/statements/utils.h"
#include "procedure_test_util.h"

using namespace trellan;
using namespace trellan::parsers::statements;
using models::statements::SetStatement;
using trellan::testing::stream_of;

namespace {

// One row of the table. The form and value use "" for an unset optional, so a row cannot tell an
// unset field from an empty one.
struct SetCase {
    const char* source;  // after SET
    std::vector<std::string> targets;
    const char* form;    // "" = none
    const char* value;   // "" = none
    bool address_of;
    const char* left;    // remaining significant token values joined by blanks
};

// Consumes the stream to its end, so it must be the last look at it. Layout and end-of-file tokens
// are dropped, which keeps line breaks out of the expected text.
std::string rest(parsers::framework::ITokenStream& s) {
    std::string out;
    while (const lexer::Token* t = s.peek()) {
        if (!is_layout_token(*t) && t->type != lexer::TokenType::EOF_) {
            if (!out.empty()) out += ' ';
            out += t->value;
        }
        s.consume();
    }
    return out;
}

class SetForms : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetForms, Parse) {
    const SetCase& c = GetParam();
    // Leaves out the end-of-file token, so rows without a period test the bare end of the stream.
    auto s = stream_of(std::string("           SET ") + c.source, false);
    SetStatementParser parser;
    ASSERT_TRUE(parser.matches(s));
    auto node = parser.parse(s);
    auto* set = dynamic_cast<SetStatement*>(node.get());
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->targets, c.targets) << c.source;
    EXPECT_EQ(set->set_type.value_or(""), c.form) << c.source;
    EXPECT_EQ(set->value.value_or(""), c.value) << c.source;
    EXPECT_EQ(set->is_address_of, c.address_of) << c.source;
    EXPECT_EQ(rest(s), c.left) << c.source;
}

// Items of several tokens are joined with single blanks, so "TBL-IDX (2)" is expected as "TBL-IDX
// ( 2 )". ADDRESS OF sets the flag only behind TO and with an operand; before TO it is just
// skipped. The last row shows that the next verb ends the SET and stays unread.
INSTANTIATE_TEST_SUITE_P(
    Table, SetForms,
    ::testing::Values(SetCase{"A B TO 5.", {"A", "B"}, "TO", "5", false, ""},
                      SetCase{"A, B TO 5", {"A", "B"}, "TO", "5", false, ""},
                      SetCase{"SW-ON TO TRUE.", {"SW-ON"}, "TRUE", "", false, ""},
                      SetCase{"SW-ON TO FALSE", {"SW-ON"}, "FALSE", "", false, ""},
                      SetCase{"PTR TO ADDRESS OF REC-A.", {"PTR"}, "TO", "REC-A", true, ""},
                      SetCase{"PTR TO ADDRESS REC-A", {"PTR"}, "TO", "REC-A", true, ""},
                      SetCase{"PTR TO ADDRESS OF.", {"PTR"}, "TO", "", false, ""},
                      SetCase{"ADDRESS OF LNK-REC TO PTR", {"LNK-REC"}, "TO", "PTR", false, ""},
                      SetCase{"IDX UP BY 1.", {"IDX"}, "UP_BY", "1", false, ""},
                      SetCase{"IDX UP 1", {"IDX"}, "UP_BY", "1", false, ""},
                      SetCase{"IDX DOWN BY.", {"IDX"}, "DOWN_BY", "", false, ""},
                      SetCase{"I J DOWN BY -1.", {"I", "J"}, "DOWN_BY", "-1", false, ""},
                      SetCase{"PTR TO NULL", {"PTR"}, "TO", "NULL", false, ""},
                      // A qualified receiving item is one item, kept as MOVE keeps it.
                      SetCase{"A OF B TO 1", {"A OF B"}, "TO", "1", false, ""},
                      SetCase{"A IN B TO 1", {"A IN B"}, "TO", "1", false, ""},
                      SetCase{"A OF B IN C, D TO 1", {"A OF B IN C", "D"}, "TO", "1", false, ""},
                      SetCase{"IDX OF TBL (2) UP BY 1", {"IDX OF TBL ( 2 )"}, "UP_BY", "1", false, ""},
                      SetCase{"COND-1 OF GRP TO TRUE", {"COND-1 OF GRP"}, "TRUE", "", false, ""},
                      SetCase{"A OF TO 1", {"A"}, "TO", "1", false, ""},
                      // A subscript belongs to its item.
                      SetCase{"TBL-IDX (2) TO 1", {"TBL-IDX ( 2 )"}, "TO", "1", false, ""},
                      SetCase{"FLAG(I) TO TRUE", {"FLAG ( I )"}, "TRUE", "", false, ""},
                      SetCase{"X TO TBL (I J)", {"X"}, "TO", "TBL ( I J )", false, ""},
                      SetCase{"A TO B OF GRP.", {"A"}, "TO", "B OF GRP", false, ""},
                      SetCase{"I TO T-REC OF T (J) IN G", {"I"}, "TO", "T-REC OF T ( J ) IN G", false, ""},
                      SetCase{"A TO.", {"A"}, "", "", false, ""},
                      SetCase{"A TO", {"A"}, "", "", false, ""},
                      SetCase{"A.", {"A"}, "", "", false, ""},
                      SetCase{".", {}, "", "", false, ""},
                      SetCase{"A MOVE B TO C", {"A"}, "", "", false, "MOVE B TO C"}));

// NEXT-PARA starts a new line and is followed by a period, so it is read as a header and not as a
// second target. It must stay in the stream for the caller.
TEST(SetStatement, ParagraphHeaderEndsTheTargetsWithAWarning) {
    trellan::testing::RecordingHost host;
    auto s = stream_of("SET A\nNEXT-PARA.", false);
    s.host = &host;
    auto node = SetStatementParser().parse(s);
    EXPECT_EQ(dynamic_cast<SetStatement&>(*node).targets, std::vector<std::string>{"A"});
    EXPECT_EQ(host.warnings.size(), 1u);
    EXPECT_EQ(rest(s), "NEXT-PARA .");
}

// matches only looks ahead, so a refusal leaves the position at 0 for the next parser.
TEST(SetStatement, MatchesAndStripPeriod) {
    auto s = stream_of("MOVE A TO B");
    EXPECT_FALSE(SetStatementParser().matches(s));
    EXPECT_EQ(s.position(), 0u);
    EXPECT_EQ(_strip_period("1."), "1");
    // At most one period is removed, and a text that is nothing but a period is kept as it is.
    EXPECT_EQ(_strip_period("1.."), "1.");
    EXPECT_EQ(_strip_period("."), ".");
    EXPECT_EQ(_strip_period(""), "");
}

}  // namespace
