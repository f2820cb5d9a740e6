// Numeric literals of a program that declares DECIMAL-POINT IS COMMA.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexer/lexer.h"
#include "lexer_test_util.h"

namespace trellan::lexer {
namespace {

using Strings = std::vector<std::string>;

// Lexes free-form text with the given meaning of the comma and returns the token values without
// line ends and the end of input. The lexer is used directly, so the flag comes from the caller
// and not from a clause in the text; it is set before tokenize() because it decides where a number
// ends.
Strings free_tokens(const std::string& text, bool comma) {
    CobolLexer lexer(text, "<string>", models::DialectType::IBM_ENTERPRISE, true);
    lexer.set_decimal_point_comma(comma);
    Strings out;
    for (const Token& t : lexer.tokenize())
        if (t.type != TokenType::NEWLINE && t.type != TokenType::EOF_) out.push_back(t.value);
    return out;
}

TEST(DecimalPointComma, TheCommaIsTheDecimalPointAndThePeriodASeparator) {
    struct Case {
        std::string text;
        Strings period, comma;
    };
    // Each row is lexed both ways. "211113411,114311112" is three tokens when the period is the
    // decimal point and one when the comma is. A comma followed by a blank stays a separator in
    // both modes, and the period that ends "VALUE 1, 2." never joins the 2.
    for (const Case& c : std::vector<Case>{
             {"MOVE 211113411,114311112 TO X.", {"MOVE", "211113411", ",", "114311112", "TO", "X", "."},
              {"MOVE", "211113411,114311112", "TO", "X", "."}},
             {"MOVE 1.5 TO X.", {"MOVE", "1.5", "TO", "X", "."}, {"MOVE", "1", ".", "5", "TO", "X", "."}},
             {"ADD ,5 TO X", {"ADD", ",", "5", "TO", "X"}, {"ADD", ",5", "TO", "X"}},
             {"MOVE A, B", {"MOVE", "A", ",", "B"}, {"MOVE", "A", ",", "B"}},
             {"VALUE 1, 2.", {"VALUE", "1", ",", "2", "."}, {"VALUE", "1", ",", "2", "."}},
         }) {
        EXPECT_EQ(free_tokens(c.text, false), c.period) << c.text;
        EXPECT_EQ(free_tokens(c.text, true), c.comma) << c.text;
    }
}

TEST(DecimalPointComma, TheClauseIsFoundOutsideComments) {
    struct Case {
        std::string text;
        bool declared;
    };
    // The clause may be in lower case, leave out IS or run over several lines. A comment hides it,
    // whether marked by *> or by an asterisk in column 7, and the words must match whole: COMMAS
    // and X-DECIMAL-POINT do not count.
    for (const Case& c : std::vector<Case>{
             {"       SPECIAL-NAMES.\n           DECIMAL-POINT IS COMMA.\n", true},
             {"SPECIAL-NAMES. decimal-point comma.", true},
             {"SPECIAL-NAMES.\n    DECIMAL-POINT\n      IS\n  COMMA.", true},
             {"*> DECIMAL-POINT IS COMMA\n", false},
             {"000100*    USES A COPIED DECIMAL-POINT IS COMMA\n", false},
             {"DECIMAL-POINT IS COMMAS.", false},
             {"X-DECIMAL-POINT IS COMMA.", false},
             {"DISPLAY 'D'. d. DECIMAL-POINT IS PERIOD.", false},
             {"", false},
         }) {
        EXPECT_EQ(declares_decimal_point_comma(c.text), c.declared) << c.text;
    }
}

TEST(DecimalPointComma, ThePipelineReadsADeclaringFixedFormatProgram) {
    const std::string text = "000100 IDENTIFICATION DIVISION.                                         NC1074.2\n"
                             "000200 ENVIRONMENT DIVISION.                                            NC1074.2\n"
                             "000300 CONFIGURATION SECTION.                                           NC1074.2\n"
                             "000400 SPECIAL-NAMES.                                                   NC1074.2\n"
                             "000500     DECIMAL-POINT IS COMMA.                                      NC1074.2\n"
                             "000600 PROCEDURE DIVISION.                                              NC1074.2\n"
                             "000700     MOVE    211113411,114311112 TO LONG-NUMBER.                  NC1074.2\n";
    // Nothing sets the flag here, so the pipeline has to find the clause in the text itself.
    const TokenizeResult r = _tokenize_source(text);
    bool found = false;
    // Type and value are tested on the same token: if the comma were read as a separator, the
    // number would come out in pieces and no single token would match.
    for (const Token& t : r.tokens) found |= t.type == TokenType::NUMERIC_LITERAL && t.value == "211113411,114311112";
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace trellan::lexer
