/*
 * Tells whether a word, taken as given or upper-cased, is in a set, and at which insertion
 * position. Each new word goes into words_ in order; those of 1 to 16 bytes are also packed into a
 * 128-bit key held in an open-addressed table, longer ones are listed in long_words_. Lookups
 * reject by length first, the case-folding ones also by first byte, and only then probe the table
 * or scan the long words. Text with non-ASCII bytes is mapped by platform::upper and then looked
 * up as is.
 */
#include "lexer/word_set.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace trellan::lexer {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Shifting a 64-bit value by 64 or more is undefined, so lengths from 63 up share one bit: 5 gives
// bit 5, 80 gives bit 63.
inline std::uint64_t length_bit(std::size_t n) { return std::uint64_t{1} << (n < 63 ? n : 63); }

inline char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The low bits of a product depend only on the low bits of its factors, so the right shift brings
// higher bits down before the mask. Without it, in a table of 16 slots, words of equal length with
// the same first and ninth bytes would all start at one slot.
inline std::size_t slot_of(std::uint64_t lo, std::uint64_t hi, std::size_t length, std::size_t mask) {
    const std::uint64_t h = (lo * 0x9E3779B97F4A7C15ULL) ^ (hi * 0xC2B2AE3D27D4EB4FULL) ^ length;
    return static_cast<std::size_t>(h ^ (h >> 29)) & mask;
}

}  // namespace

WordSet::WordSet(std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) insert(w);
}

// Relies on insert having ruled out a repeat and grown the table: an empty slot exists, so the
// probe ends.
void WordSet::place(const Key& key, std::size_t length, std::uint32_t index) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = slot_of(key.lo, key.hi, length, mask);
    while (slots_[at].length) at = (at + 1) & mask;
    slots_[at] = {key, static_cast<std::uint32_t>(length), index};
}

// Stores the word without folding it: "move" put in here would be found by contains but not by
// contains_word, which looks for "MOVE".
void WordSet::insert(std::string_view word) {
    if (contains(word)) return;
    words_.emplace_back(word);
    lengths_ |= length_bit(word.size());
    if (word.empty()) {
        has_empty_ = true;
        return;
    }
    if (word.size() > kPacked) {
        long_words_.emplace_back(word);
        return;
    }
    const std::size_t packed = ++packed_;
    // At most a quarter full: a miss, the common case, ends quickly.
    if (slots_.size() < 4 * packed) {
        // A slot position depends on the mask, so growing places each old entry anew. Sixteen
        // slots serve four words; the fifth asks for 20 and moves the table to 32.
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(16, old.size() * 2), Slot{});
        while (slots_.size() < 4 * packed) slots_.resize(slots_.size() * 2);
        for (const Slot& s : old)
            if (s.length) place(s.key, s.length, s.index);
    }
    Key key;
    packed::load16(word.data(), word.size(), key.lo, key.hi);
    place(key, word.size(), static_cast<std::uint32_t>(words_.size() - 1));
    // For "MOVE", 'M' is 77, which sets bit 13 of firsts_[4][1]. A non-ASCII first byte can be
    // left out because may_start is asked only about all-ASCII text.
    if (const auto c = static_cast<unsigned char>(word[0]); c < 0x80) firsts_[word.size()][c >> 6] |= std::uint64_t{1} << (c & 63);
}

std::size_t WordSet::packed_index(const Key& key, std::size_t length) const {
    if (slots_.empty()) return kNotFound;
    const std::size_t mask = slots_.size() - 1;
    // The length is compared too, since zero padding makes a word and the same word with trailing
    // NUL bytes pack into equal keys.
    for (std::size_t at = slot_of(key.lo, key.hi, length, mask); slots_[at].length; at = (at + 1) & mask)
        if (slots_[at].length == length && slots_[at].key == key) return slots_[at].index;
    return kNotFound;
}

// Scans words_ rather than long_words_ because the result is a position among all the words, short
// ones included.
std::size_t WordSet::long_index(std::string_view word) const {
    for (std::size_t i = 0; i < words_.size(); ++i)
        if (words_[i].size() > kPacked && words_[i] == word) return i;
    return kNotFound;
}

std::size_t WordSet::index_of(std::string_view word) const {
    const std::size_t n = word.size();
    if (!(lengths_ & length_bit(n))) return kNotFound;
    if (n == 0) {
        if (!has_empty_) return kNotFound;
        for (std::size_t i = 0; i < words_.size(); ++i)
            if (words_[i].empty()) return i;
        return kNotFound;
    }
    if (n > kPacked) return long_index(word);
    Key key;
    packed::load16(word.data(), n, key.lo, key.hi);
    return packed_index(key, n);
}

std::size_t WordSet::index_of_word(std::string_view text) const {
    const std::size_t n = text.size();
    // For empty text n - 1 wraps to the largest value, so this one comparison admits exactly 1 to
    // 16 bytes.
    if (n - 1 < kPacked) {
        Key key;
        packed::load16(text.data(), n, key.lo, key.hi);
        if (!((key.lo | key.hi) & kHighBits)) {
            // The first byte is folded before the test because firsts_ records bytes of the
            // upper-case words; the whole key is folded only if this passes.
            if (!(lengths_ & length_bit(n)) || !may_start(n, static_cast<unsigned char>(fold(text[0]))))
                return kNotFound;
            key.lo = packed::fold8(key.lo);
            key.hi = packed::fold8(key.hi);
            return packed_index(key, n);
        }
    }
    return index_of_word_slow(text);
}

std::size_t WordSet::index_of_word_slow(std::string_view text) const {
    const std::size_t n = text.size();
    if (n == 0) return index_of(text);
    if (n > kPacked && ascii_text(text)) {
        if (long_words_.empty() || !(lengths_ & length_bit(n))) return kNotFound;
        std::string up(text);
        for (char& c : up) c = fold(c);
        return long_index(up);
    }
    // Full case mapping can change lengths and turn letters into ASCII ones.
    return index_of(platform::upper(text));
}

bool WordSet::find_long(std::string_view word) const {
    for (const std::string& w : long_words_)
        if (w == word) return true;
    return false;
}

bool WordSet::contains(std::string_view word) const {
    const std::size_t n = word.size();
    if (!(lengths_ & length_bit(n))) return false;
    if (n == 0) return has_empty_;
    if (n > kPacked) return find_long(word);
    Key key;
    packed::load16(word.data(), n, key.lo, key.hi);
    return find_packed(key, n);
}

bool WordSet::contains_word(std::string_view text) const {
    const std::size_t n = text.size();
    if (n - 1 < kPacked) {
        Key key;
        packed::load16(text.data(), n, key.lo, key.hi);
        if (!((key.lo | key.hi) & kHighBits)) {
            if (!(lengths_ & length_bit(n)) || !may_start(n, static_cast<unsigned char>(fold(text[0]))))
                return false;
            key.lo = packed::fold8(key.lo);
            key.hi = packed::fold8(key.hi);
            return find_packed(key, n);
        }
    }
    return contains_word_slow(text);
}

bool WordSet::contains_word_slow(std::string_view text) const {
    const std::size_t n = text.size();
    if (n == 0) return has_empty_;
    if (n > kPacked && ascii_text(text)) {
        if (long_words_.empty() || !(lengths_ & length_bit(n))) return false;
        std::string up(text);
        for (char& c : up) c = fold(c);
        return find_long(up);
    }
    // Full case mapping can change lengths and turn letters into ASCII ones.
    return contains(platform::upper(text));
}

bool equals_upper_tail(std::string_view text, std::string_view upper_word) {
    // ASCII characters upper-case to themselves, one for one, whatever
    // follows them: a difference in the ASCII prefix decides.
    const std::size_t common = std::min(text.size(), upper_word.size());
    std::size_t i = 0;
    for (; i < common; ++i) {
        const char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80) break;
        if (fold(c) != upper_word[i]) return false;
    }
    // The common part matched. ASCII text keeps its length when upper-cased, so a shorter text, or
    // a longer one with an ASCII rest ("TOO" against "TO"), cannot match. Only a non-ASCII rest
    // needs the full mapping.
    if (i == common) {
        if (text.size() == upper_word.size()) return true;
        if (text.size() < upper_word.size() || ascii_text(text.substr(i))) return false;
    }
    return platform::upper(text) == upper_word;
}

}  // namespace trellan::lexer
