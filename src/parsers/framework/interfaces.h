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

// A cursor over a token list. peek() never throws and answers null past the
// end; consume() after peek(0) removes exactly that token.
class ITokenStream {
public:
    ITokenStream() = default;
    explicit ITokenStream(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    const Token* peek(std::size_t offset = 0) const noexcept {
        std::size_t i = pos_ + offset;
        return i < tokens_.size() ? &tokens_[i] : nullptr;
    }
    // The next token, or null at the end (nothing moves then).
    const Token* consume() noexcept {
        if (pos_ >= tokens_.size()) return nullptr;
        return &tokens_[pos_++];
    }
    bool is_empty() const noexcept { return pos_ >= tokens_.size(); }

    std::size_t position() const noexcept { return pos_; }
    void set_position(std::size_t pos) noexcept { pos_ = pos < tokens_.size() ? pos : tokens_.size(); }
    const std::vector<Token>& tokens() const noexcept { return tokens_; }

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
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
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
