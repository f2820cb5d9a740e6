/*
 * Turns CALL and ENTRY statements into nodes in one left-to-right walk over the token stream. Each
 * parser takes its verb, then an optional name and an optional USING list; CALL goes on to
 * RETURNING, GIVING and the handler phrases. The steps run in the order in which the clauses are
 * accepted, and a part that is absent is passed over. The parse context is not used, so a node
 * comes back with whatever was found.
 */
#include "parsers/statements/call_entry.h"

#include "models/statements/call.h"
#include "platform/text.h"

namespace trellan::parsers::statements {

using namespace models::statements;

bool CallStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::CALL, "CALL");
}

models::NodePtr CallStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    // These words end the program name and the USING list alike, and stay on the stream for the
    // clause steps further down.
    static const WordSet using_stops = {"RETURNING", "GIVING", "END-CALL"};
    static const std::vector<HandlerPhrase> phrases = {
        {{"?ON", "EXCEPTION"}, Clause::on_exception},
        {{"NOT", "?ON", "EXCEPTION"}, Clause::not_on_exception},
        {{"?ON", "OVERFLOW"}, Clause::on_overflow},
        {{"NOT", "?ON", "OVERFLOW"}, Clause::not_on_overflow},
    };
    // Taken without a test: matches() must have accepted the stream first.
    const Token* start = stream.consume();
    auto node = std::make_unique<CallStatement>(token_location(start));
    skip_whitespace(stream);
    if (const Token* prog = stream.peek(); prog && !ends_operand_list(stream, using_stops)) {
        // Read before consume_operand moves the stream on. A quoted name passes false as the
        // second argument, an identifier passes true.
        bool literal = prog->type == TokenType::STRING_LITERAL;
        if (auto name = consume_operand(stream)) node->set_called_program(*name, !literal);
    }
    if (accept_word(stream, "USING")) {
        // A mode holds until another mode word replaces it: USING A BY VALUE B C records A under
        // REFERENCE, B and C under VALUE.
        std::optional<std::string> mode = "REFERENCE";
        while (!ends_operand_list(stream, using_stops)) {
            const Token* t = stream.peek();
            std::string w = token_value_upper(*t);
            if (t->type == TokenType::COMMA) {
                stream.consume();
                continue;
            }
            if (w == "BY") {
                stream.consume();
                continue;
            }
            if (w == "REFERENCE" || w == "CONTENT" || w == "VALUE") {
                mode = w;
                stream.consume();
                continue;
            }
            // Kept as a parameter of its own, so the arguments after it hold their positions.
            if (w == "OMITTED") {
                node->add_using_parameter(t->value, mode);
                stream.consume();
                continue;
            }
            auto item = consume_operand(stream);
            // Without this exit, a token that starts no operand could be met again on every pass.
            if (!item) break;
            node->add_using_parameter(*item, mode);
        }
    }
    if (auto r = consume_keyword_and_operand(stream, "RETURNING")) node->set_returning(*r);
    if (auto g = consume_keyword_and_operand(stream, "GIVING")) node->set_giving(*g);
    parse_handler_phrases(stream, *node, phrases, "END-CALL");
    return node;
}

bool EntryStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::ENTRY, "ENTRY");
}

models::NodePtr EntryStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    static const WordSet stops;
    const Token* start = stream.consume();
    auto node = std::make_unique<EntryStatement>(token_location(start));
    skip_whitespace(stream);
    if (const Token* name = stream.peek(); name && !ends_operand_list(stream, stops)) {
        if (auto text = consume_operand(stream)) node->set_entry_name(*text);
    }
    if (accept_word(stream, "USING")) {
        while (!ends_operand_list(stream, stops)) {
            const Token* t = stream.peek();
            std::string w = token_value_upper(*t);
            // Passing modes are dropped here, unlike in CALL: USING BY VALUE A B records just A
            // and B.
            if (t->type == TokenType::COMMA || w == "BY" || w == "REFERENCE" || w == "VALUE") {
                stream.consume();
                continue;
            }
            auto item = consume_operand(stream);
            if (!item) break;
            node->add_using_parameter(*item);
        }
    }
    return node;
}

void register_call_parsers(parsers::framework::StatementParserRegistry& registry) {
    registry.register_parser(std::make_unique<CallStatementParser>(), {"CALL"});
    registry.register_parser(std::make_unique<EntryStatementParser>(), {"ENTRY"});
}

}  // namespace trellan::parsers::statements
