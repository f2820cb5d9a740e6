// The word scanner the file, sort, data-manipulation and generic verb
// parsers share: it takes the words of one statement up to where the
// statement ends, folding a name's subscript group and qualifiers into one
// word, and leaves the handler phrases (AT END, INVALID KEY, ON EXCEPTION,
// ON OVERFLOW, ...) and the END- terminator for parse_handler_phrases.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "parsers/framework/registry.h"
#include "models/statements/base.h"
#include "parsers/statements/utils.h"

namespace trellan::parsers::statements {

struct VerbWord {
    std::string text;   // as written; literals in apostrophes; "A ( I )", "A OF B"
    std::string upper;  // the text upper-cased
    TokenType type = TokenType::IDENTIFIER;
    bool is_name() const { return type == TokenType::IDENTIFIER || type == TokenType::QUALIFIED_IDENTIFIER; }
};
using VerbWords = std::vector<VerbWord>;

// True when a handler phrase begins at the front: AT END, AT END-OF-PAGE /
// EOP, INVALID [KEY], ON EXCEPTION / OVERFLOW / SIZE ERROR, EXCEPTION,
// OVERFLOW, SIZE ERROR, NOT followed by one of these; with `data_phrases`
// also NO DATA and WITH DATA (RECEIVE).
bool starts_handler_phrase(const ITokenStream& stream, bool data_phrases = false);

struct WordScanOptions {
    // Statement verbs that may stand inside this statement.
    const WordSet* inner_verbs = nullptr;
    bool data_phrases = false;
    // WHEN does not end the statement (it is read by the caller).
    bool stop_at_when = true;
};

// The words of the statement ahead, up to a period, the end of input, a
// division or paragraph header, a scope terminator, another statement's
// verb, ELSE / WHEN or a handler phrase (none of them consumed). A paragraph
// header met here is warned about.
VerbWords collect_verb_words(ITokenStream& stream, const WordScanOptions& options = {});

// Helpers over a word list.
std::string join_words(const VerbWords& words, std::size_t from = 0, std::size_t to = std::string::npos);
// Index of the first word at or after `from` whose upper text is one of
// `words`; npos when none.
std::size_t find_word(const VerbWords& words, std::initializer_list<std::string_view> any, std::size_t from = 0);
bool word_is(const VerbWords& words, std::size_t i, std::string_view w);

// Handler phrase tables.
const std::vector<HandlerPhrase>& at_end_phrases();
const std::vector<HandlerPhrase>& invalid_key_phrases();
const std::vector<HandlerPhrase>& end_of_page_phrases();
const std::vector<HandlerPhrase>& exception_phrases();
const std::vector<HandlerPhrase>& overflow_phrases();
// Takes the handler phrases ahead, any number in any order, each with its
// statements, handing each to `store` (phrase clause, statements); then
// consumes `end_word` when it follows. Returns whether the terminator was met.
// `stops` are further words that end a phrase's statements.
bool parse_verb_phrases(ITokenStream& stream, const std::vector<HandlerPhrase>& phrases, std::string_view end_word,
                        const std::function<void(models::statements::Clause, models::statements::OwnedNodes)>& store,
                        const WordSet* stops = nullptr);
// Same, storing each phrase as the node's clause.
bool parse_verb_phrases(ITokenStream& stream, const std::vector<HandlerPhrase>& phrases, std::string_view end_word,
                        models::statements::CobolStatement& node, const WordSet* stops = nullptr);

// The concatenation of tables.
std::vector<HandlerPhrase> phrases_of(std::initializer_list<const std::vector<HandlerPhrase>*> tables);

// A statement parser that is a function: it matches when the next word is
// one of its verbs, and parses by calling the function with the stream
// positioned on the verb.
class FunctionStatementParser : public parsers::framework::IStatementParser {
public:
    using ParseFn = models::NodePtr (*)(ITokenStream& stream);
    FunctionStatementParser(std::vector<std::string> verbs, std::string name, ParseFn fn)
        : verbs_(std::move(verbs)), name_(std::move(name)), fn_(fn) {}
    bool matches(const ITokenStream& stream) const override;
    models::NodePtr parse(ITokenStream& stream, ParseContext* context = nullptr) const override;
    std::string_view name() const override { return name_; }
    const std::vector<std::string>& verbs() const { return verbs_; }

private:
    std::vector<std::string> verbs_;
    std::string name_;
    ParseFn fn_;
};

// Registers a FunctionStatementParser under its verbs.
void register_function_parser(parsers::framework::StatementParserRegistry& registry, std::vector<std::string> verbs,
                              std::string name, FunctionStatementParser::ParseFn fn);

}  // namespace trellan::parsers::statements
