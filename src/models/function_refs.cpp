/*
 * Scans statement text for function references without keeping state between calls. The search
 * looks for the keyword, checks the character before it, skips the white space after it and cuts
 * out the name. A caller walks a text by passing each returned offset back as the next start,
 * until npos.
 */
#include "models/function_refs.h"

#include "platform/text.h"

namespace trellan::models {

namespace {

bool ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool name_char(unsigned char c) { return ascii_letter(c) || (c >= '0' && c <= '9') || c == '-'; }

// Whether the character that ends just before byte `pos` keeps FUNCTION from
// being a word of its own: a letter, a digit (any numeric character), "-" or
// "_".
bool joined_before(std::string_view text, std::size_t pos) {
    if (pos == 0) return false;
    const auto last = static_cast<unsigned char>(text[pos - 1]);
    if (last < 0x80) return ascii_letter(last) || (last >= '0' && last <= '9') || last == '-' || last == '_';
    // Steps back over UTF-8 continuation bytes to the lead byte, four bytes at most. For a
    // two-byte letter before `pos`, start ends at pos - 2, and the decoded length 2 lands exactly
    // on `pos`.
    std::size_t start = pos - 1;
    while (start > 0 && pos - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const platform::Utf8Char ch = platform::decode_utf8(text, start);
    if (start + ch.len != pos) return false;  // a stray continuation byte: no character
    return platform::is_alpha(ch.cp) || platform::is_numeric(ch.cp);
}

// Does no bounds check: the caller must ensure that eight bytes remain from `pos`.
bool is_word_function(std::string_view text, std::size_t pos) {
    static constexpr std::string_view kWord = "FUNCTION";
    for (std::size_t k = 0; k < kWord.size(); ++k)
        if (platform::ascii_upper(text[pos + k]) != kWord[k]) return false;
    return true;
}

}  // namespace

std::size_t find_function_reference(std::string_view text, std::size_t from, std::string_view& name) {
    constexpr std::size_t kLen = 8;  // FUNCTION
    // Adding to i, not subtracting from the size, keeps texts under eight bytes from wrapping the
    // unsigned value. `from` must not be npos, as npos + 8 would wrap to 7.
    for (std::size_t i = from; i + kLen <= text.size(); ++i) {
        const char c = text[i];
        if (c != 'F' && c != 'f') continue;
        if (!is_word_function(text, i) || joined_before(text, i)) continue;
        // FUNCTION cannot overlap itself, so no match starts inside it.
        std::size_t p = i + kLen;
        // Counts characters, not bytes, though only zero or non-zero matters below.
        std::size_t spaces = 0;
        while (p < text.size()) {
            const auto b = static_cast<unsigned char>(text[p]);
            if (b < 0x80) {
                if (!platform::is_space(b)) break;
                ++p;
            } else {
                const platform::Utf8Char ch = platform::decode_utf8(text, p);
                if (!platform::is_space(ch.cp)) break;
                p += ch.len;
            }
            ++spaces;
        }
        // Moves to the last letter of the word; the loop's ++i then steps past it. With i = 5 this
        // gives 12, then 13.
        if (spaces == 0 || p >= text.size() || !ascii_letter(static_cast<unsigned char>(text[p]))) {
            i += kLen - 1;
            continue;
        }
        // In "MOVE FUNCTION MAX(A)" the keyword is at 5, begin is 14, the name is MAX and 17 is
        // returned.
        const std::size_t begin = p;
        while (p < text.size() && name_char(static_cast<unsigned char>(text[p]))) ++p;
        name = text.substr(begin, p - begin);
        return p;
    }
    return std::string_view::npos;
}

}  // namespace trellan::models
