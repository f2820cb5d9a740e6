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
    // The first byte (ASCII) of some word of `length` bytes (1..16) is `c`.
    bool may_start(std::size_t length, unsigned char c) const {
        return (firsts_[length][c >> 6] >> (c & 63)) & 1U;
    }
    // Texts that are not all ASCII or longer than a packed word.
    bool contains_word_slow(std::string_view text) const;
    std::size_t index_of_word_slow(std::string_view text) const;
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
    // Per packed length, the ASCII bytes that begin a word of it (a miss,
    // the common case, mostly ends there).
    std::uint64_t firsts_[kPacked + 1][2] = {};
};

// Short words packed into two 64-bit words, as the word tables key them.
namespace packed {

// Up to 8 bytes, little-endian, zero padded: two loads that overlap when
// the length is not a power of two, never a byte loop.
inline std::uint64_t load_upto8(const char* p, std::size_t n) {
    if (n >= 4) {
        if (n == 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            return v;
        }
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        return std::uint64_t{a} | (std::uint64_t{b} << (8 * (n - 4)));
    }
    if (n == 0) return 0;
    const auto at = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    // Bytes 0, n / 2 and n - 1 cover every byte of one to three.
    return at(0) | (at(n / 2) << (8 * (n / 2))) | (at(n - 1) << (8 * (n - 1)));
}

// Bytes 0..7 into lo, 8..15 into hi (n <= 16), zero padded.
inline void load16(const char* p, std::size_t n, std::uint64_t& lo, std::uint64_t& hi) {
    if (n <= 8) {
        lo = load_upto8(p, n);
        hi = 0;
        return;
    }
    std::memcpy(&lo, p, 8);
    if (n == 16) {
        std::memcpy(&hi, p + 8, 8);
        return;
    }
    // The last eight bytes, shifted down past the ones lo holds.
    std::uint64_t tail;
    std::memcpy(&tail, p + n - 8, 8);
    hi = tail >> (8 * (16 - n));
}

// Upper-cases the ASCII letters of eight ASCII bytes at once.
inline std::uint64_t fold8(std::uint64_t x) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    const std::uint64_t ge_a = x + kOnes * (0x80 - 'a');
    const std::uint64_t gt_z = x + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t lower = ge_a & ~gt_z & 0x8080808080808080ULL;
    return x ^ (lower >> 2);
}

}  // namespace packed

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
