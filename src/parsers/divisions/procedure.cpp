/*
 * Parses the PROCEDURE DIVISION in two steps: parse_division gathers sections, paragraphs and
 * statements into a DivisionContent, and _create_ast_node then moves that into the tree.
 * Statements go through dispatch_statement, which picks a parser from a shared registry and turns
 * a failure into recovery, so that one bad statement does not end the division. The names declared
 * in the DATA DIVISION are collected first and reach the statement parsers through a context on
 * the stream. The data division must therefore already hang on the host's program when this runs.
 */
#include "parsers/divisions/procedure.h"

#include <new>
#include <charconv>

#include "models/data_item.h"
#include "models/program.h"
#include "models/section.h"
#include "parsers/divisions/procedure_boundaries.h"
#include "parsers/divisions/procedure_registry.h"
#include "parsers/statements/utils.h"
#include "platform/text.h"
#include "profiling/scope.h"

namespace trellan::parsers::divisions {

using lexer::Token;
using lexer::TokenType;
using models::SourceLocation;
namespace st = parsers::statements;

namespace {

// Compared with upper-cased token text. Both the bare word and the whole header text are listed,
// so either form ends the division.
const std::unordered_set<std::string>& division_stop_words() {
    static const std::unordered_set<std::string> set = {"IDENTIFICATION", "ENVIRONMENT", "DATA",
                                                        "IDENTIFICATION DIVISION", "ENVIRONMENT DIVISION",
                                                        "DATA DIVISION"};
    return set;
}

// Words that belong inside a statement. Met between paragraphs they are dropped, since they would
// otherwise be read as paragraph names.
const std::unordered_set<std::string>& stray_scope_words() {
    static const std::unordered_set<std::string> set = {"ELSE", "WHEN", "END-IF", "END-PERFORM", "END-EVALUATE"};
    return set;
}

// Words that must not open a paragraph. The main loop drops them one token at a time.
const std::unordered_set<std::string>& reserved_words() {
    static const std::unordered_set<std::string> set = {"SECTION", "IDENTIFICATION", "ENVIRONMENT", "DATA",
                                                        "END",     "PROGRAM",        "DIVISION"};
    return set;
}

std::string upper_value(const Token* t) { return t && !t->value.empty() ? platform::upper(t->value) : std::string(); }

// The next significant token after offset `i`.
const Token* significant_after(const parsers::framework::ITokenStream& stream, std::size_t i) {
    // The search starts after offset i, so an offset of 0 skips the current token. Null means the
    // stream ran out.
    for (std::size_t j = i + 1;; ++j) {
        const Token* t = stream.peek(j);
        if (!t || !st::is_layout_token(*t)) return t;
    }
}

// An implicit paragraph is left empty when its statements were skipped or failed. Only the tail of
// the list is trimmed: an empty one with a named paragraph after it stays.
void clean_implicit(std::vector<ParagraphEntry>& list) {
    while (!list.empty() && list.back().is_implicit_paragraph && list.back().statements.empty()) list.pop_back();
}

}  // namespace

// The pointer goes into the vector and holds only until a section is added. Names are compared
// exactly, and parse_division stores them upper-cased.
SectionEntry* DivisionContent::find_section(const std::string& name) {
    for (auto& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

const SectionEntry* DivisionContent::find_section(const std::string& name) const {
    for (const auto& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

// ---------------------------------------------------------------------------
ProcedureDivisionParser::ProcedureDivisionParser(parsers::framework::ParserHost* host_)
    : registry_(&shared_registry()), recovery_(*this) {
    host = host_;
    division_name = "PROCEDURE";
}

const parsers::framework::StatementParserRegistry& ProcedureDivisionParser::shared_registry() {
    // Built once, on first use, and shared by the parser objects, which keep only a pointer to it.
    // It lives until the program ends.
    static const std::unique_ptr<parsers::framework::StatementParserRegistry> registry = create_statement_registry();
    return *registry;
}

bool ProcedureDivisionParser::_is_paragraph_or_section_start(const parsers::framework::ITokenStream& stream) const {
    return is_paragraph_or_section_start(stream);
}
bool ProcedureDivisionParser::_is_section_marker(const parsers::framework::ITokenStream& stream) const {
    return is_section_marker(stream);
}
bool ProcedureDivisionParser::_is_statement_keyword(std::string_view word) { return is_statement_keyword(word); }

std::shared_ptr<const parsers::framework::NameSet> ProcedureDivisionParser::_collect_known_data_names() {
    auto names = std::make_shared<parsers::framework::NameSet>();
    models::CobolProgram* program = host ? host->current_program() : nullptr;
    models::CobolDivision* data = program ? program->data_division() : nullptr;
    // Without a host, a program or a data division the set is empty but not null, and
    // known_condition_names_ is left alone. The caller has to clear it beforehand.
    if (!data) return names;
    // Condition names too: "UNTIL WS-EOF." must not read as a paragraph.
    // One walk gathers both.
    auto conditions = std::make_shared<parsers::framework::NameSet>();
    data->traverse_depth_first([&](models::ASTNode& n) {
        if (n._matches_type("CobolDataItem"))
            if (auto* item = dynamic_cast<models::CobolDataItem*>(&n); item && !item->name.empty())
                names->insert(platform::upper(item->name));
        if (n._matches_type("ConditionNameItem"))
            if (auto* item = dynamic_cast<models::ConditionNameItem*>(&n); item && !item->name.empty())
                conditions->insert(platform::upper(item->name));
        return true;
    });
    // The returned set holds data names and condition names together; the member keeps the
    // condition names alone, for the context to pass on separately.
    names->insert(conditions->begin(), conditions->end());
    known_condition_names_ = std::move(conditions);
    return names;
}

void ProcedureDivisionParser::_attach_context(parsers::framework::ITokenStream& stream) {
    if (!stream.registry) stream.registry = registry_;
    // Rebuilt only when the host, the registry or the name set has changed. The sets are compared
    // by pointer: parse_division makes a new one each time, so a context serves the statements of
    // one division and is renewed for the next.
    if (!context_ || context_->host() != host || context_->registry() != registry_ ||
        context_names_ != known_data_names_) {
        auto names = known_data_names_ ? known_data_names_ : std::make_shared<const parsers::framework::NameSet>();
        context_ = std::make_unique<parsers::framework::ParseContext>(host, registry_, std::move(names));
        context_->set_known_condition_names(known_condition_names_);
        context_names_ = known_data_names_;
    }
    // The context is set each time, while a host or registry that the stream already has is kept.
    stream.context = context_.get();
    if (!stream.host) stream.host = host;
}

void ProcedureDivisionParser::dispatch_statement(parsers::framework::ITokenStream& stream, const Token& token,
                                                 std::vector<StatementEntry>& entries) {
    // With no parser for the token, a lone period is taken quietly; anything else brings a warning
    // and a skip to the next statement. No entry is recorded in either case.
    const parsers::framework::IStatementParser* parser = registry_->find_parser(stream);
    if (!parser) {
        if (token.value == ".") {
            stream.consume();
            return;
        }
        _warn_unsupported_statement(token);
        _skip_to_next_statement(stream);
        return;
    }
    _attach_context(stream);
    TRELLAN_PROFILE_SCOPE("parsers.statement");
    // Remembered so that a parser which returns without moving can be noticed. The token reference
    // is also still read by the handlers below after parsing has moved on, so the loops call
    // release_consumed only between statements.
    const std::size_t before = stream.position();
    try {
        models::NodePtr node = parser->parse(stream);
        // A parser that took nothing would make the loop repeat forever.
        if (stream.position() == before) stream.consume();
        entries.push_back(StatementEntry{std::move(node)});
    } catch (const models::ParseError& error) {
        // The entry is added as the last step of the try block, so a failed statement leaves none
        // and the list keeps what came before it.
        _handle_statement_error(error, token, stream);
    } catch (const std::bad_alloc&) {
        throw;  // out of memory is the run's failure, not the statement's
    } catch (const std::exception& exc) {
        _handle_statement_error(_wrap_unexpected(exc, token), token, stream);
    }
}

// Reads the body of a named paragraph whose header the caller has consumed. The token that ends
// the body stays on the stream, and parse_division decides whether it opens a paragraph, a section
// or the end of the division.
std::vector<StatementEntry> ProcedureDivisionParser::_parse_paragraph_statements(parsers::framework::ITokenStream& stream) {
    std::vector<StatementEntry> entries;
    while (!stream.is_empty()) {
        // Done before the next token is fetched, so that no pointer taken in this pass refers to a
        // released token.
        stream.release_consumed();
        st::skip_whitespace(stream);
        if (stream.is_empty()) break;
        const Token* token = stream.peek();
        if (!token || token->type == TokenType::EOF_ || st::is_division_header(*token)) break;
        if (token->type == TokenType::COMMA) {  // a separator between statements
            stream.consume();
            continue;
        }
        if (_is_paragraph_or_section_start(stream)) break;
        if (!token->value.empty()) {
            static const lexer::WordSet stops{"END", "IDENTIFICATION", "ENVIRONMENT", "DATA"};
            // END alone is enough to stop here. The main loop looks at the word after it to tell
            // END PROGRAM from END DECLARATIVES.
            if (stops.contains_word(token->value)) break;
        }
        dispatch_statement(stream, *token, entries);
    }
    return entries;
}

void ProcedureDivisionParser::consume_header_phrases(parsers::framework::ITokenStream& stream, DivisionContent& content) {
    st::skip_whitespace(stream);
    const Token* t = stream.peek();
    std::string w = upper_value(t);
    if (w == "USING" || w == "RETURNING" || w == "CHAINING") {
        bool returning = false;
        // A passing mode holds until another is named, and starts as REFERENCE. USING BY VALUE A B
        // BY REFERENCE C gives the modes VALUE, VALUE, REFERENCE.
        std::string mode = "REFERENCE";
        while ((t = stream.peek())) {
            if (t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || st::is_division_header(*t)) break;
            if (st::is_layout_token(*t) || t->type == TokenType::COMMA) {
                stream.consume();
                continue;
            }
            std::string u = upper_value(t);
            // Ends the phrase when its period is missing; the first statement or paragraph name
            // would otherwise be taken as a parameter.
            if (is_statement_keyword(u) || is_paragraph_or_section_start(stream)) break;
            if (u == "RETURNING") {
                returning = true;
                stream.consume();
                continue;
            }
            if (u == "REFERENCE" || u == "VALUE") mode = u;
            if (u == "USING" || u == "CHAINING" || u == "BY" || u == "REFERENCE" || u == "VALUE" ||
                u == "OPTIONAL") {
                stream.consume();
                continue;
            }
            if (returning) {
                content.returning_parameter = t->value;
            } else {
                // The two lists grow together: entry i of the modes belongs to entry i of the
                // names.
                content.using_parameters.push_back(t->value);
                content.using_passing_modes.push_back(mode);
            }
            stream.consume();
        }
        st::skip_whitespace(stream);
        t = stream.peek();
    }
    // Reached without a USING phrase too, and then takes the period of the plain division header.
    if (t && t->type == TokenType::PERIOD) stream.consume();
}

DivisionContent ProcedureDivisionParser::parse_division(parsers::framework::ITokenStream& stream) {
    TRELLAN_PROFILE_SCOPE("parsers.procedure_division");
    DivisionContent content;
    // Index of the current section plus one (entries move when the list
    // grows); 0 outside any section.
    std::size_t current_section = 0;
    bool in_declaratives = false;
    // Cleared first because _collect_known_data_names returns early when there is no data
    // division; condition names of an earlier program would otherwise remain in use.
    known_condition_names_.reset();
    known_data_names_ = _collect_known_data_names();
    consume_header_phrases(stream, content);
    // Looks the list up again on each call, so it follows current_section and stays right after
    // the section vector has moved its elements.
    auto active = [&]() -> std::vector<ParagraphEntry>& {
        return current_section != 0 ? content.sections[current_section - 1].paragraphs : content.paragraphs;
    };
    st::skip_whitespace(stream);
    while (!stream.is_empty()) {
        stream.release_consumed();
        st::skip_whitespace(stream);
        const Token* token = stream.peek();
        if (!token) break;
        if (token->type == TokenType::EOF_) break;
        if (st::is_division_header(*token)) break;
        std::string value = upper_value(token);
        if (division_stop_words().count(value)) break;
        if (value == "END") {
            const Token* next = significant_after(stream, 0);
            std::string nv = upper_value(next);
            // Left unconsumed: the end of the program is for the caller to read.
            if (nv == "PROGRAM" || nv == "DIVISION") break;
            if (nv == "DECLARATIVES") {
                stream.consume();
                st::skip_whitespace(stream);
                stream.consume();
                if (const Token* p = st::peek_significant(stream); p && p->type == TokenType::PERIOD) {
                    st::skip_whitespace(stream);
                    stream.consume();
                }
                in_declaratives = false;
                // The declarative sections end here: what follows belongs
                // to none of them.
                current_section = 0;
                continue;
            }
        }
        if (value == "DECLARATIVES") {
            stream.consume();
            if (const Token* p = st::peek_significant(stream); p && p->type == TokenType::PERIOD) {
                st::skip_whitespace(stream);
                stream.consume();
            }
            // Sections opened from here until END DECLARATIVES are marked as declarative.
            in_declaratives = true;
            continue;
        }
        if (stray_scope_words().count(value)) {
            stream.consume();
            continue;
        }
        // A period that no statement took.
        if (token->type == TokenType::PERIOD) {
            stream.consume();
            continue;
        }
        if (_is_section_marker(stream)) {
            // The name is the upper-cased text, so later lookups do not depend on how the source
            // wrote it.
            std::string name = value;
            SourceLocation location = token->location;
            stream.consume();
            while (!stream.is_empty()) {
                const Token* t = stream.peek();
                if (!t || t->value.empty() || upper_value(t) == "SECTION") break;
                stream.consume();
            }
            // Normally the word SECTION, as the loop above stops there. It is kept for its line
            // number, and tested for null below.
            const Token* section_word = stream.consume();
            // The segment number: an integer after SECTION on its line,
            // before the period (00 SECTION 00.).
            std::optional<std::int64_t> segment_number;
            if (const Token* n = st::peek_significant(stream);
                section_word && n && (n->type == TokenType::LEVEL_NUMBER || n->type == TokenType::NUMERIC_LITERAL) &&
                n->location.line == section_word->location.line) {
                std::int64_t v = 0;
                const std::string& text = n->value;
                auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                // The whole text must be an integer that fits: "50" gives 50, while "50.5" stops
                // at the point and is left on the stream.
                if (ec == std::errc() && end == text.data() + text.size()) {
                    segment_number = v;
                    st::skip_whitespace(stream);
                    stream.consume();
                }
            }
            if (const Token* p = st::peek_significant(stream); p && p->type == TokenType::PERIOD) {
                st::skip_whitespace(stream);
                stream.consume();
            }
            if (SectionEntry* existing = content.find_section(name)) {
                add_warning("Section '" + name + "' at line " + location.line_text() +
                            " repeats an earlier section; its paragraphs are added to that section");
                // The pointer difference is the index from zero, so the second section gives 1 + 1
                // = 2. The first entry keeps its location, segment number and declarative mark,
                // and section_order is not extended, so the section is built once.
                current_section = static_cast<std::size_t>(existing - content.sections.data()) + 1;
            } else {
                SectionEntry entry;
                entry.name = name;
                entry.location = location;
                entry.is_declarative = in_declaratives;
                entry.segment_number = segment_number;
                content.sections.push_back(std::move(entry));
                content.section_order.push_back(name);
                current_section = content.sections.size();
            }
            continue;
        }
        if (_is_statement_keyword(value)) {
            auto& list = active();
            // Statements without a paragraph of their own share one implicit paragraph as long as
            // it is the last in the list. Two statements right after a section header land in the
            // same one; after a named paragraph a new one is started.
            if (list.empty() || !list.back().is_implicit_paragraph) {
                ParagraphEntry implicit;
                implicit.location = token->location;
                implicit.is_implicit_paragraph = true;
                list.push_back(std::move(implicit));
            }
            dispatch_statement(stream, *token, active().back().statements);
            continue;
        }
        // Whatever is neither a statement keyword nor reserved counts as a paragraph name here,
        // with or without a period after it.
        if (!reserved_words().count(value)) {
            ParagraphEntry para;
            para.name = value;
            para.location = token->location;
            stream.consume();
            // The period may stand on the next line.
            if (const Token* p = st::peek_significant(stream); p && p->type == TokenType::PERIOD) {
                st::skip_whitespace(stream);
                stream.consume();
            }
            // The body is read into a local entry and added afterwards. Nothing in between changes
            // current_section, so it lands in the section that was open at its header.
            para.statements = _parse_paragraph_statements(stream);
            active().push_back(std::move(para));
            continue;
        }
        // A reserved word that matched no case above is dropped, so that the loop moves on.
        stream.consume();
    }
    clean_implicit(content.paragraphs);
    // Done at the end, when no further statement can be added to an implicit paragraph.
    for (auto& s : content.sections) clean_implicit(s.paragraphs);
    // The context lives in this parser; do not leave it on the stream.
    stream.context = nullptr;
    return content;
}

// Moves the statements out of the content, which is why it is taken by non-const reference and can
// be turned into a tree only once.
std::unique_ptr<models::CobolDivision> ProcedureDivisionParser::_create_ast_node(const Token*, DivisionContent& content,
                                                                                 const SourceLocation& start_location) {
    auto division = std::make_unique<models::CobolDivision>("PROCEDURE", start_location);
    std::int64_t paragraph_count = 0, statement_count = 0;
    auto build_paragraph = [&](ParagraphEntry& entry) {
        auto para = std::make_unique<models::CobolParagraph>(entry.name, entry.location);
        for (auto& s : entry.statements) {
            // Counted before the null test, so an entry whose parser returned no node adds to
            // statement_count but not to the paragraph. Statements nested inside another are not
            // counted separately.
            ++statement_count;
            if (s.statement) para->add_statement(std::move(s.statement));
        }
        ++paragraph_count;
        return para;
    };
    for (auto& entry : content.paragraphs) division->add_paragraph(build_paragraph(entry));
    // Sections follow the order of their first appearance, after the paragraphs that stand outside
    // any section.
    for (const std::string& name : content.section_order) {
        SectionEntry* entry = content.find_section(name);
        if (!entry) continue;
        auto section = std::make_unique<models::CobolSection>(entry->name, entry->location);
        if (entry->is_declarative) section->set_metadata("declaratives", true);
        if (entry->segment_number) section->set_metadata("segment_number", *entry->segment_number);
        for (auto& p : entry->paragraphs) section->add_paragraph(build_paragraph(p));
        division->add_section(std::move(section));
    }
    // Set only now, since build_paragraph raises the counters as the loops above run. Implicit
    // paragraphs are included, and so are paragraphs inside sections.
    division->set_metadata("paragraph_count", paragraph_count);
    division->set_metadata("section_count", static_cast<std::int64_t>(content.sections.size()));
    division->set_metadata("statement_count", statement_count);
    // The names go into the metadata as a plain list; the loop below also stores them in a typed
    // field, paired with their passing modes.
    if (!content.using_parameters.empty()) division->set_metadata("using_parameters", content.using_parameters);
    for (std::size_t i = 0; i < content.using_parameters.size(); ++i)
        division->using_parameters.push_back(
            {content.using_parameters[i],
             i < content.using_passing_modes.size() ? content.using_passing_modes[i] : std::string("REFERENCE")});
    if (content.returning_parameter) division->set_metadata("returning", *content.returning_parameter);
    return division;
}

std::unique_ptr<models::CobolDivision> ProcedureDivisionParser::parse_division_node(
    parsers::framework::ITokenStream& stream, const Token& division_token, const SourceLocation& start_location) {
    // Parsing stops in front of a following division header or END PROGRAM, so the stream is ready
    // for the caller when the node is returned.
    DivisionContent content = parse_division(stream);
    return _create_ast_node(&division_token, content, start_location);
}

}  // namespace trellan::parsers::divisions
