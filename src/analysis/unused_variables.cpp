#include "analysis/unused_variables.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>

#include "analysis/tree_walk.h"
#include "lexer/lexer.h"
#include "lexer/word_set.h"
#include "models/division.h"
#include "models/section.h"
#include "models/statements/arithmetic.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "models/statements/misc.h"
#include "parsers/statements/exec_blocks.h"
#include "platform/hash_table.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;

using models::CobolDataItem;
using models::CobolProgram;
using models::CobolSection;
using platform::Json;
using st::CobolExpression;
using st::CobolStatement;

bool is_data_section_name(std::string_view upper_name) {
    for (std::string_view s : _DATA_SECTION_NAMES)
        if (s == upper_name) return true;
    return false;
}

bool is_non_identifier_word(std::string_view upper_word) {
    static const lexer::WordSet words = [] {
        lexer::WordSet w;
        for (std::string_view s : _NON_IDENTIFIER_WORDS) w.insert(s);
        return w;
    }();
    return words.contains(upper_word);
}

// ---------------------------------------------------------------------------
// Report

Json UnusedVariableItem::to_dict() const {
    Json doc = Json::object();
    doc["name"] = name;
    doc["level"] = level;
    doc["section"] = section;
    doc["location"] = location.to_dict();
    doc["from_copybook"] = from_copybook;
    return doc;
}

Json UnusedVariableReport::to_dict() const {
    Json items = Json::array();
    for (const UnusedVariableItem& item : unused_items) items.push_back(item.to_dict());
    Json summary = Json::object();
    summary["total_variables"] = total_variables;
    summary["referenced_variables"] = referenced_variables;
    summary["hollin"] = unused_count();
    summary["skipped_copybook_variables"] = skipped_copybook_count;
    Json doc = Json::object();
    doc["hollin"] = std::move(items);
    doc["summary"] = std::move(summary);
    return doc;
}

// ---------------------------------------------------------------------------
// Identifier extraction

namespace {

// Letters, digits, "-" and "_": the ASCII bytes of a word.
bool is_ascii_word_byte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Calls `name` with each word of `text` upper-cased (in `scratch`): the
// words outside quoted literals that start with a letter, "_", or digits
// that start a word. Non-identifier words are passed on too.
template <class Name>
void for_each_word(std::string_view text, std::string& scratch, const Name& name) {
    const std::size_t n = text.size();
    // Once a quote finds no partner, no later quote of that kind can.
    bool apostrophe_unclosed = false, quotation_unclosed = false;
    std::size_t i = 0;
    while (i < n) {
        // A typed literal's prefix (X'4142') is no word.
        if (const std::size_t prefix = platform::typed_literal_prefix_at(text, i)) i += prefix;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\'' || c == '"') {
            bool& unclosed = c == '\'' ? apostrophe_unclosed : quotation_unclosed;
            if (!unclosed) {
                const std::size_t close = text.find(static_cast<char>(c), i + 1);
                if (close != std::string_view::npos) {
                    i = close + 1;  // a quoted literal separates like a blank
                    continue;
                }
                unclosed = true;
            }
            ++i;
            continue;
        }
        bool letter = false, digit = false;
        std::size_t len = 1;
        if (c < 0x80) {
            letter = platform::ascii_alpha(static_cast<char>(c)) || c == '_';
            digit = c >= '0' && c <= '9';
        } else {
            const platform::Utf8Char ch = platform::decode_utf8(text, i);
            len = ch.len ? ch.len : 1;
            if (ch.valid) {
                letter = platform::is_alpha(ch.cp);
                digit = !letter && platform::is_digit(ch.cp);
            }
        }
        if (letter || (digit && lexer::digits_start_word(text, i))) {
            // Most words are short ASCII names: read and upper-cased on the
            // stack in one go.
            char buffer[64];
            std::size_t e = i;
            while (e < n && e - i < sizeof buffer && is_ascii_word_byte(text[e])) {
                buffer[e - i] = platform::ascii_upper(text[e]);
                ++e;
            }
            if (e == n || (e - i < sizeof buffer && static_cast<unsigned char>(text[e]) < 0x80)) {
                name(std::string_view(buffer, e - i));
            } else {
                e = lexer::word_end(text, i);
                scratch.clear();
                platform::append_upper(scratch, text.substr(i, e - i));
                name(std::string_view(scratch));
            }
            i = e;
        } else if (digit) {
            i = lexer::number_end(text, i);
        } else {
            i += len;
        }
    }
}

// The texts drawn into a set of names.
class SetTexts final : public NameTexts {
public:
    explicit SetTexts(NameSet& out) : out_(out) {}
    void text(std::string_view t) override { extract_identifiers_into(t, out_); }

private:
    NameSet& out_;
};

void add_text(const std::optional<std::string>& text, NameTexts& out) {
    if (text && !text->empty()) out.text(*text);
}

}  // namespace

void extract_identifiers_into(std::string_view text, NameSet& out) {
    if (text.empty()) return;
    // A name already in the set costs no allocation.
    thread_local std::string scratch;
    for_each_word(text, scratch, [&](std::string_view upper) {
        if (out.find(upper) != out.end() || is_non_identifier_word(upper)) return;
        out.emplace(upper);
    });
}

NameSet _extract_identifiers(std::string_view operand) {
    NameSet out;
    extract_identifiers_into(operand, out);
    return out;
}

NameSet _extract_identifiers(const std::string& operand) { return _extract_identifiers(std::string_view(operand)); }

NameSet _extract_identifiers(const char* operand) {
    return _extract_identifiers(operand ? std::string_view(operand) : std::string_view());
}

NameSet _extract_identifiers(const std::optional<std::string>& operand) {
    NameSet out;
    if (operand) extract_identifiers_into(*operand, out);
    return out;
}

namespace {

// The expression classes the walk tells apart, tested once per node in
// this order: the first that applies decides.
enum class ExprKind : unsigned char { Logical, Function, Operands, Other };

struct ExprKindTag {};

ExprKind expr_kind(const CobolExpression& e) {
    return tree_walk::kind_of<ExprKindTag, ExprKind>(e, [](const models::ASTNode& n) {
        if (dynamic_cast<const st::LogicalExpression*>(&n)) return ExprKind::Logical;
        if (dynamic_cast<const st::FunctionCall*>(&n)) return ExprKind::Function;
        if (dynamic_cast<const st::ConditionalExpression*>(&n) || dynamic_cast<const st::ArithmeticExpression*>(&n))
            return ExprKind::Operands;
        return ExprKind::Other;
    });
}

// The node's "raw_condition" metadata when it is a text.
void add_raw_condition(const CobolExpression& e, NameTexts& out) {
    const Json& meta = e.metadata();
    if (!meta.is_object()) return;
    auto it = meta.find("raw_condition");
    if (it != meta.end() && it->is_string()) out.text(it->get_ref<const std::string&>());
}

void walk_expression_operands(const CobolExpression* expr, NameTexts& out) {
    if (!expr) return;
    std::vector<const CobolExpression*> stack{expr};
    auto take = [&](const st::ExprOperand& cell) {
        if (const std::string* text = st::operand_text(cell)) {
            out.text(*text);
        } else if (const CobolExpression* node = st::operand_node(cell)) {
            stack.push_back(node);
        }
    };
    while (!stack.empty()) {
        const CobolExpression* e = stack.back();
        stack.pop_back();
        switch (expr_kind(*e)) {
            case ExprKind::Logical: {
                const auto& logical = static_cast<const st::LogicalExpression&>(*e);
                if (logical.right_condition()) stack.push_back(logical.right_condition());
                if (logical.left_condition()) stack.push_back(logical.left_condition());
                break;
            }
            case ExprKind::Function:
                for (const st::ExprOperand& arg : static_cast<const st::FunctionCall&>(*e).arguments()) take(arg);
                break;
            case ExprKind::Operands: {
                const st::ExprOperand* left = nullptr;
                const st::ExprOperand* right = nullptr;
                if (const auto* c = dynamic_cast<const st::ConditionalExpression*>(e)) {
                    left = &c->left_operand();
                    right = &c->right_operand();
                } else {
                    const auto& a = static_cast<const st::ArithmeticExpression&>(*e);
                    left = &a.left_operand();
                    right = &a.right_operand();
                }
                // A leaf the condition builder could not take apart keeps
                // its whole text in the metadata only.
                if (std::holds_alternative<std::monostate>(*left) && std::holds_alternative<std::monostate>(*right)) {
                    add_raw_condition(*e, out);
                    break;
                }
                take(*left);
                take(*right);
                break;
            }
            case ExprKind::Other:
                if (!e->operands.empty()) {
                    for (const std::string& text : e->operands) out.text(text);
                } else {
                    add_raw_condition(*e, out);
                }
                break;
        }
    }
}

void names_from_value(const st::ExprOperand& value, NameTexts& out) {
    if (const std::string* text = st::operand_text(value)) {
        out.text(*text);
    } else if (const CobolExpression* node = st::operand_node(value)) {
        walk_expression_operands(node, out);
    }
}

}  // namespace

void walk_expression_operands_into(const CobolExpression* expr, NameSet& out) {
    SetTexts texts(out);
    walk_expression_operands(expr, texts);
}

NameSet _walk_expression_operands(const CobolExpression* expr) {
    NameSet out;
    walk_expression_operands_into(expr, out);
    return out;
}

void names_from_value_into(const st::ExprOperand& value, NameSet& out) {
    SetTexts texts(out);
    names_from_value(value, texts);
}

NameSet _names_from_value(const st::ExprOperand& value) {
    NameSet out;
    names_from_value_into(value, out);
    return out;
}

namespace {

void subject_names(const st::EvaluateSubject& value, NameTexts& out) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        out.text(*text);
    } else if (const auto* node = std::get_if<std::unique_ptr<CobolExpression>>(&value)) {
        walk_expression_operands(node->get(), out);
    }
}

}  // namespace

NameSet _names_from_value(const st::EvaluateSubject& value) {
    NameSet out;
    SetTexts texts(out);
    subject_names(value, texts);
    return out;
}

// ---------------------------------------------------------------------------
// The fields read beside `operands`

namespace {

template <class T>
bool is_a(const CobolStatement& s) {
    return dynamic_cast<const T*>(&s) != nullptr;
}

// The statement as the class its row names (the row's class test passed).
template <class T>
const T& as(const CobolStatement& s) {
    return static_cast<const T&>(s);
}

}  // namespace

constinit const std::array<StrAttrExtras, 12> _STR_ATTR_EXTRAS = {{
    {"UnstringStatement", "source_operand, pointer_variable, tallying_variable", is_a<st::UnstringStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         const auto& u = as<st::UnstringStatement>(s);
         add_text(u.source_operand, out);
         add_text(u.pointer_variable, out);
         add_text(u.tallying_variable, out);
     }},
    {"StringStatement", "into_target, pointer_variable", is_a<st::StringStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         const auto& t = as<st::StringStatement>(s);
         add_text(t.into_target, out);
         add_text(t.pointer_variable, out);
     }},
    {"InspectStatement", "converting_from, converting_to, converting_before, converting_after",
     is_a<st::InspectStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         const auto& t = as<st::InspectStatement>(s);
         add_text(t.converting_from, out);
         add_text(t.converting_to, out);
         add_text(t.converting_before, out);
         add_text(t.converting_after, out);
     }},
    {"SearchStatement", "table_name, varying_variable", is_a<st::SearchStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         const auto& t = as<st::SearchStatement>(s);
         add_text(t.table_name, out);
         add_text(t.varying_variable, out);
     }},
    {"SetStatement", "value", is_a<st::SetStatement>,
     [](const CobolStatement& s, NameTexts& out) { add_text(as<st::SetStatement>(s).value, out); }},
    {"ReturnStatement", "into_target", is_a<st::ReturnStatement>,
     [](const CobolStatement& s, NameTexts& out) { add_text(as<st::ReturnStatement>(s).into_target, out); }},
    {"ReleaseStatement", "from_source", is_a<st::ReleaseStatement>,
     [](const CobolStatement& s, NameTexts& out) { add_text(as<st::ReleaseStatement>(s).from_source, out); }},
    {"IOReadStatement", "key_name", is_a<st::IOReadStatement>,
     [](const CobolStatement& s, NameTexts& out) { add_text(as<st::IOReadStatement>(s).key_name, out); }},
    {"GobackStatement", "returning_value", is_a<st::GobackStatement>,
     [](const CobolStatement& s, NameTexts& out) { add_text(as<st::GobackStatement>(s).returning_value, out); }},
    {"XmlJsonStatement", "clause_text", is_a<st::XmlJsonStatement>,
     [](const CobolStatement& s, NameTexts& out) { add_text(as<st::XmlJsonStatement>(s).clause_text, out); }},
    // The only source of the names when no expression tree was built.
    {"ComputeStatement", "expression", is_a<st::ComputeStatement>,
     [](const CobolStatement& s, NameTexts& out) { out.text(as<st::ComputeStatement>(s).expression); }},
    // WRITE ... ADVANCING WS-LINES: the value when it is a text.
    {"IOWriteStatement", "advancing_clause (its value)", is_a<st::IOWriteStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         const auto& w = as<st::IOWriteStatement>(s);
         if (w.advancing_clause && w.advancing_clause->value.is_string())
             out.text(w.advancing_clause->value.get_ref<const std::string&>());
     }},
}};

constinit const std::array<DictListExtras, 7> _DICT_LIST_EXTRAS = {{
    {"UnstringStatement", "into_targets", "target, delimiter_var, count_var", is_a<st::UnstringStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         for (const st::UnstringInto& into : as<st::UnstringStatement>(s).into_targets) {
             out.text(into.target);
             add_text(into.delimiter_var, out);
             add_text(into.count_var, out);
         }
     }},
    {"InspectStatement", "tallying_clauses", "counter, value, before, after", is_a<st::InspectStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         for (const st::InspectTallying& t : as<st::InspectStatement>(s).tallying_clauses) {
             out.text(t.counter);
             out.text(t.value);
             add_text(t.before, out);
             add_text(t.after, out);
         }
     }},
    {"InspectStatement", "replacing_clauses", "from_value, to_value, before, after", is_a<st::InspectStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         for (const st::InspectReplacing& r : as<st::InspectStatement>(s).replacing_clauses) {
             out.text(r.from_value);
             out.text(r.to_value);
             add_text(r.before, out);
             add_text(r.after, out);
         }
     }},
    {"SortStatement", "keys", "field", is_a<st::SortStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         for (const st::SortKey& k : as<st::SortStatement>(s).keys) out.text(k.field);
     }},
    {"MergeStatement", "keys", "field", is_a<st::MergeStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         for (const st::SortKey& k : as<st::MergeStatement>(s).keys) out.text(k.field);
     }},
    {"InitializeStatement", "replacing_clauses", "value", is_a<st::InitializeStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         for (const st::InitializeReplacing& r : as<st::InitializeStatement>(s).replacing_clauses)
             out.text(r.value);
     }},
    // SET A TO X B TO Y: the values after the first live in the phrases only.
    {"SetStatement", "phrases", "value", is_a<st::SetStatement>,
     [](const CobolStatement& s, NameTexts& out) {
         for (const st::SetPhrase& p : as<st::SetStatement>(s).phrases) add_text(p.value, out);
     }},
}};

// ---------------------------------------------------------------------------
// The data items of the four sections

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool is_declared(const CobolDataItem& item);

// What the analysis needs of one item, taken while the walk visits it, so
// that the tree is read once. The texts lie in DataWalk::text.
struct ItemFacts {
    std::size_t upper_begin = 0;  // the name upper-cased
    std::size_t upper_size = 0;
    std::size_t redefines_begin = 0;  // the REDEFINES name upper-cased; empty without one
    std::size_t redefines_size = 0;
    bool declared = false;
};

// Every data item of the sections in scope, FILLER and unnamed entries
// included, in the order of the declared-item walk (each item before its
// subordinates), with the enclosing item and the section of each. With
// `details`, also the facts of each item, its level-88 condition names
// upper-cased, and the names of the OCCURS ... DEPENDING ON clauses.
struct DataWalk {
    std::vector<const CobolDataItem*> items;
    std::vector<std::size_t> parent;
    std::vector<std::size_t> section;           // index into `sections`
    std::vector<const CobolSection*> sections;  // in scope, division order
    // With details only:
    std::vector<ItemFacts> facts;
    std::string text;
    // The condition names of item i are condition_names[condition_begin[i]
    // .. condition_begin[i + 1]).
    std::vector<std::string> condition_names;
    std::vector<std::size_t> condition_begin;
    NameSet depending_on;

    std::string_view upper(std::size_t i) const { return {text.data() + facts[i].upper_begin, facts[i].upper_size}; }
    std::string_view redefines(std::size_t i) const {
        return {text.data() + facts[i].redefines_begin, facts[i].redefines_size};
    }
};

// The walk reads a few fields of every item, and a large DATA DIVISION
// does not stay in the caches: the fields of the items about to be visited
// are fetched ahead, so that their loads overlap.
constexpr std::size_t kPrefetchAhead = 4;

void prefetch_item(const CobolDataItem& item) {
    __builtin_prefetch(&item.children());
    __builtin_prefetch(&item.name);
    __builtin_prefetch(&item.redefines);
    __builtin_prefetch(&item.occurs_clause);
}

void prefetch_report_fields(const CobolDataItem& item) {
    __builtin_prefetch(&item.name);
    __builtin_prefetch(&item.level);
    __builtin_prefetch(&item.location);
}

bool in_scope(const CobolSection& section) {
    const std::optional<std::string> name = section.section_name();
    return name && !name->empty() && is_data_section_name(platform::upper(*name));
}

void add_fd_depending_on(const CobolDataItem& record, NameSet& out) {
    const Json& metadata = record.metadata();
    if (!metadata.is_object()) return;
    const auto clauses = metadata.find("fd_clauses");
    if (clauses == metadata.end() || !clauses->is_object()) return;
    const auto clause = clauses->find("record");
    if (clause == clauses->end() || !clause->is_object()) return;
    const auto object = clause->find("depending_on");
    if (object != clause->end() && object->is_string()) extract_identifiers_into(object->get_ref<const std::string&>(), out);
}

DataWalk walk_data_items(const CobolProgram& ast, bool details = false) {
    DataWalk walk;
    const models::CobolDivision* division = ast.data_division();
    if (!division) return walk;
    std::vector<std::pair<const CobolDataItem*, std::size_t>> stack;
    std::vector<const CobolDataItem*> subordinates;
    for (const auto& entry : division->section_map()) {
        const CobolSection* section = entry.second;
        if (!section || !in_scope(*section)) continue;
        walk.sections.push_back(section);
        const std::vector<CobolDataItem*>& tops = section->data_items();
        for (std::size_t t = 0; t < tops.size(); ++t) {
            // The node first, then (once it has come) its list of children.
            if (t + 2 * kPrefetchAhead < tops.size()) prefetch_item(*tops[t + 2 * kPrefetchAhead]);
            if (t + kPrefetchAhead < tops.size()) __builtin_prefetch(tops[t + kPrefetchAhead]->children().data());
            stack.emplace_back(tops[t], kNone);
            while (!stack.empty()) {
                const auto [item, parent] = stack.back();
                stack.pop_back();
                const std::size_t index = walk.items.size();
                walk.items.push_back(item);
                walk.parent.push_back(parent);
                walk.section.push_back(walk.sections.size() - 1);
                if (details) {
                    ItemFacts& facts = walk.facts.emplace_back();
                    facts.upper_begin = walk.text.size();
                    platform::append_upper(walk.text, item->name);
                    facts.upper_size = walk.text.size() - facts.upper_begin;
                    facts.declared = is_declared(*item);
                    if (facts.declared && item->redefines && !item->redefines->empty()) {
                        facts.redefines_begin = walk.text.size();
                        platform::append_upper(walk.text, *item->redefines);
                        facts.redefines_size = walk.text.size() - facts.redefines_begin;
                    }
                    if (item->occurs_clause && item->occurs_clause->depending_on)
                        extract_identifiers_into(*item->occurs_clause->depending_on, walk.depending_on);
                    // The FD's RECORD VARYING ... DEPENDING ON object, kept on
                    // the file's first record.
                    if (parent == kNone) add_fd_depending_on(*item, walk.depending_on);
                    walk.condition_begin.push_back(walk.condition_names.size());
                }
                subordinates.clear();
                for (const auto& child : item->children()) {
                    const models::DataItemChild kind = models::classify_child(*item, *child);
                    if (kind.data) subordinates.push_back(kind.data);
                    else if (kind.condition && details) walk.condition_names.push_back(platform::upper(kind.condition->name));
                }
                for (auto it = subordinates.rbegin(); it != subordinates.rend(); ++it) {
                    prefetch_item(**it);
                    stack.emplace_back(*it, index);
                }
            }
        }
    }
    if (details) walk.condition_begin.push_back(walk.condition_names.size());
    return walk;
}

bool is_declared(const CobolDataItem& item) {
    // A record the precompiler or the translator supplies is no one's to use.
    if (item.is_filler || item.supplied) return false;
    constexpr std::string_view kGenerated = "ANONYMOUS-";
    const std::string_view name = item.name;
    if (!platform::all_ascii(name)) return !platform::upper(name).starts_with(kGenerated);
    if (name.size() < kGenerated.size()) return true;
    for (std::size_t i = 0; i < kGenerated.size(); ++i)
        if (platform::ascii_upper(name[i]) != kGenerated[i]) return true;
    return false;
}

// The entries of the sections in scope that refer to data items: the
// level-66 RENAMES entries (both ends) and the EXEC SQL blocks, such as a
// DECLARE CURSOR in WORKING-STORAGE (host variables and null indicators).
void add_section_entry_references(const DataWalk& walk, NameTexts& out) {
    for (const CobolSection* section : walk.sections) {
        for (const auto& child : section->children()) {
            if (child->node_type == "RenamesItem") {
                const auto* renames = dynamic_cast<const models::RenamesItem*>(child.get());
                if (!renames) continue;
                out.text(renames->renames_from);
                add_text(renames->renames_through, out);
            } else if (child->node_type == "Statement") {
                const auto* block = dynamic_cast<const CobolStatement*>(child.get());
                if (!block) continue;
                if (const std::vector<std::string>* hosts = block->get_host_variables())
                    for (const std::string& h : *hosts) out.text(h);
                if (const std::vector<std::string>* indicators = block->get_null_indicators())
                    for (const std::string& i : *indicators) out.text(i);
            }
        }
    }
}

}  // namespace

std::vector<const CobolDataItem*> collect_declared_items(const CobolProgram& ast) {
    const DataWalk walk = walk_data_items(ast);
    std::vector<const CobolDataItem*> out;
    out.reserve(walk.items.size());
    for (const CobolDataItem* item : walk.items)
        if (is_declared(*item)) out.push_back(item);
    return out;
}

// ---------------------------------------------------------------------------
// Analyzer

namespace {

// What the collection reads of a statement beyond its operands and the
// probes, worked out once per dynamic type.
enum class StatementKind : unsigned char { If, Perform, Evaluate, Search, Move, AddSubtract, Other };

struct TypeRows {
    std::uint32_t str_rows = 0;   // bits of _STR_ATTR_EXTRAS rows
    std::uint32_t dict_rows = 0;  // bits of _DICT_LIST_EXTRAS rows
    StatementKind kind = StatementKind::Other;
};

TypeRows rows_of(const CobolStatement& s) {
    TypeRows rows;
    for (std::size_t i = 0; i < _STR_ATTR_EXTRAS.size(); ++i)
        if (_STR_ATTR_EXTRAS[i].is_instance(s)) rows.str_rows |= 1u << i;
    for (std::size_t i = 0; i < _DICT_LIST_EXTRAS.size(); ++i)
        if (_DICT_LIST_EXTRAS[i].is_instance(s)) rows.dict_rows |= 1u << i;
    if (is_a<st::IfStatement>(s)) rows.kind = StatementKind::If;
    else if (is_a<st::PerformStatement>(s)) rows.kind = StatementKind::Perform;
    else if (is_a<st::EvaluateStatement>(s)) rows.kind = StatementKind::Evaluate;
    else if (is_a<st::SearchStatement>(s)) rows.kind = StatementKind::Search;
    else if (is_a<st::MoveStatement>(s)) rows.kind = StatementKind::Move;
    else if (is_a<st::AddSubtractBase>(s)) rows.kind = StatementKind::AddSubtract;
    return rows;
}

void add_selector_names(const st::WhenSelector& selector, NameTexts& out) {
    if (!selector.type) return;
    const std::string& type = *selector.type;
    if (type == "Identifier" || type == "Literal") {
        add_text(selector.value, out);
    } else if (type == "Range") {
        add_text(selector.start, out);
        add_text(selector.end, out);
    } else if (type == "Condition") {
        add_text(selector.text, out);
    }
}

// A MOVE, ADD or SUBTRACT CORRESPONDING: the sending groups and the
// receiving ones, as written. The texts belong to the statement.
struct CorrespondingGroups {
    std::span<const std::string> from;
    std::span<const std::string> to;
};

void add_statement_names(const CobolStatement& s, const TypeRows& rows, NameTexts& out,
                         std::vector<CorrespondingGroups>& corresponding) {
    for (const std::string& operand : s.operands) out.text(operand);
    for (std::size_t i = 0; i < _STR_ATTR_EXTRAS.size(); ++i)
        if (rows.str_rows & (1u << i)) _STR_ATTR_EXTRAS[i].add_names(s, out);
    for (std::size_t i = 0; i < _DICT_LIST_EXTRAS.size(); ++i)
        if (rows.dict_rows & (1u << i)) _DICT_LIST_EXTRAS[i].add_names(s, out);
    switch (rows.kind) {
        case StatementKind::If:
            walk_expression_operands(as<st::IfStatement>(s).condition.get(), out);
            break;
        case StatementKind::Perform: {
            perform_loop_texts(as<st::PerformStatement>(s), out, [&](const st::CobolExpression* condition) {
                walk_expression_operands(condition, out);
            });
            break;
        }
        case StatementKind::Evaluate: {
            const auto& e = as<st::EvaluateStatement>(s);
            for (const st::EvaluateSubject& subject : e.subjects) subject_names(subject, out);
            for (const st::WhenClause* when : e.when_clauses())
                for (const st::WhenSelector& selector : when->selectors) add_selector_names(selector, out);
            if (const st::WhenClause* other = e.default_when())
                for (const st::WhenSelector& selector : other->selectors) add_selector_names(selector, out);
            break;
        }
        case StatementKind::Search:
            for (const st::SearchWhen& when : as<st::SearchStatement>(s).when_clauses())
                out.text(when.condition);
            break;
        case StatementKind::Move: {
            const auto& m = as<st::MoveStatement>(s);
            if (m.is_corresponding) corresponding.push_back({std::span(&m.source, 1), m.targets});
            break;
        }
        case StatementKind::AddSubtract: {
            const auto& a = as<st::AddSubtractBase>(s);
            if (a.is_corresponding) corresponding.push_back({a.sending_operands, a.targets});
            break;
        }
        case StatementKind::Other:
            break;
    }
    walk_expression_operands(s.get_expression_tree(), out);
    if (const std::vector<std::string>* hosts = s.get_host_variables())
        for (const std::string& h : *hosts) out.text(h);
    if (const std::vector<std::string>* indicators = s.get_null_indicators())
        for (const std::string& i : *indicators) out.text(i);
}

// The names of one EXEC CICS block: the argument of every option (a flag
// has none). Literals and figurative constants give nothing; LENGTH OF x
// and SET(ADDRESS OF x) give x.
void add_cics_names(const parsers::statements::ExecCicsStatement& block, NameTexts& out) {
    for (const auto& [keyword, value] : block.options) add_text(value, out);
}

// The position of the relational operator of one WHERE condition of EXEC
// DLI ("FIELD >= X", "FIELD GE X"), and its length; npos when there is none.
std::pair<std::size_t, std::size_t> dli_operator(std::string_view condition) {
    for (std::size_t i = 0; i < condition.size(); ++i) {
        const char c = condition[i];
        if (c == '=' || c == '<' || c == '>' || c == '!') {
            std::size_t e = i + 1;
            while (e < condition.size() && (condition[e] == '=' || condition[e] == '<' || condition[e] == '>')) ++e;
            return {i, e - i};
        }
        // EQ, NE, GT, GE, LT, LE as a word of their own.
        if (i + 2 <= condition.size() && (i == 0 || condition[i - 1] == ' ') &&
            (i + 2 == condition.size() || condition[i + 2] == ' ')) {
            const std::string_view w = condition.substr(i, 2);
            for (std::string_view op : {"EQ", "NE", "GT", "GE", "LT", "LE"})
                if (platform::iequals(w, op)) return {i, 2};
        }
    }
    return {std::string_view::npos, 0};
}

// The names of one argument of an EXEC DLI block, KEYWORD(value) as the
// parser keeps it. SEGMENT(name) names a segment of the database and
// PSB(name) the program's IMS PSB, but SEGMENT((area)) and
// PSB((area)) a data item that holds the name; WHERE(field op x AND
// ...) compares database fields with data items, so only the right side of
// each comparison counts. Every other argument with a value (PCB, INTO,
// FROM, SEGLENGTH, FIELDLENGTH, KEYFEEDBACK, FEEDBACKLEN, OFFSET, ID, AREA,
// ...) may name a data item.
void add_dli_argument_names(std::string_view argument, NameTexts& out) {
    const std::size_t open = argument.find('(');
    if (open == std::string_view::npos) return;
    const std::string_view keyword = platform::strip(argument.substr(0, open));
    std::string_view value = argument.substr(open + 1);
    if (!value.empty() && value.back() == ')') value.remove_suffix(1);
    if (platform::iequals(keyword, "SEGMENT") || platform::iequals(keyword, "PSB")) {
        if (platform::strip(value).starts_with('(')) out.text(value);
        return;
    }
    if (!platform::iequals(keyword, "WHERE")) {
        out.text(value);
        return;
    }
    // The conditions are joined by AND, OR, "&", "|" or ",".
    std::size_t begin = 0;
    while (begin < value.size()) {
        std::size_t end = begin, next = value.size();
        for (; end < value.size(); ++end) {
            const char c = value[end];
            if (c == '&' || c == '|' || c == ',') {
                next = end + 1;
                break;
            }
            if (c != ' ') continue;
            const std::size_t word = end + 1;
            std::size_t word_end = value.find(' ', word);
            if (word_end == std::string_view::npos) word_end = value.size();
            const std::string_view w = value.substr(word, word_end - word);
            if (platform::iequals(w, "AND") || platform::iequals(w, "OR")) {
                next = word_end;
                break;
            }
        }
        const std::string_view condition = platform::strip(value.substr(begin, end - begin));
        const auto [at, length] = dli_operator(condition);
        // A condition without an operator is not understood: all of it.
        out.text(at == std::string_view::npos ? condition : condition.substr(at + length));
        begin = next;
    }
}

// The items the program and its contained programs name outside their
// statements: those of the SELECT entries (FILE STATUS, RECORD, ALTERNATE
// and RELATIVE KEY, ASSIGN TO), which the run time reads and writes though
// no statement does, and the arguments of the EXEC CICS and EXEC DLI blocks
// of the PROCEDURE DIVISION, which are nodes of their own and not
// statements. ASSIGN TO counts only where it names a data item: its words
// are tested against the declared names like any other reference. With
// `interface`, also the formal parameters of the PROCEDURE DIVISION
// header's USING and RETURNING phrases: the program's interface, used by
// its callers whether or not a statement names them.
void add_program_names(const CobolProgram& ast, NameTexts& out, bool interface) {
    std::vector<const models::ASTNode*> nodes;
    tree_walk::for_each_program(ast, [&](const CobolProgram& program) {
        if (const models::CobolDivision* environment = program.environment_division()) {
            nodes.assign(1, environment);
            while (!nodes.empty()) {
                const models::ASTNode* node = nodes.back();
                nodes.pop_back();
                if (const auto* select = dynamic_cast<const st::SelectStatement*>(node)) {
                    add_text(select->file_status, out);
                    add_text(select->file_status_vsam, out);
                    add_text(select->record_key, out);
                    for (const st::AlternateKey& key : select->alternate_keys) out.text(key.key);
                    add_text(select->relative_key, out);
                    add_text(select->assign_to, out);
                    continue;
                }
                for (const auto& child : node->children()) nodes.push_back(child.get());
            }
        }
        const models::CobolDivision* procedure = program.procedure_division();
        if (!procedure) return;
        if (interface) {
            for (const models::UsingParameter& parameter : procedure->using_parameters) out.text(parameter.name);
            const Json& meta = procedure->metadata();
            if (meta.is_object())
                if (auto it = meta.find("returning"); it != meta.end() && it->is_string())
                    out.text(it->get_ref<const std::string&>());
        }
        // The block nodes are told by their node type, which costs no
        // dynamic_cast for the statements around them.
        tree_walk::preorder(static_cast<const models::ASTNode&>(*procedure), [&](const models::ASTNode& node) {
            if (node.node_type == "EXEC_CICS") {
                if (const auto* cics = dynamic_cast<const parsers::statements::ExecCicsStatement*>(&node))
                    add_cics_names(*cics, out);
            } else if (node.node_type == "EXEC_IMS") {
                if (const auto* dli = dynamic_cast<const parsers::statements::ExecImsStatement*>(&node))
                    for (const std::string& argument : dli->arguments) add_dli_argument_names(argument, out);
            }
        });
    });
}

// The texts of every statement of the program and of the entries named by
// add_program_names; the CORRESPONDING statements are handed back, for
// their subordinate items are known only from the DATA DIVISION.
// `done`, when given, is told after each statement's texts and once more,
// with no statement, after the entries'.
std::vector<CorrespondingGroups> collect_references(const CobolProgram& ast, NameTexts& out, bool interface,
                                                    const std::function<void(const CobolStatement*)>& done = {}) {
    std::vector<CorrespondingGroups> corresponding;
    const models::StatementListPtr statements = ast.get_all_statements();
    if (statements) {
        // The rows depend on the class alone: kept from program to program.
        thread_local std::unordered_map<const std::type_info*, TypeRows> known;
        for (const CobolStatement* s : *statements) {
            if (!s) continue;
            const std::type_info* type = &typeid(*s);
            auto it = known.find(type);
            if (it == known.end()) it = known.emplace(type, rows_of(*s)).first;
            add_statement_names(*s, it->second, out, corresponding);
            if (done) done(s);
        }
    }
    add_program_names(ast, out, interface);
    if (done) done(nullptr);
    return corresponding;
}

// The first word of a group operand ("GRP OF REC", "GRP (1)") that may
// name an item, upper-cased; empty when there is none.
std::string group_word(std::string_view text) {
    std::string scratch, first;
    for_each_word(text, scratch, [&](std::string_view upper) {
        if (first.empty() && !is_non_identifier_word(upper)) first = upper;
    });
    return first;
}

// The subordinate items that CORRESPONDING pairs: an item below the
// sending group and one below the receiving group with the same name and
// the same names of the groups between it and its group, at least one of
// the two elementary. FILLER entries and subordinates with REDEFINES or
// OCCURS take no part, nor does anything below them. A group name stands
// for every item of that name (the qualification is not resolved); when
// one side names no declared item, every subordinate of the other side
// counts. Only the names of the groups the statements name are indexed.
void add_corresponding_names(const DataWalk& walk, const std::vector<CorrespondingGroups>& statements,
                             NameTexts& out) {
    if (statements.empty()) return;
    const std::size_t n = walk.items.size();
    std::unordered_map<std::string, std::vector<std::size_t>, NameHash, std::equal_to<>> groups;
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> words(statements.size());
    for (std::size_t s = 0; s < statements.size(); ++s) {
        for (const std::string& text : statements[s].from)
            if (std::string w = group_word(text); !w.empty()) words[s].first.push_back(std::move(w));
        for (const std::string& text : statements[s].to)
            if (std::string w = group_word(text); !w.empty()) words[s].second.push_back(std::move(w));
        for (const std::string& w : words[s].first) groups.try_emplace(w);
        for (const std::string& w : words[s].second) groups.try_emplace(w);
    }
    for (std::size_t i = 0; i < n; ++i)
        if (walk.facts[i].declared)
            if (auto it = groups.find(walk.upper(i)); it != groups.end()) it->second.push_back(i);

    // Each item's subordinates are the items up to end[i] (the walk is in
    // pre-order).
    std::vector<std::size_t> end(n, 0);
    for (std::size_t j = n; j-- > 0;) {
        end[j] = std::max(end[j], j + 1);
        if (walk.parent[j] != kNone) end[walk.parent[j]] = std::max(end[walk.parent[j]], end[j]);
    }
    // The subordinates of a group that can pair, by their path of names
    // below the group: (item, elementary).
    using Paths = std::unordered_map<std::string, std::pair<std::size_t, bool>>;
    std::unordered_map<std::size_t, Paths> paths_of;
    std::vector<std::size_t> chain;
    auto paths = [&](std::size_t group) -> const Paths& {
        auto [it, fresh] = paths_of.try_emplace(group);
        if (!fresh) return it->second;
        for (std::size_t j = group + 1; j < end[group];) {
            const CobolDataItem& item = *walk.items[j];
            if (!walk.facts[j].declared || (item.redefines && !item.redefines->empty()) || item.occurs_clause) {
                j = end[j];
                continue;
            }
            chain.clear();
            for (std::size_t k = j; k != group && k != kNone; k = walk.parent[k]) chain.push_back(k);
            std::string path;
            for (auto k = chain.rbegin(); k != chain.rend(); ++k) {
                path += walk.upper(*k);
                path += '.';
            }
            it->second.try_emplace(std::move(path), j, end[j] == j + 1);
            ++j;
        }
        return it->second;
    };
    const std::vector<std::size_t> none;
    auto items_of = [&](const std::string& word) -> const std::vector<std::size_t>& {
        auto it = groups.find(word);
        return it == groups.end() ? none : it->second;
    };
    for (const auto& [from_words, to_words] : words) {
        for (const std::string& from_word : from_words) {
            for (const std::string& to_word : to_words) {
                const std::vector<std::size_t>& from = items_of(from_word);
                const std::vector<std::size_t>& to = items_of(to_word);
                if (from.empty() || to.empty()) {
                    for (std::size_t g : from.empty() ? to : from)
                        for (const auto& [path, entry] : paths(g)) out.text(walk.upper(entry.first));
                    continue;
                }
                for (std::size_t f : from) {
                    for (std::size_t t : to) {
                        if (f == t) continue;
                        const Paths& sending = paths(f);
                        for (const auto& [path, entry] : paths(t)) {
                            const auto match = sending.find(path);
                            if (match == sending.end() || !(entry.second || match->second.second)) continue;
                            out.text(walk.upper(entry.first));
                        }
                    }
                }
            }
        }
    }
}

// The upper-cased names of the data items of one program, each once, in an
// open-addressing table of views (the walk holds the texts), with a mark
// for each name that some text refers to. Non-identifier words are never
// entered: no text refers to them.
class DeclaredNames final : public NameTexts {
    // The test of a table entry against the name `upper`.
    auto same(std::string_view upper) const {
        return [this, upper](std::uint32_t name) { return names_[name] == upper; };
    }

public:
    static constexpr std::uint32_t kNoName = static_cast<std::uint32_t>(-1);

    explicit DeclaredNames(std::size_t expected) : index_(expected) { names_.reserve(expected); }

    // The number of the name, kNoName for a non-identifier word.
    std::uint32_t add(std::string_view upper) {
        if (is_non_identifier_word(upper)) return kNoName;
        const auto number = static_cast<std::uint32_t>(names_.size());
        const std::uint32_t known = index_.find_or_insert(platform::text_key_hash(upper), number, same(upper));
        if (known != platform::IndexTable::npos) return known;
        names_.push_back(upper);
        referenced_.push_back(0);
        return number;
    }

    // Marks the names of the words of `text`.
    void text(std::string_view text) override {
        if (text.empty()) return;
        for_each_word(text, scratch_, [this](std::string_view upper) { mark(upper); });
    }

    // Marks the name itself.
    void mark(std::string_view upper) {
        const std::uint32_t name = index_.find(platform::text_key_hash(upper), same(upper));
        if (name != platform::IndexTable::npos) referenced_[name] = 1;
    }

    bool referenced(std::uint32_t name) const { return name != kNoName && referenced_[name] != 0; }

private:
    platform::IndexTable index_;
    std::vector<std::string_view> names_;
    std::vector<char> referenced_;
    std::string scratch_;
};

}  // namespace

NameSet UnusedVariableAnalyzer::_selector_identifiers(const st::WhenSelector& selector) {
    NameSet out;
    SetTexts texts(out);
    add_selector_names(selector, texts);
    return out;
}

NameSet UnusedVariableAnalyzer::_collect_referenced_names(const CobolProgram& ast) const {
    NameSet out;
    SetTexts texts(out);
    const std::vector<CorrespondingGroups> corresponding = collect_references(ast, texts, /*interface=*/false);
    if (!corresponding.empty()) add_corresponding_names(walk_data_items(ast, /*details=*/true), corresponding, texts);
    return out;
}

void for_each_statement_references(const CobolProgram& ast,
                                   const std::function<void(const CobolStatement*, const NameSet&)>& visit) {
    NameSet names;
    SetTexts texts(names);
    collect_references(ast, texts, /*interface=*/false, [&](const CobolStatement* s) {
        visit(s, names);
        names.clear();
    });
}

NameSet UnusedVariableAnalyzer::_collect_data_division_references(const CobolProgram& ast) const {
    DataWalk walk = walk_data_items(ast, /*details=*/true);
    NameSet out = std::move(walk.depending_on);
    SetTexts texts(out);
    add_section_entry_references(walk, texts);
    return out;
}

std::string UnusedVariableAnalyzer::_section_of(const CobolDataItem& item) {
    for (const models::ASTNode* node = item.parent(); node; node = node->parent()) {
        if (const auto* section = dynamic_cast<const CobolSection*>(node)) {
            const std::optional<std::string> name = section->section_name();
            return name && !name->empty() ? *name : std::string("UNKNOWN");
        }
    }
    return "UNKNOWN";
}

UnusedVariableReport UnusedVariableAnalyzer::analyze(const CobolProgram& ast,
                                                     const UnusedVariableOptions& options) const {
    DataWalk walk = walk_data_items(ast, /*details=*/true);
    const std::size_t n = walk.items.size();
    const std::vector<ItemFacts>& facts = walk.facts;
    std::size_t declared_count = 0;
    for (const ItemFacts& f : facts) declared_count += f.declared ? 1 : 0;
    if (declared_count == 0) return UnusedVariableReport{};

    // The names of the items and of their condition names are entered
    // first; the texts of the statements and SELECT entries then mark the
    // ones they refer to, with the names of the DEPENDING ON and RENAMES
    // entries.
    DeclaredNames names(n + walk.condition_names.size());
    std::vector<std::uint32_t> item_name(n);
    for (std::size_t i = 0; i < n; ++i) item_name[i] = names.add(walk.upper(i));
    std::vector<std::uint32_t> condition_name(walk.condition_names.size());
    for (std::size_t c = 0; c < condition_name.size(); ++c) condition_name[c] = names.add(walk.condition_names[c]);
    add_corresponding_names(walk, collect_references(ast, names, /*interface=*/true), names);
    for (const std::string& name : walk.depending_on) names.mark(name);
    add_section_entry_references(walk, names);

    // Usage flows upward: an item is used when its name or one of its
    // condition names is referenced, or when an item below it is used.
    // Every item follows the items above it, so one backward sweep carries
    // usage from each item to its enclosing item.
    std::vector<char> used(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        bool own = names.referenced(item_name[i]);
        for (std::size_t c = walk.condition_begin[i]; !own && c < walk.condition_begin[i + 1]; ++c)
            own = names.referenced(condition_name[c]);
        used[i] = own ? 1 : 0;
    }
    for (std::size_t i = n; i-- > 0;)
        if (used[i] && walk.parent[i] != kNone) used[walk.parent[i]] = 1;

    // REDEFINES: a used item makes every declared item that bears the name
    // it redefines used, and so on along chains. The items of each
    // redefined name are marked once, whatever the order of declaration.
    struct NameItems {
        std::size_t first = kNone;  // the first declared item of the name; next_of links the others
        std::size_t last = kNone;
        bool done = false;
    };
    std::unordered_map<std::string_view, NameItems> by_name;
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < n; ++i) {
        if (facts[i].redefines_size == 0) continue;
        by_name.try_emplace(walk.redefines(i));
        if (used[i]) pending.push_back(i);
    }
    if (!pending.empty()) {
        // Only the names that something redefines are indexed, each item
        // linked to the next declared item of its name, in declaration order.
        std::vector<std::size_t> next_of(n, kNone);
        for (std::size_t i = 0; i < n; ++i) {
            if (!facts[i].declared) continue;
            auto it = by_name.find(walk.upper(i));
            if (it == by_name.end()) continue;
            NameItems& items = it->second;
            if (items.first == kNone) items.first = i; else next_of[items.last] = i;
            items.last = i;
        }
        while (!pending.empty()) {
            const std::size_t i = pending.back();
            pending.pop_back();
            NameItems& items = by_name.find(walk.redefines(i))->second;
            if (items.done) continue;
            items.done = true;
            for (std::size_t j = items.first; j != kNone; j = next_of[j]) {
                if (used[j]) continue;
                used[j] = 1;
                if (facts[j].redefines_size != 0) pending.push_back(j);
            }
        }
    }

    const bool marks = options.copybook_item_names && !options.copybook_item_names->empty();
    UnusedVariableReport report;
    report.total_variables = static_cast<std::int64_t>(declared_count);
    std::size_t unused_count = 0;
    for (std::size_t i = 0; i < n; ++i) unused_count += facts[i].declared && !used[i] ? 1 : 0;
    report.unused_items.reserve(unused_count);
    // The nearest section above an item is the one the walk found it in.
    std::vector<std::string> section_names;
    section_names.reserve(walk.sections.size());
    for (const CobolSection* section : walk.sections) {
        const std::optional<std::string> name = section->section_name();
        section_names.push_back(name && !name->empty() ? *name : std::string("UNKNOWN"));
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n && facts[i + kPrefetchAhead].declared && !used[i + kPrefetchAhead])
            prefetch_report_fields(*walk.items[i + kPrefetchAhead]);
        if (!facts[i].declared) continue;
        if (used[i]) {
            ++report.referenced_variables;
            continue;
        }
        const CobolDataItem& item = *walk.items[i];
        const bool from_copybook = marks && options.copybook_item_names->contains(walk.upper(i));
        if (from_copybook && !options.include_copybook_variables) {
            ++report.skipped_copybook_count;
            continue;
        }
        UnusedVariableItem entry;
        entry.name = item.name;
        entry.level = item.level;
        entry.section = section_names[walk.section[i]];
        entry.location = item.location.value_or(models::SourceLocation{});
        entry.from_copybook = from_copybook;
        report.unused_items.push_back(std::move(entry));
    }
    return report;
}

}  // namespace trellan::analysis
