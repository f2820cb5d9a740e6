/*
 * Resolves dynamic CALL names by accumulation: one pre-order walk sorts the tree's nodes into
 * lists, and the passes then run over those lists instead of walking again. Two members carry the
 * state between passes, a map from name to its set of values and a set of names with an assignment
 * that could not be told. Both only grow during a run, so a later MOVE adds to what a name may
 * hold and never replaces it. VALUE clauses and level-88 entries must be registered before the
 * first assignment is handled, because assignments look names up in them.
 */
#include "analysis/dynamic_calls.h"

#include <algorithm>

#include "analysis/figurative.h"
#include "analysis/tree_walk.h"
#include "models/data_item.h"
#include "models/statements/call.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "models/statements/misc.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;

namespace {

bool is_quote(char c) { return c == '"' || c == '\''; }

// Digits only once every "-", "+" and "." is taken out, and not empty.
bool numeric_shape(std::string_view t) {
    // Signs and points count wherever they stand: "-1.5" leaves "15" and passes, "1-2" leaves "12"
    // and passes too, while "-" leaves nothing and fails.
    std::string rest;
    rest.reserve(t.size());
    for (char c : t)
        if (c != '-' && c != '+' && c != '.') rest += c;
    return !rest.empty() && platform::all_digits(rest);
}

// The nodes the passes read, in the order of one walk over children.
enum class Kind : unsigned char {
    DataItem,
    ConditionName,
    Move,
    Set,
    Accept,
    Read,
    Return,
    String,
    Unstring,
    Initialize,
    Call,
    Other,
};
// Never defined: it only tags this classification as a template argument of tree_walk::kind_of.
struct CallTargetNodes;

// The lambda looks only at the node's dynamic type, never at its fields. A dynamic_cast also
// accepts derived classes, so the first match wins, and a kind returned here is what makes the
// static_casts in run() valid.
Kind kind_of(const models::ASTNode& node) {
    return tree_walk::kind_of<CallTargetNodes, Kind>(node, [](const models::ASTNode& n) {
        if (dynamic_cast<const models::CobolDataItem*>(&n)) return Kind::DataItem;
        if (dynamic_cast<const models::ConditionNameItem*>(&n)) return Kind::ConditionName;
        if (dynamic_cast<const st::MoveStatement*>(&n)) return Kind::Move;
        if (dynamic_cast<const st::SetStatement*>(&n)) return Kind::Set;
        if (dynamic_cast<const st::IOAcceptStatement*>(&n)) return Kind::Accept;
        if (dynamic_cast<const st::IOReadStatement*>(&n)) return Kind::Read;
        if (dynamic_cast<const st::ReturnStatement*>(&n)) return Kind::Return;
        if (dynamic_cast<const st::StringStatement*>(&n)) return Kind::String;
        if (dynamic_cast<const st::UnstringStatement*>(&n)) return Kind::Unstring;
        if (dynamic_cast<const st::InitializeStatement*>(&n)) return Kind::Initialize;
        if (dynamic_cast<const st::CallStatement*>(&n)) return Kind::Call;
        return Kind::Other;
    });
}

// The pointers are borrowed from the tree and own nothing. Only the calls are non-const, since
// they are the only nodes run() writes to.
struct Found {
    std::vector<const models::CobolDataItem*> items;
    std::vector<const models::ConditionNameItem*> conditions;
    // MOVEs and the other statements with receiving fields, in walk order:
    // a mark set before a MOVE copies from the name passes on, one set after
    // does not.
    std::vector<std::pair<Kind, const models::ASTNode*>> assignments;
    std::vector<st::CallStatement*> calls;
};

}  // namespace

// Decides whether a MOVE source or a level-88 VALUE may be taken as a value. A bare word such as
// PGM-A is refused, because there it may be a data-name whose content is unknown; 'PGM-A', 12 and
// SPACES are accepted.
bool DynamicCallAnalyzer::_is_definite_literal(const std::optional<std::string>& source) {
    if (!source || source->empty()) return false;
    const std::string_view t = platform::strip(*source);
    if (t.size() >= 2 && t.front() == t.back() && is_quote(t.front())) return true;
    if (!t.empty() && numeric_shape(t)) return true;
    return figurative_value(platform::upper(t)).has_value();
}

// The tests go from strict to loose, so SPACES becomes one blank before the name-shaped rules
// could return it as a word. Callers that must not take a data-name for a value ask
// _is_definite_literal first; the VALUE pass does not need to.
std::optional<std::string> DynamicCallAnalyzer::_extract_literal_value(const std::optional<std::string>& source) {
    if (!source || source->empty()) return std::nullopt;
    const std::string_view t = platform::strip(*source);
    // A lone quote character is both first and last, so it enters here and gives an empty value.
    // Text between the quotes is kept as written, blanks and case included.
    if (!t.empty() && t.front() == t.back() && is_quote(t.front()))
        return t.size() >= 2 ? std::string(t.substr(1, t.size() - 2)) : std::string();
    if (numeric_shape(t)) return std::string(t);
    if (auto v = figurative_value(platform::upper(t))) return v;
    // Any other text with a hyphen is returned here whatever else it holds; text without one must
    // be all letters and digits.
    if (t.find('-') != std::string_view::npos) return std::string(t);
    std::string no_hyphens;
    for (char c : t)
        if (c != '-') no_hyphens += c;
    if (!no_hyphens.empty() && platform::all_alnum(no_hyphens)) return std::string(t);
    return std::nullopt;
}

void DynamicCallAnalyzer::analyze(models::ASTNode& root) { run(root, false); }

void DynamicCallAnalyzer::annotate_calls(models::ASTNode& root) { run(root, true); }

void DynamicCallAnalyzer::run(models::ASTNode& root, bool calls_only) {
    // Cleared before the early return below, so the getters describe this run even when it stops
    // there, and then find nothing.
    _variable_values = {};
    _incomplete_variables = {};

    Found found;
    tree_walk::preorder(root, [&](models::ASTNode& node) {
        const Kind kind = kind_of(node);
        switch (kind) {
            case Kind::DataItem:
                found.items.push_back(static_cast<const models::CobolDataItem*>(&node));
                break;
            case Kind::ConditionName:
                found.conditions.push_back(static_cast<const models::ConditionNameItem*>(&node));
                break;
            case Kind::Call:
                found.calls.push_back(static_cast<st::CallStatement*>(&node));
                break;
            case Kind::Other:
                break;
            // Every kind without a case of its own counts as an assignment. A new Kind that
            // assigns fields therefore also needs a case in the MOVE pass, whose default ignores
            // it.
            default:
                found.assignments.emplace_back(kind, &node);
        }
    });
    // The same three conditions filter the CALL pass below; if they drift apart, annotate_calls()
    // could skip a tree that analyze() would write to.
    if (calls_only && std::none_of(found.calls.begin(), found.calls.end(), [](const st::CallStatement* call) {
            return call->is_dynamic && call->called_program && !call->called_program->empty();
        }))
        return;

    // VALUE pass.
    for (const models::CobolDataItem* item : found.items) {
        if (!item->value_clause || item->name.empty()) continue;
        std::optional<std::string> value = _extract_literal_value(item->value_clause);
        // Text that fits no rule, such as A B with its inner blank, is still kept, less its quote
        // characters. Each named item with a VALUE clause thus has an entry, which later MOVEs
        // from it rely on.
        if (!value) value = std::string(platform::trim_quote_chars(*item->value_clause));
        _variable_values[platform::upper(item->name)].insert(std::move(*value));
    }
    // A level-88 name stands for the data item it belongs to: SET name TO
    // TRUE moves the condition's first VALUE into that item (none when that
    // VALUE is no literal), SET name TO FALSE a value that is not tracked.
    struct ConditionItem {
        std::string item;
        std::optional<std::string> first_value;
    };
    // Keyed by the upper-cased condition name. The same name may stand under several items, and as
    // SET targets are not qualified, each of those items is then affected.
    std::unordered_map<std::string, std::vector<ConditionItem>> condition_items;
    for (const models::ConditionNameItem* cond : found.conditions) {
        const auto* item = dynamic_cast<const models::CobolDataItem*>(cond->parent());
        if (!item || cond->name.empty() || item->name.empty()) continue;
        std::optional<std::string> first;
        // _extract_literal_value alone would also accept a bare word, so the definite test comes
        // first; otherwise first stays empty and SET ... TO TRUE marks the item.
        if (!cond->values.empty() && _is_definite_literal(cond->values.front()))
            first = _extract_literal_value(cond->values.front());
        condition_items[platform::upper(cond->name)].push_back({platform::upper(item->name), std::move(first)});
    }

    // MOVE pass, with the receiving fields of the other assigning statements
    // marked incomplete where they stand.
    auto mark = [&](const std::optional<std::string>& name) {
        if (name && !name->empty()) _incomplete_variables.insert(platform::upper(*name));
    };
    std::vector<std::string> copied;
    // Walk order matters: with no VALUE on B, MOVE B TO C followed by MOVE 'X' TO B leaves C
    // marked and without X, because B was still untracked when it was read.
    for (const auto& [kind, node] : found.assignments) {
        switch (kind) {
            case Kind::Move: {
                const auto& move = *static_cast<const st::MoveStatement*>(node);
                if (move.source.empty() || move.targets.empty()) break;
                const std::string source = platform::upper(move.source);
                // A tracked name is tried before the literal test. The upper-cased text serves the
                // lookup only; a literal is later extracted from the source as written, so 'pgm1'
                // keeps its case.
                if (const auto it = _variable_values.find(source); it != _variable_values.end()) {
                    // The source's values and mark as they stand now, taken
                    // once before any target is written (MOVE A TO A, or
                    // MOVE A TO B A, must not grow the set being read).
                    copied.assign(it->second.begin(), it->second.end());
                    const bool marked = _incomplete_variables.count(source) != 0;
                    for (const std::string& target : move.targets) {
                        const std::string key = platform::upper(target);
                        // This may insert a key and rehash the map, which invalidates `it`; from
                        // here on only `copied` and `marked` are used. `copied` is never empty, so
                        // no name is left with an empty set.
                        auto& values = _variable_values[key];
                        for (const std::string& v : copied) values.insert(v);
                        if (marked) _incomplete_variables.insert(key);
                    }
                } else if (_is_definite_literal(move.source)) {
                    const std::optional<std::string> value = _extract_literal_value(move.source);
                    // An empty literal adds no value and no mark. MOVE SPACES is different: its
                    // value is one blank, which is stored.
                    if (!value || value->empty()) break;
                    for (const std::string& target : move.targets) _variable_values[platform::upper(target)].insert(*value);
                } else {
                    // A source that is only marked has no entry in the value map, so it also ends
                    // here and its mark passes on to the targets.
                    for (const std::string& target : move.targets) _incomplete_variables.insert(platform::upper(target));
                }
                break;
            }
            case Kind::Set: {
                const auto& set = *static_cast<const st::SetStatement*>(node);
                // Any other form of SET, or one without a type, writes to the target itself, so
                // the target is marked under its own name.
                const bool to_true = set.set_type && *set.set_type == "TRUE";
                const bool condition = to_true || (set.set_type && *set.set_type == "FALSE");
                for (const std::string& target : set.targets) {
                    if (condition) {
                        if (const auto it = condition_items.find(platform::upper(target)); it != condition_items.end()) {
                            // With level-88 PGM-A-ON VALUE 'PGMA' under WS-PGM, SET PGM-A-ON TO
                            // TRUE adds PGMA to WS-PGM. The condition name itself gets neither
                            // value nor mark.
                            for (const ConditionItem& c : it->second) {
                                if (to_true && c.first_value && !c.first_value->empty())
                                    _variable_values[c.item].insert(*c.first_value);
                                else
                                    _incomplete_variables.insert(c.item);
                            }
                            continue;
                        }
                    }
                    // Also reached for TRUE or FALSE when the target is no known condition name.
                    mark(target);
                }
                break;
            }
            case Kind::Accept:
                mark(static_cast<const st::IOAcceptStatement*>(node)->target);
                break;
            case Kind::Read:
                mark(static_cast<const st::IOReadStatement*>(node)->into_target);
                break;
            case Kind::Return:
                mark(static_cast<const st::ReturnStatement*>(node)->into_target);
                break;
            case Kind::String: {
                const auto& string = *static_cast<const st::StringStatement*>(node);
                mark(string.into_target);
                // STRING updates its pointer field as well as the receiving one, so both lose
                // their known content.
                mark(string.pointer_variable);
                break;
            }
            case Kind::Unstring: {
                const auto& unstring = *static_cast<const st::UnstringStatement*>(node);
                // Each receiving field can bring a delimiter and a count field that UNSTRING fills
                // too; mark() passes over the absent ones.
                for (const st::UnstringInto& into : unstring.into_targets) {
                    mark(into.target);
                    mark(into.delimiter_var);
                    mark(into.count_var);
                }
                mark(unstring.pointer_variable);
                mark(unstring.tallying_variable);
                break;
            }
            case Kind::Initialize:
                for (const std::string& target : static_cast<const st::InitializeStatement*>(node)->targets)
                    mark(target);
                break;
            default:
                break;
        }
    }

    // CALL pass.
    for (st::CallStatement* call : found.calls) {
        if (!call->is_dynamic || !call->called_program || call->called_program->empty()) continue;
        const std::string name = platform::upper(*call->called_program);
        // Values and mark are independent: a call can get both, just one, or neither when its name
        // was never seen in a VALUE or an assignment.
        if (const auto it = _variable_values.find(name); it != _variable_values.end()) {
            std::vector<std::string> values(it->second.begin(), it->second.end());
            // The set has no fixed order, so sorting makes the result repeatable. std::string
            // compares bytes as unsigned, which for UTF-8 is code-point order.
            std::sort(values.begin(), values.end());
            call->set_possible_values(std::move(values));
        }
        if (_incomplete_variables.count(name)) call->set_metadata("possible_values_incomplete", true);
    }
}

// Returns a sorted copy and does not tell whether the name is marked incomplete, so the list may
// be partial.
std::vector<std::string> DynamicCallAnalyzer::get_variable_values(std::string_view variable_name) const {
    const auto it = _variable_values.find(platform::upper(variable_name));
    if (it == _variable_values.end()) return {};
    std::vector<std::string> out(it->second.begin(), it->second.end());
    std::sort(out.begin(), out.end());
    return out;
}

// Names that are only marked incomplete are not listed, because they have no entry in the value
// map.
std::vector<std::string> DynamicCallAnalyzer::get_all_tracked_variables() const {
    std::vector<std::string> out;
    out.reserve(_variable_values.size());
    for (const auto& [name, values] : _variable_values) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace trellan::analysis
