// EXEC SQL, EXEC CICS and EXEC IMS / EXEC DLI blocks of the PROCEDURE
// DIVISION: the CICS and IMS nodes, the text scanning functions and the
// three statement parsers.
//
// EXEC SQL blocks become the embedded SQL nodes of the SQL model (statement
// nodes); EXEC CICS and EXEC IMS blocks become ExecCicsStatement and
// ExecImsStatement, plain nodes with the node types "EXEC_CICS" and
// "EXEC_IMS" and no statement type.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "models/ast_node.h"
#include "platform/json.h"

namespace trellan::parsers::statements {

// "AST node for EXEC CICS statements."
class ExecCicsStatement : public models::ASTNode {
public:
    explicit ExecCicsStatement(models::SourceLocation location);
    std::string class_name() const override { return "ExecCicsStatement"; }

    std::string cics_command;  // upper-cased
    std::string cics_text;     // the block after the command word
    // Option keyword (upper-cased) -> argument text, or none for a flag;
    // keys in order of first appearance.
    std::vector<std::pair<std::string, std::optional<std::string>>> options;

    // Sets (or replaces, keeping its place) one option.
    void set_option(const std::string& keyword, std::optional<std::string> value);
    // The option's value; none for a flag or a missing option.
    const std::optional<std::string>* option(std::string_view keyword) const;

    // {"node_type", "cics_command", "cics_text", "options", "location"}
    void write_dict(platform::JsonSink& out) const override;
};

// "AST node for EXEC IMS / EXEC DLI statements."
class ExecImsStatement : public models::ASTNode {
public:
    explicit ExecImsStatement(models::SourceLocation location);
    std::string class_name() const override { return "ExecImsStatement"; }

    std::string interface_word = "IMS";    // "IMS" or "DLI", as the block opens (not in the document)
    std::string ims_command;               // upper-cased
    std::string ims_call_type = "UNKNOWN";  // the command when a DL/I call word
    std::string ims_text;
    std::vector<std::string> arguments;

    // {"node_type", "ims_command", "ims_call_type", "ims_text", "arguments",
    //  "location"}
    void write_dict(platform::JsonSink& out) const override;
};

// --- text scanning -----------------------------------------------------------
// Index just past the literal opened at `start` (doubled quote = escaped), or
// the text's length when it is never closed.
std::size_t _skip_quoted(std::string_view text, std::size_t start);
// (normalised inner text, index after the matching ")") of the group opened
// at `start`; an unclosed group takes the rest of the text.
std::pair<std::string, std::size_t> _read_paren_group(std::string_view text, std::size_t start);
// Blank runs outside literals collapsed, trimmed, and no blank after "(" or
// before "(" and ")"; literals as written.
std::string _normalize_arg_text(std::string_view text);

// Option map of a CICS text ("MAP ( 'M1' ) ERASE").
std::vector<std::pair<std::string, std::optional<std::string>>> _parse_cics_options(std::string_view text);
// Top-level positional arguments of an IMS text.
std::vector<std::string> _parse_ims_arguments(std::string_view text);
// The eleven DL/I call words.
bool is_ims_call_type(std::string_view word);

// --- parsers -------------------------------------------------------------------
// "Parser for EXEC SQL statements (embedded SQL in COBOL)."
class ExecSqlStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const parsers::framework::ITokenStream& stream) const override;
    models::NodePtr parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext* context = nullptr) const override;
    std::string_view name() const override { return "ExecSqlStatementParser"; }
};

class ExecCicsStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const parsers::framework::ITokenStream& stream) const override;
    models::NodePtr parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext* context = nullptr) const override;
    std::string_view name() const override { return "ExecCicsStatementParser"; }
};

// "Parser for EXEC IMS / EXEC DLI statements (IMS DL/I calls in COBOL)."
class ExecImsStatementParser : public parsers::framework::IStatementParser {
public:
    bool matches(const parsers::framework::ITokenStream& stream) const override;
    models::NodePtr parse(parsers::framework::ITokenStream& stream, parsers::framework::ParseContext* context = nullptr) const override;
    std::string_view name() const override { return "ExecImsStatementParser"; }
};

}  // namespace trellan::parsers::statements
