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
        for (auto& w : first_words) by_word_[platform::upper(w)].push_back(e);
    }
    return raw;
}

const IStatementParser* StatementParserRegistry::find_parser(const ITokenStream& stream) const {
    const Token* tok = stream.peek(0);
    if (!tok) return nullptr;
    const std::vector<Entry>* keyed = nullptr;
    if (!by_word_.empty()) {
        // ASCII words are upper-cased on the stack; others take the full
        // case mapping.
        const std::string_view v = tok->value;
        char buf[64];
        bool ascii = v.size() <= sizeof buf;
        for (std::size_t i = 0; ascii && i < v.size(); ++i) {
            const char c = v[i];
            if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
            else buf[i] = platform::ascii_upper(c);
        }
        auto it = ascii ? by_word_.find(std::string_view(buf, v.size())) : by_word_.find(platform::upper(v));
        if (it != by_word_.end()) keyed = &it->second;
    }
    // Merge the keyed candidates with the word-less ones in priority order.
    std::size_t i = 0, j = 0;
    const std::size_t ni = keyed ? keyed->size() : 0, nj = any_word_.size();
    while (i < ni || j < nj) {
        const Entry* e;
        if (j >= nj || (i < ni && (*keyed)[i].order < any_word_[j].order)) e = &(*keyed)[i++];
        else e = &any_word_[j++];
        if (e->parser->matches(stream)) return e->parser;
    }
    return nullptr;
}

}  // namespace trellan::parsers::framework
