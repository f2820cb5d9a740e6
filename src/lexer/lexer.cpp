/*
 * Turns COBOL source text into a flat list of tokens with 1-based lines and columns, and gathers
 * errors and warnings on the way. A run takes the lines in order: lex_line passes a line to
 * scan_text in free form or to handle_line in fixed form, and both rely on the same word, number
 * and literal readers. Those readers step through bytes but carry a character column beside the
 * byte offset. An open literal and an open EXEC block are kept in the lexer between lines, so
 * lines can't be lexed out of order and finish_run has to follow the last one. Callers either lex
 * everything with run, or call begin_stream and then lex_next until it returns false. The pipeline
 * functions at the end choose the format, normalise fixed-format text and then lex the result in
 * free-form mode.
 */
#include "lexer/lexer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <unicode/uchar.h>

#include "lexer/word_set.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "preprocess/compiler_directives.h"
#include "preprocess/fixed_format.h"
#include "preprocess/text_scan.h"
#include "profiling/scope.h"

namespace trellan::lexer {

using models::SourceLocation;

namespace {

// One decoded character: its code point, the bytes it takes up and whether those bytes were valid
// UTF-8. Loops advance by `len`, so it must not be zero.
struct Ch {
    char32_t cp;
    std::size_t len;
    bool valid;
};

// `b` must lie inside `s`, as there is no bounds check here. ASCII bytes bypass the decoder, and a
// decoded length of zero becomes 1 so that a caller's loop still moves on.
inline Ch char_at(std::string_view s, std::size_t b) {
    const unsigned char c = static_cast<unsigned char>(s[b]);
    if (c < 0x80) return {c, 1, true};
    const auto u = platform::decode_utf8(s, b);
    return {u.cp, u.len ? u.len : 1, u.valid};
}

// Appends a token built in place: no temporary value string to move.
inline void push_token(std::vector<Token>& out, TokenType type, std::string_view value, const SourceLocation& loc) {
    Token& t = out.emplace_back();
    t.type = type;
    t.value.append(value.data(), value.size());  // leaner than assign on an empty string
    t.location = loc;
}

// The character as text for messages: its bytes, or U+FFFD for a byte that
// is not UTF-8.
inline std::string char_text(std::string_view s, std::size_t b, const Ch& ch) {
    if (ch.valid) return std::string(s.substr(b, ch.len));
    return platform::encode_utf8(platform::kReplacementChar);
}

// Two digit tests are kept apart outside ASCII: number scanning uses is_digit_cp, while level
// numbers use is_decimal_cp because digit_value must turn the character into a number.
inline bool is_digit_cp(char32_t c) { return c < 0x80 ? (c >= '0' && c <= '9') : platform::is_digit(c); }
inline bool is_decimal_cp(char32_t c) { return c < 0x80 ? (c >= '0' && c <= '9') : platform::is_decimal(c); }
inline bool is_letter_cp(char32_t c) {
    return c < 0x80 ? platform::ascii_alpha(static_cast<char>(c)) : platform::is_alpha(c);
}
// Outside ASCII a word may hold alphabetic and numeric characters; "-" and "_" count in their
// ASCII form. scan_word relies on the ASCII half agreeing with kWordByte, so change both together.
inline bool is_word_cp(char32_t c) {
    if (c < 0x80) return platform::ascii_alnum(static_cast<char>(c)) || c == '-' || c == '_';
    return platform::is_alpha(c) || platform::is_numeric(c);
}
// ASCII bytes that belong to a word: letters, digits, "-" and "_".
constexpr auto kWordByte = [] {
    // The table has 128 entries, so a byte has to be tested against 0x80 before it is used as an
    // index.
    std::array<bool, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    return t;
}();

// digit_at and letter_at answer false at or past the end of the text, which lets callers look one
// character ahead without a check of their own.
inline bool digit_at(std::string_view s, std::size_t b) { return b < s.size() && is_digit_cp(char_at(s, b).cp); }
inline bool letter_at(std::string_view s, std::size_t b) { return b < s.size() && is_letter_cp(char_at(s, b).cp); }

using platform::all_ascii;

// Characters in `s` (an invalid sequence counts as one).
std::int64_t chars_in(std::string_view s) {
    // With one byte per character the byte count is already the answer; the loop below is for text
    // with longer sequences.
    if (ascii_text(s)) return static_cast<std::int64_t>(s.size());
    std::int64_t n = 0;
    std::size_t b = 0;
    const std::size_t size = s.size();
    while (b < size) {
        if (static_cast<unsigned char>(s[b]) < 0x80) {
            ++b;
        } else {
            // A length of zero from the decoder is counted as one byte, otherwise the loop would
            // stay on the same spot.
            const std::size_t len = platform::decode_utf8(s, b).len;
            b += len ? len : 1;
        }
        ++n;
    }
    return n;
}

// Byte offset of character `index` of `s`; s.size() past the end.
std::size_t byte_of(std::string_view s, std::int64_t index) {
    if (index <= 0) return 0;
    // If the first `index` bytes are ASCII, character index and byte offset are the same number.
    // Otherwise the characters are walked: for index 1 of "é1" the first byte is not ASCII, and
    // the walk gives offset 2.
    const std::size_t direct = std::min(static_cast<std::size_t>(index), s.size());
    if (all_ascii(s.substr(0, direct))) return direct;
    std::size_t b = 0;
    for (std::int64_t i = 0; i < index && b < s.size(); ++i) b += char_at(s, b).len;
    // The last step adds a whole character length, so the clamp keeps the offset within the text.
    return std::min(b, s.size());
}

// `len` is set even when the answer is false. handle_line depends on that when it steps over
// characters that are not white space.
inline bool space_at(std::string_view s, std::size_t b, std::size_t& len) {
    const Ch ch = char_at(s, b);
    len = ch.len;
    return platform::is_space(ch.cp);
}

// Byte offset of the first character that is not white space.
std::size_t skip_space(std::string_view s) {
    // Blank or empty text gives s.size(), which callers compare against to recognise a line with
    // nothing on it.
    std::size_t b = 0, len = 1;
    while (b < s.size() && space_at(s, b, len)) b += len;
    return b;
}

inline char upper_ascii(char c) { return platform::ascii_upper(c); }

// Trailing white space removed; ASCII ends are handled here, the rest by
// the platform's Unicode rule.
std::string_view rstrip_ws(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0) {
        // The walk goes backwards by bytes. A byte of 0x80 or more is part of a longer sequence
        // and can't be judged alone, so what is left at that point goes to platform::rstrip as a
        // whole.
        const unsigned char c = static_cast<unsigned char>(s[e - 1]);
        if (c >= 0x80) return platform::rstrip(s.substr(0, e));
        if (!(c == ' ' || (c >= '\t' && c <= '\r') || (c >= 0x1C && c <= 0x1F))) break;
        --e;
    }
    return s.substr(0, e);
}

// `phrase` must be given in upper case, since the folding is applied to `s` alone. This is a
// prefix test: what comes after the phrase is not looked at.
bool starts_with_icase_ascii(std::string_view s, std::string_view phrase) {
    if (s.size() < phrase.size()) return false;
    for (std::size_t i = 0; i < phrase.size(); ++i)
        if (upper_ascii(s[i]) != phrase[i]) return false;
    return true;
}

// Byte index of the first "VALUE" in `s`, any case; npos when none.
std::size_t find_value_icase(std::string_view s) {
    // The bound is written as a sum because s.size() - 5 would wrap around for text shorter than
    // five bytes.
    for (std::size_t i = 0; i + 5 <= s.size(); ++i) {
        const char c = s[i];
        if ((c == 'V' || c == 'v') && starts_with_icase_ascii(s.substr(i), "VALUE")) return i;
    }
    return std::string_view::npos;
}

bool ends_with_value_icase(std::string_view s) {
    return s.size() >= 5 && starts_with_icase_ascii(s.substr(s.size() - 5), "VALUE");
}

std::string join_pieces(const std::vector<std::string>& pieces) {
    std::size_t total = 0;
    for (const auto& p : pieces) total += p.size();
    std::string out;
    out.reserve(total);
    for (const auto& p : pieces) out += p;
    return out;
}

// Expects a character that passed is_decimal_cp; other ASCII characters would give a meaningless
// difference.
int digit_value(char32_t c) {
    if (c < 0x80) return static_cast<int>(c - '0');
    return u_charDigitValue(static_cast<UChar32>(c));
}

// Level numbers: one or two decimal digits with a value from 1 to 99.
bool is_level_number(std::string_view value) {
    // The third digit ends the loop, so `v` stays within two digits. "05" gives 5 and passes, "00"
    // gives 0 and fails the lower bound, "100" fails at its third character, and empty text fails
    // for having no digits.
    int digits = 0, v = 0;
    for (std::size_t b = 0; b < value.size();) {
        const Ch ch = char_at(value, b);
        if (!is_decimal_cp(ch.cp) || ++digits > 2) return false;
        v = v * 10 + digit_value(ch.cp);
        b += ch.len;
    }
    return digits >= 1 && v >= 1 && v <= 99;
}

// Exactly two decimal digits.
bool is_two_digits(std::string_view value) {
    // The value is not looked at, so "00" passes here although is_level_number rejects it.
    int digits = 0;
    for (std::size_t b = 0; b < value.size();) {
        const Ch ch = char_at(value, b);
        if (!is_decimal_cp(ch.cp) || ++digits > 2) return false;
        b += ch.len;
    }
    return digits == 2;
}

bool is_hex_digit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

// ---------------------------------------------------------------------------
// Word and number boundaries

// The run of digits at `b` starts a word (01-REC, 3RD), not a number: it is
// followed by "-" and a letter, or by a letter that does not open an
// exponent (1E5, 2E-3).
bool digits_start_word(std::string_view text, std::size_t b) {
    // Looks at what follows the digits. "3RD" stops at R and is a word; "01-REC" has a letter
    // after the hyphen and is a word; "01-5" has a digit there and is a number. "1EX" is a word
    // because neither a digit nor a signed digit follows the E.
    const std::size_t n = text.size();
    std::size_t la = b;
    while (la < n && digit_at(text, la)) la += char_at(text, la).len;
    // Digits that run to the end of the text are a number.
    if (la >= n) return false;
    const Ch d = char_at(text, la);
    if (d.cp == '-') return letter_at(text, la + 1);
    if (!is_letter_cp(d.cp)) return false;
    // An E counts as an exponent when a digit follows, as in 1E5, or a sign and then a digit, as
    // in 2E-3. In any other case it is the first letter of the rest of a word.
    if (d.cp == 'E' || d.cp == 'e') {
        const std::size_t a = la + 1;
        if (a < n) {
            const char32_t x = char_at(text, a).cp;
            if (is_digit_cp(x) || ((x == '+' || x == '-') && digit_at(text, a + 1))) return false;
        }
    }
    return true;
}

namespace {

// The end of the word from byte `b`; `ascii` tells whether every byte of
// it is ASCII (the scan meets each byte anyway).
inline std::size_t scan_word(std::string_view text, std::size_t b, bool& ascii) {
    // `ascii` is only ever cleared here, so the caller must set it to true first. When the
    // character at `b` is no word character the result is `b` itself.
    const std::size_t n = text.size();
    std::size_t e = b;
    while (e < n) {
        const unsigned char c = static_cast<unsigned char>(text[e]);
        if (c < 0x80) {
            if (!kWordByte[c]) break;
            ++e;
        } else {
            const Ch ch = char_at(text, e);
            if (!is_word_cp(ch.cp)) break;
            ascii = false;
            e += ch.len;
        }
    }
    return e;
}

}  // namespace

std::size_t word_end(std::string_view text, std::size_t b) {
    bool ascii = true;
    return scan_word(text, b, ascii);
}

namespace {

// A numeric literal from `b`: digits, one decimal point followed by a digit
// (before any exponent), and one exponent letter with its optional sign.
struct NumberSpan {
    std::size_t end = 0;
    // Counted in characters because it moves the column; a digit outside ASCII takes several bytes
    // but one column.
    std::int64_t chars = 0;
    bool has_decimal = false;
    bool has_exponent = false;
};

// Takes characters for as long as they can extend the literal and stops in front of the first that
// can't. The flags in the result let read_number tell whole numbers from the rest without a second
// look at the text.
NumberSpan scan_number(std::string_view text, std::size_t b, bool decimal_point_comma) {
    const std::size_t n = text.size();
    NumberSpan s;
    std::size_t e = b;
    while (e < n) {
        const Ch ch = char_at(text, e);
        if (is_digit_cp(ch.cp)) {
            e += ch.len;
            ++s.chars;
            continue;
        }
        // The decimal point is taken only when a digit follows, so the period that ends a sentence
        // stays outside: "10." gives the span "10". After an exponent no point is accepted, and
        // "1E5.2" stops after the 5. With a decimal comma "1,5" is one literal while "1.5" ends at
        // the point.
        if (ch.cp == (decimal_point_comma ? ',' : '.') && !s.has_decimal && !s.has_exponent && digit_at(text, e + 1)) {
            s.has_decimal = true;
            ++e;
            ++s.chars;
            continue;
        }
        // Something must come before the letter, so an E at the very start is not taken for an
        // exponent. A second E ends the literal, as has_exponent is already set.
        if ((ch.cp == 'E' || ch.cp == 'e') && e > b && !s.has_exponent) {
            s.has_exponent = true;
            ++e;
            ++s.chars;
            if (e < n && (text[e] == '+' || text[e] == '-')) {
                ++e;
                ++s.chars;
            }
            continue;
        }
        break;
    }
    s.end = e;
    return s;
}

}  // namespace

std::size_t number_end(std::string_view text, std::size_t b, bool decimal_point_comma) {
    return scan_number(text, b, decimal_point_comma).end;
}

// ---------------------------------------------------------------------------
// Construction and accessors

CobolLexer::CobolLexer(std::string source, std::string filename, models::DialectType dialect, bool free_form)
    : source_(std::move(source)), filename_(std::move(filename)), dialect_(dialect), free_form_(free_form) {
    // The lines are views into source_, so source_ must stay unchanged for as long as lines_ is in
    // use.
    lines_ = platform::split_lines(source_);
}

bool CobolLexer::_is_figurative_constant(std::string_view word) const {
    // is_figurative_upper is given upper-case text without outer blanks. The stripped view points
    // into `up`, which therefore has to be a named local.
    const std::string up = platform::upper(word);
    return is_figurative_upper(platform::strip(up));
}

std::string_view CobolLexer::line_at(std::int64_t index) const {
    // An index outside the text gives an empty line. Callers use this to ask for the line before
    // the first or after the last without testing for it.
    if (index < 0 || index >= static_cast<std::int64_t>(lines_.size())) return {};
    return lines_[static_cast<std::size_t>(index)];
}

// More than 6 characters and "-" in column 7.
bool CobolLexer::is_continuation_line(std::int64_t index) const {
    const std::string_view l = line_at(index);
    // Fewer than 7 bytes can't hold 7 characters, so short lines leave here cheaply. The column
    // itself is then found by characters, as longer sequences may stand in the first six columns.
    if (l.size() < 7) return false;
    const std::size_t b6 = byte_of(l, 6);
    return b6 < l.size() && l[b6] == '-';
}

// A non-zero open_quote_ is what marks a literal as open. The pieces in open_value_ are joined
// when it closes.
void CobolLexer::open_literal(char quote, SourceLocation loc) {
    open_quote_ = quote;
    open_location_ = loc;
    open_value_.clear();
}

// Clears the location and the pieces too, so callers join the content and copy the location before
// they call this.
void CobolLexer::reset_open_literal() {
    open_quote_ = 0;
    open_value_ = {};
    open_location_.reset();
}

// ---------------------------------------------------------------------------
// Tokenize driver

const std::vector<Token>& CobolLexer::tokenize() {
    TRELLAN_PROFILE_SCOPE("lexer.tokenize");
    // Starts afresh on each call, because run clears the results of an earlier one.
    run(nullptr);
    return tokens_;
}

// Drops results and the state carried between lines. The split lines and settings such as
// decimal_point_comma_ and code_column_ are left alone, so the same text can be lexed again under
// the same settings.
void CobolLexer::reset_run() {
    tokens_ = {};
    errors_ = {};
    warnings_ = {};
    reset_open_literal();
    exec_ = ExecBlock{};
    exec_at_line_end_ = false;
}

// Lexes one line into tokens_ and ends it with a NEWLINE token if it produced something. `i`
// counts from 0, while locations count from 1.
void CobolLexer::lex_line(std::size_t i) {
    const std::string_view line = lines_[i];
    const auto line_num = static_cast<std::int64_t>(i);
    // Remembered so that the code below can tell whether this line added a token, and which was
    // its first.
    const std::size_t before = tokens_.size();
    if (free_form_) {
        std::string_view text = line;
        while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        // exec_at_line_end_ concerns an EXEC block split over lines. It is tried on a line that is
        // not blank, and a line that open_split_exec_block refuses is scanned as ordinary text.
        if (exec_at_line_end_ && skip_space(text) < text.size()) {
            if (!open_split_exec_block(text, line_num, 1, tokens_)) scan_text(text, line_num, 1, tokens_);
        } else if (!exec_.open || !exec_block_line(text, line_num, 1, false, code_column_ - 1, tokens_)) {
            scan_text(text, line_num, 1, tokens_);
        }
        // A line without tokens gets no NEWLINE either, so blank lines leave no trace in the list.
        if (tokens_.size() == before) return;
    } else {
        handle_line(line, line_num, tokens_);
        // In fixed form a line whose first token is a comment also goes without NEWLINE.
        if (tokens_.size() == before || tokens_[before].type == TokenType::COMMENT) return;
    }
    // The column is counted on the line as stored, not on `text`, which has lost its line ends.
    push_token(tokens_, TokenType::NEWLINE, "\n", SourceLocation(line_num + 1, chars_in(line) + 1, 1));
}

void CobolLexer::finish_run() {
    // Has to run after the last line and before the EOF token is added, so that whatever is still
    // pending becomes a token in front of EOF.
    close_exec_block(false);
    close_open_literal_at_end();
}

// Lexes all the lines in one go. `comments` may be null; otherwise it must be in line order, and
// its tokens are moved out, leaving the caller's list with emptied entries.
void CobolLexer::run(std::vector<Token>* comments) {
    std::size_t next_comment = 0;
    const std::size_t comment_count = comments ? comments->size() : 0;
    reset_run();
    // Program text averages well over five bytes a token. Reserving up front
    // saves the copies of a growing list; pages never written stay untouched.
    // Very large texts grow the list as usual.
    constexpr std::size_t kMaxReserve = std::size_t{1} << 22;
    // A source of 5,000 bytes reserves 1,016 places. The division is capped at 4,194,304, and the
    // extra 16 cover tiny texts and the closing tokens.
    tokens_.reserve(std::min(source_.size() / 5, kMaxReserve) + 16);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Comments of earlier lines go before this line's tokens.
        while (next_comment < comment_count &&
               (*comments)[next_comment].location.line <= static_cast<std::int64_t>(i))
            tokens_.push_back(std::move((*comments)[next_comment++]));
        lex_line(i);
    }
    finish_run();
    while (next_comment < comment_count) tokens_.push_back(std::move((*comments)[next_comment++]));
    // EOF stands at column 1 of the line after the last, so its line number is greater than that
    // of any source line.
    tokens_.emplace_back(TokenType::EOF_, "",
                         SourceLocation(static_cast<std::int64_t>(lines_.size()) + 1, 1, 1));
}

// Must come before the first lex_next. It clears the results of an earlier run and goes back to
// the first line.
void CobolLexer::begin_stream() {
    reset_run();
    stream_line_ = 0;
    stream_done_ = false;
}

// Returns true when a batch was handed on and false once the stream has ended. Lines are not split
// between batches, so a batch may hold more than `min_tokens`. The last batch may hold fewer and
// ends with EOF; it still returns true, and the call after it returns false.
bool CobolLexer::lex_next(std::vector<Token>& out, std::size_t min_tokens) {
    if (stream_done_) return false;
    // A batch ends at the first line that brings it to `min_tokens`: room
    // for that and a long line, so that the list does not grow by copies.
    if (tokens_.capacity() < min_tokens + 256) tokens_.reserve(min_tokens + 256);
    // A token is handed on once nothing can change it any more: an open
    // EXEC block still fills its text token from the lines after it.
    while (stream_line_ < lines_.size()) {
        lex_line(stream_line_++);
        // An open literal need not hold a batch back: until it closes it is kept in open_value_
        // and has no token in the list that could still change.
        if (tokens_.size() >= min_tokens && !exec_.open) {
            hand_on(out);
            return true;
        }
    }
    // The same ending as in run: pending blocks and literals first, then EOF.
    finish_run();
    tokens_.emplace_back(TokenType::EOF_, "",
                         SourceLocation(static_cast<std::int64_t>(lines_.size()) + 1, 1, 1));
    hand_on(out);
    tokens_ = {};
    stream_done_ = true;
    return true;
}

void CobolLexer::release_text() {
    // The views go before the text they point into. Swapping with an empty temporary gives the
    // memory back, which clear() need not do. Afterwards there are no lines left to lex, while
    // tokens remain usable since they hold their own text.
    std::vector<std::string_view>().swap(lines_);
    std::string().swap(source_);
    cursor_byte_ = 0;
}

// The tokens lexed so far go to `out`; an empty `out` trades its storage
// for theirs, so no token is moved one by one.
void CobolLexer::hand_on(std::vector<Token>& out) {
    // After the swap tokens_ has the former storage of `out`, which is empty but may have room for
    // the next batch.
    if (out.empty()) {
        out.swap(tokens_);
    } else {
        out.insert(out.end(), std::make_move_iterator(tokens_.begin()), std::make_move_iterator(tokens_.end()));
    }
    // After the insert the old slots are still there, holding moved-from tokens, and must go
    // before the next line is lexed.
    tokens_.clear();
}

const std::vector<Token>& CobolLexer::get_tokens() {
    // A finished run leaves at least the EOF token, so a repeated call returns the same list
    // rather than lexing again.
    if (tokens_.empty()) tokenize();
    return tokens_;
}

// A literal still open after the last line ends there, as a literal that
// misses its continuation line does.
void CobolLexer::close_open_literal_at_end() {
    if (!open_quote_) return;
    // Joined and copied first, because reset_open_literal clears the pieces and the location. The
    // error takes a copy of the content, and the token then takes the string itself.
    std::string content = join_pieces(open_value_);
    const SourceLocation loc = open_location_.value_or(SourceLocation(static_cast<std::int64_t>(lines_.size()), 8, 1));
    // Still open at the end of the input: reported whatever its length.
    errors_.emplace_back("Unterminated string literal (missing continuation line)", loc, content);
    reset_open_literal();
    tokens_.emplace_back(TokenType::STRING_LITERAL, std::move(content), loc);
}

// ---------------------------------------------------------------------------
// Free-form program-text scanner

void CobolLexer::scan_text(std::string_view text, std::int64_t line_num, std::int64_t start_col,
                           std::vector<Token>& out) {
    // Scans program text from left to right, adding tokens to `out`. `b` counts bytes and `col`
    // characters, and a branch that consumes text has to move both. `start_col` is the column of
    // the first character. An unclosed literal and a "*>" comment both take the rest of the line
    // and end the scan.
    const std::size_t n = text.size();
    const std::int64_t line = line_num + 1;
    std::size_t b = 0;
    std::int64_t col = start_col;
    // Tells whether only blanks have been seen so far. A literal that starts a continuation line
    // is treated differently from one further along.
    bool only_blanks = true;
    while (b < n) {
        const unsigned char c = static_cast<unsigned char>(text[b]);
        if (c == ' ' || c == '\t') {
            // Normalised fixed-format text keeps its columns: long runs of
            // blanks, skipped eight at a time.
            std::size_t e = b + 1;
            for (std::uint64_t w; e + 8 <= n; e += 8) {
                // Copied with memcpy since the address need not be aligned for a 64-bit read. The
                // constant is eight spaces, so a tab or any other character in the group ends the
                // fast loop. With 20 spaces `e` goes 1, 9, 17, and the loop below covers the last
                // three.
                std::memcpy(&w, text.data() + e, 8);
                if (w != 0x2020202020202020ULL) break;
            }
            while (e < n && (text[e] == ' ' || text[e] == '\t')) ++e;
            col += static_cast<std::int64_t>(e - b);
            b = e;
            continue;
        }
        const SourceLocation loc(line, col, 1);
        if (c == '"' || c == '\'') {
            const bool line_start = only_blanks;
            only_blanks = false;
            std::string content;
            Pos next{};
            if (single_line_string(text, {b, col}, content, next)) {
                out.emplace_back(TokenType::STRING_LITERAL, std::move(content), loc);
                b = next.b;
                col = next.col;
                continue;
            }
            // The whole rest of the line after the quote. Unlike the content of a closed literal
            // it keeps doubled quotes as they were typed.
            const std::string_view partial = text.substr(b + 1);
            if (!free_form_) {
                // In fixed form the literal may go on when the next line is a continuation line,
                // or when this is one and the literal is the first thing on it. It is then kept
                // open without a token, and continue_open finishes it when a later line arrives.
                const bool start_continuation =
                    is_continuation_line(line_num + 1) || (line_start && is_continuation_line(line_num));
                if (start_continuation) {
                    open_quote_ = static_cast<char>(c);
                    open_location_ = loc;
                    if (!partial.empty()) open_value_.emplace_back(partial);
                    return;
                }
                // The error shows the text with its opening quote, while the token further down
                // holds only what follows it.
                std::string offending(1, static_cast<char>(c));
                offending += partial;
                errors_.emplace_back("Unterminated string literal", loc, std::move(offending));
            } else {
                // Free-form text gets a warning where fixed form gets an error; the token is
                // produced in both cases, so that a parser still finds a literal here.
                warnings_.push_back("Unterminated string literal at line " + std::to_string(line) + ", column " +
                                    std::to_string(col) + ": closed at end of line instead of a matching quote");
            }
            out.emplace_back(TokenType::STRING_LITERAL, std::string(partial), loc);
            return;
        }
        only_blanks = false;
        if (c < 0x80) {
            if (c >= '0' && c <= '9') {
                // A leading digit does not settle the kind: "01-REC" goes to read_word, while "01"
                // and "1E5" go to read_number.
                const Pos e = digits_start_word(text, b) ? read_word(text, {b, col}, line_num, out)
                                                         : read_number(text, {b, col}, line_num, out);
                b = e.b;
                col = e.col;
                continue;
            }
            // Must come before the word test, otherwise the X of X"41" would be read as a word of
            // its own. When no quote follows the prefix, read_prefixed returns false and the
            // letter falls through to the word branch.
            if (is_literal_prefix(upper_ascii(static_cast<char>(c)))) {
                Pos next{};
                if (read_prefixed(text, {b, col}, line_num, out, next)) {
                    b = next.b;
                    col = next.col;
                    continue;
                }
            }
            if (platform::ascii_alpha(static_cast<char>(c)) || c == '_') {
                Pos e = read_word(text, {b, col}, line_num, out);
                // read_word has just added a token, so back() is the word at hand. After EXEC the
                // scan resumes wherever open_exec_block says.
                if (out.back().type == TokenType::EXEC) e = open_exec_block(text, e, line_num, out);
                b = e.b;
                col = e.col;
                continue;
            }
            // Tested before the one-character kinds, so that the pair is seen as a whole. The
            // comment keeps its "*>" and runs to the end of the text.
            if (c == '*' && b + 1 < n && text[b + 1] == '>') {
                out.emplace_back(TokenType::COMMENT, std::string(text.substr(b)), loc);
                return;
            }
            if (const auto kind = single_char_kind(static_cast<char>(c))) {
                // A point in front of a digit opens a number: ".5" is one literal, while a point
                // followed by a blank or the end of the text becomes its own token. With a decimal
                // comma the comma takes this role.
                if (c == (decimal_point_comma_ ? ',' : '.') && digit_at(text, b + 1)) {
                    const Pos e = read_number(text, {b, col}, line_num, out);
                    b = e.b;
                    col = e.col;
                    continue;
                }
                push_token(out, *kind, text.substr(b, 1), loc);
                ++b;
                ++col;
                continue;
            }
            // "&" is passed over without a token or an error. Other characters that reach this
            // point are reported, and the scan goes on behind them.
            if (c != '&') {
                const std::string s(1, static_cast<char>(c));
                errors_.emplace_back("Invalid character: " + s, loc, s);
            }
            ++b;
            ++col;
            continue;
        }
        // From here on the character lies outside ASCII. Digits and letters take the same paths as
        // above, and anything else is reported as one character in one column, whatever its length
        // in bytes.
        const Ch ch = char_at(text, b);
        if (is_digit_cp(ch.cp)) {
            const Pos e = digits_start_word(text, b) ? read_word(text, {b, col}, line_num, out)
                                                     : read_number(text, {b, col}, line_num, out);
            b = e.b;
            col = e.col;
            continue;
        }
        if (is_letter_cp(ch.cp)) {
            const Pos e = read_word(text, {b, col}, line_num, out);
            b = e.b;
            col = e.col;
            continue;
        }
        const std::string s = char_text(text, b, ch);
        errors_.emplace_back("Invalid character: " + s, loc, s);
        b += ch.len;
        ++col;
    }
}

// ---------------------------------------------------------------------------
// Words and division headers

std::optional<std::pair<TokenType, std::size_t>> CobolLexer::division_header(std::string_view text,
                                                                               std::size_t b) const {
    // A quick test on the first letter, which spares most words the comparison with the phrases.
    if (b >= text.size() || !is_division_first(text[b])) return std::nullopt;
    const std::string_view rest = text.substr(b);
    // The number beside a token type is the length of the phrase's first word, 2 for "ID" and 11
    // for "ENVIRONMENT". That is the part the caller consumes.
    static constexpr std::pair<std::string_view, std::pair<TokenType, std::size_t>> kHeaders[] = {
        {"IDENTIFICATION DIVISION", {TokenType::IDENTIFICATION_DIVISION, 14}},
        {"ID DIVISION", {TokenType::IDENTIFICATION_DIVISION, 2}},
        {"ENVIRONMENT DIVISION", {TokenType::ENVIRONMENT_DIVISION, 11}},
        {"DATA DIVISION", {TokenType::DATA_DIVISION, 4}},
        {"PROCEDURE DIVISION", {TokenType::PROCEDURE_DIVISION, 9}},
    };
    // No phrase is a prefix of another, so the order of the table does not affect the result.
    for (const auto& [phrase, result] : kHeaders)
        if (starts_with_icase_ascii(rest, phrase)) return result;
    return std::nullopt;
}

CobolLexer::Pos CobolLexer::read_word(std::string_view text, Pos p, std::int64_t line_num,
                                      std::vector<Token>& out) const {
    // Adds exactly one token and returns the position behind it. The single-word wrappers depend
    // on that when they take out.front().
    const SourceLocation loc(line_num + 1, p.col, 1);
    bool ascii = true;
    const std::size_t e = scan_word(text, p.b, ascii);
    const std::string_view word = text.substr(p.b, e - p.b);
    const std::int64_t col = p.col + (ascii ? static_cast<std::int64_t>(word.size()) : chars_in(word));
    // A division header's first word is an ASCII word of one of these
    // lengths ("ID", "DATA", "PROCEDURE", "ENVIRONMENT", "IDENTIFICATION"),
    // ended by the blank before DIVISION.
    if (ascii && is_division_first(text[p.b])) {
        const std::size_t len = word.size();
        if (len == 2 || len == 4 || len == 9 || len == 11 || len == 14) {
            // Only the first word becomes the header token, and the position returned is right
            // behind it. DIVISION is then read as a word of its own: for "DATA DIVISION" the token
            // is "DATA" and the scan goes on four characters later.
            if (const auto header = division_header(text, p.b)) {
                push_token(out, header->first, text.substr(p.b, header->second), loc);
                return {p.b + header->second, p.col + static_cast<std::int64_t>(header->second)};
            }
        }
    }
    // A word that neither lookup knows becomes an IDENTIFIER.
    const auto kind = ascii ? classify_ascii_word(word) : classify_word(word);
    push_token(out, kind.value_or(TokenType::IDENTIFIER), word, loc);
    return {e, col};
}

// ---------------------------------------------------------------------------
// Numbers and level numbers

CobolLexer::Pos CobolLexer::read_number(std::string_view text, Pos p, std::int64_t line_num,
                                        std::vector<Token>& out) const {
    const NumberSpan span = scan_number(text, p.b, decimal_point_comma_);
    const std::size_t e = span.end;
    const std::int64_t col = p.col + span.chars;
    const bool has_decimal = span.has_decimal, has_exponent = span.has_exponent;
    const std::string_view value = text.substr(p.b, e - p.b);
    // The digits alone decide, not the place on the line. "05" is a LEVEL_NUMBER wherever it
    // stands, while "100", "00" and "5.0" are numeric literals, so a reader of the tokens has to
    // use the context.
    const TokenType kind = (!has_decimal && !has_exponent && is_level_number(value)) ? TokenType::LEVEL_NUMBER
                                                                                    : TokenType::NUMERIC_LITERAL;
    push_token(out, kind, value, SourceLocation(line_num + 1, p.col, 1));
    return {e, col};
}

// ---------------------------------------------------------------------------
// Literals on one line

bool CobolLexer::single_line_string(std::string_view text, Pos p, std::string& content, Pos& next) {
    // p.b must be the opening quote, and the same character is needed to close. On success
    // `content` is the text with doubled quotes reduced and `next` is behind the closing quote. On
    // failure `next` is untouched and `content` may hold a part, so callers don't use either.
    const char q = text[p.b];
    const std::size_t n = text.size();
    std::size_t i = p.b + 1, seg = i;
    bool ascii = true;
    while (i < n) {
        const char c = text[i];
        if (c == q) {
            if (i + 1 < n && text[i + 1] == q) {
                // Appends up to and including the first quote of the pair and skips the second.
                // For 'a''b' the first append gives a' and the closing quote adds b, so the
                // content is a'b.
                content.append(text.substr(seg, i + 1 - seg));
                i += 2;
                seg = i;
                continue;
            }
            content.append(text.substr(seg, i - seg));
            const std::size_t end = i + 1;
            next.b = end;
            // The column moves by characters, both quotes included. The recount is needed only if
            // a byte outside ASCII was met.
            next.col = p.col + (ascii ? static_cast<std::int64_t>(end - p.b) : chars_in(text.substr(p.b, end - p.b)));
            return true;
        }
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
        ++i;
    }
    return false;
}

CobolLexer::SingleLineString CobolLexer::_try_single_line_string(std::string_view text, std::int64_t start_pos,
                                                                 std::int64_t line_num,
                                                                 std::int64_t start_col) const {
    // Positions here are character indexes, so they are turned into a byte offset going in and
    // back into characters coming out.
    const std::size_t b = byte_of(text, start_pos);
    SingleLineString r;
    // The result starts out as the failure case, with the position at the end of the text. It
    // records no error, so the caller has to look at `unterminated`.
    r.new_pos = chars_in(text);
    r.unterminated = true;
    if (b >= text.size() || (text[b] != '"' && text[b] != '\'')) return r;
    std::string content;
    Pos next{};
    const std::int64_t col = start_col + start_pos;
    if (single_line_string(text, {b, col}, content, next)) {
        r.token = Token(TokenType::STRING_LITERAL, std::move(content), SourceLocation(line_num + 1, col, 1));
        // The difference of the columns is the number of characters consumed.
        r.new_pos = start_pos + (next.col - col);
        r.unterminated = false;
    }
    return r;
}

std::pair<Token, std::int64_t> CobolLexer::read_string_from_text(std::string_view text, std::int64_t start_pos,
                                                                 std::int64_t line_num, std::int64_t start_col) {
    const std::size_t b = byte_of(text, start_pos);
    const SourceLocation loc(line_num + 1, start_col + start_pos, 1);
    const std::size_t n = text.size();
    // A start at or past the end gives an empty literal and the end position, without an error.
    if (b >= n) return {Token(TokenType::STRING_LITERAL, "", loc), chars_in(text)};
    // The character at the start is taken as the quote without a check, so the caller has to point
    // at one.
    const char q = text[b];
    std::string value;
    std::size_t i = b + 1, seg = i;
    bool closed = false;
    while (i < n) {
        if (text[i] == q) {
            // For a doubled quote the text before it is added, then a single quote, and the
            // segment restarts behind the pair. If no second quote follows, the literal is closed
            // and nothing more is added.
            value.append(text.substr(seg, i - seg));
            ++i;
            if (i < n && text[i] == q) {
                value += q;
                ++i;
                seg = i;
                continue;
            }
            closed = true;
            break;
        }
        ++i;
    }
    if (closed) return {Token(TokenType::STRING_LITERAL, std::move(value), loc), start_pos + chars_in(text.substr(b, i - b))};
    if (seg < n) value.append(text.substr(seg));
    // On a continuation line after a line that holds VALUE or a quote the
    // literal may be one carried over lines: no error then.
    bool multi_line = false;
    if (!free_form_ && is_continuation_line(line_num) && line_num > 0) {
        if (find_value_icase(line_at(line_num - 1)) != std::string_view::npos) {
            multi_line = true;
        } else {
            // Looks back over at most two lines: for index 5 these are 3 and 4, for index 1 only
            // 0. A quote of either kind on one of them is enough.
            for (std::int64_t k = std::max<std::int64_t>(0, line_num - 2); k < line_num; ++k) {
                const std::string_view l = line_at(k);
                if (l.find('"') != std::string_view::npos || l.find('\'') != std::string_view::npos) multi_line = true;
            }
        }
    }
    if (!multi_line) errors_.emplace_back("Unterminated string literal", loc, std::string(1, q) + value);
    return {Token(TokenType::STRING_LITERAL, std::move(value), loc), chars_in(text)};
}

std::string CobolLexer::_compress_doubled_quotes(std::string_view text, char32_t quote_char) {
    // Text without an ASCII quote of either kind is returned as it is.
    if (text.find('"') == std::string_view::npos && text.find('\'') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    // Compared as a UTF-8 string, because the quote is passed as a code point and may take more
    // than one byte.
    const std::string quote = platform::encode_utf8(quote_char);
    std::size_t i = 0;
    while (i < text.size()) {
        // The second substr is reached only if the first test found a whole quote, so its start is
        // at most the text's end; substr throws for a start beyond that.
        if (text.substr(i).starts_with(quote) && text.substr(i + quote.size()).starts_with(quote)) {
            out += quote;
            i += 2 * quote.size();
        } else if (quote_char == U'"' && text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
            out += '\'';
            i += 2;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Typed literals

bool CobolLexer::read_prefixed(std::string_view text, Pos p, std::int64_t line_num, std::vector<Token>& out,
                               Pos& next) {
    // Reads a literal such as X"41" with the position at its prefix. A false return means that
    // nothing was added and `next` was not set, so the caller can try another reading.
    const std::size_t n = text.size();
    const char first = upper_ascii(text[p.b]);
    if (!is_literal_prefix(first)) return false;
    std::size_t prefix_len = 1;
    // NX is the one prefix of two letters; N without an X behind it has length 1.
    if (first == 'N' && p.b + 1 < n && upper_ascii(text[p.b + 1]) == 'X') prefix_len = 2;
    const std::size_t q = p.b + prefix_len;
    // Without a quote right after the prefix this is an ordinary word that happens to begin with
    // that letter.
    if (q >= n || (text[q] != '"' && text[q] != '\'')) return false;
    const SourceLocation loc(line_num + 1, p.col, 1);
    std::string content;
    Pos after{};
    const bool closed = single_line_string(text, {q, p.col + static_cast<std::int64_t>(prefix_len)}, content, after);
    Token token;
    if (!closed) {
        // An unclosed literal takes everything to the end of the text, so the position goes there
        // too.
        after = {n, p.col + chars_in(text.substr(p.b))};
        if (!free_form_) errors_.emplace_back("Unterminated string literal", loc, std::string(text.substr(p.b)));
        token = Token(TokenType::STRING_LITERAL, std::string(text.substr(q + 1)), loc);
    } else {
        token = Token(TokenType::STRING_LITERAL, std::move(content), loc);
    }
    // `value` holds what is between the quotes, while raw_value keeps prefix and quotes as typed.
    // For X"41" these are 41 and X"41".
    token.raw_value = std::string(text.substr(p.b, after.b - p.b));
    // Only closed literals with the prefix X or NX are checked as hexadecimal. The check produces
    // warnings; the token is passed on either way.
    if (closed && (first == 'X' || prefix_len == 2)) {
        const std::string_view hex = token.value;
        if (!hex.empty()) {
            std::vector<char32_t> invalid;
            std::int64_t count = 0;
            for (std::size_t i = 0; i < hex.size();) {
                const Ch ch = char_at(hex, i);
                if (!is_hex_digit(ch.cp)) invalid.push_back(ch.valid ? ch.cp : platform::kReplacementChar);
                ++count;
                i += ch.len;
            }
            const std::string where = " at line " + std::to_string(loc.line) + ", column " + std::to_string(loc.column);
            if (!invalid.empty()) {
                // Sorted and made unique so that a wrong character is listed once: for X"4G1G" the
                // list has a single G.
                std::sort(invalid.begin(), invalid.end());
                invalid.erase(std::unique(invalid.begin(), invalid.end()), invalid.end());
                std::string list = "[";
                for (std::size_t k = 0; k < invalid.size(); ++k) {
                    if (k) list += ", ";
                    list += platform::repr(platform::encode_utf8(invalid[k]));
                }
                list += "]";
                // The count is looked at only if the digits themselves are in order, so a literal
                // gets at most one of the two warnings. X"414" has three digits and gets the
                // second.
                warnings_.push_back("Invalid hex digit(s) " + list + " in typed literal " + *token.raw_value + where);
            } else if (count % 2 == 1) {
                warnings_.push_back("Typed literal " + *token.raw_value + where +
                                    " has an odd number of hex digits (each byte needs two)");
            }
        }
    }
    out.push_back(std::move(token));
    next = after;
    return true;
}

// ---------------------------------------------------------------------------
// Continued literals

bool CobolLexer::continue_open(std::string_view program_text, std::int64_t line_num, std::vector<Token>& out) {
    // `program_text` starts at column 8 and open_quote_ must be set. Returns true when the literal
    // has ended, whether closed or given up, with its token in `out`; false means that the text
    // was stored and the next line is needed.
    const char q = open_quote_;
    const std::size_t f = skip_space(program_text);
    const std::int64_t w = chars_in(program_text.substr(0, f));
    std::string_view scan = program_text.substr(f);
    std::int64_t quote_offset = 0;
    // The quote that reopens the literal on a continuation line is not part of the content. Only
    // the kind that opened the literal is dropped; the other kind is ordinary text.
    if (!scan.empty() && scan[0] == q) {
        scan.remove_prefix(1);
        quote_offset = 1;
    }
    std::string collected;
    std::size_t i = 0, seg = 0;
    bool closed = false;
    while (i < scan.size()) {
        if (scan[i] == q) {
            if (i + 1 < scan.size() && scan[i + 1] == q) {
                collected.append(scan.substr(seg, i + 1 - seg));
                i += 2;
                seg = i;
                continue;
            }
            collected.append(scan.substr(seg, i - seg));
            closed = true;
            ++i;
            break;
        }
        ++i;
    }
    if (closed) {
        if (!collected.empty()) open_value_.push_back(std::move(collected));
        std::string value = join_pieces(open_value_);
        // Location and content are taken before the reset. The reset in turn has to come before
        // the remainder is scanned, since that text may open a literal of its own.
        const SourceLocation loc = open_location_.value_or(SourceLocation(line_num + 1, 8, 1));
        reset_open_literal();
        out.emplace_back(TokenType::STRING_LITERAL, std::move(value), loc);
        // The column adds up what was consumed. With four blanks, then "DEF" in quotes and a
        // period, it is 8 + 4 blanks + 1 opening quote + 4 for DEF and its closing quote = 17, the
        // column of the period.
        const std::string_view remainder = scan.substr(i);
        if (!remainder.empty())
            scan_text(remainder, line_num, 8 + w + quote_offset + chars_in(scan.substr(0, i)), out);
        return true;
    }
    collected.append(scan.substr(seg));
    // The literal goes on only when there is a further line to carry it.
    const bool last_line = line_num + 1 >= static_cast<std::int64_t>(lines_.size());
    // Nothing goes to `out` yet: the piece is stored and the literal stays open for the next line.
    if ((free_form_ || is_continuation_line(line_num)) && !last_line) {
        if (!collected.empty()) open_value_.push_back(std::move(collected));
        return false;
    }
    if (!free_form_ && last_line && is_continuation_line(line_num)) {
        // The input ends inside the literal: it holds everything collected.
        if (!collected.empty()) open_value_.push_back(std::move(collected));
        std::string content = join_pieces(open_value_);
        const SourceLocation loc = open_location_.value_or(SourceLocation(line_num + 1, 8, 1));
        errors_.emplace_back("Unterminated string literal (no closing quote before the end of the input)", loc,
                             content);
        reset_open_literal();
        out.emplace_back(TokenType::STRING_LITERAL, std::move(content), loc);
        return true;
    }
    // The continuation line is missing: the literal ends with what it held
    // before this line, and this line is scanned as program text.
    std::string content = join_pieces(open_value_);
    const SourceLocation loc = open_location_.value_or(SourceLocation(line_num + 1, 8, 1));
    // Here an error is recorded only for content of up to three characters; a longer literal ends
    // without one.
    if (chars_in(content) <= 3)
        errors_.emplace_back("Unterminated string literal (missing continuation line)", loc, content);
    reset_open_literal();
    out.emplace_back(TokenType::STRING_LITERAL, std::move(content), loc);
    // This line was not part of the literal after all, so it is scanned from its beginning, blanks
    // included, and the columns start at 8 again.
    if (!program_text.empty()) scan_text(program_text, line_num, 8, out);
    return true;
}

std::pair<bool, std::vector<Token>> CobolLexer::_continue_multiline_string(std::string_view program_text,
                                                                           std::int64_t line_num) {
    std::vector<Token> out;
    // False has two meanings here: no literal was open, or it is still open after this line.
    // Either way the list is empty.
    if (!open_quote_) return {false, std::move(out)};
    const bool closed = continue_open(program_text, line_num, out);
    return {closed, std::move(out)};
}

// ---------------------------------------------------------------------------
// Fixed-format line handler

void CobolLexer::handle_line(std::string_view line, std::int64_t line_num, std::vector<Token>& out) {
    // Columns 1 to 6 are skipped, column 7 is the indicator and columns 8 to 72 hold program text.
    // The order of the tests below matters: comments first, then an open EXEC block, then literals
    // carried over lines, and plain scanning last.
    const std::size_t b6 = byte_of(line, 6);
    if (b6 >= line.size()) return;  // fewer than 7 characters
    const Ch ind = char_at(line, b6);
    const std::int64_t line1 = line_num + 1;
    const std::string_view from_indicator = line.substr(b6);
    if (ind.cp == '*') {
        // 66 characters from column 7 reach to column 72; anything further right is not part of
        // the comment.
        const std::string_view text = from_indicator.substr(0, byte_of(from_indicator, 66));
        out.emplace_back(TokenType::COMMENT, std::string(rstrip_ws(text)), SourceLocation(line1, 7, 1));
        return;
    }
    // The rest of the line is dropped, and the token gets a fixed text.
    if (ind.cp == '/') {
        out.emplace_back(TokenType::COMMENT, "/ PAGE BREAK", SourceLocation(line1, 7, 1));
        return;
    }
    // The token marks the continuation, but the line is still read below.
    if (ind.cp == '-') out.emplace_back(TokenType::CONTINUATION, "-", SourceLocation(line1, 7, 1));
    const std::string_view after = from_indicator.substr(ind.len);
    // 65 characters from column 8, which again ends at column 72.
    const std::string_view P = after.substr(0, byte_of(after, 65));
    // An open block has the first claim on the line, as quotes and words inside it must not reach
    // the literal handling below.
    if (exec_.open && exec_block_line(P, line_num, 8, ind.cp == '-', 0, out)) return;
    if (exec_at_line_end_ && skip_space(P) < P.size() && open_split_exec_block(P, line_num, 8, out)) return;
    const std::size_t lead = skip_space(P);
    // Counts only the double quote, as do the carried-literal cases below. A literal in
    // apostrophes is left to scan_text, which handles both kinds.
    const bool starts_with_quote = lead < P.size() && P[lead] == '"';

    if (!open_quote_) {
        // A literal after VALUE that goes on over the next line.
        const std::size_t v = find_value_icase(P);
        if (v != std::string_view::npos && P.find('"') != std::string_view::npos) {
            std::string_view a = platform::strip(P.substr(v + 5));
            if (starts_with_icase_ascii(a, "IS")) a = platform::strip(a.substr(2));
            // Measures the first word after VALUE and an optional IS. A figurative constant there
            // is no literal to be carried.
            std::size_t wend = 0, len = 1;
            while (wend < a.size() && !space_at(a, wend, len)) wend += len;
            if (!_is_figurative_constant(a.substr(0, wend)) && !a.empty() && a[0] == '"' &&
                a.substr(1).find('"') == std::string_view::npos && is_continuation_line(line_num + 1)) {
                const std::int64_t vcol = chars_in(P.substr(0, v));
                // The recorded column is the one right behind VALUE, not that of the quote. In `05
                // A VALUE "ABC` VALUE starts at offset 5, which gives 8 + 5 + 5 = 18, while the
                // quote is in column 19.
                open_literal('"', SourceLocation(line1, 8 + vcol + 5, 1));
                open_value_.emplace_back(a.substr(1));
                // The text up to and including VALUE, in its own columns.
                const std::string_view head = P.substr(0, v + 5);
                const std::size_t head_lead = skip_space(head);
                // The leading blanks are stripped, so their number is added to the start column
                // and the tokens keep their places.
                std::string b(platform::strip(head));
                b += ' ';
                if (!platform::strip(b).empty())
                    scan_text(b, line_num, 8 + chars_in(head.substr(0, head_lead)), out);
                return;
            }
        }
        // A line that begins with a literal.
        if (starts_with_quote) {
            // The column of the quote itself: 8 plus the characters in front of it.
            const std::int64_t qcol = 8 + chars_in(P.substr(0, lead));
            const std::string_view rest = P.substr(lead + 1);
            if (is_continuation_line(line_num + 1)) {
                // With another double quote on the line this case does not apply, and the line
                // goes on to the tests below.
                if (rest.find('"') == std::string_view::npos) {
                    open_literal('"', SourceLocation(line1, qcol, 1));
                    if (!rest.empty()) open_value_.emplace_back(rest);
                    return;
                }
            } else if (find_value_icase(line_at(line_num - 1)) != std::string_view::npos && line_num > 0 &&
                       rest.find('"') == std::string_view::npos) {
                out.emplace_back(TokenType::STRING_LITERAL, std::string(rest), SourceLocation(line1, qcol, 1));
                return;
            }
        }
    }
    // The literal was opened by an earlier line, since the cases above that open one return at
    // once.
    if (open_quote_) {
        continue_open(P, line_num, out);
        return;
    }
    // The literal begins on this line, either a continuation line or one whose predecessor ends in
    // VALUE. It is opened with its location and handed straight to continue_open, which drops the
    // opening quote and looks for the closing one on the same line.
    if (starts_with_quote &&
        (ind.cp == '-' || (line_num > 0 && ends_with_value_icase(platform::strip(line_at(line_num - 1)))))) {
        open_literal('"', SourceLocation(line1, 8 + chars_in(P.substr(0, lead)), 1));
        continue_open(P, line_num, out);
        return;
    }
    scan_text(P, line_num, 8, out);
}

std::vector<Token> CobolLexer::handle_cobol_line_format(std::string_view line, std::int64_t line_num) {
    std::vector<Token> out;
    handle_line(line, line_num, out);
    // An EXEC block still open ends with the line: its token is in `out`.
    close_exec_block(true, false);
    return out;
}

std::vector<Token> CobolLexer::tokenize_program_text(std::string_view text, std::int64_t line_num,
                                                     std::int64_t start_col) {
    // Tokens go to a list of their own and not to tokens_, while errors, warnings and an open
    // literal are kept in the lexer as in a run.
    std::vector<Token> out;
    scan_text(text, line_num, start_col, out);
    close_exec_block(true, false);
    return out;
}

std::pair<Token, std::int64_t> CobolLexer::read_word_from_text(std::string_view text, std::int64_t start_pos,
                                                               std::int64_t line_num, std::int64_t start_col) const {
    // `start_pos` counts characters and must name one inside the text, because read_word looks at
    // the character there.
    const std::size_t b = byte_of(text, start_pos);
    const std::int64_t col = start_col + start_pos;
    std::vector<Token> out;
    const Pos e = read_word(text, {b, col}, line_num, out);
    return {std::move(out.front()), start_pos + (e.col - col)};
}

std::pair<Token, std::int64_t> CobolLexer::read_number_from_text(std::string_view text, std::int64_t start_pos,
                                                                 std::int64_t line_num, std::int64_t start_col) const {
    const std::size_t b = byte_of(text, start_pos);
    const std::int64_t col = start_col + start_pos;
    std::vector<Token> out;
    const Pos e = read_number(text, {b, col}, line_num, out);
    return {std::move(out.front()), start_pos + (e.col - col)};
}

std::pair<std::optional<TokenType>, std::int64_t> CobolLexer::check_division_header(std::string_view text,
                                                                                    std::int64_t start_pos) const {
    const auto h = division_header(text, byte_of(text, start_pos));
    // Without a header the position comes back unchanged; with one it is behind the first word
    // only.
    if (!h) return {std::nullopt, start_pos};
    return {h->first, start_pos + static_cast<std::int64_t>(h->second)};
}

std::optional<std::pair<Token, std::int64_t>> CobolLexer::read_prefixed_literal_from_text(std::string_view text,
                                                                                          std::int64_t start_pos,
                                                                                          std::int64_t line_num,
                                                                                          std::int64_t start_col) {
    const std::size_t b = byte_of(text, start_pos);
    // Makes sure that there is a character to look at and that it is ASCII, as read_prefixed reads
    // the byte directly.
    if (b >= text.size() || static_cast<unsigned char>(text[b]) >= 0x80) return std::nullopt;
    const std::int64_t col = start_col + start_pos;
    std::vector<Token> out;
    Pos next{};
    if (!read_prefixed(text, {b, col}, line_num, out, next)) return std::nullopt;
    return std::make_pair(std::move(out.front()), start_pos + (next.col - col));
}

// ---------------------------------------------------------------------------
// Character-stream reading

SourceLocation CobolLexer::get_current_location() const {
    // The cursor counts lines and columns from 0, locations from 1.
    return SourceLocation(current_line_ + 1, current_column_ + 1, 1);
}

// The offset is in characters from the cursor, which does not move. A negative offset or one past
// the end gives nullopt, so loops can use the result as their end test.
std::optional<char32_t> CobolLexer::peek_char(std::int64_t offset) const {
    if (offset < 0) return std::nullopt;
    std::size_t b = cursor_byte_;
    for (std::int64_t i = 0; i < offset && b < source_.size(); ++i) b += char_at(source_, b).len;
    if (b >= source_.size()) return std::nullopt;
    return char_at(source_, b).cp;
}

// Moves the byte cursor, the character position, the line and the column together. The readers
// below go through here for every step, as a change to cursor_byte_ alone would leave the
// locations behind.
std::optional<char32_t> CobolLexer::advance_char() {
    if (cursor_byte_ >= source_.size()) return std::nullopt;
    const Ch ch = char_at(source_, cursor_byte_);
    cursor_byte_ += ch.len;
    ++current_pos_;
    if (ch.cp == '\n') {
        ++current_line_;
        current_column_ = 0;
    } else {
        ++current_column_;
    }
    return ch.cp;
}

void CobolLexer::skip_whitespace() {
    while (auto c = peek_char()) {
        // A line feed is not skipped, so the caller still sees the end of the line.
        if (*c != ' ' && *c != '\t' && *c != '\r') break;
        advance_char();
    }
}

// The cursor must be at the start of the comment. The line feed stays unread and is not part of
// the value.
Token CobolLexer::read_comment() {
    const SourceLocation loc = get_current_location();
    const std::size_t start = cursor_byte_;
    while (auto c = peek_char()) {
        if (*c == '\n') break;
        advance_char();
    }
    return Token(TokenType::COMMENT, source_.substr(start, cursor_byte_ - start), loc);
}

Token CobolLexer::read_numeric_literal() {
    const SourceLocation loc = get_current_location();
    const std::size_t start = cursor_byte_;
    bool has_digit = false, has_decimal = false, has_exponent = false;
    while (auto c = peek_char()) {
        if (is_digit_cp(*c)) {
            has_digit = true;
            advance_char();
        } else if (*c == '.' && !has_decimal && !has_exponent) {
            has_decimal = true;
            advance_char();
        } else if ((*c == 'E' || *c == 'e') && has_digit && !has_exponent) {
            advance_char();
            if (auto s = peek_char(); s && (*s == '+' || *s == '-')) advance_char();
            has_exponent = true;
        } else {
            break;
        }
    }
    return Token(TokenType::NUMERIC_LITERAL, source_.substr(start, cursor_byte_ - start), loc);
}

Token CobolLexer::read_string_literal(char32_t quote_char) {
    const SourceLocation loc = get_current_location();
    // Steps over the opening quote, so the cursor must be on it. A line feed gets no special
    // treatment below, and a literal may therefore run over several lines.
    advance_char();
    std::string content;
    while (true) {
        const auto c = peek_char();
        if (!c) {
            // The end of the input closes the literal. The error shows the text with its quote in
            // front, and the token is still returned.
            errors_.emplace_back("Unterminated string literal", loc, platform::encode_utf8(quote_char) + content);
            break;
        }
        if (*c == quote_char) {
            advance_char();
            // A second quote right after the first stands for one quote in the content; anything
            // else means that the first one closed the literal.
            if (auto d = peek_char(); d && *d == quote_char) {
                platform::append_utf8(content, quote_char);
                advance_char();
                continue;
            }
            break;
        }
        // Copies the bytes of the source rather than encoding the code point again, so a byte that
        // is not valid UTF-8 is kept as it was.
        const std::size_t b = cursor_byte_;
        advance_char();
        content.append(source_, b, cursor_byte_ - b);
    }
    return Token(TokenType::STRING_LITERAL, std::move(content), loc);
}

Token CobolLexer::read_identifier() {
    const SourceLocation loc = get_current_location();
    const std::size_t start = cursor_byte_;
    while (auto c = peek_char()) {
        if (!is_word_cp(*c)) break;
        advance_char();
    }
    std::string value = source_.substr(start, cursor_byte_ - start);
    TokenType kind = TokenType::IDENTIFIER;
    // The word lookup comes first; a value of two digits such as 05 is made a level number only if
    // the lookup does not know it.
    if (const auto k = classify_word(value))
        kind = *k;
    else if (is_two_digits(value))
        kind = TokenType::LEVEL_NUMBER;
    return Token(kind, std::move(value), loc);
}

// ---------------------------------------------------------------------------
// Comment-line recovery

namespace {

// Recovers comments that normalising has blanked out. Physical lines that are too short or hold a
// comment each add a placeholder, and the n-th placeholder belongs to the n-th empty normalised
// line. The pairing is by order alone, so a change in which lines normalise to empty has to be
// matched here.
std::vector<Token> comment_tokens_for(const std::vector<std::string_view>& physical_lines,
                                      const std::vector<std::string_view>& normalized_lines) {
    // The text of each placeholder is a view into the physical line, or into
    // `owned` for a line whose tabs were expanded.
    struct Placeholder {
        // False for a line of fewer than 7 characters: it uses up an empty line but gives no
        // token.
        bool has_text;
        std::string_view text;
        // An index and not a view, because `owned` may move its strings when it grows.
        std::size_t owned_index;  // npos: `text` is the value
    };
    std::vector<Placeholder> placeholders;
    std::vector<std::string> owned;
    constexpr std::size_t npos = std::string_view::npos;
    static constexpr std::string_view kPageBreak = "/ PAGE BREAK";
    std::string expanded;
    for (std::string_view raw : physical_lines) {
        std::string_view line = raw;
        while (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        bool tabs = false;
        if (line.find('\t') != std::string_view::npos) {
            expanded = preprocess::expand_tabs(line);
            // `expanded` is overwritten by the next line with tabs, so text taken from it is
            // copied into `owned` below. Lines without tabs need no copy, as the caller's text
            // outlives this call.
            line = expanded;
            tabs = true;
        }
        const std::size_t b6 = byte_of(line, 6);
        if (b6 >= line.size()) {
            placeholders.push_back({false, {}, npos});
            continue;
        }
        const Ch ind = char_at(line, b6);
        if (ind.cp == '/') {
            placeholders.push_back({true, kPageBreak, npos});
        } else if (ind.cp == '*' || ind.cp == 'D' || ind.cp == 'd') {
            const std::string_view from = line.substr(b6);
            const std::string_view text = rstrip_ws(from.substr(0, byte_of(from, 66)));
            if (tabs) {
                owned.emplace_back(text);
                placeholders.push_back({true, {}, owned.size() - 1});
            } else {
                placeholders.push_back({true, text, npos});
            }
        }
    }
    std::vector<Token> result;
    std::size_t next = 0;
    for (std::size_t idx = 0; idx < normalized_lines.size(); ++idx) {
        if (!normalized_lines[idx].empty()) continue;
        if (next >= placeholders.size()) break;
        const Placeholder& p = placeholders[next++];
        if (!p.has_text) continue;
        result.emplace_back(TokenType::COMMENT,
                            p.owned_index == npos ? std::string(p.text) : std::move(owned[p.owned_index]),
                            SourceLocation(static_cast<std::int64_t>(idx) + 1, 7, 1));
    }
    return result;
}

}  // namespace

std::vector<Token> _fixed_format_comment_tokens(const std::vector<std::string_view>& physical_lines,
                                                std::string_view normalized) {
    // The returned tokens own their text, so neither argument has to live on after the call.
    return comment_tokens_for(physical_lines, platform::split_lines(normalized));
}

std::vector<Token> _merge_comment_tokens(std::vector<Token> tokens, std::vector<Token> comments) {
    // Both lists must be in line order.
    if (comments.empty()) return tokens;
    // Merged in place from the back: a comment goes after every token of its
    // own line and before the first token of a later line.
    std::size_t i = tokens.size(), j = comments.size();
    tokens.resize(i + j);
    std::size_t k = tokens.size();
    while (j > 0) {
        // On equal lines the comment is placed first, which from the back means behind the token.
        if (i > 0 && comments[j - 1].location.line < tokens[i - 1].location.line)
            tokens[--k] = std::move(tokens[--i]);
        else
            tokens[--k] = std::move(comments[--j]);
    }
    return tokens;
}

// ---------------------------------------------------------------------------
// Tokenizing pipeline

FixedFormatPasses FixedFormatPasses::standard() {
    // The two steps are held as callables, so _tokenize_source_with can also be given other ones.
    return {[](std::string_view text) { return preprocess::_detect_fixed_format(text); },
            [](const std::vector<std::string_view>& lines, std::vector<std::string>& warnings, bool merge) {
                return preprocess::normalize_fixed_format(lines, warnings, merge);
            }};
}

TokenizeResult _tokenize_source_with(const FixedFormatPasses& passes, std::string_view source,
                                     std::string_view filename, models::DialectType dialect, bool free_form,
                                     bool keep_comments, std::optional<int> tab_width) {
    TRELLAN_PROFILE_SCOPE("lexer._tokenize_source");
    TokenizeResult result;
    // A >>SOURCE FREE directive stands for free_form; fixed-format lines are
    // read with their tabs expanded, as the parser reads them.
    if (!free_form && preprocess::declares_free_format(source)) free_form = true;
    // The tabs are read once, with the width the file takes.
    std::string expanded;
    std::vector<std::string> tab_warnings;
    // Detection sees the source with its tabs still in place; they are expanded afterwards, by a
    // rule that depends on the answer.
    const bool fixed = !free_form && passes.detect(source);
    if (!free_form && source.find('\t') != std::string_view::npos) {
        expanded = fixed ? preprocess::expand_file_tabs(source, filename, tab_width, tab_warnings)
                         : preprocess::expand_tabs_in_lines(source, tab_width ? static_cast<std::size_t>(*tab_width) : 8);
        // From here on `source` is a view into `expanded`, which is why that string is declared
        // outside the block.
        source = expanded;
    }
    if (fixed) {
        const std::vector<std::string_view> physical = platform::split_lines(source);
        std::vector<std::string> normalize_warnings;
        std::string normalized;
        try {
            // The first attempt passes true for `merge`. If it throws ValueError, the message
            // becomes an error on the last physical line, and a second attempt with false still
            // gives text to lex. That attempt is outside the try block, so an exception from it
            // reaches the caller.
            normalized = passes.normalize(physical, normalize_warnings, true);
        } catch (const platform::ValueError& e) {
            result.errors.emplace_back(
                e.what(), SourceLocation(std::max<std::int64_t>(1, static_cast<std::int64_t>(physical.size())), 1, 1));
            // Drops what the failed attempt had gathered, so that the second one does not report
            // it twice.
            normalize_warnings.clear();
            normalized = passes.normalize(physical, normalize_warnings, false);
        }
        // Read before the text is moved into the lexer on the next line.
        const bool decimal_comma = declares_decimal_point_comma(normalized);
        // Lexed in free-form mode, as the fixed layout has been dealt with. The code column is set
        // to 8 because the text keeps its columns.
        CobolLexer lexer(std::move(normalized), std::string(filename), dialect, true);
        lexer.set_decimal_point_comma(decimal_comma);
        lexer.set_code_column(8);
        {
            TRELLAN_PROFILE_SCOPE("lexer.tokenize");
            if (keep_comments) {
                // Interleaved while lexing; the same order as _merge_comment_tokens.
                std::vector<Token> comments = comment_tokens_for(physical, lexer.lines());
                lexer.run(&comments);
            } else {
                lexer.run(nullptr);
            }
        }
        result.tokens = lexer.take_tokens();
        // Appended and not assigned, since `result` may already hold the error from normalising.
        // The warnings follow the order of the steps: tabs, normalising, lexing.
        for (auto& e : lexer.take_errors()) result.errors.push_back(std::move(e));
        result.warnings = std::move(tab_warnings);
        for (auto& w : normalize_warnings) result.warnings.push_back(std::move(w));
        for (auto& w : lexer.take_warnings()) result.warnings.push_back(std::move(w));
        return result;
    }
    // Reached by free-form text and by text that was not detected as fixed format. In the latter
    // case free_form is false, and handle_line reads the columns and produces the comment tokens
    // itself.
    CobolLexer lexer{std::string(source), std::string(filename), dialect, free_form};
    lexer.set_decimal_point_comma(declares_decimal_point_comma(source));
    lexer.tokenize();
    result.tokens = lexer.take_tokens();
    result.errors = lexer.take_errors();
    result.warnings = lexer.take_warnings();
    return result;
}

bool declares_decimal_point_comma(std::string_view text) {
    static constexpr std::string_view kWord = "DECIMAL-POINT";
    const std::size_t n = text.size();
    // Looks at one occurrence after another. The search moves `i` to the next match, and a
    // rejected one is left behind by the loop's own step.
    for (std::size_t i = 0; i + kWord.size() <= n; ++i) {
        i = preprocess::scan::find_icase(text, i, kWord);
        if (i == std::string_view::npos) return false;
        if (!starts_with_icase_ascii(text.substr(i), kWord)) continue;
        // Rejects a match that is the tail of a longer word, such as MY-DECIMAL-POINT.
        if (i > 0 && (platform::ascii_alnum(text[i - 1]) || text[i - 1] == '-')) continue;
        // Not inside a floating comment of its line, nor on a fixed-format
        // comment line.
        std::size_t line_start = i;
        while (line_start > 0 && text[line_start - 1] != '\n') --line_start;
        // Looks only at the part of the line in front of the match; a "*>" behind it does not
        // matter.
        if (text.substr(line_start, i - line_start).find("*>") != std::string_view::npos) continue;
        // Offset 6 is column 7. The test needs the match to lie beyond that column, so that the
        // indicator is on the same line and not part of the word.
        if (i > line_start + 6 && (text[line_start + 6] == '*' || text[line_start + 6] == '/')) continue;
        std::size_t j = i + kWord.size();
        auto skip_blanks = [&] {
            while (j < n && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
        };
        auto word_here = [&](std::string_view w) {
            // The word must end there: neither a letter, a digit nor "-" may follow, so COMMA-X
            // does not count as COMMA.
            return j + w.size() <= n && starts_with_icase_ascii(text.substr(j), w) &&
                   (j + w.size() == n || !(platform::ascii_alnum(text[j + w.size()]) || text[j + w.size()] == '-'));
        };
        skip_blanks();
        // IS may be left out. In "DECIMAL-POINT IS COMMA" `j` goes from 13 to 14, past IS to 16,
        // then to 17, where COMMA is found. Line ends count as blanks, so the clause may be spread
        // over lines.
        if (word_here("IS")) {
            j += 2;
            skip_blanks();
        }
        if (word_here("COMMA")) return true;
    }
    return false;
}

TokenizeResult _tokenize_source(std::string_view source, std::string_view filename, models::DialectType dialect,
                                bool free_form, bool keep_comments, std::optional<int> tab_width) {
    // Built on the first call and shared by later ones; it is const, so calls do not affect each
    // other through it.
    static const FixedFormatPasses passes = FixedFormatPasses::standard();
    return _tokenize_source_with(passes, source, filename, dialect, free_form, keep_comments, tab_width);
}

std::vector<Token> tokenize_cobol(std::string_view source, std::string_view filename, models::DialectType dialect,
                                  bool free_form, bool keep_comments) {
    TokenizeResult r = _tokenize_source(source, filename, dialect, free_form, keep_comments);
    // The first error is thrown and the tokens are lost with it. Warnings are not reported here;
    // callers that need them use _tokenize_source.
    if (!r.errors.empty()) throw r.errors.front();
    // The move is spelled out because a member of a local object is not moved on return by itself.
    return std::move(r.tokens);
}

}  // namespace trellan::lexer
