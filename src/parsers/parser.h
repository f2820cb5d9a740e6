// The parser facade: source text in, program tree out.
//
//     auto result = trellan::parsers::parse_cobol(text, {.filename = "PROG.cbl"});
//     if (result.ast) ... result.ast->program_name ...
//     for (const auto& e : result.errors) std::cerr << parsers::error_text(e) << '\n';
//
// The road of one parse: PROCESS/CBL directive lines blanked on the text as
// read; fixed-format normalisation (unless free form; columns kept); COPY
// statements left un-expanded blanked; REPLACE applied; the text lexed as the
// tokenize pipeline lexes it; COMMENT and CONTINUATION tokens dropped
// (NEWLINE and EOF stay); then the division parsers. Every pass keeps the
// line count, so every line number names the user's line. The passes' and
// the parsers' warnings go into the result's warnings, in that order.
//
// Programs: the first program of the source is the result's tree; every
// further program unit is added to the program that contains it (a program
// met before its container's END PROGRAM) or, for consecutive programs, to
// the first program, in source order (CobolProgram::contained_programs).
// When the source has no END PROGRAM at all, each IDENTIFICATION DIVISION
// starts a consecutive program.
//
// Source problems never throw: lexical problems are errors of the result,
// recoverable problems warnings. Under COLLECT_ALL an error raised while a
// division is parsed is recorded and the parse goes on at the next division;
// under FAIL_FAST it ends the parse: no tree, that error alone among the
// parser errors.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/parse_error.h"
#include "parsers/framework/interfaces.h"
#include "models/parse_options.h"
#include "lexer/token.h"
#include "models/program.h"
#include "platform/json.h"
#include "preprocess/comment_entries.h"
#include "preprocess/line_map.h"
#include "preprocess/models.h"

namespace trellan::parsers {

struct ParserOptions {
    std::string filename = "<string>";
    models::DialectType dialect = models::DialectType::IBM_ENTERPRISE;
    models::ErrorRecoveryMode error_recovery = models::ErrorRecoveryMode::COLLECT_ALL;
    // Free-form reference format: no format detection, no normalisation.
    bool free_form = false;
    // Where each line of the source really is, when it is an expanded text
    // with copybooks spliced in (parsers/source_origins.h); the caller keeps
    // it alive for the parse. Null: every line is the file's own.
    const preprocess::LineMap* line_map = nullptr;
    // The tab width of the program text (its copybook extensions serve the
    // expansion roads that take these options).
    preprocess::SourceReading reading{};
};

struct ParseStatistics {
    // Lines of the source as given (the line-boundary rule of the lexer).
    std::int64_t lines_processed = 0;
    // Tokens handed to the division parsers (EOF included).
    std::int64_t tokens_processed = 0;
    double parse_time_seconds = 0.0;
    // The peak of memory: counted allocations while the allocation tracer is
    // on (profiling), otherwise the process's peak resident size.
    double memory_peak_mb = 0.0;

    // {"lines_processed", "tokens_processed", "parse_time_seconds",
    //  "memory_peak_mb"}, values unrounded.
    platform::Json to_dict() const;
};

struct ParseResult {
    // The first program of the source; null when none was found, or when a
    // FAIL_FAST parse ended at an error.
    std::unique_ptr<models::CobolProgram> ast;
    // A tree and no errors.
    bool success = false;
    // In the order met: lexical errors (lexer::LexerError texts and
    // locations), then the parsers' errors.
    std::vector<models::ParseError> errors;
    std::vector<std::string> warnings;
    std::optional<ParseStatistics> statistics;

    // The text forms of the errors joined by "; ".
    std::string errors_text() const;
};

// The text form of one error record: its message, then " at line L, column
// C" (or " at line L") when the error has a line other than 0; for a line
// of a copybook " at line L of FILE, column C".
std::string error_text(const models::ParseError& error);

// The parser host of one parse: collects warnings and errors, knows the
// recovery mode and the program being parsed. One instance per parse.
class Trellan : public parsers::framework::ParserHost {
public:
    explicit Trellan(ParserOptions options = {});

    // Runs the whole road on `source`. Call once per instance.
    ParseResult parse(std::string_view source);

    void add_warning(std::string message) override;
    void add_error(const models::ParseError& error) override;
    models::ErrorRecoveryMode error_recovery() const override { return options_.error_recovery; }
    // The program whose divisions are being parsed (its DATA division already
    // attached when its PROCEDURE DIVISION is parsed); null outside a parse.
    models::CobolProgram* current_program() const override { return current_program_; }

    const ParserOptions& options() const { return options_; }

    // The text passes of the road, in order, on `source`; their warnings
    // (and a normalisation failure, as an error) are recorded here. Returns
    // the text to lex and whether it is lexed in free form.
    std::pair<std::string, bool> run_text_passes(std::string_view source);
    // Lexes the passed text as the tokenize pipeline does and drops COMMENT
    // and CONTINUATION tokens; lexical errors and warnings are recorded here.
    std::vector<lexer::Token> lex(std::string text, bool free_form);
    // The program units of the token stream; the first one is returned, the
    // others hang below it.
    std::unique_ptr<models::CobolProgram> parse_programs(parsers::framework::ITokenStream& stream);

private:
    // Lexes the passed text while the division parsers read it, holding only
    // the tokens they still need; the lexer's messages go before the
    // parsers'. Sets the count of tokens read.
    std::unique_ptr<models::CobolProgram> parse_streamed(std::string text, bool free_form, std::int64_t& token_count);
    // Puts the comment-entries found by the text passes into the
    // IDENTIFICATION DIVISION metadata of the programs of `root`.
    void restore_comment_entries(models::CobolProgram& root) const;

    ParserOptions options_;
    // The comment-entry paragraphs whose text the passes blanked, with
    // their text as written.
    std::vector<preprocess::CommentEntry> comment_entries_;
    std::vector<std::string> warnings_;
    std::vector<models::ParseError> errors_;
    models::CobolProgram* current_program_ = nullptr;
    // The currency characters of the program's ENVIRONMENT DIVISION, for
    // its DATA DIVISION (a contained program keeps its container's).
    std::vector<std::string> currency_symbols_;
    // The text passes normalised fixed-format text (program text from column 8).
    bool normalized_fixed_ = false;
    // The source's line count, when a pass has split it into lines already
    // (every pass before that keeps the line breaks as they are).
    std::optional<std::size_t> source_lines_;
};

ParseResult parse_cobol(std::string_view source, const ParserOptions& options = {});
ParseResult parse_cobol(std::string_view source, std::string filename,
                        models::DialectType dialect = models::DialectType::IBM_ENTERPRISE,
                        models::ErrorRecoveryMode error_recovery = models::ErrorRecoveryMode::COLLECT_ALL,
                        bool free_form = false);

// The text of a source file as every reader of one takes it: UTF-8, each
// invalid sequence replaced by U+FFFD, CR LF and CR line ends read as LF, a
// byte-order mark kept as a character. A file that cannot be read throws
// platform::IOError.
std::string read_cobol_source(const std::string& path);

// Reads the file with read_cobol_source and parses it; the file name
// defaults to the path. A file that cannot be read throws platform::IOError.
ParseResult parse_cobol_file(const std::string& path, ParserOptions options = {});

}  // namespace trellan::parsers
