// The COBOL lexer: the lexer object with its line scanner and its
// character-stream readers, and the tokenizing entry points the parser
// pipeline and the command line share.
//
// Typical use:
//     auto result = trellan::lexer::_tokenize_source(text, "PROG.cbl");
//     // result.tokens ends with an EOF_ token; result.errors / warnings
//     auto tokens = trellan::lexer::tokenize_cobol(text);  // throws LexerError
//
// A caller that runs its own text passes between normalisation and lexing
// (the parser facade) takes the same road by hand:
//     if (!free_form && preprocess::_detect_fixed_format(text)) {
//         text = preprocess::normalize_fixed_format(platform::split_lines(text), warnings);
//         ... passes on `text` ...
//         CobolLexer lexer(std::move(text), filename, dialect, /*free_form=*/true);
//     } else {
//         CobolLexer lexer(std::move(text), filename, dialect, free_form);
//     }
//     lexer.tokenize(); tokens = lexer.take_tokens(); errors = lexer.take_errors(); ...
//
// Positions given to and returned by the public scanner methods count
// characters (code points) of their text; every SourceLocation counts line
// and column from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/parse_options.h"
#include "lexer/token.h"
#include "lexer/vocabulary.h"
#include "models/source_location.h"

namespace trellan::lexer {

struct TokenizeResult;
struct FixedFormatPasses;

class CobolLexer {
public:
    explicit CobolLexer(std::string source, std::string filename = "<string>",
                        models::DialectType dialect = models::DialectType::IBM_ENTERPRISE, bool free_form = false);
    // The physical lines are views into the source held here.
    CobolLexer(const CobolLexer&) = delete;
    CobolLexer& operator=(const CobolLexer&) = delete;

    const std::string& source() const { return source_; }
    const std::string& filename() const { return filename_; }
    models::DialectType dialect() const { return dialect_; }
    const std::vector<std::string_view>& lines() const { return lines_; }
    bool free_form() const { return free_form_; }

    // Tokenizes every physical line (free form or fixed form, by the flag)
    // and returns the token list, which ends with EOF_. Each run starts
    // afresh: tokens, errors, warnings and any open literal are reset.
    const std::vector<Token>& tokenize();
    // Runs tokenize() when no tokens are held yet.
    const std::vector<Token>& get_tokens();
    const std::vector<LexerError>& get_errors() const { return errors_; }
    bool has_errors() const { return !errors_.empty(); }
    const std::vector<std::string>& get_warnings() const { return warnings_; }
    bool has_warnings() const { return !warnings_.empty(); }
    // Streaming: the same tokens as tokenize(), a few lines at a time, so
    // that a reader need not hold the whole list. begin_stream() starts
    // afresh as tokenize() does; each lex_next() appends to `out` the tokens
    // of the next lines, at least `min_tokens` of them unless the input ends
    // first, and returns false once everything (EOF_ last) has been handed
    // on. Errors and warnings are complete after the last call.
    void begin_stream();
    bool lex_next(std::vector<Token>& out, std::size_t min_tokens);
    // True once lex_next() has handed on EOF_.
    bool stream_done() const { return stream_done_; }
    // Lets go of the text and its lines once nothing more is to be lexed
    // (source() and lines() are empty afterwards).
    void release_text();
    // Hand the results over without copying; the lexer's lists are left empty.
    std::vector<Token> take_tokens() { return std::move(tokens_); }
    std::vector<LexerError> take_errors() { return std::move(errors_); }
    std::vector<std::string> take_warnings() { return std::move(warnings_); }

    // DECIMAL-POINT IS COMMA: numeric literals take the comma as their
    // decimal point, and a period is only ever a separator. Set before
    // tokenize().
    void set_decimal_point_comma(bool on) { decimal_point_comma_ = on; }
    bool decimal_point_comma() const { return decimal_point_comma_; }

    // True when the word, upper-cased and stripped, is a figurative constant.
    bool _is_figurative_constant(std::string_view word) const;

    // ---- Character-stream reading over the whole source (a cursor that
    // nothing else moves). Counters count from 0, in characters.
    std::int64_t current_line() const { return current_line_; }
    std::int64_t current_column() const { return current_column_; }
    std::int64_t current_pos() const { return current_pos_; }
    models::SourceLocation get_current_location() const;
    std::optional<char32_t> peek_char(std::int64_t offset = 0) const;
    std::optional<char32_t> advance_char();
    void skip_whitespace();
    Token read_string_literal(char32_t quote_char);
    Token read_numeric_literal();
    Token read_identifier();
    Token read_comment();

    // ---- Line scanner. `line_num` is the 0-based index into lines();
    // `start_col` the 1-based column of the first character of `text`.
    std::vector<Token> tokenize_program_text(std::string_view text, std::int64_t line_num, std::int64_t start_col);
    std::vector<Token> handle_cobol_line_format(std::string_view line, std::int64_t line_num);
    // Carries the open literal through one more line's program text:
    // (closed, the literal's token and the tokens after it).
    std::pair<bool, std::vector<Token>> _continue_multiline_string(std::string_view program_text,
                                                                   std::int64_t line_num);
    std::pair<Token, std::int64_t> read_word_from_text(std::string_view text, std::int64_t start_pos,
                                                       std::int64_t line_num, std::int64_t start_col) const;
    std::pair<Token, std::int64_t> read_number_from_text(std::string_view text, std::int64_t start_pos,
                                                         std::int64_t line_num, std::int64_t start_col) const;
    std::pair<std::optional<TokenType>, std::int64_t> check_division_header(std::string_view text,
                                                                            std::int64_t start_pos) const;
    std::optional<std::pair<Token, std::int64_t>> read_prefixed_literal_from_text(std::string_view text,
                                                                                  std::int64_t start_pos,
                                                                                  std::int64_t line_num,
                                                                                  std::int64_t start_col);
    struct SingleLineString {
        std::optional<Token> token;
        std::int64_t new_pos = 0;
        bool unterminated = false;
    };
    SingleLineString _try_single_line_string(std::string_view text, std::int64_t start_pos, std::int64_t line_num,
                                             std::int64_t start_col) const;
    std::pair<Token, std::int64_t> read_string_from_text(std::string_view text, std::int64_t start_pos,
                                                         std::int64_t line_num, std::int64_t start_col);
    static std::string _compress_doubled_quotes(std::string_view text, char32_t quote_char);

    // The literal carried over from an earlier line (fixed form).
    std::optional<char32_t> open_string_quote() const {
        return open_quote_ ? std::optional<char32_t>(static_cast<char32_t>(open_quote_)) : std::nullopt;
    }
    const std::vector<std::string>& open_string_value() const { return open_value_; }
    const std::optional<models::SourceLocation>& open_string_location() const { return open_location_; }

    // The column where each line's program text begins in free-form
    // lexing: 8 for fixed-format text normalised with its columns kept
    // (columns 1-7 are blanks there), 1 otherwise. An EXEC block's text
    // takes each line from this column.
    void set_code_column(std::int64_t column) { code_column_ = column < 1 ? 1 : column; }
    std::int64_t code_column() const { return code_column_; }

private:
    friend TokenizeResult _tokenize_source_with(const FixedFormatPasses&, std::string_view, std::string_view,
                                                models::DialectType, bool, bool);
    // The driver; `comments` (ordered by line, may be null) are placed
    // before the first token of a later line, as _merge_comment_tokens does.
    void run(std::vector<Token>* comments);
    void reset_run();
    // Appends the tokens of line `i` (and its NEWLINE) to tokens_.
    void lex_line(std::size_t i);
    // Closes what the last line left open.
    void finish_run();
    void hand_on(std::vector<Token>& out);

    // Internal positions are byte offsets into the text, with the column
    // (1-based, in characters) kept beside them.
    struct Pos {
        std::size_t b;
        std::int64_t col;
    };

    void scan_text(std::string_view text, std::int64_t line_num, std::int64_t start_col, std::vector<Token>& out);
    void handle_line(std::string_view line, std::int64_t line_num, std::vector<Token>& out);
    bool continue_open(std::string_view program_text, std::int64_t line_num, std::vector<Token>& out);
    Pos read_word(std::string_view text, Pos p, std::int64_t line_num, std::vector<Token>& out) const;
    Pos read_number(std::string_view text, Pos p, std::int64_t line_num, std::vector<Token>& out) const;
    std::optional<std::pair<TokenType, std::size_t>> division_header(std::string_view text, std::size_t b) const;
    bool read_prefixed(std::string_view text, Pos p, std::int64_t line_num, std::vector<Token>& out, Pos& next);
    // Reads a literal opening at p; on success stores the content and the
    // position after the closing quote.
    static bool single_line_string(std::string_view text, Pos p, std::string& content, Pos& next);
    bool is_continuation_line(std::int64_t index) const;
    std::string_view line_at(std::int64_t index) const;
    void open_literal(char quote, models::SourceLocation loc);
    void reset_open_literal();
    void close_open_literal_at_end();

    // ---- EXEC blocks (exec_block.cpp). From the word after EXEC to
    // END-EXEC the text is not COBOL: it becomes one EXEC_TEXT token, as
    // written, placed right after the kind word (SQL, CICS, DLI, ...).
    struct ExecBlock {
        bool open = false;
        bool sql = false;  // "--" opens a comment that runs to the end of its line
        std::string kind;  // the kind word, upper-cased
        models::SourceLocation exec_location;
        models::SourceLocation kind_location;
        models::SourceLocation text_location;  // of the first character that is not blank
        bool located = false;
        std::vector<Token>* out = nullptr;  // holds the EXEC_TEXT token
        std::size_t token_index = 0;
        std::string text;
        char quote = 0;       // literal open where the scan starts
        char line_quote = 0;  // literal open at the end of the last line
        std::int64_t last_line_chars = 0;  // program-text characters of that line
    };
    // Called with the position after an EXEC word of `text`: when a word
    // follows on the line, opens the block and scans the rest of the line.
    // Returns where the ordinary scan goes on: `after_exec` when no block
    // opens, the end of END-EXEC when the block closes on this line, the
    // end of the text otherwise.
    Pos open_exec_block(std::string_view text, Pos after_exec, std::int64_t line_num, std::vector<Token>& out);
    // After an EXEC that ended the last line: when this line's program text
    // (from `start_col`) begins with SQL, SQLIMS, CICS or DLI, opens the
    // block (the line end after EXEC goes) and scans the line; false when
    // the line is the caller's to scan.
    bool open_split_exec_block(std::string_view text, std::int64_t line_num, std::int64_t start_col,
                               std::vector<Token>& out);
    // One more line of the open block (its program text from `start_col`;
    // `strip` leading blank columns that are no program text). False when
    // the line holds a division header, which ends the block before it:
    // the line is then the caller's to scan.
    bool exec_block_line(std::string_view text, std::int64_t line_num, std::int64_t start_col, bool continuation,
                         std::int64_t strip, std::vector<Token>& out);
    // Adds the text from `from` up to END-EXEC (or the end of the line) to
    // the block; returns the position after END-EXEC when found.
    std::optional<Pos> exec_block_segment(std::string_view text, Pos from, std::int64_t line_num,
                                          std::vector<Token>& out);
    // Stores the block's text in its token; a block that END-EXEC did not
    // close gets one error at its EXEC when `report`.
    void close_exec_block(bool terminated, bool report = true);

    std::string source_;
    std::string filename_;
    models::DialectType dialect_;
    std::vector<std::string_view> lines_;
    std::int64_t current_line_ = 0;
    std::int64_t current_column_ = 0;
    std::int64_t current_pos_ = 0;
    std::size_t cursor_byte_ = 0;
    std::vector<Token> tokens_;
    // Streaming: the next line to lex, and whether EOF_ was handed on.
    std::size_t stream_line_ = 0;
    bool stream_done_ = false;
    std::vector<LexerError> errors_;
    std::vector<std::string> warnings_;
    bool free_form_ = false;
    bool decimal_point_comma_ = false;
    char open_quote_ = 0;
    std::vector<std::string> open_value_;
    std::optional<models::SourceLocation> open_location_;
    ExecBlock exec_;
    // An EXEC word ended its line: the block may open with the kind word at
    // the start of the next line that holds program text.
    bool exec_at_line_end_ = false;
    std::int64_t code_column_ = 1;
};

// Word and number boundaries as the scanner reads them, for readers that
// pick words out of source text themselves. Offsets are bytes of `text`.
//
// A word is a run of letters (any script), digits, "-" and "_"; it starts
// at a letter, at "_", or at digits for which digits_start_word holds.
// The run of digits at `b` opens a word (01-REC, 3RD), not a number: it is
// followed by "-" and a letter, or by a letter that does not open an
// exponent (1E5 and 2E-3 are numbers).
bool digits_start_word(std::string_view text, std::size_t b);
// The offset just past the word that starts at `b`.
std::size_t word_end(std::string_view text, std::size_t b);
// The offset just past the numeric literal that starts at `b` (digits,
// one decimal point followed by a digit, one exponent letter with its
// optional sign); the decimal point is "," under DECIMAL-POINT IS COMMA.
std::size_t number_end(std::string_view text, std::size_t b, bool decimal_point_comma = false);

// The three results of one tokenizing run.
struct TokenizeResult {
    std::vector<Token> tokens;
    std::vector<LexerError> errors;
    std::vector<std::string> warnings;
};

// The parser pipeline's tokenizer. Unless `free_form`, text detected as
// fixed format is normalised to free form (columns kept) and lexed in free
// form, with the comment lines rebuilt as COMMENT tokens when
// `keep_comments`; other text is lexed as given (fixed column rules when
// `free_form` is false). Never throws for lexical problems.
TokenizeResult _tokenize_source(std::string_view source, std::string_view filename = "<string>",
                                models::DialectType dialect = models::DialectType::IBM_ENTERPRISE, bool free_form = false,
                                bool keep_comments = true);

// True when the text holds the SPECIAL-NAMES clause DECIMAL-POINT [IS]
// COMMA (in any letter case, outside a "*>" comment).
bool declares_decimal_point_comma(std::string_view text);

// The tokens of _tokenize_source; throws its first error.
std::vector<Token> tokenize_cobol(std::string_view source, std::string_view filename = "<string>",
                                  models::DialectType dialect = models::DialectType::IBM_ENTERPRISE, bool free_form = false,
                                  bool keep_comments = true);

// The format detection and normalisation the pipeline calls; replaceable so
// tests can check how the pipeline treats a normaliser that fails (a
// platform::ValueError on input it cannot normalise).
struct FixedFormatPasses {
    std::function<bool(std::string_view)> detect;
    std::function<std::string(const std::vector<std::string_view>&, std::vector<std::string>&, bool)> normalize;
    static FixedFormatPasses standard();
};
TokenizeResult _tokenize_source_with(const FixedFormatPasses& passes, std::string_view source,
                                     std::string_view filename = "<string>",
                                     models::DialectType dialect = models::DialectType::IBM_ENTERPRISE, bool free_form = false,
                                     bool keep_comments = true);

// Comment-line recovery for the normalisation path: COMMENT tokens for the
// comment, page-eject and debug lines of `physical_lines`, each placed on
// the empty line of `normalized` that stands for it.
std::vector<Token> _fixed_format_comment_tokens(const std::vector<std::string_view>& physical_lines,
                                                std::string_view normalized);
// Interleaves `comments` into `tokens` by line (a comment goes before the
// first token of a later line).
std::vector<Token> _merge_comment_tokens(std::vector<Token> tokens, std::vector<Token> comments);

}  // namespace trellan::lexer
