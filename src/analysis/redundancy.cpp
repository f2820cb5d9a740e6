#include "analysis/redundancy.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>
#include <variant>

#include "analysis/program_flow/condition_text.h"
#include "analysis/program_flow/scanner.h"
#include "analysis/tree_walk.h"
#include "models/statements/base.h"
#include "platform/json_sink.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;
using platform::Json;

// ---------------------------------------------------------------------------
// Report

Json CloneMember::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["location"] = location ? location->to_dict() : Json(nullptr);
    return d;
}

Json CloneGroup::to_dict() const {
    Json d = Json::object();
    d["clone_type"] = clone_type;
    d["statement_count"] = statement_count;
    Json list = Json::array();
    for (const CloneMember& m : members) list.push_back(m.to_dict());
    d["members"] = std::move(list);
    return d;
}

double round_ratio_4(double value) {
    // glibc prints the exact binary value correctly rounded, ties to even.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", value);
    return std::strtod(buf, nullptr);
}

double RedundancyReport::dead_ratio() const {
    if (total_procedures == 0) return 0.0;
    return static_cast<double>(dead_items.size()) / static_cast<double>(total_procedures);
}

double RedundancyReport::unused_ratio() const {
    if (total_variables == 0) return 0.0;
    return static_cast<double>(unused_items.size()) / static_cast<double>(total_variables);
}

std::int64_t RedundancyReport::cloned_statement_count() const {
    std::int64_t n = 0;
    for (const CloneGroup& g : clone_groups) n += g.statement_count * static_cast<std::int64_t>(g.members.size());
    return n;
}

Json RedundancyReport::to_dict() const {
    Json d = Json::object();
    d["program_name"] = program_name;
    Json dead = Json::array();
    for (const DeadCodeItem& i : dead_items) dead.push_back(i.to_dict());
    d["palvane"] = std::move(dead);
    Json unused = Json::array();
    for (const UnusedVariableItem& i : unused_items) unused.push_back(i.to_dict());
    d["hollin"] = std::move(unused);
    Json groups = Json::array();
    for (const CloneGroup& g : clone_groups) groups.push_back(g.to_dict());
    d["clone_groups"] = std::move(groups);
    Json summary = Json::object();
    summary["total_procedures"] = total_procedures;
    summary["dead_procedure_count"] = static_cast<std::int64_t>(dead_items.size());
    summary["dead_ratio"] = round_ratio_4(dead_ratio());
    summary["total_variables"] = total_variables;
    summary["unused_variable_count"] = static_cast<std::int64_t>(unused_items.size());
    summary["unused_ratio"] = round_ratio_4(unused_ratio());
    summary["clone_group_count"] = static_cast<std::int64_t>(clone_groups.size());
    summary["cloned_statement_count"] = cloned_statement_count();
    d["summary"] = std::move(summary);
    return d;
}

// ---------------------------------------------------------------------------
// Operand text normalisation

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_token_char(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '-'; }

// Copies `text` to `out` but for its words (a letter, then letters, digits
// and hyphens), each of which goes to `word`, which appends what stands for
// it. Quoted literals are copied whole. Once a quote character is known to
// have no partner after some position, no later one of its kind has one
// either: the flags keep the scan linear.
template <class Word>
void copy_with_words(std::string& out, std::string_view text, const Word& word) {
    bool apostrophe_unpaired = false;
    bool double_unpaired = false;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            bool& unpaired = c == '\'' ? apostrophe_unpaired : double_unpaired;
            if (!unpaired) {
                const std::size_t close = text.find(c, i + 1);
                if (close != std::string_view::npos) {
                    out.append(text.substr(i, close + 1 - i));
                    i = close + 1;
                    continue;
                }
                unpaired = true;
            }
            out.push_back(c);
            ++i;
            continue;
        }
        if (!is_ascii_letter(c)) {
            // The run of characters up to the next quote or letter.
            std::size_t end = i + 1;
            while (end < n && text[end] != '\'' && text[end] != '"' && !is_ascii_letter(text[end])) ++end;
            out.append(text.data() + i, end - i);
            i = end;
            continue;
        }
        std::size_t end = i + 1;
        while (end < n && is_token_char(text[end])) ++end;
        word(text.substr(i, end - i));
        i = end;
    }
}

}  // namespace

void Placeholders::clear() {
    arena.clear();
    listed.clear();
    ids.clear();
}

void Placeholders::reserve(std::size_t extra) {
    if (arena.size() + extra <= arena.capacity()) return;
    // The names move to a larger arena: their views follow them.
    std::string larger;
    larger.reserve(std::max(arena.size() + extra, 2 * arena.capacity()));
    larger.append(arena);
    const auto moved = [&](std::string_view name) {
        return std::string_view(larger).substr(static_cast<std::size_t>(name.data() - arena.data()), name.size());
    };
    for (std::string_view& name : listed) name = moved(name);
    std::unordered_map<std::string_view, std::size_t> moved_ids;
    moved_ids.reserve(ids.size());
    for (const auto& [name, id] : ids) moved_ids.emplace(moved(name), id);
    arena.swap(larger);
    ids.swap(moved_ids);
}

std::size_t Placeholders::number(std::string_view upper, bool& kept) {
    kept = false;
    if (ids.empty()) {
        // Names often share their first characters: the last one and the
        // length tell most of them apart without a comparison call.
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const std::string_view l = listed[i];
            if (l.size() == upper.size() && l.back() == upper.back() && l == upper) return i + 1;
        }
        kept = true;
        if (listed.size() < kListed) {
            listed.push_back(upper);
            return listed.size();
        }
        for (std::size_t i = 0; i < listed.size(); ++i) ids.emplace(listed[i], i + 1);
    }
    const auto [it, added] = ids.try_emplace(upper, ids.size() + 1);
    kept = added;
    return it->second;
}

std::size_t Placeholders::find(std::string_view upper) const {
    if (ids.empty()) {
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (listed[i] == upper) return i + 1;
        return 0;
    }
    const auto it = ids.find(upper);
    return it == ids.end() ? 0 : it->second;
}

// ---------------------------------------------------------------------------
// Fingerprints

namespace {

// Appends the decimal digits of `n` (no allocation).
void append_decimal(std::string& out, std::uint64_t n) {
    if (n < 10) {
        out.push_back(static_cast<char>('0' + n));
        return;
    }
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

}  // namespace

namespace fingerprint {

namespace {
void append_text(std::string& out, std::string_view s) {
    char head[24];
    head[0] = 'S';
    char* end = std::to_chars(head + 1, head + sizeof head - 1, s.size()).ptr;
    *end++ = ':';
    out.append(head, end);
    out.append(s);
}
}  // namespace

std::string text(std::string_view s) {
    std::string out;
    append_text(out, s);
    return out;
}

std::string tuple(const std::vector<std::string>& elements) {
    std::string out = "(";
    for (const std::string& e : elements) out += e;
    out.push_back(')');
    return out;
}

}  // namespace fingerprint

std::string _subject_text(const st::EvaluateSubject& subject) {
    if (const auto* expr = std::get_if<std::unique_ptr<st::CobolExpression>>(&subject))
        return program_flow::render_condition_text(expr->get());
    return std::get<std::string>(subject);
}

std::string _selector_text(const st::WhenSelector& selector) {
    const std::string type = selector.get("type");
    if (type == "Range") return "RANGE:" + selector.get("start") + ".." + selector.get("end");
    if (type == "Condition") return "COND:" + selector.get("text");
    return type + ":" + selector.get("value");
}

void _Fingerprinter::_norm_to(std::string& out, std::string_view text) {
    const std::size_t record = out.size();
    fingerprint::append_text(out, text);
    if (text_spans) text_spans->push_back(TextSpan{record, out.size() - text.size(), text.size()});
}

void _normalize_text_to(std::string& out, std::string_view text, bool type2, Placeholders& places) {
    if (text.empty() || !type2) {
        out.append(text);
        return;
    }
    copy_with_words(out, text, [&](std::string_view token) {
        const std::size_t at = places.arena.size();
        for (const char t : token) places.arena.push_back(platform::ascii_upper(t));
        const std::string_view upper = std::string_view(places.arena).substr(at);
        if (is_non_identifier_word(upper)) {
            out.append(token);
            places.arena.resize(at);
        } else {
            bool kept = false;
            const std::size_t id = places.number(upper, kept);
            if (!kept) places.arena.resize(at);
            out.append("ID", 2);
            append_decimal(out, id);
        }
    });
}

std::string _Fingerprinter::type2_from_type1(std::string_view type1, const std::vector<TextSpan>& spans) {
    thread_local Placeholders places;
    places.clear();
    std::string out;
    out.reserve(type1.size());
    append_type2_from_type1(out, type1, spans, places);
    return out;
}

void _Fingerprinter::append_type2_from_type1(std::string& out, std::string_view type1,
                                             const std::vector<TextSpan>& spans, Placeholders& places) {
    places.reserve(type1.size());  // more than all the names together
    thread_local std::string scratch;
    std::size_t at = 0;
    for (const TextSpan& span : spans) {
        out.append(type1.substr(at, span.record - at));
        scratch.clear();
        _normalize_text_to(scratch, type1.substr(span.text, span.length), true, places);
        fingerprint::append_text(out, scratch);
        at = span.text + span.length;
    }
    out.append(type1.substr(at));
}

namespace {

// The clause lists a leaf's document holds: its own nested bodies, left out.
// A handful of names, told apart by length first (no hashing per key).
bool is_clause_key(std::string_view key) {
    static const std::array<std::string_view, st::kClauseCount> names = [] {
        std::array<std::string_view, st::kClauseCount> out{};
        for (std::size_t i = 0; i < st::kClauseCount; ++i) out[i] = st::clause_name(st::kAllClauses[i]);
        return out;
    }();
    // The lengths the names have: most other keys have none of them.
    static const std::uint64_t lengths = [] {
        std::uint64_t mask = 0;
        for (const std::string_view n : names) mask |= n.size() < 64 ? std::uint64_t{1} << n.size() : 0;
        return mask;
    }();
    if (key.size() < 64 && (lengths >> key.size() & 1) == 0) return false;
    for (const std::string_view n : names)
        if (n.size() == key.size() && n == key) return true;
    return false;
}

// Feeds the rest of a leaf's document into the fingerprint: every member but
// "node_type", "statement_type", "operands" and the clause lists at the top,
// and "location" and "metadata" at every depth; texts normalised, the rest
// as it is.
class LeafDocumentEncoder final : public platform::JsonSink {
public:
    using Norm = void (*)(void* context, std::string& out, std::string_view text);
    LeafDocumentEncoder(std::string& out, Norm norm, void* context) : out_(out), norm_(norm), context_(context) {}

    void begin_object() override { open('{'); }
    void end_object() override { close('}'); }
    void begin_array() override { open('['); }
    void end_array() override { close(']'); }
    void write_key(platform::JsonKey key) override {
        const std::string_view name = key.text();
        if (skipping_) return;
        if (is_skipped_key(name)) {
            pending_skip_ = true;
            return;
        }
        char head[24];
        head[0] = 'K';
        char* end = std::to_chars(head + 1, head + sizeof head - 1, name.size()).ptr;
        *end++ = ':';
        out_.append(head, static_cast<std::size_t>(end - head));
        out_.append(name);
    }
    void null() override {
        if (scalar()) out_.push_back('Z');
    }
    void boolean(bool v) override {
        if (scalar()) out_.push_back(v ? 'T' : 'F');
    }
    void integer(std::int64_t v) override {
        if (!scalar()) return;
        out_.push_back('I');
        out_.append(std::to_string(v));
        out_.push_back(';');
    }
    void number(double v) override {
        if (!scalar()) return;
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        out_.push_back('D');
        out_.append(buf);
        out_.push_back(';');
    }
    void string(std::string_view v) override {
        if (scalar()) norm_(context_, out_, v);
    }
    void value(const Json& v) override {
        if (skipping_) return;
        if (pending_skip_) {
            pending_skip_ = false;
            return;
        }
        platform::emit_json(*this, v);
    }

protected:
    void big_unsigned(std::uint64_t v) override {
        if (!scalar()) return;
        out_.push_back('U');
        out_.append(std::to_string(v));
        out_.push_back(';');
    }

private:
    // "location" and "metadata" at every depth; "node_type",
    // "statement_type", "operands" and the clause lists at the top.
    bool is_skipped_key(std::string_view name) const {
        if (name == "location" || name == "metadata") return true;
        if (depth_ != 1) return false;
        return name == "node_type" || name == "statement_type" || name == "operands" || is_clause_key(name);
    }

    // True when a scalar is to be written (it is dropped while skipping and
    // when it is the value of a key left out).
    bool scalar() {
        if (skipping_) return false;
        if (pending_skip_) {
            pending_skip_ = false;
            return false;
        }
        return true;
    }
    void open(char c) {
        if (!skipping_ && pending_skip_) {
            pending_skip_ = false;
            skipping_ = true;
            skip_depth_ = depth_;
        }
        ++depth_;
        if (!skipping_) out_.push_back(c);
    }
    void close(char c) {
        --depth_;
        if (skipping_) {
            if (depth_ == skip_depth_) skipping_ = false;
            return;
        }
        out_.push_back(c);
    }

    std::string& out_;
    Norm norm_;
    void* context_;
    std::size_t depth_ = 0;
    bool pending_skip_ = false;
    bool skipping_ = false;
    std::size_t skip_depth_ = 0;
};

// One step of the walk. Steps are popped from the back of the stack, so a
// node's parts are pushed in reverse.
struct Step {
    enum Kind : std::uint8_t {
        kLiteral,     // append `literal`
        kStatement,   // fingerprint `node`
        kWhenArm,     // an EVALUATE arm: `node` is the WhenClause
        kWhenOther,   // an EVALUATE's WHEN OTHER: `node` is the WhenClause
        kSearchArm,   // arm `index` of the arms stored at `store`
        kUntil,       // the UNTIL text of the inline PERFORM `node`
        kPhrase,      // the head of conditional phrase `index` of the leaf `node`
    };
    Kind kind;
    const char* literal = nullptr;
    const models::ASTNode* node = nullptr;
    std::size_t store = 0;
    std::size_t index = 0;
};

template <class List>
void push_statements(std::vector<Step>& stack, const List& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) stack.push_back(Step{Step::kStatement, nullptr, *it});
}

void push_literal(std::vector<Step>& stack, const char* text) { stack.push_back(Step{Step::kLiteral, text}); }

// What a node's class makes of it in the walk, found by class membership
// once per class and kept.
enum NodeKind : std::uint8_t { kLeafNode, kLeafStatement, kIfNode, kEvaluateNode, kSearchNode, kPerformNode };

struct NodeKindTag {};
NodeKind kind_of(const models::ASTNode& node) {
    return tree_walk::kind_of<NodeKindTag, NodeKind>(node, [](const models::ASTNode& n) {
        if (dynamic_cast<const st::IfStatement*>(&n)) return kIfNode;
        if (dynamic_cast<const st::EvaluateStatement*>(&n)) return kEvaluateNode;
        if (dynamic_cast<const st::SearchStatement*>(&n)) return kSearchNode;
        if (dynamic_cast<const st::PerformStatement*>(&n)) return kPerformNode;
        if (dynamic_cast<const st::CobolStatement*>(&n)) return kLeafStatement;
        return kLeafNode;
    });
}

// The statements of a clause (its nodes that are statements), as
// clause_statements gives them, without the list.
void push_clause_statements(std::vector<Step>& stack, const st::CobolStatement& owner, st::Clause clause) {
    if (!owner.has_clause(clause)) return;
    const models::NodeList nodes = owner.clause(clause);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (kind_of(**it) != kLeafNode) stack.push_back(Step{Step::kStatement, nullptr, *it});
}

// The conditional phrases of a leaf statement (AT END, INVALID KEY, ON
// SIZE ERROR, their NOT forms...), whose bodies belong to what the
// statement does: each phrase with its statements, after the leaf.
constexpr std::array<st::Clause, 12> kPhrases = program_flow::_CLAUSE_BODY_ATTRS;

void push_phrases(std::vector<Step>& stack, const models::ASTNode& node, NodeKind kind) {
    if (kind == kLeafNode || node.children().empty()) return;
    const auto& stmt = static_cast<const st::CobolStatement&>(node);
    for (std::size_t i = kPhrases.size(); i-- > 0;) {
        if (!stmt.has_clause(kPhrases[i])) continue;
        push_literal(stack, "))");
        push_clause_statements(stack, stmt, kPhrases[i]);
        stack.push_back(Step{Step::kPhrase, nullptr, &node, 0, i});
    }
}

// The statement type, or for a node that is no statement its class name
// (held in `scratch`).
std::string_view statement_type_of(const models::ASTNode& node, NodeKind kind, std::string& scratch) {
    if (kind != kLeafNode) return static_cast<const st::CobolStatement&>(node).statement_type;
    scratch = node.class_name();
    return scratch;
}

}  // namespace

std::string _Fingerprinter::fingerprint_paragraph(const models::CobolParagraph& para) {
    return fingerprint_statements(para.statements());
}

std::string _Fingerprinter::fingerprint_statements(const std::vector<models::ASTNode*>& statements) {
    std::string out;
    append_fingerprint(out, statements);
    return out;
}

void _Fingerprinter::append_fingerprint(std::string& out, const std::vector<models::ASTNode*>& statements) {
    if (!_type2 || shape_only) {
        append_walk(out, statements);
        return;
    }
    std::vector<TextSpan> spans;
    std::vector<TextSpan>* const wanted = text_spans;
    text_spans = &spans;
    std::string type1;
    append_walk(type1, statements);
    text_spans = wanted;
    append_type2_from_type1(out, type1, spans, _places);
}

void _Fingerprinter::append_walk(std::string& out, const std::vector<models::ASTNode*>& statements) {
    // The walk's storage is kept for the next paragraph of the thread (the
    // walk never re-enters itself).
    thread_local std::vector<Step> stack;
    stack.clear();
    std::vector<std::vector<st::SearchWhen>> search_arms;
    std::string type_scratch;
    const LeafDocumentEncoder::Norm norm = [](void* self, std::string& o, std::string_view t) {
        static_cast<_Fingerprinter*>(self)->_norm_to(o, t);
    };

    out.push_back('(');
    push_literal(stack, ")");
    push_statements(stack, statements);

    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        switch (step.kind) {
            case Step::kLiteral:
                out.append(step.literal);
                break;
            case Step::kWhenArm: {
                const auto* when = static_cast<const st::WhenClause*>(step.node);
                out.append("((");
                if (!shape_only)
                    for (const st::WhenSelector& sel : when->selectors) _norm_to(out, _selector_text(sel));
                out.append(")(");
                push_literal(stack, "))");
                push_statements(stack, when->statements());
                break;
            }
            case Step::kWhenOther: {
                const auto* when = static_cast<const st::WhenClause*>(step.node);
                out.push_back('(');
                push_literal(stack, ")");
                push_statements(stack, when->statements());
                break;
            }
            case Step::kSearchArm: {
                const st::SearchWhen& arm = search_arms[step.store][step.index];
                out.push_back('(');
                if (!shape_only) _norm_to(out, arm.condition);
                out.push_back('(');
                push_literal(stack, "))");
                push_statements(stack, arm.statements);
                break;
            }
            case Step::kUntil: {
                const auto* perform = static_cast<const st::PerformStatement*>(step.node);
                if (shape_only) break;
                if (perform->until_condition)
                    _norm_to(out, program_flow::render_condition_text(perform->until_condition.get()));
                else
                    fingerprint::append_text(out, "");
                break;
            }
            case Step::kStatement: {
                const models::ASTNode& node = *step.node;
                const NodeKind kind = kind_of(node);
                if (kind == kIfNode) {
                    const auto* if_stmt = static_cast<const st::IfStatement*>(&node);
                    out.push_back('(');
                    fingerprint::append_text(out, "IF");
                    if (!shape_only) _norm_to(out, program_flow::render_condition_text(if_stmt->condition.get()));
                    out.push_back('(');
                    push_literal(stack, "))");
                    push_clause_statements(stack, *if_stmt, st::Clause::else_statements);
                    push_literal(stack, ")(");
                    push_clause_statements(stack, *if_stmt, st::Clause::then_statements);
                    break;
                }
                if (kind == kEvaluateNode) {
                    const auto* eval = static_cast<const st::EvaluateStatement*>(&node);
                    out.push_back('(');
                    fingerprint::append_text(out, "EVALUATE");
                    out.push_back('(');
                    if (!shape_only)
                        for (const st::EvaluateSubject& s : eval->subjects) _norm_to(out, _subject_text(s));
                    out.append(")(");
                    push_literal(stack, ")");
                    if (const st::WhenClause* other = eval->default_when())
                        stack.push_back(Step{Step::kWhenOther, nullptr, other});
                    else
                        push_literal(stack, "N");
                    push_literal(stack, ")");
                    const std::vector<st::WhenClause*> arms = eval->when_clauses();
                    for (auto it = arms.rbegin(); it != arms.rend(); ++it)
                        stack.push_back(Step{Step::kWhenArm, nullptr, *it});
                    break;
                }
                if (kind == kSearchNode) {
                    const auto* search = static_cast<const st::SearchStatement*>(&node);
                    out.push_back('(');
                    fingerprint::append_text(out, "SEARCH");
                    out.push_back('(');
                    const std::size_t store = search_arms.size();
                    search_arms.push_back(search->when_clauses());
                    push_literal(stack, "))");
                    if (auto at_end = search->at_end_clause()) push_statements(stack, *at_end);
                    push_literal(stack, ")(");
                    for (std::size_t i = search_arms[store].size(); i-- > 0;)
                        stack.push_back(Step{Step::kSearchArm, nullptr, nullptr, store, i});
                    break;
                }
                if (kind == kPerformNode &&
                    static_cast<const st::PerformStatement&>(node).has_clause(st::Clause::inline_statements)) {
                    const auto* perform = static_cast<const st::PerformStatement*>(&node);
                    st::StatementList body = perform->inline_statements();
                    if (!body.empty()) {
                        out.push_back('(');
                        fingerprint::append_text(out, "PERFORM_INLINE");
                        fingerprint::append_text(out, perform->perform_type);
                        out.push_back('(');
                        push_literal(stack, ")");
                        stack.push_back(Step{Step::kUntil, nullptr, perform});
                        push_literal(stack, ")");
                        push_statements(stack, body);
                        break;
                    }
                }
                // A leaf.
                ++leaf_count;
                if (shape_only) {
                    // Equal fingerprints need only give equal shapes, so the
                    // texts go in plainly, each after a mark: the statement
                    // type, and each operand as what Type-2 keeps of it
                    // whatever the names (each word, a name or a reserved
                    // word, written as one mark).
                    out.push_back('\x01');
                    out.append(statement_type_of(node, kind, type_scratch));
                    if (kind != kLeafNode)
                        for (const std::string& op : static_cast<const st::CobolStatement&>(node).operands) {
                            out.push_back('\x02');
                            copy_with_words(out, op, [&out](std::string_view) { out.push_back('\x03'); });
                        }
                    out.push_back('\x04');
                    push_phrases(stack, node, kind);
                    break;
                }
                out.push_back('(');
                fingerprint::append_text(out, statement_type_of(node, kind, type_scratch));
                out.push_back('(');
                if (kind != kLeafNode)
                    for (const std::string& op : static_cast<const st::CobolStatement&>(node).operands) _norm_to(out, op);
                out.push_back(')');
                {
                    LeafDocumentEncoder encoder(out, norm, this);
                    node.write_dict(encoder);
                }
                push_literal(stack, ")");
                push_phrases(stack, node, kind);
                break;
            }
            case Step::kPhrase: {
                out.push_back('(');
                fingerprint::append_text(out, st::clause_name(kPhrases[step.index]));
                out.push_back('(');
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Analyzer

std::vector<const models::CobolParagraph*> RedundancyAnalyzer::_collect_paragraphs(
    const models::CobolDivision& proc_division) {
    std::vector<const models::CobolParagraph*> out;
    for (const auto& [name, section] : proc_division.section_map())
        for (const models::CobolParagraph* p : section->paragraphs()) out.push_back(p);
    for (const models::CobolParagraph* p : proc_division.paragraphs()) out.push_back(p);
    return out;
}

namespace {

// A named paragraph with at least one leaf, fingerprinted once (Type-1),
// with what its Type-2 fingerprint is made from.
struct PrintedParagraph {
    const models::CobolParagraph* para;
    std::string name;  // upper-cased
    std::string type1;
    std::vector<_Fingerprinter::TextSpan> spans;
    std::int64_t leaves;
};

// With `skip_singles`, the paragraphs whose shape no other paragraph has
// are left out: equal fingerprints, of either type, have equal shapes, so
// such a paragraph is in no group of two. So are, then, the paragraphs of
// fewer than `min_leaves` leaves: equal shapes have equal leaf counts, so
// they are in groups of their own count only.
std::vector<PrintedParagraph> print_paragraphs(const std::vector<const models::CobolParagraph*>& paragraphs,
                                               bool skip_singles, std::int64_t min_leaves = 1) {
    std::vector<const models::CobolParagraph*> candidates;
    if (skip_singles) {
        // Only a hash of each shape is kept, written in one buffer: equal
        // shapes have equal hashes, and a paragraph whose hash another
        // shares by chance is only fingerprinted for nothing.
        constexpr std::size_t kNoShape = 0;
        std::vector<std::size_t> shapes(paragraphs.size(), kNoShape);
        std::unordered_map<std::size_t, std::size_t> counts;
        counts.reserve(paragraphs.size());
        thread_local std::string shape;
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            const models::CobolParagraph* para = paragraphs[i];
            if (para->paragraph_name.empty()) continue;
            _Fingerprinter fp(false);
            fp.shape_only = true;
            shape.clear();
            fp.append_fingerprint(shape, para->statements());
            if (fp.leaf_count == 0 || fp.leaf_count < min_leaves) continue;
            shapes[i] = std::hash<std::string_view>{}(shape) | 1;  // never kNoShape
            ++counts[shapes[i]];
        }
        for (std::size_t i = 0; i < paragraphs.size(); ++i)
            if (shapes[i] != kNoShape && counts[shapes[i]] > 1) candidates.push_back(paragraphs[i]);
    }
    std::vector<PrintedParagraph> out;
    out.reserve(skip_singles ? candidates.size() : paragraphs.size());
    std::vector<_Fingerprinter::TextSpan> spans;
    for (const models::CobolParagraph* para : skip_singles ? candidates : paragraphs) {
        if (para->paragraph_name.empty()) continue;
        _Fingerprinter fp(false);
        spans.clear();
        fp.text_spans = &spans;
        std::string key = fp.fingerprint_paragraph(*para);
        if (fp.leaf_count == 0) continue;
        out.push_back(PrintedParagraph{para, platform::upper(para->paragraph_name), std::move(key), spans,
                                       fp.leaf_count});
    }
    return out;
}

// One group per distinct fingerprint.
std::vector<CloneGroup> group_fingerprints(const std::vector<const PrintedParagraph*>& paragraphs, bool type2) {
    // Fingerprint -> bucket position; buckets in order of first sight.
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(paragraphs.size());
    std::vector<std::string> type2_keys;  // the keys' storage
    if (type2) type2_keys.reserve(paragraphs.size());
    std::vector<CloneGroup> groups;
    for (const PrintedParagraph* p : paragraphs) {
        std::string_view key = p->type1;
        if (type2) {
            type2_keys.push_back(_Fingerprinter::type2_from_type1(p->type1, p->spans));
            key = type2_keys.back();
        }
        auto [it, added] = index.try_emplace(key, groups.size());
        if (added) groups.push_back(CloneGroup{type2 ? "TYPE_2" : "TYPE_1", p->leaves, {}});
        CloneGroup& g = groups[it->second];
        g.statement_count = p->leaves;
        g.members.push_back(CloneMember{p->name, p->para->location});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const CloneGroup& a, const CloneGroup& b) {
        if (a.members.size() != b.members.size()) return a.members.size() > b.members.size();
        return a.members.front().name < b.members.front().name;
    });
    return groups;
}

// A hash of what a Type-1 fingerprint holds outside its normalised texts
// (and of their number). Equal Type-2 fingerprints decode to equal values,
// so their paragraphs have equal skeletons and equal skeleton hashes.
std::size_t skeleton_hash(const PrintedParagraph& p) {
    const std::string_view text = p.type1;
    const std::hash<std::string_view> hash;
    std::size_t h = p.spans.size();
    std::size_t at = 0;
    const auto mix = [&](std::string_view part) { h ^= hash(part) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    for (const _Fingerprinter::TextSpan& span : p.spans) {
        mix(text.substr(at, span.record - at));
        at = span.text + span.length;
    }
    mix(text.substr(at));
    return h;
}

// One group per distinct fingerprint, single members included; by member
// count descending, then first member name ascending, stable. With
// `skip_singles`, paragraphs that can be in no group of two are left out
// before their fingerprint is made (the groups of two or more, and their
// order, stay the same).
std::vector<CloneGroup> group_printed(const std::vector<const PrintedParagraph*>& paragraphs, bool type2,
                                      bool skip_singles = false) {
    std::vector<const PrintedParagraph*> candidates;
    if (type2 && skip_singles) {
        std::vector<std::size_t> hashes;
        hashes.reserve(paragraphs.size());
        std::unordered_map<std::size_t, std::size_t> counts;
        counts.reserve(paragraphs.size());
        for (const PrintedParagraph* p : paragraphs) {
            hashes.push_back(skeleton_hash(*p));
            ++counts[hashes.back()];
        }
        for (std::size_t i = 0; i < paragraphs.size(); ++i)
            if (counts[hashes[i]] > 1) candidates.push_back(paragraphs[i]);
    }
    return group_fingerprints(type2 && skip_singles ? candidates : paragraphs, type2);
}

}  // namespace

std::vector<CloneGroup> RedundancyAnalyzer::_group_by_fingerprint(
    const std::vector<const models::CobolParagraph*>& paragraphs, bool type2) {
    const std::vector<PrintedParagraph> printed = print_paragraphs(paragraphs, false);
    std::vector<const PrintedParagraph*> all;
    all.reserve(printed.size());
    for (const PrintedParagraph& p : printed) all.push_back(&p);
    return group_printed(all, type2);
}

std::vector<CloneGroup> RedundancyAnalyzer::_find_clone_groups(const models::CobolDivision& proc_division,
                                                               std::int64_t min_clone_statements) {
    // A first walk finds each paragraph's shape; the paragraphs that share
    // theirs are walked again for their Type-1 fingerprint, from which the
    // Type-2 one is made. A paragraph of fewer leaves than a reported group
    // needs is in no reported group, and keeps no other paragraph out of
    // one (the members of a group have equal leaf counts): it is left out
    // from the start.
    const std::vector<PrintedParagraph> printed =
        print_paragraphs(_collect_paragraphs(proc_division), true, min_clone_statements);
    std::vector<const PrintedParagraph*> all;
    all.reserve(printed.size());
    for (const PrintedParagraph& p : printed) all.push_back(&p);
    std::vector<CloneGroup> type1 = group_printed(all, false);
    NameSet type1_names;
    for (const CloneGroup& g : type1)
        if (g.members.size() > 1)
            for (const CloneMember& m : g.members) type1_names.insert(m.name);
    std::vector<const PrintedParagraph*> remaining;
    remaining.reserve(all.size());
    for (const PrintedParagraph* p : all)
        if (type1_names.count(p->name) == 0) remaining.push_back(p);
    std::vector<CloneGroup> type2 = group_printed(remaining, true, true);
    std::vector<CloneGroup> out;
    for (std::vector<CloneGroup>* list : {&type1, &type2})
        for (CloneGroup& g : *list)
            if (g.members.size() > 1 && g.statement_count >= min_clone_statements) out.push_back(std::move(g));
    return out;
}

RedundancyReport RedundancyAnalyzer::analyze(const models::CobolProgram& ast, std::int64_t min_clone_statements) const {
    DeadCodeAnalyzer dead_analyzer;
    DeadCodeReport dead = dead_analyzer.analyze(ast);
    UnusedVariableAnalyzer unused_analyzer;
    UnusedVariableReport unused = unused_analyzer.analyze(ast);
    RedundancyReport report;
    report.program_name = ast.program_name;
    report.dead_items = std::move(dead.dead_items);
    report.total_procedures = dead.total_procedures;
    report.unused_items = std::move(unused.unused_items);
    report.total_variables = unused.total_variables;
    if (const models::CobolDivision* proc = ast.procedure_division())
        report.clone_groups = _find_clone_groups(*proc, min_clone_statements);
    return report;
}

}  // namespace trellan::analysis
