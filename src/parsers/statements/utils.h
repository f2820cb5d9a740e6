// Shared helpers of the statement parsers: word sets, token look-ahead,
// whitespace skipping, boundary tests, error reporting through the parse
// context, operand scanning, nested statement blocks with a nesting guard,
// and the EXEC block collector.
//
// None of the look-ahead helpers consumes anything; the helpers that consume
// say so.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "lexer/token.h"
#include "lexer/word_set.h"
#include "models/source_location.h"
#include "models/statements/base.h"

namespace trellan::parsers::statements {

using parsers::framework::ITokenStream;
using parsers::framework::ParseContext;
using lexer::Token;
using lexer::TokenType;
using models::SourceLocation;

using WordSet = lexer::WordSet;

// ---------------------------------------------------------------------------
// Word and kind sets (upper-case words; built on first use).

// Kinds that may start an arithmetic operand.
inline constexpr lexer::TokenTypeSet ARITHMETIC_OPERAND_TOKEN_TYPES{
    TokenType::IDENTIFIER,         TokenType::NUMERIC_LITERAL, TokenType::LEVEL_NUMBER,
    TokenType::FIGURATIVE_CONSTANT, TokenType::QUALIFIED_IDENTIFIER, TokenType::STRING_LITERAL,
    TokenType::PLUS,               TokenType::MINUS,           TokenType::LEFT_PAREN,
    TokenType::FUNCTION};

// The verbs that begin a statement (NEXT of NEXT SENTENCE excluded: NEXT
// also stands inside READ ... NEXT RECORD).
const WordSet& STATEMENT_KEYWORDS();
// Words that end an imperative statement list inside another statement:
// ELSE, WHEN, THEN, NOT, ON, AT, INVALID, SIZE, OVERFLOW, EXCEPTION, ...
const WordSet& CONTROL_FLOW_BOUNDARIES();
// The END-verb scope terminators (END-IF, END-PERFORM, END-READ, ...).
const WordSet& SCOPE_TERMINATORS();
// The words is_statement_boundary stops at: the verbs, the scope
// terminators, ELSE and WHEN.
const WordSet& STATEMENT_BOUNDARY_WORDS();

// ---------------------------------------------------------------------------
// Look-ahead and layout tokens.

// Line ends, blanks, comments, continuation marks and the separator ";".
bool is_layout_token(const Token& token);
// Consumes the line-end tokens ahead.
void _skip_newlines(ITokenStream& stream);
// Consumes the layout tokens ahead (is_layout_token).
void skip_whitespace(ITokenStream& stream);
// The token `offset` places ahead, or null; never throws.
const Token* peek_token(const ITokenStream& stream, std::size_t offset = 0);
// The next non-layout token (layout tokens are not consumed), or null.
const Token* peek_significant(const ITokenStream& stream, std::size_t* index = nullptr);
// The next token's value upper-cased; "" past the end (equal to no word).
std::string peek_value_upper(const ITokenStream& stream);
// The token's value upper-cased ("" for null).
std::string token_value_upper(const Token* token);
std::string token_value_upper(const Token& token);
// token_value_upper(token) == upper_word, without the copy (string literals
// included, like the copy).
inline bool value_is(const Token* token, std::string_view upper_word) {
    return token ? lexer::equals_upper(token->value, upper_word) : upper_word.empty();
}
inline bool value_is(const Token& token, std::string_view upper_word) {
    return lexer::equals_upper(token.value, upper_word);
}
// The token's location; SourceLocation(0, 0) for null.
SourceLocation token_location(const Token* token);
// True when the next token is that keyword: its kind is `kind`, or its value
// upper-cased is `word` (verbs the lexer types as identifiers). Consumes
// nothing.
bool matches_keyword(const ITokenStream& stream, TokenType kind, std::string_view word);
// True when the next token's upper-cased value is `word`.
bool next_word_is(const ITokenStream& stream, std::string_view word);
// Consumes the next token when its upper-cased value is `word` (layout
// tokens before it are skipped first). Returns whether it did.
bool accept_word(ITokenStream& stream, std::string_view word);
// The four division header kinds.
bool is_division_header(const Token& token);

// ---------------------------------------------------------------------------
// Parse context and reporting.

// The context attached to the stream, or null.
ParseContext* get_parse_context(const ITokenStream& stream);
// COLLECT_ALL: records the message as a parse error and returns; FAIL_FAST:
// throws it. Without a context the message is dropped.
void report_or_raise(ParseContext* context, const std::string& message,
                     const std::optional<SourceLocation>& location);
// One warning through the context's host (or the stream's host).
void add_parse_warning(const ITokenStream& stream, const std::string& message);

// ---------------------------------------------------------------------------
// Boundaries.

// The token begins another statement or ends the current one: a verb, a
// scope terminator, ELSE / WHEN, a period, the end of input or a division
// header.
bool is_statement_boundary(const Token* token);
bool is_statement_boundary(const Token& token);
// The word at the front is the header of the next paragraph (a name and a
// period, or a name and SECTION, line ends between them allowed), not an
// operand: the name is no known data or condition name of the context,
// stands first on its line and, where the column is known, starts in area A
// (column 11 or less). Consumes nothing.
bool looks_like_paragraph_boundary(const ITokenStream& stream);
// One warning about the paragraph header at the front ("Paragraph header
// 'X' at line N ends an unterminated statement"), once per header; consumes
// nothing.
void warn_paragraph_boundary_swallowed(const ITokenStream& stream);
// The test every statement parser makes where its statement could go on: a
// paragraph header at the front ends the statement. True (with the warning
// above) when it does; consumes nothing.
bool stops_at_paragraph_header(const ITokenStream& stream);

// ---------------------------------------------------------------------------
// Operands.

// Text of one token as operands keep it: the value, a string literal in
// apostrophes (apostrophes inside doubled).
std::string operand_token_text(const Token& token);
// Consumes one operand reference: a literal, a figurative constant (ALL
// literal included), a name with its OF / IN qualifiers and parenthesised
// subscripts or reference modification, a signed number ("-1"), or
// FUNCTION name with arguments. Texts are joined by single blanks. Returns
// none (nothing consumed) when the next token cannot start an operand.
std::optional<std::string> consume_operand(ITokenStream& stream);
// Reads one operand from the stream, or none (nothing consumed).
using OperandReader = std::optional<std::string> (*)(ITokenStream&);
// Consumes operands, each read by `consume`, until a word of `stops`, a
// statement boundary, a control-flow word, a paragraph header or the end.
// Returns the operand texts and the stop word met, upper-cased ("" when
// none); the stop word stays next, with layout tokens before it already
// skipped. Commas between operands are dropped.
std::pair<std::vector<std::string>, std::string> parse_arithmetic_operands(ITokenStream& stream,
                                                                         const WordSet& stops,
                                                                         OperandReader consume = consume_operand);
// The next token (layout skipped first) ends an operand list: the end, a
// statement boundary, a word of `stops` or a control-flow word (string
// literals excepted), or a paragraph header.
bool ends_operand_list(ITokenStream& stream, const WordSet& stops);
// `keyword` next: consumes it and one operand, returns the operand text;
// otherwise none, nothing consumed.
std::optional<std::string> consume_keyword_and_operand(ITokenStream& stream, std::string_view keyword);
// A parenthesised group next: consumes it (balanced) and appends its token
// values, parentheses included, to `parts`. Otherwise nothing.
void consume_optional_subscript(ITokenStream& stream, std::vector<std::string>& parts);

// ---------------------------------------------------------------------------
// Nested statements.

// Nesting limit of statements inside statements.
inline constexpr int kMaxStatementNesting = 1000;

// Parses statements until a word of `stop_words` (not consumed), a period
// (not consumed), a scope terminator or control-flow word that no statement
// begins with, a paragraph header, a division header or the end. Each
// statement goes to the parser the registry (from the context or the
// stream) finds for it; a word no parser takes is warned about and skipped
// to the next statement. Errors of the nested parsers propagate. When the
// nesting passes kMaxStatementNesting, one error "statement nesting too
// deep" is reported and the tokens are skipped to the end of the scope that
// could not be entered.
models::statements::OwnedNodes parse_statement_block(ITokenStream& stream, const WordSet& stop_words);

// [NOT] ON SIZE ERROR phrases with their statements, then END-<verb>
// (`end_word`, consumed when present; pass "" for none). Fills
// on_size_error / not_on_size_error of the node.
void parse_size_error_clauses(ITokenStream& stream, models::statements::CobolStatement& node,
                              std::string_view end_word = "");
// Generic handler phrases: for each (words, clause) pair the phrase words
// (optional leading words in parentheses are accepted as given: pass the
// full phrase, e.g. {"ON","EXCEPTION"}; a leading ON / AT is optional).
// Stops at the first token that starts none of them; consumes `end_word`
// when it follows.
struct HandlerPhrase {
    std::vector<std::string> words;  // e.g. {"NOT", "ON", "EXCEPTION"}
    models::statements::Clause clause;
};
void parse_handler_phrases(ITokenStream& stream, models::statements::CobolStatement& node,
                           const std::vector<HandlerPhrase>& phrases, std::string_view end_word);

// Consumes tokens of an unparseable statement: at least one token, then up
// to the next statement boundary or paragraph header (not consumed); with
// `stop_at_phrase_words` also up to a phrase word such as NOT, ON, WHEN.
void skip_to_statement_boundary(ITokenStream& stream, bool stop_at_phrase_words = false);

// RAII counter of the current statement nesting depth (per thread).
class StatementNesting {
public:
    StatementNesting();
    ~StatementNesting();
    StatementNesting(const StatementNesting&) = delete;
    StatementNesting& operator=(const StatementNesting&) = delete;
    static int depth();
};

// ---------------------------------------------------------------------------
// EXEC blocks.

enum class ExecTextForm {
    // Token values joined by blanks, except: no blank after ":", none around
    // "." or ":" between tokens adjacent in the source, two adjacent "-"
    // glued, line ends kept as line feeds. For SQL, whose host variables
    // (":WS-ID") and qualified names ("SCHEMA.TABLE") must stay intact.
    Sql,
    // Token values joined by single blanks (CICS, IMS).
    Plain,
};

// Called after the opening words of an EXEC block; consumes the rest of the
// block through END-EXEC and returns its text without END-EXEC. A period
// after END-EXEC is left in the stream.
// - A block the lexer read (an EXEC_TEXT token next): the text exactly as
//   the token holds it; a block without END-EXEC was reported by the lexer.
// - A block given as COBOL tokens (a stream built by hand): the token values
//   joined as `form` says, string literals in apostrophes. Without END-EXEC
//   the block ends before the end of input, a division header or a
//   paragraph header that follows a period, with one warning.
std::string collect_exec_sql_text(ITokenStream& stream, ExecTextForm form = ExecTextForm::Sql);

}  // namespace trellan::parsers::statements
