/*
 * Builds the wording of messages: the reason for an errno value, a sentence about a failed file
 * action that ends in that reason, and a copy of a text with its control characters and stray
 * bytes spelled out.
 */
#include "platform/messages.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/text.h"

namespace trellan::platform {

namespace {

// Reads just the low eight bits of `v`: 0x1B comes out as \x1b.
void append_hex_byte(std::string& out, std::uint32_t v) {
    static const char* hex = "0123456789abcdef";
    out += "\\x";
    out.push_back(hex[(v >> 4) & 0xF]);
    out.push_back(hex[v & 0xF]);
}

}  // namespace

std::string system_reason(int err) {
    if (err == ELOOP) return "too many levels of symbolic links";
    return std::strerror(err);
}

std::string file_error_text(std::string_view action, std::string_view path, int err) {
    std::string text = "cannot ";
    text += action;
    text += ' ';
    text += path;
    text += ": ";
    text += system_reason(err);
    return text;
}

std::string terminal_text(std::string_view s) {
    auto plain = [](unsigned char b) { return (b >= 0x20 && b < 0x7F) || b == '\n'; };
    std::size_t i = 0;
    while (i < s.size() && plain(static_cast<unsigned char>(s[i]))) ++i;
    // Nothing to escape, so the text is copied once and the slower loop is skipped.
    if (i == s.size()) return std::string(s);
    std::string out(s.substr(0, i));
    out.reserve(s.size() + 16);
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (plain(b)) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        if (b == '\t' || b == '\r') {
            out += b == '\t' ? "\\t" : "\\r";
            ++i;
            continue;
        }
        if (b < 0x80) {
            append_hex_byte(out, b);
            ++i;
            continue;
        }
        const Utf8Char c = decode_utf8(s, i);
        if (!c.valid) {
            // Just this byte is spelled out; decoding starts again at the next one, which may
            // begin a valid character.
            append_hex_byte(out, b);
            ++i;
        } else if (c.cp >= 0x80 && c.cp < 0xA0) {
            // Shown by code point, not by its bytes: U+0085, stored as C2 85, becomes \x85.
            append_hex_byte(out, c.cp);
            i += c.len;
        } else {
            out.append(s.data() + i, c.len);
            i += c.len;
        }
    }
    return out;
}

}  // namespace trellan::platform
