// Parsers of the control-flow verbs: IF (ELSE, END-IF, NEXT SENTENCE),
// EVALUATE (ALSO, WHEN, WHEN OTHER, THRU, ANY, TRUE, FALSE), PERFORM
// (out-of-line, THRU, TIMES, UNTIL, VARYING / AFTER, inline with
// END-PERFORM, WITH TEST BEFORE / AFTER), GO TO (DEPENDING ON), STOP, EXIT,
// GOBACK, CONTINUE and NEXT SENTENCE.
//
// Nested statements become children of their statement (or of its
// WhenClause) through parse_statement_block; a sentence period ends every
// open scope and is left for the paragraph loop.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "parsers/framework/registry.h"
#include "models/statements/base.h"
#include "parsers/statements/utils.h"

namespace trellan::parsers::statements {

// Consumes the tokens of a condition, up to (not including) THEN, a verb, a
// scope terminator, ELSE / WHEN, NEXT SENTENCE, a period, a paragraph header
// or a word of `stops`; returns their condition texts (layout tokens
// dropped).
std::vector<std::string> collect_condition_texts(parsers::framework::ITokenStream& stream, const WordSet& stops);
// The condition tree of `texts` for a statement, the DATA DIVISION's names
// telling abbreviated relations from condition names; a relation without
// a subject or a sign without a number is reported as an error of the
// statement ("IF condition 'NOT > 3': a relation has no subject").
std::unique_ptr<models::statements::CobolExpression> build_statement_condition(
    parsers::framework::ITokenStream& stream, const std::vector<std::string>& texts,
    const models::SourceLocation& location, std::string_view statement);

// The PERFORM UNTIL wrapper: a plain expression ("UNTIL") whose operands[0]
// is the condition's joined text and whose condition tree is built from it
// as build_statement_condition builds it.
std::unique_ptr<models::statements::CobolExpression> make_until_condition(
    parsers::framework::ITokenStream& stream, const std::vector<std::string>& texts,
    const models::SourceLocation& location);

#define TRELLAN_DECLARE_STATEMENT_PARSER(Class)                                                              \
    class Class : public parsers::framework::IStatementParser {                                                            \
    public:                                                                                                  \
        bool matches(const parsers::framework::ITokenStream& stream) const override;                                       \
        models::NodePtr parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext* context = nullptr) const override; \
        std::string_view name() const override { return #Class; }                                            \
    };

TRELLAN_DECLARE_STATEMENT_PARSER(IfStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(EvaluateStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(PerformStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(GoToStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(StopStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(ExitStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(GobackStatementParser)
TRELLAN_DECLARE_STATEMENT_PARSER(ContinueStatementParser)
// NEXT SENTENCE standing alone: a generic statement of type "NEXT SENTENCE".
TRELLAN_DECLARE_STATEMENT_PARSER(NextSentenceParser)

// Registers the parsers above with their first words.
void register_control_flow_parsers(parsers::framework::StatementParserRegistry& registry);

}  // namespace trellan::parsers::statements
