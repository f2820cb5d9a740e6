// Maps the first words of statements to the statement parsers.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    // Looked up by a string_view of the upper-cased word, without a copy.
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::unique_ptr<IStatementParser>> parsers_;
    std::unordered_map<std::string, std::vector<Entry>, WordHash, std::equal_to<>> by_word_;
    std::vector<Entry> any_word_;
};

}  // namespace trellan::parsers::framework
