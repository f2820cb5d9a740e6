// The quoting of texts (the value writer's and the text sink's, which scan
// many bytes at a time) against a byte-at-a-time escaper written here: every
// control character, the quote, the backslash, DEL, UTF-8 of every length,
// invalid bytes, and each of them at every offset of texts that cross the
// 16- and 32-byte blocks of the scan.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::platform {
namespace {

// --- the reference ----------------------------------------------------------

void ref_u_escape(std::string& out, std::uint32_t v) {
    static const char hex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(v >> shift) & 0xF]);
}

// One character from s[i]: its code point (U+FFFD when invalid) and its
// length, the longest start of a well-formed sequence when invalid.
std::pair<std::uint32_t, std::size_t> ref_decode(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    std::size_t extra = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    std::uint32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0Fu;
        if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07u;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return {0xFFFD, 1};
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        if (i + k >= s.size()) return {0xFFFD, k};
        const auto b = static_cast<unsigned char>(s[i + k]);
        const bool ok = k == 1 ? b >= lo && b <= hi : b >= 0x80 && b <= 0xBF;
        if (!ok) return {0xFFFD, k};
        cp = cp << 6 | (b & 0x3Fu);
    }
    return {cp, extra + 1};
}

std::string ref_quoted(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\') {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        switch (b) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            default: break;
        }
        const auto [cp, len] = ref_decode(s, i);
        i += len;
        if (cp >= 0x10000) {
            ref_u_escape(out, 0xD800 | ((cp - 0x10000) >> 10));
            ref_u_escape(out, 0xDC00 | ((cp - 0x10000) & 0x3FF));
        } else {
            ref_u_escape(out, cp);
        }
    }
    return out + "\"";
}

std::size_t ref_plain_prefix(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\') break;
        ++i;
    }
    return i;
}

// --- the texts --------------------------------------------------------------

// What a text may hold that is not written as it stands.
std::vector<std::string> specials() {
    std::vector<std::string> out;
    for (int c = 0; c < 0x20; ++c) out.emplace_back(1, static_cast<char>(c));
    for (const char* s : {
             "\"", "\\", "\x7F",
             "\xC3\xA9",          // é
             "\xE2\x82\xAC",      // €
             "\xF0\x9F\x98\x80",  // U+1F600, a surrogate pair
             "\xF4\x8F\xBF\xBF",  // U+10FFFF
             "\xEF\xBF\xBD",      // U+FFFD as written
             "\xFF", "\x80", "\xBF", "\xC0\xAF", "\xC1\xBF",  // never in UTF-8, overlong
             "\xE0\x80\xAF",                                  // overlong
             "\xED\xA0\x80",                                  // a surrogate
             "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",          // past U+10FFFF
             "\xE2\x82", "\xF0\x9F\x98",                      // cut short
             "\xC3\x41",                                      // a lead byte and no continuation
         })
        out.emplace_back(s);
    return out;
}

std::vector<std::string> texts() {
    std::vector<std::string> out{"", "a", "ab", "abc", "plain text of a middling length", std::string(1000, 'x')};
    const std::vector<std::string> marks = specials();
    for (const std::string& m : marks) {
        out.push_back(m);
        out.push_back("ab" + m + "cd");
        out.push_back(m + m);
    }
    // Each mark at every offset of plain texts around the scan's blocks (and
    // at the very end, where a cut-short sequence meets the end of the text).
    const std::string filler = "The quick brown fox jumps over the lazy dog 0123456789 ~!@#$%^&*()_+{}|:<>?";
    for (std::size_t len : {1u, 3u, 4u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 63u, 64u, 65u, 96u, 130u}) {
        std::string plain;
        while (plain.size() < len) plain += filler;
        plain.resize(len);
        out.push_back(plain);
        for (std::size_t at = 0; at <= len; ++at)
            for (const std::string& m : {std::string("\""), std::string("\x01"), std::string("\x7F"),
                                         std::string("\xC3\xA9"), std::string("\xFF"), std::string("\xF0\x9F")}) {
                std::string t = plain;
                t.insert(at, m);
                out.push_back(t);
            }
    }
    // Escapes on both sides of long plain runs, and runs between escapes of
    // every length up to two blocks.
    for (std::size_t run = 0; run <= 70; ++run) out.push_back("\n" + std::string(run, 'r') + "\t" + std::string(run, 's'));
    return out;
}

std::string visible(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "<%02X>", c);
            out += buf;
        }
    }
    return out;
}

// --- the checks -------------------------------------------------------------

TEST(JsonQuoting, TheWriterEscapesAsTheReference) {
    for (const std::string& t : texts()) {
        std::string written;
        append_json_string(written, t);
        EXPECT_EQ(written, ref_quoted(t)) << visible(t);
        EXPECT_EQ(write_json(Json(t)), ref_quoted(t)) << visible(t);
    }
}

TEST(JsonQuoting, PlainStartsAreFoundAtEveryOffset) {
    for (const std::string& t : texts()) {
        EXPECT_EQ(plain_json_prefix(t), ref_plain_prefix(t)) << visible(t);
        EXPECT_EQ(is_plain_json_text(t), ref_plain_prefix(t) == t.size()) << visible(t);
    }
}

TEST(JsonQuoting, ScansStayInsideTheText) {
    // A text at the very end of its storage, each length: a scan that read
    // past it would be caught by the address sanitizer of the checked build.
    for (std::size_t len = 0; len <= 80; ++len) {
        auto storage = std::make_unique<char[]>(len == 0 ? 1 : len);
        for (std::size_t i = 0; i < len; ++i) storage[i] = 'p';
        const std::string_view t(storage.get(), len);
        EXPECT_EQ(plain_json_prefix(t), len);
        if (len > 0) {
            storage[len - 1] = '"';
            EXPECT_EQ(plain_json_prefix(t), len - 1);
        }
    }
}

TEST(JsonQuoting, TheTextSinkQuotesAsTheReference) {
    for (const std::string& t : texts()) {
        for (std::optional<int> indent : {std::optional<int>(), std::optional<int>(2)}) {
            std::string text;
            JsonTextSink sink(text, indent);
            sink.begin_object();
            sink.key(std::string_view(t));
            sink.string(t);
            sink.end_object();
            const std::string sep = indent ? "\n  " : "";
            const std::string last = indent ? "\n" : "";
            EXPECT_EQ(text, "{" + sep + ref_quoted(t) + ": " + ref_quoted(t) + last + "}") << visible(t);
        }
        std::string top;
        JsonTextSink sink(top);
        sink.string(t);
        EXPECT_EQ(top, ref_quoted(t)) << visible(t);
    }
}

TEST(JsonQuoting, LongTextsPastTheSinksBuffer) {
    // Plain runs longer than the sink's buffer go out whole; escapes between
    // them, and at both ends.
    std::string big;
    for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>('a' + i % 26));
    std::vector<std::string> cases{big, "\"" + big, big + "\n", big + "\xC3\xA9" + big};
    std::string many;
    for (int i = 0; i < 20000; ++i) many += "x\ty\"z\xE2\x82\xAC";
    cases.push_back(many);
    for (const std::string& t : cases) {
        std::string text;
        JsonTextSink sink(text, 2);
        sink.begin_array();
        sink.string("a");
        sink.string(t);
        sink.string(t);
        sink.end_array();
        EXPECT_EQ(text, "[\n  \"a\",\n  " + ref_quoted(t) + ",\n  " + ref_quoted(t) + "\n]");
    }
}

}  // namespace
}  // namespace trellan::platform
