/*
 * Parses MOVE, DISPLAY and USE straight from the token stream into statement nodes. The parse
 * methods consume their keyword unchecked, so the stream must already stand on it. MOVE and
 * DISPLAY read operands until ends_operand_list sees a stop word or the end of the statement,
 * while USE sorts its words one at a time. Only MOVE reports missing parts, through the context it
 * gets from the stream.
 */
#include "parsers/statements/move_display.h"

#include "models/statements/data.h"
#include "models/statements/misc.h"
#include "platform/text.h"

namespace trellan::parsers::statements {

using namespace models::statements;

bool MoveStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::MOVE, "MOVE");
}

models::NodePtr MoveStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    // TO ends the sending side, so MOVE TO B is seen as having no source and TO is left for the
    // next step.
    static const WordSet stops = {"TO"};
    const Token* start = stream.consume();
    const SourceLocation loc = token_location(start);
    auto node = std::make_unique<MoveStatement>(loc);
    ParseContext* ctx = get_parse_context(stream);
    if (accept_word(stream, "CORRESPONDING") || accept_word(stream, "CORR")) node->set_corresponding();
    bool have_source = false;
    if (!ends_operand_list(stream, stops)) {
        if (auto source = consume_operand(stream)) {
            node->set_source(*source);
            have_source = true;
        }
    }
    if (!have_source) report_or_raise(ctx, "MOVE statement requires a sending operand", loc);
    if (accept_word(stream, "TO")) {
        // The stop set is empty, since no particular word closes the target list. The token is
        // used unchecked below, so this test must also be true at the end of input.
        while (!ends_operand_list(stream, {})) {
            const Token* t = stream.peek();
            if (t->type == TokenType::COMMA) {
                stream.consume();
                continue;
            }
            auto target = consume_operand(stream);
            // Without this exit, a token that yields no operand could keep the loop going with
            // nothing consumed.
            if (!target) break;
            node->add_target(*target);
        }
        if (node->targets.empty()) report_or_raise(ctx, "MOVE ... TO requires a target identifier", loc);
    } else {
        report_or_raise(ctx, "MOVE statement missing TO clause", loc);
    }
    return node;
}

bool DisplayStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::DISPLAY, "DISPLAY");
}

models::NodePtr DisplayStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    // Reaching a stop word need not end the statement: UPON and NO ADVANCING are handled and the
    // loop goes on, in either order. DISPLAY A B UPON CONSOLE NO ADVANCING gives items A and B,
    // device CONSOLE and the no_advancing mark.
    static const WordSet stops = {"UPON", "WITH", "NO", "END-DISPLAY"};
    const Token* start = stream.consume();
    auto node = std::make_unique<DisplayStatement>(token_location(start));
    while (true) {
        if (ends_operand_list(stream, stops)) {
            const Token* t = stream.peek();
            std::string w = token_value_upper(t);
            if (w == "UPON") {
                stream.consume();
                skip_whitespace(stream);
                const Token* device = stream.peek();
                if (device && !is_statement_boundary(*device)) {
                    node->set_output_device(device->value);
                    stream.consume();
                }
                continue;
            }
            if (w == "WITH" || w == "NO") {
                std::size_t before = stream.position();
                accept_word(stream, "WITH");
                if (accept_word(stream, "NO") && accept_word(stream, "ADVANCING")) {
                    node->set_metadata("no_advancing", true);
                    continue;
                }
                // WITH or NO may be consumed before ADVANCING turns out to be absent; going back
                // leaves those words to whatever parses next.
                stream.set_position(before);
            }
            break;
        }
        const Token* t = stream.peek();
        if (t->type == TokenType::COMMA) {
            stream.consume();
            continue;
        }
        auto item = consume_operand(stream);
        if (!item) break;
        node->add_display_item(*item);
    }
    accept_word(stream, "END-DISPLAY");
    return node;
}

bool UseStatementParser::matches(const parsers::framework::ITokenStream& stream) const {
    return matches_keyword(stream, TokenType::USE, "USE");
}

// A word with no role of its own is stored as a file name. ALL PROCEDURES is stored as one name
// when ALL is read, and PROCEDURES is then skipped as filler on the next pass.
models::NodePtr UseStatementParser::parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext*) const {
    const Token* start = stream.consume();
    auto node = std::make_unique<UseStatement>(token_location(start));
    // BEFORE comes ahead of REPORTING and has to be remembered: USE BEFORE REPORTING RPT gets the
    // type BEFORE REPORTING, with RPT as a file name.
    bool before = false;
    while (true) {
        skip_whitespace(stream);
        const Token* t = stream.peek();
        if (!t || t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) break;
        std::string w = token_value_upper(*t);
        // Tested before consuming, so the word that opens the next statement or paragraph stays in
        // the stream.
        if (STATEMENT_KEYWORDS().count(w) || stops_at_paragraph_header(stream)) break;
        stream.consume();
        if (w == "GLOBAL") node->set_global();
        else if (w == "BEFORE") before = true;
        else if (w == "ERROR" || w == "EXCEPTION") node->set_use_type(w);
        else if (w == "DEBUGGING") node->set_use_type("DEBUGGING");
        else if (w == "REPORTING") node->set_use_type(before ? "BEFORE REPORTING" : "REPORTING");
        else if (w == "AFTER" || w == "STANDARD" || w == "PROCEDURE" || w == "PROCEDURES" || w == "ON" ||
                 w == "FOR" || w == "IS" || t->type == TokenType::COMMA)
            continue;
        else if (w == "ALL" && next_word_is(stream, "PROCEDURES"))
            node->add_file_name("ALL PROCEDURES");
        else
            node->add_file_name(t->value);
    }
    return node;
}

void register_move_display_parsers(parsers::framework::StatementParserRegistry& registry) {
    registry.register_parser(std::make_unique<MoveStatementParser>(), {"MOVE"});
    registry.register_parser(std::make_unique<DisplayStatementParser>(), {"DISPLAY"});
    registry.register_parser(std::make_unique<UseStatementParser>(), {"USE"});
}

}  // namespace trellan::parsers::statements
