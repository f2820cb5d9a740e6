// Maps the first words of statements to the statement parsers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lexer/word_set.h"
#include "parsers/framework/interfaces.h"

namespace trellan::parsers::framework {

class StatementParserRegistry {
public:
    // Adds a parser at the end of the priority order. `first_words` are the
    // upper-case words a statement of this parser can start with; the parser
    // is only asked when the next token's upper-cased value is one of them.
    // A parser registered without words is asked for every statement.
    const IStatementParser* register_parser(std::unique_ptr<IStatementParser> parser,
                                            std::vector<std::string> first_words = {});
    // The first parser in priority order whose matches() accepts the tokens
    // at the current position; null when none. Consumes nothing.
    const IStatementParser* find_parser(const ITokenStream& stream) const;
    std::size_t size() const { return parsers_.size(); }
    const std::vector<std::unique_ptr<IStatementParser>>& parsers() const { return parsers_; }

private:
    struct Entry {
        std::size_t order;
        const IStatementParser* parser;
    };
    std::vector<std::unique_ptr<IStatementParser>> parsers_;
    // The upper-case first words; the token's word is looked up upper-cased
    // without a copy, and its place in the set picks its parsers.
    lexer::WordSet first_words_;
    std::vector<std::vector<Entry>> by_word_;  // by place in first_words_
    std::vector<Entry> any_word_;
};

}  // namespace trellan::parsers::framework
