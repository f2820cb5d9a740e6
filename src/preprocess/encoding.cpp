/*
 * Guesses a copybook's encoding from its first bytes and converts contents to UTF-8.
 * detect_encoding reads a bounded prefix and lets detect_encoding_of_prefix weigh byte order
 * marks, strict UTF-8 validity and a score of how much the text resembles COBOL. convert_to_utf8
 * sends a codec name through decode to a built-in decoder or to iconv. The decoders append to a
 * caller's string and share one contract: in strict mode a fault fills a Failure and returns
 * false, in replacement mode U+FFFD is written and decoding goes on.
 */
#include "preprocess/encoding.h"

#include <new>
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "platform/errors.h"
#include "platform/text.h"
#include "preprocess/copybook_file.h"
#include "preprocess/errors.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Indexed by the unsigned byte value and giving a code point. With 256 entries no byte can fall
// outside it, so lookups need no range check.
const char32_t kCp037[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x009C, 0x0009, 0x0086, 0x007F,
    0x0097, 0x008D, 0x008E, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x009D, 0x0085, 0x0008, 0x0087,
    0x0018, 0x0019, 0x0092, 0x008F, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x000A, 0x0017, 0x001B,
    0x0088, 0x0089, 0x008A, 0x008B, 0x008C, 0x0005, 0x0006, 0x0007,
    0x0090, 0x0091, 0x0016, 0x0093, 0x0094, 0x0095, 0x0096, 0x0004,
    0x0098, 0x0099, 0x009A, 0x009B, 0x0014, 0x0015, 0x009E, 0x001A,
    0x0020, 0x00A0, 0x00E2, 0x00E4, 0x00E0, 0x00E1, 0x00E3, 0x00E5,
    0x00E7, 0x00F1, 0x00A2, 0x002E, 0x003C, 0x0028, 0x002B, 0x007C,
    0x0026, 0x00E9, 0x00EA, 0x00EB, 0x00E8, 0x00ED, 0x00EE, 0x00EF,
    0x00EC, 0x00DF, 0x0021, 0x0024, 0x002A, 0x0029, 0x003B, 0x00AC,
    0x002D, 0x002F, 0x00C2, 0x00C4, 0x00C0, 0x00C1, 0x00C3, 0x00C5,
    0x00C7, 0x00D1, 0x00A6, 0x002C, 0x0025, 0x005F, 0x003E, 0x003F,
    0x00F8, 0x00C9, 0x00CA, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF,
    0x00CC, 0x0060, 0x003A, 0x0023, 0x0040, 0x0027, 0x003D, 0x0022,
    0x00D8, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x00AB, 0x00BB, 0x00F0, 0x00FD, 0x00FE, 0x00B1,
    0x00B0, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070,
    0x0071, 0x0072, 0x00AA, 0x00BA, 0x00E6, 0x00B8, 0x00C6, 0x00A4,
    0x00B5, 0x007E, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078,
    0x0079, 0x007A, 0x00A1, 0x00BF, 0x00D0, 0x00DD, 0x00DE, 0x00AE,
    0x005E, 0x00A3, 0x00A5, 0x00B7, 0x00A9, 0x00A7, 0x00B6, 0x00BC,
    0x00BD, 0x00BE, 0x005B, 0x005D, 0x00AF, 0x00A8, 0x00B4, 0x00D7,
    0x007B, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x00AD, 0x00F4, 0x00F6, 0x00F2, 0x00F3, 0x00F5,
    0x007D, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050,
    0x0051, 0x0052, 0x00B9, 0x00FB, 0x00FC, 0x00F9, 0x00FA, 0x00FF,
    0x005C, 0x00F7, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058,
    0x0059, 0x005A, 0x00B2, 0x00D4, 0x00D6, 0x00D2, 0x00D3, 0x00D5,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x00B3, 0x00DB, 0x00DC, 0x00D9, 0x00DA, 0x009F,
};

// ---------------------------------------------------------------- decoders

enum class Codec { Utf8, Utf8Sig, Utf16, Ascii, Cp037, Other };

// Our own spellings of the built-in codecs: letters lower-cased and "_"
// taken as "-".
Codec codec_of(const std::string& name) {
    std::string n;
    n.reserve(name.size());
    // Folds ASCII letters and the underscore alone, so "UTF_8" becomes "utf-8" whatever the
    // locale.
    for (char c : name) n.push_back(c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    if (n == "utf-8" || n == "utf8" || n == "u8") return Codec::Utf8;
    if (n == "utf-8-sig" || n == "utf8-sig") return Codec::Utf8Sig;
    if (n == "utf-16" || n == "utf16") return Codec::Utf16;
    if (n == "ascii" || n == "us-ascii" || n == "646") return Codec::Ascii;
    if (n == "cp037" || n == "ibm037" || n == "ibm-037" || n == "037") return Codec::Cp037;
    // Not an error yet: decode passes the name on to iconv, which may know it.
    return Codec::Other;
}

// Where and why a strict decode stopped.
struct Failure {
    // Counted in bytes from the start of the content and meaningful just after a decoder has
    // returned false.
    std::size_t offset = 0;
    std::string reason;
};

// One decode of `s` (byte offsets counted from `base` in messages). Returns
// false at the first fault when `strict`; with replacement it never fails.
bool decode_utf8(std::string_view s, std::size_t base, bool strict, std::string& out, Failure& fail) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    out.reserve(out.size() + n);
    while (i < n) {
        // Runs of ASCII are copied as they stand.
        std::size_t j = i;
        while (j < n && static_cast<unsigned char>(s[j]) < 0x80) ++j;
        if (j > i) {
            out.append(s.data() + i, j - i);
            i = j;
            if (i >= n) break;
        }
        const unsigned char b = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        // Allowed range of the second byte, narrowed below for four lead bytes. E0 and F0 raise
        // the lower bound to shut out overlong forms; ED lowers the upper bound to shut out
        // surrogates and F4 to stay within U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        // A stray continuation byte or an impossible lead byte. In replacement mode just this byte
        // is consumed, so the following one is judged afresh.
        if (len == 0) {
            if (strict) {
                fail = {base + i, "invalid start byte"};
                return false;
            }
            platform::append_utf8(out, kReplacement);
            ++i;
            continue;
        }
        std::size_t k = 1;
        bool bad = false;
        for (; k < len; ++k) {
            if (i + k >= n) {
                if (strict) {
                    // The offset names the lead byte, not the place where the sequence broke off;
                    // try_strict_utf8 cuts the text there.
                    fail = {base + i, "unexpected end of data"};
                    return false;
                }
                bad = true;
                break;
            }
            const unsigned char c = static_cast<unsigned char>(s[i + k]);
            // Just the second byte has the narrowed range; later ones take the full 80 to BF.
            const unsigned char l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
            if (c < l || c > h) {
                if (strict) {
                    fail = {base + i, "invalid continuation byte"};
                    return false;
                }
                bad = true;
                break;
            }
        }
        if (bad) {
            // The maximal valid subpart becomes one replacement character.
            platform::append_utf8(out, kReplacement);
            // `k` counts the bytes that fitted. In E2 82 41 the third does not fit, so two bytes
            // become one U+FFFD and 41 is then read as the letter A.
            i += k;
            continue;
        }
        // The checked sequence is already UTF-8 and is copied without being decoded.
        out.append(s.data() + i, len);
        i += len;
    }
    return true;
}

bool decode_ascii(std::string_view s, bool strict, std::string& out, Failure& fail) {
    out.reserve(out.size() + s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else if (strict) {
            fail = {i, "ordinal not in range(128)"};
            return false;
        } else {
            // One input byte becomes the three bytes of U+FFFD, so the output can outgrow the
            // space reserved above.
            platform::append_utf8(out, kReplacement);
        }
    }
    return true;
}

// Has no strict mode and no failure result, since the table supplies a code point for every byte.
void decode_cp037(std::string_view s, std::string& out) {
    // The extra quarter leaves room for characters that take two bytes in UTF-8.
    out.reserve(out.size() + s.size() + s.size() / 4);
    for (unsigned char b : s) {
        const char32_t cp = kCp037[b];
        if (cp < 0x80) out.push_back(static_cast<char>(cp));
        else platform::append_utf8(out, cp);
    }
}

bool decode_utf16(std::string_view s, bool strict, std::string& out, Failure& fail) {
    // Little-endian is assumed unless a byte order mark says otherwise. The mark itself is skipped
    // and does not reach the output.
    bool little = true;
    std::size_t i = 0;
    if (s.size() >= 2) {
        const unsigned char a = static_cast<unsigned char>(s[0]), b = static_cast<unsigned char>(s[1]);
        if (a == 0xFF && b == 0xFE) {
            i = 2;
        } else if (a == 0xFE && b == 0xFF) {
            little = false;
            i = 2;
        }
    }
    // Reads two bytes without a bounds check; callers must make sure that `at` + 1 is inside the
    // text.
    auto unit = [&](std::size_t at) -> char32_t {
        const unsigned char a = static_cast<unsigned char>(s[at]), b = static_cast<unsigned char>(s[at + 1]);
        return little ? static_cast<char32_t>(a | (b << 8)) : static_cast<char32_t>((a << 8) | b);
    };
    const std::size_t n = s.size();
    out.reserve(out.size() + n / 2);
    while (i < n) {
        // An odd byte at the end cannot form a unit, so it is a fault or a final U+FFFD.
        if (i + 1 >= n) {
            if (strict) {
                fail = {i, "truncated data"};
                return false;
            }
            platform::append_utf8(out, kReplacement);
            break;
        }
        const char32_t u = unit(i);
        if (u < 0xD800 || u > 0xDFFF) {
            platform::append_utf8(out, u);
            i += 2;
            continue;
        }
        // A low surrogate with no high one before it; replacement mode skips this unit alone.
        if (u >= 0xDC00) {
            if (strict) {
                fail = {i, "illegal encoding"};
                return false;
            }
            platform::append_utf8(out, kReplacement);
            i += 2;
            continue;
        }
        // A high surrogate needs four bytes in all, and fewer are left.
        if (i + 3 >= n) {
            if (strict) {
                fail = {i, "unexpected end of data"};
                return false;
            }
            platform::append_utf8(out, kReplacement);
            i += 2;
            continue;
        }
        const char32_t v = unit(i + 2);
        if (v < 0xDC00 || v > 0xDFFF) {
            if (strict) {
                fail = {i, "illegal UTF-16 surrogate"};
                return false;
            }
            platform::append_utf8(out, kReplacement);
            // Steps over the high surrogate alone, so the unit after it is decoded in its own
            // right and not lost.
            i += 2;
            continue;
        }
        // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
        // U+1F600.
        platform::append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        i += 4;
    }
    return true;
}

// A decoder the C library offers under `name`.
struct IconvHandle {
    // Minus one is what iconv_open returns on failure, so the destructor must not close that
    // value.
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    ~IconvHandle() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
};

// Thrown inside this file when no decoder answers to a name.
struct UnknownEncoding {
    // Not derived from std::exception, so it needs a handler of its own or a catch-all;
    // convert_to_utf8 has one of each.
    std::string text;
};

// Decodes through iconv. Returns false at the first fault when `strict`.
// Throws UnknownEncoding when the name is not known, platform::IOError when
// the decoder fails in another way.
bool decode_iconv(std::string_view s, const std::string& name, bool strict, std::string& out, Failure& fail) {
    IconvHandle h;
    // c_str() would cut the name at a null byte, and iconv could then open a different codec from
    // the one asked for.
    if (name.empty() || name.find('\0') != std::string::npos) throw UnknownEncoding{"unknown encoding: " + name};
    // The target encoding is the first argument and the source the second.
    h.cd = iconv_open("UTF-8", name.c_str());
    if (h.cd == reinterpret_cast<iconv_t>(-1)) throw UnknownEncoding{"unknown encoding: " + name};
    std::string buf(4096, '\0');
    std::size_t pos = 0;
    out.reserve(out.size() + s.size());
    while (pos < s.size()) {
        char* in = const_cast<char*>(s.data() + pos);
        std::size_t in_left = s.size() - pos;
        char* o = buf.data();
        std::size_t o_left = buf.size();
        const std::size_t r = iconv(h.cd, &in, &in_left, &o, &o_left);
        // Done before the result is examined, because iconv may have converted good text ahead of
        // a fault or a full buffer.
        out.append(buf.data(), buf.size() - o_left);
        // iconv moved `in` past what it consumed; on a fault it rests at the start of the
        // offending sequence, which makes this the offset to report.
        pos = static_cast<std::size_t>(in - s.data());
        if (r != static_cast<std::size_t>(-1)) continue;
        // The output buffer was full. The next round resumes at `pos` with the buffer emptied, so
        // texts of any length pass through 4096 bytes at a time.
        if (errno == E2BIG) continue;
        // EILSEQ marks an invalid sequence and EINVAL one that is cut off by the end of the input.
        if (errno == EILSEQ || errno == EINVAL) {
            if (strict) {
                fail = {pos, errno == EILSEQ ? "invalid multibyte sequence" : "incomplete multibyte sequence"};
                return false;
            }
            platform::append_utf8(out, kReplacement);
            // Skips a single byte, which guarantees progress and gives the bytes after it another
            // chance to be decoded.
            ++pos;
            // Puts the converter back in its initial shift state, so what follows does not depend
            // on the broken sequence.
            iconv(h.cd, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        throw platform::IOError(std::string("decoder failure: ") + std::strerror(errno));
    }
    // Flush a stateful decoder.
    char* o = buf.data();
    // A null input makes iconv write out what it still holds; without this call a stateful codec
    // could lose its last characters.
    std::size_t o_left = buf.size();
    iconv(h.cd, nullptr, nullptr, &o, &o_left);
    out.append(buf.data(), buf.size() - o_left);
    return true;
}

// Decodes under a name; throws UnknownEncoding for a name nobody knows.
bool decode(std::string_view content, const std::string& name, bool strict, std::string& out, Failure& fail) {
    switch (codec_of(name)) {
        case Codec::Utf8:
            return decode_utf8(content, 0, strict, out, fail);
        case Codec::Utf8Sig: {
            std::size_t skip = 0;
            if (content.size() >= 3 && content.substr(0, 3) == "\xEF\xBB\xBF") skip = 3;
            // The length of the mark is passed as the base so that offsets refer to the whole
            // content: a fault 5 bytes after the mark is reported at 8.
            return decode_utf8(content.substr(skip), skip, strict, out, fail);
        }
        case Codec::Utf16:
            return decode_utf16(content, strict, out, fail);
        case Codec::Ascii:
            return decode_ascii(content, strict, out, fail);
        case Codec::Cp037:
            decode_cp037(content, out);
            return true;
        case Codec::Other:
            break;
    }
    return decode_iconv(content, name, strict, out, fail);
}

std::size_t count_replacements(std::string_view text) {
    // U+FFFD is EF BF BD; no other character's encoding contains that run.
    std::size_t count = 0;
    std::size_t at = text.find("\xEF\xBF\xBD");
    while (at != std::string_view::npos) {
        ++count;
        at = text.find("\xEF\xBF\xBD", at + 3);
    }
    return count;
}

// Expects a value from 0 to 15; 14 gives 'e'.
char hex_digit(unsigned v) { return static_cast<char>(v < 10 ? '0' + v : 'a' + v - 10); }

[[noreturn]] void raise_with_cause(const std::string& label, const std::string& message, const std::string& cause) {
    try {
        // Thrown and caught at once so that a current exception exists for throw_with_nested to
        // attach. Callers can then unwrap the cause from the EncodingError.
        throw platform::ValueError(cause);
    } catch (...) {
        std::throw_with_nested(EncodingError(label, message));
    }
}

// ------------------------------------------------------------- detection

// The COBOL character set: letters, digits, space and . , ; : ' ( ) < > = +
// - * / $ " then TAB, LF, CR (and NEL, which only the decoded side meets).
struct CobolCharset {
    // Covers ASCII alone, so callers must test for values below 128 before indexing.
    bool byte[128] = {};
    CobolCharset() {
        for (int c = 'A'; c <= 'Z'; ++c) byte[c] = true;
        for (int c = 'a'; c <= 'z'; ++c) byte[c] = true;
        for (int c = '0'; c <= '9'; ++c) byte[c] = true;
        for (char c : std::string_view(" .,;:'()<>=+-*/$\"\t\n\r")) byte[static_cast<unsigned char>(c)] = true;
    }
};

const CobolCharset& cobol_charset() {
    static const CobolCharset set;
    return set;
}

bool in_cobol_chars(char32_t cp) { return cp < 128 ? cobol_charset().byte[cp] : cp == 0x85; }

constexpr std::string_view kKeywords[] = {"DIVISION", "SECTION", "PIC", "COPY", "VALUE", "FILLER"};

// Counts how many different keywords occur, not how often: a text with ten PIC clauses and nothing
// else from the list scores 1. The text must be upper-cased already, and matches inside longer
// words count.
std::size_t keyword_hits(std::string_view upper_text) {
    std::size_t hits = 0;
    for (std::string_view k : kKeywords)
        if (upper_text.find(k) != std::string_view::npos) ++hits;
    return hits;
}

}  // namespace

char32_t cp037_char(unsigned char b) { return kCp037[b]; }

// The score is the share of characters in the COBOL set, plus 0.1 for each of up to three
// keywords, plus 0.05 for a newline. With 90 of 100 characters in the set, two keywords and the
// bonus it is 0.9 + 0.2 + 0.05 = 1.15.
double score_cobol_plausibility(std::string_view text, bool newline_bonus) {
    // Avoids dividing by a total of zero.
    if (text.empty()) return 0.0;
    std::size_t total = 0, in_set = 0;
    for (std::size_t i = 0; i < text.size();) {
        const platform::Utf8Char c = platform::decode_utf8(text, i);
        // Moves on by at least one byte, so the loop ends even if the decoder reports a length of
        // zero.
        i += c.len ? c.len : 1;
        ++total;
        if (in_cobol_chars(c.cp)) ++in_set;
    }
    double score = static_cast<double>(in_set) / static_cast<double>(total);
    const std::string up = platform::upper(text);
    score += 0.1 * static_cast<double>(std::min<std::size_t>(keyword_hits(up), 3));
    if (newline_bonus) score += 0.05;
    return score;
}

std::optional<std::string> try_strict_utf8(std::string_view prefix, bool truncated) {
    std::string out;
    Failure f;
    if (decode_utf8(prefix, 0, true, out, f)) return out;
    // A cut prefix may end inside a character, so a fault in its last four bytes is forgiven. With
    // 100 bytes and a sequence broken off at 98, the first 98 are decoded again.
    if (truncated && f.offset + 4 >= prefix.size()) {
        // The failed attempt left the text before the fault in `out`; without clearing it the
        // retry would append a second copy.
        out.clear();
        Failure g;
        if (decode_utf8(prefix.substr(0, f.offset), 0, true, out, g)) return out;
    }
    return std::nullopt;
}

// The order of the tests matters: marks first, then clear ASCII or UTF-8 evidence, and the score
// comparison just for what is left. An empty file counts as UTF-8.
std::string detect_encoding_of_prefix(std::string_view prefix, bool truncated) {
    if (prefix.empty()) return "utf-8";
    if (prefix.size() >= 3 && prefix.substr(0, 3) == "\xEF\xBB\xBF") return "utf-8-sig";
    if (prefix.size() >= 2) {
        const unsigned char a = static_cast<unsigned char>(prefix[0]), b = static_cast<unsigned char>(prefix[1]);
        if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) {
            // Drops an odd last byte, which the strict decoder would refuse as truncated data.
            const std::string_view probe = prefix.substr(0, prefix.size() & ~std::size_t{1});
            std::string text;
            Failure f;
            // A failed decode leaves partial text behind; clearing it keeps that text from being
            // scored.
            if (!decode_utf16(probe, true, text, f)) text.clear();
            // The mark alone is not enough, as the same two bytes can open other data. If the
            // decoded text scores below 0.6, the byte statistics below decide.
            if (!text.empty() && score_cobol_plausibility(text, false) >= 0.6) return "utf-16";
        }
    }
    std::size_t printable = 0, cobol_bytes = 0;
    bool ascii_newline = false, ebcdic_newline = false;
    const CobolCharset& set = cobol_charset();
    for (unsigned char b : prefix) {
        if ((b >= 0x20 && b <= 0x7E) || b == 0x09 || b == 0x0A || b == 0x0D) ++printable;
        if (b == 0x0A || b == 0x0D) ascii_newline = true;
        // These are the EBCDIC newline and line feed codes. They are noted from the raw bytes and
        // earn the cp037 reading its newline bonus.
        if (b == 0x15 || b == 0x25) ebcdic_newline = true;
        if (b < 128 && set.byte[b]) ++cobol_bytes;
    }
    const double length = static_cast<double>(prefix.size());
    const double printable_ratio = static_cast<double>(printable) / length;
    const std::optional<std::string> utf8_text = try_strict_utf8(prefix, truncated);
    // A line break and at least 95 percent printable ASCII settle it without scoring. "ascii" is
    // the answer when the few other bytes are not valid UTF-8.
    if (ascii_newline && printable_ratio >= 0.95) return utf8_text ? "utf-8" : "ascii";
    // Valid UTF-8 with at least one character beyond ASCII is taken as proof. Pure ASCII bytes
    // prove nothing here and go on to the scores.
    if (utf8_text) {
        for (char c : *utf8_text)
            if (static_cast<unsigned char>(c) >= 0x80) return "utf-8";
    }
    std::string upper_bytes(prefix);
    for (char& c : upper_bytes) c = platform::ascii_upper(c);
    // Uses the same weights as score_cobol_plausibility, applied to raw bytes, so that the two
    // scores can be compared.
    double ascii_score = static_cast<double>(cobol_bytes) / length;
    ascii_score += 0.1 * static_cast<double>(std::min<std::size_t>(keyword_hits(upper_bytes), 3));
    if (ascii_newline) ascii_score += 0.05;
    std::string ebcdic_text;
    decode_cp037(prefix, ebcdic_text);
    const double ebcdic_score = score_cobol_plausibility(ebcdic_text, ebcdic_newline);
    // For the bytes D7 C9 C3 the ASCII score is 0, while cp037 reads them as PIC and scores 1.0 +
    // 0.1. A tie goes to the ASCII side.
    if (ebcdic_score > ascii_score) return "cp037";
    return utf8_text ? "utf-8" : "ascii";
}

std::string detect_encoding(const std::string& file_path) {
    TRELLAN_PROFILE_SCOPE("preprocess.detect_encoding");
    std::string bytes;
    try {
        // Asks for one byte more than is examined; receiving it shows that the file goes on beyond
        // the prefix.
        bytes = read_regular_file(file_path, DETECT_PREFIX_BYTES + 1);
    } catch (const std::exception& e) {
        std::throw_with_nested(EncodingError(file_path, std::string("Failed to detect encoding: ") + e.what()));
    }
    const bool truncated = bytes.size() > DETECT_PREFIX_BYTES;
    std::string_view prefix(bytes);
    if (truncated) prefix = prefix.substr(0, DETECT_PREFIX_BYTES);
    return detect_encoding_of_prefix(prefix, truncated);
}

std::string convert_to_utf8(std::string_view content, const std::string& encoding, const std::string& source_label,
                            std::vector<std::string>* warnings, const std::string& errors) {
    TRELLAN_PROFILE_SCOPE("preprocess.convert_to_utf8");
    // The policy is checked before any decoding, so a misspelt one is refused even for content
    // that would decode without a fault.
    if (errors != "replace" && errors != "strict")
        throw platform::ValueError("encoding errors policy must be 'replace' or 'strict', got " + platform::repr(errors));
    std::string out;
    Failure fail;
    if (errors == "strict") {
        bool ok = false;
        try {
            ok = decode(content, encoding, true, out, fail);
        } catch (const UnknownEncoding& u) {
            raise_with_cause(source_label,
                             "Unknown encoding " + platform::repr(encoding) + " (encoding_errors='strict'): " + u.text,
                             u.text);
        }
        if (!ok) {
            // The guard keeps the lookup inside the content if the offset equals its size.
            const unsigned b = fail.offset < content.size() ? static_cast<unsigned char>(content[fail.offset]) : 0u;
            // Written as two hex digits: 0xE9 splits into 14 and 9 and gives "e9".
            std::string byte_text{hex_digit(b >> 4), hex_digit(b & 15)};
            const std::string cause = "'" + encoding + "' codec can't decode byte 0x" + byte_text + " in position " +
                                      std::to_string(fail.offset) + ": " + fail.reason;
            raise_with_cause(source_label,
                             "Cannot decode byte 0x" + byte_text + " at offset " + std::to_string(fail.offset) + " as " +
                                 encoding + ": " + fail.reason +
                                 " (encoding_errors='strict'). Set CopybookSearchPath.encoding to the correct codec, "
                                 "or use encoding_errors='replace' to substitute U+FFFD.",
                             cause);
        }
        return out;
    }
    // Names the codec that produced the text, so that the warning tells the truth after a
    // fallback.
    std::string used = encoding;
    try {
        // The result is ignored because the decoders return true or throw when not strict.
        decode(content, encoding, false, out, fail);
    } catch (const std::bad_alloc&) {
        // Kept apart from the catch-all, which would take a lack of memory for an unusable codec
        // and fall back to ASCII.
        throw;
    } catch (...) {
        // No decoder answers to the name, or it failed in spite of the
        // policy: ASCII with replacement, which cannot fail.
        out.clear();
        used = "ascii";
        decode_ascii(content, false, out, fail);
    }
    if (warnings) {
        const std::size_t count = count_replacements(out);
        if (count > 0)
            warnings->push_back("Lossy decode of '" + source_label + "' as " + used + ": " + std::to_string(count) +
                                " byte(s) could not be mapped and were replaced with U+FFFD. Set "
                                "CopybookSearchPath.encoding explicitly to silence this warning.");
    }
    return out;
}

}  // namespace trellan::preprocess
