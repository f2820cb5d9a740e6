#include "lexer/word_set.h"

#include "platform/text.h"

namespace trellan::lexer {

namespace {

constexpr std::uint64_t kSeed = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kPrime = 0x100000001b3ULL;

inline std::uint64_t hash_of(std::string_view s) {
    std::uint64_t h = kSeed;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * kPrime;
    return h;
}

inline std::uint64_t length_bit(std::size_t n) { return std::uint64_t{1} << (n < 63 ? n : 63); }

inline char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

}  // namespace

WordSet::WordSet(std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) insert(w);
}

void WordSet::rehash(std::size_t slots) {
    slots_.assign(slots, 0);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        std::size_t at = static_cast<std::size_t>(hashes_[i]) & (slots - 1);
        while (slots_[at]) at = (at + 1) & (slots - 1);
        slots_[at] = static_cast<std::uint32_t>(i + 1);
    }
}

void WordSet::insert(std::string_view word) {
    const std::uint64_t h = hash_of(word);
    if (!slots_.empty() && find(word, h)) return;
    words_.emplace_back(word);
    hashes_.push_back(h);
    lengths_ |= length_bit(word.size());
    // At most half full.
    std::size_t want = slots_.empty() ? 8 : slots_.size();
    while (want < 2 * words_.size()) want *= 2;
    if (want != slots_.size()) {
        rehash(want);
    } else {
        std::size_t at = static_cast<std::size_t>(h) & (want - 1);
        while (slots_[at]) at = (at + 1) & (want - 1);
        slots_[at] = static_cast<std::uint32_t>(words_.size());
    }
}

bool WordSet::find(std::string_view word, std::uint64_t h) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(h) & mask; slots_[at]; at = (at + 1) & mask) {
        const std::size_t i = slots_[at] - 1;
        if (hashes_[i] == h && words_[i] == word) return true;
    }
    return false;
}

bool WordSet::contains(std::string_view word) const {
    if (slots_.empty() || !(lengths_ & length_bit(word.size()))) return false;
    return find(word, hash_of(word));
}

bool WordSet::contains_word(std::string_view text) const {
    const std::size_t n = text.size();
    if (slots_.empty()) return false;
    if (n <= kFoldLimit) {
        char buf[kFoldLimit];
        std::uint64_t h = kSeed;
        unsigned char high = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = fold(text[i]);
            high |= static_cast<unsigned char>(c);
            buf[i] = c;
            h = (h ^ static_cast<unsigned char>(c)) * kPrime;
        }
        if (!(high & 0x80)) {
            if (!(lengths_ & length_bit(n))) return false;
            return find(std::string_view(buf, n), h);
        }
    } else if (platform::all_ascii(text)) {
        if (!(lengths_ & length_bit(n))) return false;
        std::string up(text);
        for (char& c : up) c = fold(c);
        return find(up, hash_of(up));
    }
    // Full case mapping can change lengths and turn letters into ASCII ones.
    return contains(platform::upper(text));
}

bool equals_upper(std::string_view text, std::string_view upper_word) {
    if (text.size() == upper_word.size()) {
        bool ascii = true;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
            if (fold(c) != upper_word[i]) return false;
        }
        if (ascii) return true;
    } else if (platform::all_ascii(text)) {
        return false;
    }
    return platform::upper(text) == upper_word;
}

}  // namespace trellan::lexer
