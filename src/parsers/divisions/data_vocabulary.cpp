/*
 * Answers two kinds of question for the DATA DIVISION parsers: whether a word belongs to a fixed
 * set, and what the next few tokens of a stream amount to. The sets are function-local statics
 * built on first call, so one can be made from another without depending on start-up order. The
 * token tests only peek; take_qualifiers is the one function here that moves the stream. A null
 * token is ordinary input to the token tests and gives false or an empty text.
 */
#include "parsers/divisions/data_vocabulary.h"

#include <unicode/uchar.h>

#include <limits>

#include "platform/text.h"

namespace trellan::parsers::divisions {

const WordSet& COMP_KEYWORDS() {
    static const WordSet words{"COMP",           "COMP-1",          "COMP-2",          "COMP-3",
                               "COMP-4",         "COMP-5",          "COMPUTATIONAL",   "COMPUTATIONAL-1",
                               "COMPUTATIONAL-2", "COMPUTATIONAL-3", "COMPUTATIONAL-4", "COMPUTATIONAL-5",
                               "BINARY",         "PACKED-DECIMAL"};
    return words;
}

const WordSet& POINTER_KEYWORDS() {
    static const WordSet words{"POINTER", "PROCEDURE-POINTER", "FUNCTION-POINTER"};
    return words;
}

const WordSet& PICTURE_TERMINATOR_KEYWORDS() {
    // The lambda runs once and works on a copy of the COMP set, so that table stays as it is. A
    // word added to COMP_KEYWORDS or POINTER_KEYWORDS ends a picture too, with no edit here.
    static const WordSet words = [] {
        WordSet w(COMP_KEYWORDS());
        w.insert(POINTER_KEYWORDS().begin(), POINTER_KEYWORDS().end());
        // NATIONAL arrives as a name: without it here, PIC N(4) NATIONAL
        // would glue the usage word to the picture.
        for (std::string_view s : {"VALUE", "USAGE", "OCCURS", "REDEFINES", "SIGN", "SYNCHRONIZED", "SYNC",
                                   "JUSTIFIED", "JUST", "BLANK", "EXTERNAL", "GLOBAL", "NATIONAL"})
            w.insert(s);
        return w;
    }();
    return words;
}

const WordSet& SECTION_KEYWORDS() {
    static const WordSet words{"SECTION", "FILE",      "WORKING-STORAGE", "LOCAL-STORAGE", "LINKAGE",
                               "DATA",    "PROCEDURE", "ENVIRONMENT",     "IDENTIFICATION"};
    return words;
}

const WordSet& SECTION_BREAK_HEADERS() {
    static const WordSet words{"FILE", "WORKING-STORAGE", "LOCAL-STORAGE", "LINKAGE"};
    return words;
}

const WordSet& UNSUPPORTED_SECTION_HEADERS() {
    static const WordSet words{"SCREEN", "REPORT", "COMMUNICATION"};
    return words;
}

// The comparison is exact: a lower-case word gives false, so callers must pass upper-cased text.
bool is_division_stop_name(std::string_view w) {
    return w == "IDENTIFICATION" || w == "ENVIRONMENT" || w == "PROCEDURE";
}

const WordSet& FD_CLAUSE_STARTS() {
    static const WordSet words{"BLOCK", "RECORD", "LABEL", "RECORDING", "CODE-SET",
                               "DATA",  "LINAGE", "VALUE", "GLOBAL",    "EXTERNAL"};
    return words;
}

std::string keyword_text(const Token* token) {
    if (!token || token->value.empty()) return {};
    return platform::upper(token->value);
}

bool is_word(const Token* token, std::string_view word) { return token && lexer::equals_upper(token->value, word); }

// An empty text, a sign alone or a stray character such as the point in "1.5" gives nothing; a
// partial value is never returned.
std::optional<std::int64_t> read_integer_text(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    // Accumulated as a negative number so that the minimum also fits.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t v = 0;
    while (i < text.size()) {
        int d;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < '0' || c > '9') return std::nullopt;
            d = c - '0';
            ++i;
        } else {
            const platform::Utf8Char ch = platform::decode_utf8(text, i);
            if (!ch.valid || !platform::is_decimal(ch.cp)) return std::nullopt;
            // ICU supplies the value of a digit outside ASCII: U+0663, the Arabic-Indic three,
            // gives 3. The index then moves by the whole encoded length, not by one byte.
            d = u_charDigitValue(static_cast<UChar32>(ch.cp));
            if (d < 0 || d > 9) return std::nullopt;
            i += ch.len;
        }
        // Tested before the multiplication, because signed overflow is undefined. With v at
        // -922337203685477580, a digit 8 gives a limit of the same value and passes, landing
        // exactly on the minimum; a digit 9 gives -922337203685477579 and is refused.
        if (v < (kMin + d) / 10) return std::nullopt;
        v = v * 10 - d;
    }
    if (!negative) {
        // The minimum has no positive counterpart: "9223372036854775808" gives nothing, while the
        // same digits after "-" are accepted.
        if (v == kMin) return std::nullopt;
        return -v;
    }
    return v;
}

bool at_section_header(const ITokenStream& stream) {
    const Token* t = stream.peek(0);
    if (!t || t->value.empty()) return false;
    // The word SECTION after it is the rarer condition: tested first.
    if (!is_word(stream.peek(1), "SECTION")) return false;
    return SECTION_BREAK_HEADERS().contains_word(t->value) || UNSUPPORTED_SECTION_HEADERS().contains_word(t->value);
}

bool is_fd_or_sd(const Token* token) {
    if (!token) return false;
    if (token->type == TokenType::FD || token->type == TokenType::SD) return true;
    return is_word(token, "FD") || is_word(token, "SD");
}

std::string unparsed_token_message(const Token* token, std::string_view item_name) {
    if (!token || WHITESPACE_TOKEN_TYPES.contains(token->type)) return {};
    const std::string_view value = platform::strip(token->value);
    if (value.empty()) return {};
    std::string message = "Unparsed token '";
    message += value;
    message += "'";
    message += at_line(token->location);
    message += " in data item '";
    message += item_name.empty() ? std::string_view("?") : item_name;
    message += "' skipped: clause not fully supported; content dropped from the AST";
    return message;
}

std::string at_line(const models::SourceLocation& location) {
    if (location.line == 0) return {};
    return " at line " + location.line_text();
}

void take_qualifiers(ITokenStream& stream, std::string& name) {
    auto past_line_ends = [&](std::size_t from) {
        while (stream.peek(from) && stream.peek(from)->type == TokenType::NEWLINE) ++from;
        return from;
    };
    for (;;) {
        // Looks ahead without consuming. If OF or IN is not followed by an identifier, the loop
        // ends with that word and the line ends before it still on the stream for the caller.
        const std::size_t at = past_line_ends(0);
        const Token* qualifier = stream.peek(at);
        if (!is_word(qualifier, "OF") && !is_word(qualifier, "IN")) break;
        const std::size_t name_at = past_line_ends(at + 1);
        const Token* group = stream.peek(name_at);
        if (!group || group->type != TokenType::IDENTIFIER) break;
        name += " " + keyword_text(qualifier) + " " + group->value;
        // Offsets count from the current token, so name_at + 1 tokens go. For line end, OF, line
        // end, name, name_at is 3 and four are consumed.
        for (std::size_t i = 0; i <= name_at; ++i) stream.consume();
    }
}

}  // namespace trellan::parsers::divisions
