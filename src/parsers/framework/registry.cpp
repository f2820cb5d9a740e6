/*
 * Owns the statement parsers and picks the one that reads the statement at the stream's current
 * position. Registration order is the priority: an entry carries its index and is filed either
 * under its upper-cased first words or in the list that is asked whatever the word. A lookup
 * merges the two lists by that index and stops at the first parser that matches.
 */
#include "parsers/framework/registry.h"

#include "platform/text.h"

namespace trellan::parsers::framework {

const IStatementParser* StatementParserRegistry::register_parser(
    std::unique_ptr<IStatementParser> parser, std::vector<std::string> first_words) {
    const IStatementParser* raw = parser.get();
    Entry e{parsers_.size(), raw};
    parsers_.push_back(std::move(parser));
    if (first_words.empty()) {
        any_word_.push_back(e);
    } else {
        for (auto& w : first_words) {
            const std::string word = platform::upper(w);
            first_words_.insert(word);
            const std::size_t at = first_words_.index_of(word);
            if (at >= by_word_.size()) by_word_.resize(at + 1);
            by_word_[at].push_back(e);
        }
    }
    return raw;
}

const IStatementParser* StatementParserRegistry::find_parser(const ITokenStream& stream) const {
    const Token* tok = stream.peek(0);
    if (!tok) return nullptr;
    const std::vector<Entry>* keyed = nullptr;
    if (!by_word_.empty()) {
        const std::size_t at = first_words_.index_of_word(tok->value);
        if (at != lexer::WordSet::kNotFound) keyed = &by_word_[at];
    }
    // Merge the keyed candidates with the word-less ones in priority order.
    std::size_t i = 0, j = 0;
    const std::size_t ni = keyed ? keyed->size() : 0, nj = any_word_.size();
    while (i < ni || j < nj) {
        const Entry* e;
        // Both lists are in ascending order already, so comparing their heads is enough: keyed
        // orders 1 and 4 with a word-less order 2 are asked as 1, 2, 4.
        if (j >= nj || (i < ni && (*keyed)[i].order < any_word_[j].order)) e = &(*keyed)[i++];
        else e = &any_word_[j++];
        if (e->parser->matches(stream)) return e->parser;
    }
    return nullptr;
}

}  // namespace trellan::parsers::framework
