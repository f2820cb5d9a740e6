// A fixed set of upper-case words (keywords, stop words) tested against the
// words of tokens as written, in any case.
//
// The parsers test every word they peek against a few such sets; a test
// folds the word's case on the stack while hashing it, so ASCII words never
// allocate. Words with non-ASCII letters take the full case mapping
// (platform::upper) first, as an upper-cased copy would.
//
//     static const lexer::WordSet stops{"TO", "GIVING"};
//     if (stops.contains_word(token.value)) ...   // "to", "To", "TO"
//     if (stops.contains("GIVING")) ...          // an upper-case text as is
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace trellan::lexer {

class WordSet {
public:
    WordSet() = default;
    WordSet(std::initializer_list<std::string_view> words);

    // Adds a word as given (callers give upper case); a repeat is ignored.
    void insert(std::string_view word);
    void emplace(std::string_view word) { insert(word); }
    template <class It>
    void insert(It first, It last) {
        for (; first != last; ++first) insert(std::string_view(*first));
    }

    // The text as given is a word of the set.
    bool contains(std::string_view word) const;
    std::size_t count(std::string_view word) const { return contains(word) ? 1 : 0; }
    // The text upper-cased is a word of the set.
    bool contains_word(std::string_view text) const;

    std::size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    std::vector<std::string>::const_iterator begin() const { return words_.begin(); }
    std::vector<std::string>::const_iterator end() const { return words_.end(); }

    // Longest word length a set can hold in its fast path; longer words are
    // kept and found all the same, through the slow path.
    static constexpr std::size_t kFoldLimit = 64;

private:
    bool find(std::string_view word, std::uint64_t hash) const;
    void rehash(std::size_t slots);

    std::vector<std::string> words_;
    // Open addressing: index + 1 into words_, 0 for an empty slot.
    std::vector<std::uint32_t> slots_;
    std::vector<std::uint64_t> hashes_;
    // Bit n set: some word has n bytes (n < 64); bit 63 also stands for
    // every longer length.
    std::uint64_t lengths_ = 0;
};

// `text` upper-cased equals `upper_word` (an upper-case text), without
// allocating for ASCII text.
bool equals_upper(std::string_view text, std::string_view upper_word);

}  // namespace trellan::lexer
