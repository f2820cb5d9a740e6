/*
 * Parses a whole family of verbs with one class, which records the verb, its words as operands and
 * any handler phrases in a CobolStatement. The verb list serves both registration and matching, so
 * a verb added there takes effect in both. Parsing runs in a fixed order: verb, operand words,
 * then phrases up to the END- word; NOTE leaves early because its text is not code.
 */
#include "parsers/statements/generic_statements.h"

#include <memory>

#include "models/statements/base.h"
#include "parsers/statements/verb_words.h"

namespace trellan::parsers::statements {

using namespace models::statements;

namespace {

class GenericStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const ITokenStream& stream) const override {
        const Token* t = stream.peek();
        if (!t) return false;
        // The listed verbs are upper-case, so the token is folded before the exact comparison.
        std::string w = token_value_upper(*t);
        for (const std::string& v : generic_verbs())
            if (v == w) return true;
        return false;
    }

    models::NodePtr parse(ITokenStream& stream, ParseContext*) const override {
        const Token* verb_token = stream.consume();
        std::string verb = token_value_upper(verb_token);
        auto node = std::make_unique<CobolStatement>(verb, token_location(verb_token));
        if (verb == "NOTE") {
            // A comment sentence: everything up to the period.
            while (const Token* t = stream.peek()) {
                // The period or header stays in the stream for the caller, and the skipped words
                // are not kept as operands.
                if (t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) break;
                stream.consume();
            }
            return node;
        }
        WordScanOptions options;
        options.data_phrases = verb == "RECEIVE";
        // Separating commas are dropped, so "A, B" and "A B" give the same operands.
        for (VerbWord& w : collect_verb_words(stream, options))
            if (w.upper != ",") node->operands.push_back(std::move(w.text));
        static const std::vector<HandlerPhrase> phrases = [] {
            // Built once, at the first statement that gets here, and shared by the verbs of this
            // parser, so the RECEIVE phrases are in the table for the others too.
            auto p = phrases_of({&exception_phrases(), &overflow_phrases()});
            // RECEIVE: NO DATA / WITH DATA, the communication form of the
            // exception and its complement.
            p.push_back({{"NO", "DATA"}, Clause::on_exception});
            p.push_back({{"WITH", "DATA"}, Clause::not_on_exception});
            return p;
        }();
        static const WordSet data_stops{"WITH"};
        // The closing word is made from the verb, such as END-RECEIVE. Only RECEIVE passes WITH as
        // a stop word, since WITH DATA can open a phrase there.
        parse_verb_phrases(stream, phrases, "END-" + verb, *node, verb == "RECEIVE" ? &data_stops : nullptr);
        return node;
    }

    std::string_view name() const override { return "GenericStatementParser"; }
};

}  // namespace

const std::vector<std::string>& generic_verbs() {
    static const std::vector<std::string> verbs = {
        "INITIATE", "TERMINATE", "SEND",    "RECEIVE", "ENABLE",  "DISABLE", "PURGE",   "READY",
        "RESET",    "EXHIBIT",   "EXAMINE", "TRANSFORM", "ENTER", "NOTE",    "CHAIN",   "SERVICE",
        "RECOVER",  "EXECUTE",   "SUPPRESS"};
    return verbs;
}

void register_generic_parsers(parsers::framework::StatementParserRegistry& registry) {
    // A copy is taken because the registry call moves from its list, while matches goes on using
    // the shared one.
    std::vector<std::string> words = generic_verbs();
    registry.register_parser(std::make_unique<GenericStatementParser>(), std::move(words));
}

}  // namespace trellan::parsers::statements
