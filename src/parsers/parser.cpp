/*
 * Turns COBOL source into a tree of programs with errors, warnings and statistics. Text passes
 * first clean the source and bring fixed format to free form, the lexer makes tokens of the
 * result, and one loop reads the division headers, hands each division to its parser and keeps a
 * stack of open programs. The host object carries the message lists, the currency symbols and the
 * comment-entries from step to step. The text passes must come first, because they settle the
 * format and the code column the lexer is given. Tokens are lexed as the parsers ask for them,
 * except in a profiled run, which lexes the whole text beforehand.
 */
#include "parsers/parser.h"

#include <new>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <utility>

#include "lexer/lexer.h"
#include "lexer/word_set.h"
#include "parsers/divisions/base.h"
#include "parsers/divisions/data_division.h"
#include "parsers/divisions/environment.h"
#include "parsers/divisions/identification.h"
#include "parsers/divisions/procedure.h"
#include "parsers/source_origins.h"
#include "parsers/supplied_records.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "preprocess/compiler_directives.h"
#include "preprocess/copy_stripper.h"
#include "preprocess/fixed_format.h"
#include "preprocess/replace.h"
#include "preprocess/text_scan.h"
#include "profiling/alloc_tracer.h"
#include "profiling/scope.h"

namespace trellan::parsers {

using parsers::framework::ITokenStream;
using lexer::Token;
using lexer::TokenType;
using models::CobolDivision;
using models::CobolProgram;
using models::SourceLocation;
using platform::Json;

namespace {

// The words of a text that call for a record of the precompiler or the
// translator, met anywhere in any case.
struct TranslatorWords {
    bool sqlca = false;
    bool cics = false;
    // Matters only together with one of the other two words; met alone it leads to no supplied
    // record.
    bool commarea = false;
};

// Each of the three words holds a C: the scan goes from C to C, sixteen
// bytes at a time, and tries the word that would hold that C.
TranslatorWords translator_words(std::string_view text) {
    TranslatorWords found;
    auto word_char = [](char c) { return platform::ascii_alnum(c) || c == '-' || c == '_'; };
    const std::size_t n = text.size();
    // The whole word `upper` (upper case) starts at `at`, in any letter case.
    auto word_at = [&](std::size_t at, std::string_view upper) {
        if (at > n || n - at < upper.size()) return false;
        // Hyphen and underscore count as part of a word, so WS-SQLCA and SQLCA-X are no hits,
        // while SQLCA followed by a period is one.
        if (at > 0 && word_char(text[at - 1])) return false;
        const std::size_t after = at + upper.size();
        if (after < n && word_char(text[after])) return false;
        for (std::size_t k = 0; k < upper.size(); ++k)
            if (platform::ascii_upper(text[at + k]) != upper[k]) return false;
        return true;
    };
    for (std::size_t c = preprocess::scan::find_letter_either_case(text, 0, 'c'); c < n;
         c = preprocess::scan::find_letter_either_case(text, c + 1, 'c')) {
        found.cics |= word_at(c, "CICS");
        // The C is the fourth letter of SQLCA and DFHCOMMAREA, so the word would start three
        // places earlier: a C at offset 10 tests offset 7. Below offset 3 the unsigned subtraction
        // would wrap round. The second C of CICS is tried as a start too, but the letter before it
        // fails the word test.
        if (c >= 3) {
            found.sqlca |= word_at(c - 3, "SQLCA");
            found.commarea |= word_at(c - 3, "DFHCOMMAREA");
        }
        if (found.sqlca && found.cics && found.commarea) break;
    }
    return found;
}

// ---------------------------------------------------------------------------
// Division parsers

enum class DivisionKind { IDENTIFICATION, ENVIRONMENT, DATA, PROCEDURE };

const char* division_word(DivisionKind k) {
    switch (k) {
        case DivisionKind::IDENTIFICATION: return "IDENTIFICATION";
        case DivisionKind::ENVIRONMENT: return "ENVIRONMENT";
        case DivisionKind::DATA: return "DATA";
        case DivisionKind::PROCEDURE: return "PROCEDURE";
    }
    return "";
}

// Steps over a division whose parser is not part of the build: everything up
// to the next division header, END PROGRAM or the end, leaving an empty
// division node.
class SkippedDivisionParser : public divisions::BaseDivisionParser {
public:
    explicit SkippedDivisionParser(std::string name) { division_name = std::move(name); }
    std::unique_ptr<CobolDivision> parse_division_node(ITokenStream& stream, const Token&,
                                                       const SourceLocation& start) override {
        while (const Token* t = stream.peek(0)) {
            if (t->type == TokenType::EOF_ || divisions::at_division_boundary(stream) ||
                divisions::at_end_program(stream))
                break;
            stream.consume();
        }
        return std::make_unique<CobolDivision>(division_name, start);
    }
};

// The one place that says which parser reads which division.
std::unique_ptr<divisions::BaseDivisionParser> make_division_parser(DivisionKind kind) {
    switch (kind) {
        case DivisionKind::IDENTIFICATION: return std::make_unique<divisions::IdentificationDivisionParser>();
        case DivisionKind::ENVIRONMENT: return std::make_unique<divisions::EnvironmentDivisionParser>();
        case DivisionKind::DATA: return std::make_unique<divisions::DataDivisionParser>();
        case DivisionKind::PROCEDURE: return std::make_unique<divisions::ProcedureDivisionParser>();
    }
    // The caller uses the result without testing it, so a new division kind needs a case of its
    // own above.
    return nullptr;
}

// ---------------------------------------------------------------------------
// Token helpers

std::optional<DivisionKind> division_kind(const Token& t) {
    switch (t.type) {
        case TokenType::IDENTIFICATION_DIVISION: return DivisionKind::IDENTIFICATION;
        case TokenType::ENVIRONMENT_DIVISION: return DivisionKind::ENVIRONMENT;
        case TokenType::DATA_DIVISION: return DivisionKind::DATA;
        case TokenType::PROCEDURE_DIVISION: return DivisionKind::PROCEDURE;
        default: break;
    }
    // The token type did not settle it, so the first word of the text decides: "ID DIVISION" is
    // cut to "ID" and read as IDENTIFICATION.
    std::string_view v = t.value;
    if (const auto blank = v.find(' '); blank != std::string_view::npos) v = v.substr(0, blank);
    if (platform::iequals(v, "IDENTIFICATION") || platform::iequals(v, "ID")) return DivisionKind::IDENTIFICATION;
    if (platform::iequals(v, "ENVIRONMENT")) return DivisionKind::ENVIRONMENT;
    if (platform::iequals(v, "DATA")) return DivisionKind::DATA;
    if (platform::iequals(v, "PROCEDURE")) return DivisionKind::PROCEDURE;
    // With no kind, parse_programs drops the token as text outside any division.
    return std::nullopt;
}

void skip_newlines(ITokenStream& stream) {
    while (const Token* t = stream.peek(0)) {
        if (t->type != TokenType::NEWLINE) return;
        stream.consume();
    }
}

// Newlines in front are consumed even when the answer is no. That is what lets a header spread
// over several lines.
bool next_is(ITokenStream& stream, std::string_view word) {
    skip_newlines(stream);
    const Token* t = stream.peek(0);
    return t && platform::iequals(t->value, word);
}

// A token whose line is 0 gives an empty text, so the warning simply carries no position.
std::string line_part(const Token& t) {
    return t.location.line ? " at line " + t.location.line_text() : std::string();
}

// Consumes a division header at the current position: the header word, the
// word DIVISION (unless the header token holds it) and, for the PROCEDURE
// DIVISION, its USING and RETURNING phrases; then the period when it
// follows. USING and RETURNING operands go into `using_items` / `returning`,
// each USING operand with the BY phrase in force for it.
void consume_division_header(ITokenStream& stream, DivisionKind kind, std::vector<models::UsingParameter>& using_items,
                             std::optional<std::string>& returning) {
    const Token* head = stream.consume();
    // A header token such as "PROCEDURE DIVISION" holds a blank and is complete. A bare PROCEDURE
    // takes the word DIVISION from the next token, which may stand on a later line.
    if (head && head->value.find(' ') == std::string::npos && next_is(stream, "DIVISION")) stream.consume();
    if (kind == DivisionKind::PROCEDURE) {
        // Besides the period, the next division header, END PROGRAM and the end of the tokens stop
        // the operands, so a header without its period does not swallow the following division. A
        // false answer also means that there is a token, which the consume() calls below rely on.
        auto at_end = [&] {
            const Token* t = stream.peek(0);
            return !t || t->type == TokenType::EOF_ || t->value == "." || divisions::at_division_boundary(stream) ||
                   divisions::at_end_program(stream);
        };
        if (next_is(stream, "USING")) {
            stream.consume();
            // The mode holds until another phrase changes it: USING A BY VALUE B C records A by
            // REFERENCE, and B and C by VALUE.
            std::string mode = "REFERENCE";
            while (true) {
                skip_newlines(stream);
                if (at_end() || next_is(stream, "RETURNING")) break;
                const Token* t = stream.consume();
                const std::string u = platform::upper(t->value);
                if (u == "REFERENCE" || u == "VALUE" || u == "CONTENT") {
                    mode = u;
                    continue;
                }
                if (u == "BY" || u == "OPTIONAL" || t->value == ",") continue;
                using_items.push_back({t->value, mode});
            }
        }
        // Tested apart from USING, so RETURNING works with or without it. When the header ends
        // right after the word, `returning` stays unset.
        if (next_is(stream, "RETURNING")) {
            stream.consume();
            skip_newlines(stream);
            if (!at_end()) returning = stream.consume()->value;
        }
    }
    skip_newlines(stream);
    if (const Token* t = stream.peek(0); t && t->value == ".") stream.consume();
}

// The lexer as a token source for the division parsers: the tokens of a
// few lines at a time, without COMMENT and CONTINUATION tokens, traced
// through the line map of an expanded text as they are read.
class LexedTokens final : public framework::TokenSource {
public:
    LexedTokens(std::string text, const ParserOptions& options, bool free_form, bool normalized_fixed)
        : decimal_comma_(lexer::declares_decimal_point_comma(text)),
          lexer_(std::move(text), options.filename, options.dialect, free_form) {
        lexer_.set_decimal_point_comma(decimal_comma_);
        if (normalized_fixed) lexer_.set_code_column(8);
        if (options.line_map) cursor_.emplace(*options.line_map);
        lexer_.begin_stream();
    }

    // Appends one batch to `out` and closes the gaps left by dropped tokens; what `out` held
    // before is not touched. True does not promise a new token, since a batch of comments alone
    // adds none. False comes only from the lexer.
    bool pull(std::vector<Token>& out) override {
        TRELLAN_PROFILE_SCOPE("parser.lex");
        const std::size_t from = out.size();
        if (!lexer_.lex_next(out, kBatch)) return false;
        // The last batch: the text is not needed for the rest of the parse.
        if (lexer_.stream_done()) lexer_.release_text();
        std::size_t kept = from;
        for (std::size_t i = from; i < out.size(); ++i) {
            Token& t = out[i];
            if (t.type == TokenType::COMMENT || t.type == TokenType::CONTINUATION) continue;
            // Done before a parser sees the token, so that the parsers' messages already name real
            // lines and finish_lexing can leave them out of its own relocation.
            if (cursor_) cursor_->relocate(t.location);
            // Until the first dropped token both indexes are equal, and the test keeps a token
            // from being moved onto itself.
            if (kept != i) out[kept] = std::move(t);
            ++kept;
        }
        out.resize(kept);
        return true;
    }

    lexer::CobolLexer& lexer() { return lexer_; }

private:
    static constexpr std::size_t kBatch = 1024;
    // Must stay declared ahead of lexer_: members are initialised in this order, and the text has
    // to be searched for the decimal-point clause before it is moved into the lexer.
    bool decimal_comma_;
    lexer::CobolLexer lexer_;
    std::optional<preprocess::LineMap::Cursor> cursor_;
};

// Gives the tracer's peak while allocation tracing is on, otherwise the peak resident size of the
// process. The latter covers the process's whole life so far, not this parse alone. A failed call
// gives 0.
double peak_memory_mb() {
    if (profiling::tracing_is_on()) return static_cast<double>(profiling::traced_peak_bytes()) / (1024.0 * 1024.0);
    struct rusage usage {};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    // A value of 51200 gives 50.0.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

// ---------------------------------------------------------------------------
// Records

Json ParseStatistics::to_dict() const {
    Json doc = Json::object();
    doc["lines_processed"] = lines_processed;
    doc["tokens_processed"] = tokens_processed;
    doc["parse_time_seconds"] = parse_time_seconds;
    doc["memory_peak_mb"] = memory_peak_mb;
    return doc;
}

std::string error_text(const models::ParseError& error) {
    std::string text = error.message();
    if (error.line_number() && *error.line_number() != 0) {
        text += " at line " + std::to_string(*error.line_number());
        if (error.file()) text += " of " + *error.file();
        if (error.column()) text += ", column " + std::to_string(*error.column());
    }
    return text;
}

// Joins the texts with "; " in the order of the list; no errors give an empty string.
std::string ParseResult::errors_text() const {
    std::string out;
    for (const auto& e : errors) {
        if (!out.empty()) out += "; ";
        out += error_text(e);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Host

Trellan::Trellan(ParserOptions options) : options_(std::move(options)) {}

void Trellan::add_warning(std::string message) { warnings_.push_back(std::move(message)); }

void Trellan::add_error(const models::ParseError& error) { errors_.push_back(error); }

// Returns the text for the lexer and whether it is to be read as free form. On the way it sets the
// line count, the comment-entries and the normalised mark that later steps use, and adds its
// messages to the host's lists.
std::pair<std::string, bool> Trellan::run_text_passes(std::string_view source) {
    TRELLAN_PROFILE_SCOPE("parser.text_passes");
    source_lines_.reset();
    // Asked of the untouched source, because the next pass may remove the directive that declares
    // the format.
    bool free_form = options_.free_form || preprocess::declares_free_format(source);
    bool fixed_columns = false;
    // Each pass hands its input on when it changes nothing: `current` is the
    // text so far, in the source or in the last pass's own text.
    std::string text;
    std::string_view current = source;
    if (std::optional<std::string> stripped = preprocess::strip_compiler_directives_if_any(source)) {
        text = std::move(*stripped);
        current = text;
    }
    // Detection and the column rules read a fixed-format line with its tabs
    // expanded; the normaliser expands them itself, so that it knows which
    // lines held them.
    const bool fixed = !free_form && preprocess::_detect_fixed_format(current);
    if (!free_form && current.find('\t') != std::string_view::npos) {
        const std::optional<int> width = options_.reading.tab_width;
        // `current` may point into `text`: the new string is complete before the assignment
        // replaces the old one, and `current` must then be set afresh.
        text = fixed ? preprocess::expand_file_tabs(current, options_.filename, width, warnings_)
                     : preprocess::expand_tabs_in_lines(current, width ? static_cast<std::size_t>(*width) : 8);
        current = text;
    }
    if (fixed) {
        // These views may point into `text` too. The normaliser therefore writes to a string of
        // its own, which is moved into `text` only after the last use of the views.
        const std::vector<std::string_view> physical = platform::split_lines(current);
        source_lines_ = physical.size();
        std::vector<std::string> normalize_warnings;
        std::string normalized;
        try {
            normalized = preprocess::normalize_fixed_format(physical, normalize_warnings, true);
        } catch (const platform::ValueError& e) {
            errors_.emplace_back(e.what(), static_cast<long>(std::max<std::size_t>(1, physical.size())), 1L);
            normalize_warnings.clear();
            normalized = preprocess::normalize_fixed_format(physical, normalize_warnings, false);
        }
        for (auto& w : normalize_warnings) warnings_.push_back(std::move(w));
        text = std::move(normalized);
        // From here on the lexer is told free form although the source was fixed. The two marks
        // below keep that origin known: one for the comment-entry search, the other for the
        // lexer's code column.
        free_form = true;
        fixed_columns = true;
        normalized_fixed_ = true;
    } else if (current.data() == source.data()) {
        // Reached when no pass made a text of its own: `current` is still the caller's source and
        // `text` is empty. After a directive or tab pass, `text` already holds the right string
        // and needs no copy.
        text.assign(source);
    }
    // Comment-entries are free text: no COPY, REPLACE or lexer reads them.
    comment_entries_ = preprocess::find_comment_entries(text, fixed_columns);
    preprocess::blank_comment_entries(text, comment_entries_);
    // The flag states that the comment-entries are blank by now, so this call has to stay behind
    // the blanking.
    preprocess::strip_unexpanded_copy_statements_in_place(text, &warnings_, /*comment_entries_blanked=*/true);
    preprocess::apply_replace_statements_in_place(text, &warnings_);
    return {std::move(text), free_form};
}

// Used for a profiled parse: lexes everything in one go and puts the lexer's messages straight
// behind those of the text passes. The decimal-point clause is looked for before the text is moved
// away.
std::vector<Token> Trellan::lex(std::string text, bool free_form) {
    TRELLAN_PROFILE_SCOPE("parser.lex");
    const bool decimal_comma = lexer::declares_decimal_point_comma(text);
    lexer::CobolLexer lexer(std::move(text), options_.filename, options_.dialect, free_form);
    lexer.set_decimal_point_comma(decimal_comma);
    if (normalized_fixed_) lexer.set_code_column(8);
    lexer.tokenize();
    std::vector<Token> tokens = lexer.take_tokens();
    for (auto& e : lexer.take_errors()) errors_.push_back(models::ParseError(e.message(), e.line_number(), e.column()));
    for (auto& w : lexer.take_warnings()) warnings_.push_back(std::move(w));
    std::erase_if(tokens, [](const Token& t) {
        return t.type == TokenType::COMMENT || t.type == TokenType::CONTINUATION;
    });
    // At this point the lists hold messages of the text passes and the lexer alone, whose lines
    // count the expanded text. The parsers' messages come later, from tokens already relocated,
    // and must not go through the map a second time.
    if (options_.line_map) {
        relocate_tokens(tokens, *options_.line_map);
        relocate_errors(errors_, *options_.line_map);
        relocate_warnings(warnings_, *options_.line_map);
    }
    return tokens;
}

// Each round looks at the next token: blanks and periods are skipped, END PROGRAM closes programs,
// a header has one division parsed, and other tokens are dropped. Returns the first program closed
// at the outermost level, or null when no program was opened.
std::unique_ptr<CobolProgram> Trellan::parse_programs(ITokenStream& stream) {
    TRELLAN_PROFILE_SCOPE("parser.parse_programs");
    // Programs are attached to their container when they are closed, so a
    // deep nesting never walks a long chain of ancestors.
    std::unique_ptr<CobolProgram> root;
    std::vector<std::unique_ptr<CobolProgram>> open;  // innermost last
    std::size_t last_dropped = static_cast<std::size_t>(-1);

    auto close_innermost = [&] {
        // With B open inside A, closing moves B into A. For two consecutive programs A and B, A
        // becomes the root when it closes, and B, closed later with nothing open, is attached to
        // A.
        std::unique_ptr<CobolProgram> program = std::move(open.back());
        open.pop_back();
        if (!open.empty())
            open.back()->add_contained_program(std::move(program));
        else if (!root)
            root = std::move(program);
        else
            root->add_contained_program(std::move(program));
    };
    auto start_program = [&](std::string name, const SourceLocation& loc) {
        open.push_back(std::make_unique<CobolProgram>(std::move(name), loc));
        return open.back().get();
    };

    while (!stream.is_empty()) {
        const Token* t = stream.peek(0);
        if (!t) break;
        if (t->type == TokenType::EOF_ || divisions::is_blank_token(*t) || t->value == ".") {
            stream.consume();
            continue;
        }
        const std::size_t at = stream.position();

        if (divisions::at_end_program(stream)) {
            // A copy, because the stream may drop a token once it is consumed, and the warnings
            // below still need its line.
            const Token end = *t;
            stream.consume();
            skip_newlines(stream);
            stream.consume();  // PROGRAM
            skip_newlines(stream);
            std::string name;
            // A missing name leaves `name` empty, which then matches only an open program that has
            // no name either.
            if (const Token* n = stream.peek(0);
                n && n->value != "." && n->type != TokenType::EOF_ && !divisions::at_division_boundary(stream)) {
                name = n->value;
                stream.consume();
            }
            skip_newlines(stream);
            if (const Token* p = stream.peek(0); p && p->value == ".") stream.consume();
            if (open.empty()) {
                add_warning("END PROGRAM " + name + line_part(end) + " without an open program ignored");
                continue;
            }
            std::size_t match = open.size();
            // Searched from the innermost outwards, so of two open programs with the same name the
            // inner one is closed.
            for (std::size_t i = open.size(); i-- > 0;) {
                if (platform::iequals(open[i]->program_name, name)) {
                    match = i;
                    break;
                }
            }
            if (match == open.size()) {
                add_warning("END PROGRAM " + name + line_part(end) + " does not name the open program " +
                            open.back()->program_name + "; it is closed");
                close_innermost();
            } else {
                // With A, B and C open, END PROGRAM A finds index 0 and closes C, B and A in that
                // order. The warning names C, the innermost.
                if (match + 1 < open.size())
                    add_warning("END PROGRAM " + name + line_part(end) + " also closes " +
                                open.back()->program_name + ", which has no END PROGRAM of its own");
                while (open.size() > match) close_innermost();
            }
            continue;
        }

        // The word alone is not enough, since division_kind also accepts a lone DATA or ID; it is
        // asked only where a division header stands.
        const bool header = divisions::at_division_boundary(stream);
        const std::optional<DivisionKind> kind = header ? division_kind(*t) : std::nullopt;
        if (!kind) {
            if (last_dropped + 1 != at)
                add_warning("Unexpected token '" + t->value + "'" + line_part(*t) + " outside any division skipped");
            last_dropped = at;
            stream.consume();
            continue;
        }

        // Copied before the header is consumed, for its line and location are used until the end
        // of the round.
        const Token header_token = *t;
        std::vector<models::UsingParameter> using_items;
        std::optional<std::string> returning;
        consume_division_header(stream, *kind, using_items, returning);

        // When the stream does hold an END PROGRAM, the open programs stay open here, and the new
        // program becomes contained in the innermost of them.
        if (*kind == DivisionKind::IDENTIFICATION) {
            // Without any END PROGRAM, each IDENTIFICATION DIVISION starts a
            // consecutive program.
            if (!open.empty() && !stream.contains_end_program())
                while (!open.empty()) close_innermost();
            // Cleared only when an outermost program begins. A contained program starts with the
            // symbols last read, and its DATA DIVISION uses them unless its own ENVIRONMENT
            // DIVISION brings others.
            if (open.empty()) currency_symbols_.clear();
        } else if (open.empty()) {
            add_warning(std::string(division_word(*kind)) + " DIVISION" + line_part(header_token) +
                        " outside a program: a program without IDENTIFICATION DIVISION is assumed");
            // The steps below use the innermost open program without a test, so one has to exist
            // before the division is parsed.
            start_program("", header_token.location);
        }

        auto parser = make_division_parser(*kind);
        parser->host = this;
        if (auto* data = dynamic_cast<divisions::DataDivisionParser*>(parser.get()))
            data->currency_symbols = currency_symbols_;
        std::unique_ptr<CobolDivision> division;
        try {
            // An IDENTIFICATION DIVISION has no program yet: its name comes out of this very
            // division, and the program is opened further down.
            if (*kind != DivisionKind::IDENTIFICATION) current_program_ = open.back().get();
            division = parser->parse_division_node(stream, header_token, header_token.location);
        } catch (const models::ParseError& e) {
            // Under FAIL_FAST the error ends the whole parse and is recorded in parse(). Otherwise
            // it is recorded here, `division` stays null, and the loop goes on at the next header.
            if (options_.error_recovery == models::ErrorRecoveryMode::FAIL_FAST) throw;
            add_error(e);
        } catch (const std::bad_alloc&) {
            // Running out of memory is the run's failure, not the program's.
            throw;
        } catch (const std::exception& e) {
            // Wrapped as a ParseError, the one type parse() catches, so that under FAIL_FAST it
            // still ends up in the result instead of leaving through the caller.
            models::ParseError wrapped(std::string("Unexpected failure while parsing the ") + division_word(*kind) +
                                         " DIVISION: " + e.what(),
                                     header_token.location);
            if (options_.error_recovery == models::ErrorRecoveryMode::FAIL_FAST) throw wrapped;
            add_error(wrapped);
        }
        // Stands after the try block, so symbols read before a recovered failure still count. An
        // empty set leaves the earlier symbols in force.
        if (const auto* environment = dynamic_cast<const divisions::EnvironmentDivisionParser*>(parser.get());
            environment && !environment->currency_symbols().empty())
            currency_symbols_ = environment->currency_symbols();
        if (!division) {
            // Go on at the next division (or program end).
            while (const Token* r = stream.peek(0)) {
                if (r->type == TokenType::EOF_ || divisions::at_division_boundary(stream) ||
                    divisions::at_end_program(stream))
                    break;
                stream.consume();
            }
            // An empty division takes the place of the failed one. After a failed IDENTIFICATION
            // DIVISION a program is therefore still opened, and the divisions that follow have a
            // place to go.
            division = std::make_unique<CobolDivision>(division_word(*kind), header_token.location);
        }
        if (*kind == DivisionKind::PROCEDURE && (!using_items.empty() || returning)) {
            if (!using_items.empty()) {
                std::vector<std::string> names;
                names.reserve(using_items.size());
                // The names are copied before the list is moved into the division. The metadata
                // holds names alone; the passing modes are found in `using_parameters`.
                for (const models::UsingParameter& p : using_items) names.push_back(p.name);
                division->set_metadata("using_parameters", Json(names));
                division->using_parameters = std::move(using_items);
            }
            if (returning) division->set_metadata("returning", *returning);
        }

        if (*kind == DivisionKind::IDENTIFICATION) {
            // A division without a textual program id opens a program with an empty name.
            const Json id = division->get_metadata("program_id");
            start_program(id.is_string() ? id.get<std::string>() : std::string(), header_token.location);
        }
        CobolProgram* program = open.back().get();
        if (program->has_division(division_word(*kind)))
            add_warning(std::string("Second ") + division_word(*kind) + " DIVISION" + line_part(header_token) +
                        " in program " + program->program_name + " replaces the first");
        program->add_division(std::move(division));
        current_program_ = nullptr;
        if (stream.position() == at) stream.consume();  // never stand still
    }
    current_program_ = nullptr;
    while (!open.empty()) close_innermost();
    return root;
}

// Puts the comment-entry texts, blanked before lexing, back as metadata of the IDENTIFICATION
// DIVISION whose header line they were recorded with. The programs are walked with a list instead
// of recursion, so deep nesting uses no call stack.
void Trellan::restore_comment_entries(CobolProgram& root) const {
    std::vector<CobolProgram*> programs{&root};
    while (!programs.empty()) {
        CobolProgram* program = programs.back();
        programs.pop_back();
        for (CobolProgram* inner : program->contained_programs()) programs.push_back(inner);
        CobolDivision* id = program->identification_division();
        if (!id || !id->location) continue;
        const auto line = static_cast<std::size_t>(id->location->line);
        for (const preprocess::CommentEntry& e : comment_entries_) {
            if (e.division_line != line) continue;
            // The metadata key is the paragraph name in lower case with underscores: DATE-WRITTEN
            // becomes date_written.
            std::string key = platform::lower(e.paragraph);
            std::replace(key.begin(), key.end(), '-', '_');
            id->set_metadata(key, e.text);
        }
    }
}

// Parses while lexing. `token_count` is set both on a normal return and when a ParseError passes
// through, and covers the whole text in either case.
std::unique_ptr<CobolProgram> Trellan::parse_streamed(std::string text, bool free_form, std::int64_t& token_count) {
    // The division parsers read the tokens as the lexer makes them, and the
    // stream drops what they are done with. The messages keep the order of
    // the passes: the text passes', the lexer's, then the parsers'.
    LexedTokens lexed(std::move(text), options_, free_form, normalized_fixed_);
    // The earlier messages are set aside, so that while the parse runs the host's lists collect
    // only what is added from here on; finish_lexing puts the parts together and, as it moves
    // them, may run only once.
    std::vector<models::ParseError> pass_errors = std::exchange(errors_, {});
    std::vector<std::string> pass_warnings = std::exchange(warnings_, {});
    ITokenStream stream(lexed);
    stream.host = this;
    // Reads what is left once the parsers stop, then puts the messages in
    // order.
    auto finish_lexing = [&] {
        // Comes first because the lexer's messages and the token count are complete only when the
        // remaining text is read, which matters after an early stop.
        stream.drain();
        token_count = static_cast<std::int64_t>(stream.token_count());
        std::vector<models::ParseError> parser_errors = std::exchange(errors_, std::move(pass_errors));
        std::vector<std::string> parser_warnings = std::exchange(warnings_, std::move(pass_warnings));
        for (auto& e : lexed.lexer().take_errors())
            errors_.push_back(models::ParseError(e.message(), e.line_number(), e.column()));
        for (auto& w : lexed.lexer().take_warnings()) warnings_.push_back(std::move(w));
        // Relocates the messages of the text passes and the lexer. The parsers' messages are added
        // below this step because their tokens were relocated in pull().
        if (options_.line_map) {
            relocate_errors(errors_, *options_.line_map);
            relocate_warnings(warnings_, *options_.line_map);
        }
        for (auto& e : parser_errors) errors_.push_back(std::move(e));
        for (auto& w : parser_warnings) warnings_.push_back(std::move(w));
    };
    std::unique_ptr<CobolProgram> root;
    try {
        root = parse_programs(stream);
    } catch (const models::ParseError&) {
        // Put in order before the error goes on, so that parse() can add the fatal error at the
        // very end of the list.
        finish_lexing();
        throw;
    }
    finish_lexing();
    return root;
}

// Runs the passes, the lexer and the parsers over one source and gathers the result. Only a
// ParseError is turned into a failed result; other exceptions, such as running out of memory, go
// on to the caller.
ParseResult Trellan::parse(std::string_view source) {
    TRELLAN_PROFILE_SCOPE("parser.parse_cobol");
    const auto started = std::chrono::steady_clock::now();
    ParseResult result;
    std::int64_t token_count = 0;
    try {
        auto [text, free_form] = run_text_passes(source);
        // Has to happen before the text is moved into the lexer. Comment-entries are blank by now,
        // so a CICS or SQLCA written in one does not count.
        const TranslatorWords words = translator_words(text);
        if (profiling::profile_is_being_taken()) {
            // A profiled parse lexes the whole text first, so that the
            // profile shows the lexer as one call of its own.
            ITokenStream stream(lex(std::move(text), free_form));
            stream.host = this;
            token_count = static_cast<std::int64_t>(stream.token_count());
            result.ast = parse_programs(stream);
        } else {
            result.ast = parse_streamed(std::move(text), free_form, token_count);
        }
        if (result.ast && !comment_entries_.empty()) restore_comment_entries(*result.ast);
        if (result.ast && (words.sqlca || words.cics))
            supply_translator_records(*result.ast, words.commarea, warnings_);
    } catch (const models::ParseError& e) {
        // FAIL_FAST: the parse ends at its first parser error.
        current_program_ = nullptr;
        result.ast.reset();
        errors_.push_back(e);
    }
    result.errors = std::move(errors_);
    result.warnings = std::move(warnings_);
    // Warnings do not count against success. A recovered error gives both a tree and a false value
    // here, so callers can still use the tree.
    result.success = result.ast != nullptr && result.errors.empty();
    ParseStatistics stats;
    // The count is kept only for fixed-format text, which was split into lines anyway; for other
    // text the lines of the source are counted here.
    stats.lines_processed = static_cast<std::int64_t>(source_lines_ ? *source_lines_ : platform::count_lines(source));
    stats.tokens_processed = token_count;
    stats.parse_time_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    stats.memory_peak_mb = peak_memory_mb();
    result.statistics = stats;
    return result;
}

// ---------------------------------------------------------------------------
// Entry points

ParseResult parse_cobol(std::string_view source, const ParserOptions& options) {
    // A new host for each call, so no message, currency symbol or format mark carries over from
    // one source to the next.
    Trellan host(options);
    return host.parse(source);
}

ParseResult parse_cobol(std::string_view source, std::string filename, models::DialectType dialect,
                        models::ErrorRecoveryMode error_recovery, bool free_form) {
    ParserOptions options;
    options.filename = std::move(filename);
    options.dialect = dialect;
    options.error_recovery = error_recovery;
    options.free_form = free_form;
    return parse_cobol(source, options);
}

// Reads a file as valid UTF-8 with plain line feeds. Bytes that are already valid are kept as they
// are; otherwise they go through the sanitiser.
std::string read_cobol_source(const std::string& path) {
    std::string bytes = platform::read_input_file(path);
    std::string text = platform::is_valid_utf8(bytes) ? std::move(bytes) : platform::sanitize_utf8(bytes);
    if (text.find('\r') != std::string::npos) {
        std::string lf;
        lf.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                lf.push_back('\n');
                // Skips the second half of a CR LF pair, so it counts as one line end: "A\r\nB\rC"
                // becomes "A\nB\nC". A doubled line feed would shift the line numbers of messages.
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                lf.push_back(text[i]);
            }
        }
        text = std::move(lf);
    }
    return text;
}

ParseResult parse_cobol_file(const std::string& path, ParserOptions options) {
    const std::string text = read_cobol_source(path);
    // "<string>" is taken to mean that no name was chosen and gives way to the path; another name
    // set by the caller is kept for the messages.
    if (options.filename == "<string>") options.filename = path;
    return parse_cobol(text, options);
}

}  // namespace trellan::parsers
