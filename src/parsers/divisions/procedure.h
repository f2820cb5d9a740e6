// The PROCEDURE DIVISION parser: splits the division into sections,
// paragraphs (named and implicit) and statements, hands every statement to
// the statement parser the shared registry finds for it, recovers from
// statements it cannot parse, and builds the PROCEDURE division node.
//
// Typical use (the facade):
//     ProcedureDivisionParser parser(host);
//     auto node = parser.parse_division_node(stream, header_token, location);
// or in two steps:
//     DivisionContent content = parser.parse_division(stream);
//     auto node = parser._create_ast_node(&header_token, content, location);
//
// The stream stands after the PROCEDURE DIVISION words; a USING / RETURNING
// list and the header period, when still there, are consumed first. Parsing
// stops, without consuming it, at the header of another division, at END
// PROGRAM or at the end-of-file token.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "parsers/framework/registry.h"
#include "models/division.h"
#include "parsers/divisions/base.h"
#include "parsers/divisions/procedure_recovery.h"

namespace trellan::parsers::divisions {

// One statement of a paragraph.
struct StatementEntry {
    models::NodePtr statement;  // null when a parser gave no node
};

struct ParagraphEntry {
    std::string name;  // upper-cased; "" for an implicit paragraph
    models::SourceLocation location;
    std::vector<StatementEntry> statements;
    bool is_implicit_paragraph = false;
};

struct SectionEntry {
    std::string name;  // upper-cased
    models::SourceLocation location;
    std::vector<ParagraphEntry> paragraphs;
    bool is_declarative = false;  // stands between DECLARATIVES and END DECLARATIVES
    // The segment number of the header (S SECTION 50.), written to the
    // section's metadata as "segment_number".
    std::optional<std::int64_t> segment_number;
};

// What parse_division returns.
struct DivisionContent {
    std::vector<ParagraphEntry> paragraphs;  // before the first section header
    std::vector<SectionEntry> sections;      // in order of first appearance
    std::vector<std::string> section_order;
    // The header's USING items and RETURNING item, as written, and the BY
    // phrase in force for each USING item.
    std::vector<std::string> using_parameters;
    std::vector<std::string> using_passing_modes;
    std::optional<std::string> returning_parameter;

    SectionEntry* find_section(const std::string& name);
    const SectionEntry* find_section(const std::string& name) const;
};

class ProcedureDivisionParser : public BaseDivisionParser {
public:
    explicit ProcedureDivisionParser(parsers::framework::ParserHost* host = nullptr);

    // The registry every parser of the process shares (built on first use).
    static const parsers::framework::StatementParserRegistry& shared_registry();
    const parsers::framework::StatementParserRegistry& statement_registry() const { return *registry_; }

    // Both steps in one call.
    std::unique_ptr<models::CobolDivision> parse_division_node(parsers::framework::ITokenStream& stream,
                                                               const lexer::Token& division_token,
                                                               const models::SourceLocation& start_location) override;

    // The paragraph and section loop.
    DivisionContent parse_division(parsers::framework::ITokenStream& stream);
    // The division node: top-level paragraphs, then sections with their
    // paragraphs; metadata "paragraph_count", "section_count",
    // "statement_count" (then "using_parameters" / "returning"
    // when the header had them). The statement nodes move into the tree.
    std::unique_ptr<models::CobolDivision> _create_ast_node(const lexer::Token* division_token,
                                                            DivisionContent& content,
                                                            const models::SourceLocation& start_location);

    // Upper-case names of the data items and condition names of the host's
    // current program (empty without host, program or DATA division).
    // Also keeps the condition names apart in known_condition_names_.
    std::shared_ptr<const parsers::framework::NameSet> _collect_known_data_names();
    // The statements of one paragraph, up to the next header, END, a
    // division header or the end-of-file token (not consumed).
    std::vector<StatementEntry> _parse_paragraph_statements(parsers::framework::ITokenStream& stream);
    // Attaches the registry (when the stream has none) and a fresh context.
    void _attach_context(parsers::framework::ITokenStream& stream);

    void _warn_unsupported_statement(const lexer::Token& token) const { recovery_.warn_unsupported_statement(token); }
    bool _is_paragraph_or_section_start(const parsers::framework::ITokenStream& stream) const;
    bool _is_section_marker(const parsers::framework::ITokenStream& stream) const;
    static bool _is_statement_keyword(std::string_view word);
    models::ParseError _wrap_unexpected(const std::exception& exc, const lexer::Token& token) const {
        return recovery_.wrap_unexpected(exc, token);
    }
    void _handle_statement_error(const models::ParseError& error, const lexer::Token& token,
                                 parsers::framework::ITokenStream& stream) const {
        recovery_.handle_statement_error(error, token, stream);
    }
    void _skip_to_next_statement(parsers::framework::ITokenStream& stream) const { recovery_.skip_to_next_statement(stream); }

    static const std::unordered_set<std::string>& _STRAY_MARKERS() { return StatementRecoveryHandler::STRAY_MARKERS(); }
    static const std::unordered_set<std::string>& _UNSUPPORTED_VERBS() {
        return StatementRecoveryHandler::UNSUPPORTED_VERBS();
    }

private:
    // Parses one statement at the front into `entries` (guarded).
    void dispatch_statement(parsers::framework::ITokenStream& stream, const lexer::Token& token,
                            std::vector<StatementEntry>& entries);
    void consume_header_phrases(parsers::framework::ITokenStream& stream, DivisionContent& content);

    const parsers::framework::StatementParserRegistry* registry_;
    StatementRecoveryHandler recovery_;
    std::shared_ptr<const parsers::framework::NameSet> known_data_names_;
    std::shared_ptr<const parsers::framework::NameSet> known_condition_names_;
    std::unique_ptr<parsers::framework::ParseContext> context_;
    // The names context_ was made with: one context serves every statement
    // while the host, the registry and the names stay the same.
    std::shared_ptr<const parsers::framework::NameSet> context_names_;
};

}  // namespace trellan::parsers::divisions
