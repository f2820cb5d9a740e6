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
#include <cstring>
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

    // Where a word stands in the set: its place in insertion order (the
    // order begin() lists), or kNotFound. index_of takes the text as given,
    // index_of_word upper-cased, as contains and contains_word do.
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    std::size_t index_of(std::string_view word) const;
    std::size_t index_of_word(std::string_view text) const;

    std::size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    std::vector<std::string>::const_iterator begin() const { return words_.begin(); }
    std::vector<std::string>::const_iterator end() const { return words_.end(); }

private:
    // Words of up to 16 bytes, packed into two words (zero padded): the
    // fast path. Longer words are kept apart and compared byte by byte.
    struct Key {
        std::uint64_t lo = 0;
        std::uint64_t hi = 0;
        bool operator==(const Key&) const = default;
    };
    struct Slot {
        Key key;
        std::uint32_t length = 0;  // 0: empty slot (no word is empty in a slot)
        std::uint32_t index = 0;   // place of the word in words_
    };
    static constexpr std::size_t kPacked = 16;

    bool find_packed(const Key& key, std::size_t length) const { return packed_index(key, length) != kNotFound; }
    bool find_long(std::string_view word) const;
    std::size_t packed_index(const Key& key, std::size_t length) const;
    std::size_t long_index(std::string_view word) const;
    void place(const Key& key, std::size_t length, std::uint32_t index);

    std::vector<std::string> words_;
    std::vector<Slot> slots_;  // open addressing, a power of two in size
    std::vector<std::string> long_words_;
    std::size_t packed_ = 0;  // words in slots_
    bool has_empty_ = false;
    // Bit n set: some word has n bytes (n < 63); bit 63 also stands for
    // every longer length.
    std::uint64_t lengths_ = 0;
};

// Every byte of `s` is ASCII; eight bytes at a time.
inline bool ascii_text(std::string_view s) {
    const char* p = s.data();
    std::size_t n = s.size();
    std::uint64_t acc = 0;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        acc |= v;
    }
    for (; n; ++p, --n) acc |= static_cast<unsigned char>(*p);
    return !(acc & 0x8080808080808080ULL);
}

// equals_upper past its first-character test.
bool equals_upper_tail(std::string_view text, std::string_view upper_word);

// `text` upper-cased equals `upper_word` (an upper-case text), without
// allocating for ASCII text. Most tests end at the first character: an
// ASCII character upper-cases to itself whatever follows.
inline bool equals_upper(std::string_view text, std::string_view upper_word) {
    if (!text.empty() && !upper_word.empty()) {
        char c = text[0];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            if (c != upper_word[0]) return false;
        }
    }
    return equals_upper_tail(text, upper_word);
}

}  // namespace trellan::lexer
