// The parsing framework every division and statement parser runs in: the
// token stream, the parser host, the parse context and the statement-parser
// interface.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "models/parse_error.h"
#include "models/parse_options.h"
#include "lexer/token.h"
#include "models/ast_node.h"

namespace trellan::models {
class CobolProgram;
}

namespace trellan::parsers::framework {

using models::ErrorRecoveryMode;
using models::ParseError;
using lexer::Token;
using lexer::TokenType;

class ParseContext;
class StatementParserRegistry;

// The parser facade as the parsers see it: where warnings and recoverable
// errors go, and which recovery mode is in force.
class ParserHost {
public:
    virtual ~ParserHost() = default;
    virtual void add_warning(std::string message) = 0;
    // Records a recoverable error of the parse (COLLECT_ALL).
    virtual void add_error(const ParseError& error) = 0;
    virtual ErrorRecoveryMode error_recovery() const = 0;
    // The program being parsed, its DATA division already attached when the
    // PROCEDURE DIVISION is parsed; null when there is none.
    virtual models::CobolProgram* current_program() const { return nullptr; }
};

// Where a streaming ITokenStream takes its tokens from.
class TokenSource {
public:
    virtual ~TokenSource() = default;
    // Appends the next tokens to `out` (possibly none for a call); false once
    // nothing is left, having appended nothing.
    virtual bool pull(std::vector<Token>& out) = 0;
};

// A cursor over a token list. peek() never throws and answers null past the
// end; consume() after peek(0) removes exactly that token.
//
// The list is either given whole or read from a TokenSource as the cursor
// reaches it. Positions count from the first token of the list either way.
// A streaming stream holds only the tokens from the last release_consumed()
// on, so a reader that goes back (set_position) goes back no further than
// that, and a token's address stays valid until a release drops it. A copy
// of a streaming stream would read from the same source: copy only a stream
// given its whole list.
class ITokenStream {
public:
    ITokenStream() = default;
    explicit ITokenStream(std::vector<Token> tokens);
    explicit ITokenStream(TokenSource& source);

    const Token* peek(std::size_t offset = 0) const {
        const std::size_t i = pos_ + offset;
        if (i >= end_ && !fill(i)) return nullptr;
        return &at(i);
    }
    // The next token, or null at the end (nothing moves then).
    const Token* consume() {
        if (pos_ >= end_ && !fill(pos_)) return nullptr;
        return &at(pos_++);
    }
    bool is_empty() const { return pos_ >= end_ && !fill(pos_); }

    std::size_t position() const noexcept { return pos_; }
    void set_position(std::size_t pos);
    // The token at a position before the cursor, or null when it is not held
    // (before the first token, or dropped by a release).
    const Token* behind(std::size_t index) const noexcept {
        return index >= base_ && index < end_ ? &at(index) : nullptr;
    }
    // Tokens read so far (all of them once the cursor is at the end).
    std::size_t token_count() const noexcept { return end_; }
    // Some token "END" is followed, past line ends, by a token "PROGRAM"
    // anywhere in the list. Reads the whole rest of a streaming list unless
    // such a pair was already read.
    bool contains_end_program() const;
    // Reads the rest of a streaming list and drops it.
    void drain();

    // Streaming: drops the tokens before the cursor that no reader can look
    // at any more. Call only where no token pointer of an enclosing parser
    // is still in use (between the entries or statements of a division).
    // The layout tokens just before the cursor and the token before them
    // stay, for the first-on-its-line test.
    void release_consumed();

    // Attachments set by the PROCEDURE DIVISION parser: the registry for
    // nested statements and the context of the statement being parsed.
    const StatementParserRegistry* registry = nullptr;
    ParseContext* context = nullptr;
    // The host, for parsers that report warnings without a context.
    ParserHost* host = nullptr;
    // The paragraph header last warned about as ending an unterminated
    // statement: a nested statement and the block around it stop at the
    // same header, and it is reported once.
    mutable const Token* warned_header = nullptr;

private:
    // Tokens live in chunks, one per batch the source handed on (a whole
    // list is one chunk); a chunk never grows once added, so an address
    // stays put while the list grows. The chunk the cursor last read from
    // is looked at first.
    const Token& at(std::size_t i) const noexcept {
        const std::size_t r = i - cache_.start;
        return r < cache_.size ? cache_.data[r] : at_other_chunk(i);
    }
    const Token& at_other_chunk(std::size_t i) const noexcept;
    // Reads from the source until position `i` is held; false when the list
    // ends first.
    bool fill(std::size_t i) const;
    void add_chunk(std::vector<Token>&& tokens) const;

    mutable std::vector<std::vector<Token>> chunks_;
    mutable std::vector<std::size_t> starts_;  // position of each chunk's first token
    mutable std::vector<Token> spare_;         // a dropped chunk, its storage kept for the source
    mutable TokenSource* source_ = nullptr;
    // The chunk last read from. A copy of the stream starts without it: its
    // chunks are its own.
    struct ChunkCache {
        const Token* data = nullptr;
        std::size_t start = 0;
        std::size_t size = 0;
        ChunkCache() = default;
        ChunkCache(const ChunkCache&) noexcept {}
        ChunkCache& operator=(const ChunkCache&) noexcept {
            *this = ChunkCache();
            return *this;
        }
        ChunkCache(ChunkCache&&) noexcept = default;
        ChunkCache& operator=(ChunkCache&&) noexcept = default;
    };
    mutable ChunkCache cache_;
    std::size_t base_ = 0;         // position of the first token held
    mutable std::size_t end_ = 0;  // positions before this are read
    std::size_t pos_ = 0;
    mutable bool after_end_word_ = false;
    mutable bool end_program_ = false;
};

using NameSet = std::unordered_set<std::string>;

// Built before every dispatched statement.
class ParseContext {
public:
    ParseContext(ParserHost* host, const StatementParserRegistry* registry,
                 std::shared_ptr<const NameSet> known_data_names = nullptr)
        : host_(host), registry_(registry), known_data_names_(std::move(known_data_names)) {}

    ParserHost* host() const { return host_; }
    const StatementParserRegistry* registry() const { return registry_; }
    // Upper-case names of the program's data items (never null).
    const NameSet& known_data_names() const;
    // Upper-case names of the program's condition names (level 88), a part
    // of known_data_names (never null).
    const NameSet& known_condition_names() const;
    void set_known_condition_names(std::shared_ptr<const NameSet> names) { known_condition_names_ = std::move(names); }
    // The host's mode; COLLECT_ALL without a host.
    ErrorRecoveryMode recovery_mode() const;
    // COLLECT_ALL: records a ParseError through the host and returns.
    // FAIL_FAST: throws that ParseError.
    void report(const std::string& message, const std::optional<models::SourceLocation>& location);
    void add_warning(std::string message) const {
        if (host_) host_->add_warning(std::move(message));
    }

private:
    ParserHost* host_;
    const StatementParserRegistry* registry_;
    std::shared_ptr<const NameSet> known_data_names_;
    std::shared_ptr<const NameSet> known_condition_names_;
};

// One statement parser: stateless, shared by every parse of the process.
class IStatementParser {
public:
    virtual ~IStatementParser() = default;
    // Look-ahead only; never throws, consumes nothing.
    virtual bool matches(const ITokenStream& stream) const = 0;
    // Returns the statement node (a CobolStatement, or the EXEC CICS / IMS
    // node); a normal return has consumed at least one token. May throw.
    virtual models::NodePtr parse(ITokenStream& stream, ParseContext* context = nullptr) const = 0;
    // The parser's class name, for debug lines.
    virtual std::string_view name() const = 0;
};

}  // namespace trellan::parsers::framework
