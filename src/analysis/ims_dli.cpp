#include "analysis/ims_dli.h"

#include <algorithm>
#include <array>
#include <deque>

#include "models/data_item.h"
#include "models/program.h"
#include "models/statements/call.h"
#include "models/statements/data.h"
#include "parsers/statements/exec_blocks.h"
#include "analysis/figurative.h"
#include "analysis/tree_walk.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;

namespace {

constexpr std::array<std::string_view, 16> kFunctionCodes = {
    "GU", "GN", "GNP", "GHU", "GHN", "GHNP", "ISRT", "DLET", "REPL", "CHKP", "XRST", "XDLT", "XRPL", "TERM", "ROLLB", "PURG",
};

// figurative_value of the text upper-cased (ASCII text is upper-cased in
// place, without a new string), as a view that lasts: the thread keeps each
// of the few values once.
std::optional<std::string_view> figurative_of(std::string_view s) {
    std::optional<std::string> value;
    char word[32];
    if (platform::all_ascii(s) && s.size() <= sizeof word) {
        for (std::size_t i = 0; i < s.size(); ++i) word[i] = platform::ascii_upper(s[i]);
        value = figurative_value(std::string_view(word, s.size()));
    } else {
        value = figurative_value(platform::upper(s));
    }
    if (!value) return std::nullopt;
    thread_local std::deque<std::string> kept;
    for (const std::string& v : kept)
        if (v == *value) return v;
    return kept.emplace_back(std::move(*value));
}

bool quoted_pair(std::string_view s) {
    return s.size() >= 2 && s.front() == s.back() && (s.front() == '\'' || s.front() == '"');
}

// The first 8 characters, trailing white space removed.
std::string segment_name(std::string_view text) {
    return std::string(platform::rstrip(platform::substr_code_points(text, 0, IMSSegmentAnalyzer::_SSA_SEGMENT_NAME_LEN)));
}

std::string joined_sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += '/';
        out += names[i];
    }
    return out;
}

enum class NodeKind : unsigned char { DataItem, Move, Call, ExecDli, Other };
struct ImsNodes;

using ExecDli = parsers::statements::ExecImsStatement;

NodeKind kind_of(const models::ASTNode& node) {
    return tree_walk::kind_of<ImsNodes, NodeKind>(node, [](const models::ASTNode& n) {
        return dynamic_cast<const models::CobolDataItem*>(&n)  ? NodeKind::DataItem
               : dynamic_cast<const st::MoveStatement*>(&n)    ? NodeKind::Move
               : dynamic_cast<const st::CallStatement*>(&n)    ? NodeKind::Call
               : dynamic_cast<const ExecDli*>(&n)              ? NodeKind::ExecDli
                                                               : NodeKind::Other;
    });
}

// The data items and the MOVE statements below `root`, each list in the
// order of a pre-order walk over children, and the CALL statements and
// EXEC DLI blocks in that order.
void collect_nodes(const models::ASTNode& root, std::vector<const models::CobolDataItem*>& items,
                   std::vector<const st::MoveStatement*>& moves, std::vector<const models::ASTNode*>& calls) {
    // Pre-order over children on an explicit stack, as tree_walk::preorder,
    // with reading ahead in stages: a node is asked for when it is pushed;
    // a few pops before its turn its children list is, and just before,
    // its first children. The walk then rarely waits on one node after
    // another.
    constexpr std::size_t kListAhead = 8;
    constexpr std::size_t kChildrenAhead = 3;
    constexpr std::size_t kChildrenRead = 4;
    std::vector<const models::ASTNode*> stack{&root};
    while (!stack.empty()) {
        const models::ASTNode* node = stack.back();
        stack.pop_back();
        const std::size_t depth = stack.size();
        if (depth > kListAhead) {
            const auto& kids = stack[depth - 1 - kListAhead]->children();
            if (!kids.empty()) __builtin_prefetch(kids.data());
        }
        if (depth > kChildrenAhead) {
            const auto& kids = stack[depth - 1 - kChildrenAhead]->children();
            const std::size_t n = std::min(kids.size(), kChildrenRead);
            for (std::size_t i = 0; i < n; ++i)
                if (const models::ASTNode* kid = kids[i].get()) {
                    __builtin_prefetch(kid);
                    __builtin_prefetch(&kid->children());
                }
        }
        switch (kind_of(*node)) {
            case NodeKind::DataItem:
                items.push_back(static_cast<const models::CobolDataItem*>(node));
                break;
            case NodeKind::Move:
                moves.push_back(static_cast<const st::MoveStatement*>(node));
                break;
            case NodeKind::Call:
            case NodeKind::ExecDli:
                calls.push_back(node);
                break;
            case NodeKind::Other:
                break;
        }
        const auto& kids = node->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            if (!*it) continue;
            __builtin_prefetch(it->get());
            __builtin_prefetch(&(*it)->children());
            stack.push_back(it->get());
        }
    }
}

// Whether an EXEC DLI block stands anywhere below `root`; data items and
// what they hold are not entered.
bool has_exec_dli(const models::ASTNode& root) {
    std::vector<const models::ASTNode*> stack{&root};
    while (!stack.empty()) {
        const models::ASTNode* node = stack.back();
        stack.pop_back();
        switch (kind_of(*node)) {
            case NodeKind::ExecDli:
                return true;
            case NodeKind::DataItem:
                continue;
            default:
                break;
        }
        for (const auto& kid : node->children())
            if (kid) stack.push_back(kid.get());
    }
    return false;
}

struct EntryNodes;

// An ENTRY statement node, or one of a class derived from it; told once per
// dynamic type.
bool is_entry_statement(const models::ASTNode& node) {
    return tree_walk::kind_of<EntryNodes, bool>(
        node, [](const models::ASTNode& n) { return dynamic_cast<const st::EntryStatement*>(&n) != nullptr; });
}

}  // namespace

bool is_ims_function_code(std::string_view text) {
    return std::find(kFunctionCodes.begin(), kFunctionCodes.end(), text) != kFunctionCodes.end();
}

std::optional<std::string> IMSDLICall::primary_segment() const {
    for (const auto& name : segment_names)
        if (name && !name->empty()) return name;
    return std::nullopt;
}

std::string _strip_quotes(std::string_view value) { return std::string(platform::strip_literal_quotes(value)); }

namespace {

// The literal value of a MOVE source, as _extract_literal gives it, viewing
// the source's own text or a constant's.
std::optional<std::string_view> literal_of(std::string_view source) {
    if (source.empty()) return std::nullopt;
    const std::string_view s = platform::strip(source);
    if (quoted_pair(s)) return s.substr(1, s.size() - 2);
    if (const auto v = figurative_of(s)) return v;
    std::string_view core = s;
    while (!core.empty() && (core.front() == '+' || core.front() == '-')) core.remove_prefix(1);
    const std::size_t dot = core.find('.');
    if (dot == std::string_view::npos) {
        if (!core.empty() && platform::all_digits(core)) return s;
        return std::nullopt;
    }
    if (!platform::all_ascii(core)) {
        // Taking the point out may join the bytes around it into one character.
        std::string digits(core);
        digits.erase(dot, 1);
        if (!digits.empty() && platform::all_digits(digits)) return s;
        return std::nullopt;
    }
    const std::string_view before = core.substr(0, dot), after = core.substr(dot + 1);
    if (before.empty() && after.empty()) return std::nullopt;
    if ((before.empty() || platform::all_digits(before)) && (after.empty() || platform::all_digits(after))) return s;
    return std::nullopt;
}

// Whether upper-casing changes nothing: ASCII without a lower-case letter.
bool already_upper(std::string_view s) {
    for (const char c : s)
        if ((c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::optional<std::string> _extract_literal(const std::optional<std::string>& source) {
    if (!source) return std::nullopt;
    if (const auto value = literal_of(*source)) return std::string(*value);
    return std::nullopt;
}

void IMSSegmentAnalyzer::ValueSet::insert(std::string_view value) {
    if (index_.empty()) {
        for (const std::string_view v : list_)
            if (v == value) return;
        list_.push_back(value);
        if (list_.size() > kListed) index_.insert(list_.begin(), list_.end());
        return;
    }
    if (index_.insert(value).second) list_.push_back(value);
}

std::string_view IMSSegmentAnalyzer::_kept_upper(std::string_view name) {
    if (already_upper(name)) return name;
    return _texts.emplace_back(platform::upper(name));
}

std::string_view IMSSegmentAnalyzer::_lookup_upper(std::string_view name) {
    if (already_upper(name)) return name;
    if (platform::all_ascii(name)) {
        _scratch.assign(name);
        for (char& c : _scratch) c = platform::ascii_upper(c);
    } else {
        _scratch = platform::upper(name);
    }
    return _scratch;
}

std::vector<IMSDLICall> IMSSegmentAnalyzer::analyze(const models::CobolProgram& program) {
    _data_items = {};
    _variable_values = {};
    _moved_values = {};
    _texts.clear();
    // The calls are found first: the passes only serve to resolve their
    // arguments, so a program without a DL/I call or block (most programs)
    // is not walked for them; its result is the empty list either way.
    std::vector<const st::CallStatement*> calls;
    for (st::CobolStatement* stmt : program.get_ims_interface_calls())
        if (const auto* call = dynamic_cast<const st::CallStatement*>(stmt)) calls.push_back(call);
    // EXEC DLI blocks are no statements: a program without DL/I CALLs is
    // searched for them alone, past its data items.
    if (calls.empty() && !has_exec_dli(program)) return {};
    // One walk finds every kind of node; the registration still ends
    // before the first MOVE is tracked, and each runs in walk order.
    std::vector<const models::CobolDataItem*> items;
    std::vector<const st::MoveStatement*> moves;
    std::vector<const models::ASTNode*> walked;
    collect_nodes(program, items, moves, walked);
    _collect_data_items(items);
    _track_move_statements(moves);
    std::vector<const ExecDli*> blocks;
    for (const models::ASTNode* node : walked)
        if (kind_of(*node) == NodeKind::ExecDli) blocks.push_back(static_cast<const ExecDli*>(node));
    if (blocks.empty()) return _build_dli_calls(calls);
    // CALLs and EXEC DLI blocks in the order the walk met them; a CALL the
    // walk did not reach follows in statement order.
    std::unordered_set<const models::ASTNode*> wanted(calls.begin(), calls.end());
    wanted.insert(blocks.begin(), blocks.end());
    std::vector<IMSDLICall> out;
    auto take = [&](const models::ASTNode* node) {
        if (wanted.erase(node) == 0) return;
        if (kind_of(*node) == NodeKind::ExecDli)
            out.push_back(_build_exec_dli(*static_cast<const ExecDli*>(node)));
        else
            out.push_back(_build_call(*static_cast<const st::CallStatement*>(node)));
    };
    for (const models::ASTNode* node : walked) take(node);
    for (const st::CallStatement* call : calls) take(call);
    return out;
}

// The nodes of a pass lie apart in memory: a node a few places on is asked
// for, and the texts of the next one, while this one is handled.
constexpr std::size_t kNodeAhead = 16;
constexpr std::size_t kTextAhead = 4;

void IMSSegmentAnalyzer::_collect_data_items(const std::vector<const models::CobolDataItem*>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i + kNodeAhead < items.size()) {
            __builtin_prefetch(&items[i + kNodeAhead]->name);
            __builtin_prefetch(&items[i + kNodeAhead]->value_clause);
        }
        if (i + kTextAhead < items.size()) {
            const models::CobolDataItem* next = items[i + kTextAhead];
            __builtin_prefetch(next->name.data());
            if (next->value_clause) __builtin_prefetch(next->value_clause->data());
        }
        const models::CobolDataItem* item = items[i];
        if (item->name.empty()) continue;
        const std::string_view key = _kept_upper(item->name);
        if (item->value_clause) _variable_values[key].insert(platform::trim_quote_chars(*item->value_clause));
        _data_items[key] = item;
    }
}

void IMSSegmentAnalyzer::_track_move_statements(const std::vector<const st::MoveStatement*>& moves) {
    std::vector<std::string_view> values;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        if (i + kNodeAhead < moves.size()) {
            __builtin_prefetch(&moves[i + kNodeAhead]->source);
            __builtin_prefetch(&moves[i + kNodeAhead]->targets);
        }
        if (i + kTextAhead < moves.size()) {
            const st::MoveStatement* next = moves[i + kTextAhead];
            __builtin_prefetch(next->source.data());
            if (!next->targets.empty()) __builtin_prefetch(next->targets.data());
        }
        const st::MoveStatement* move = moves[i];
        if (move->source.empty() || move->targets.empty()) continue;
        // The source's values as they stand now, taken before any target is
        // written (a MOVE A TO A must not grow the set it reads).
        values.clear();
        if (auto it = _variable_values.find(_lookup_upper(move->source)); it != _variable_values.end()) {
            values.assign(it->second.begin(), it->second.end());
        } else if (const auto literal = literal_of(move->source)) {
            values.push_back(*literal);
        } else {
            continue;
        }
        for (const std::string& target : move->targets) {
            const std::string_view key = _kept_upper(target);
            ValueSet& all = _variable_values[key];
            ValueSet& moved = _moved_values[key];
            for (const std::string_view v : values) {
                all.insert(v);
                moved.insert(v);
            }
        }
    }
}

std::vector<IMSDLICall> IMSSegmentAnalyzer::_build_dli_calls(const std::vector<const st::CallStatement*>& calls) {
    std::vector<IMSDLICall> out;
    out.reserve(calls.size());
    for (const st::CallStatement* call : calls) out.push_back(_build_call(*call));
    return out;
}

bool IMSSegmentAnalyzer::_is_parameter_count(const std::string& argument) {
    const std::string_view text = platform::strip(argument);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (!digits.empty() && platform::all_digits(digits)) return true;
    const auto found = _data_items.find(_lookup_upper(text));
    if (found == _data_items.end()) return false;
    const models::CobolDataItem& item = *found->second;
    const std::string usage = platform::upper(item.usage_in_force());
    const bool binary = usage == "BINARY" || usage == "COMP" || usage == "COMPUTATIONAL" || usage == "COMP-4" ||
                        usage == "COMPUTATIONAL-4" || usage == "COMP-5" || usage == "COMPUTATIONAL-5";
    if (!binary || !item.picture_clause) return false;
    const auto& decimals = item.picture_clause->decimal_digits;
    return item.picture_clause->total_digits && (!decimals || *decimals == 0);
}

IMSDLICall IMSSegmentAnalyzer::_build_call(const st::CallStatement& call) {
    const auto& params = call.using_parameters;
    // A leading parameter count moves every position by one.
    const std::size_t first = !params.empty() && _is_parameter_count(params.front().name) ? 1 : 0;
    auto at = [&](std::size_t position) { return first + position; };
    IMSDLICall rec;
    rec.location = call.location;
    rec.interface = platform::upper(_strip_quotes(call.called_program.value_or("")));
    if (params.size() > at(_PARAM_FUNC_CODE)) rec.function_code_var = params[at(_PARAM_FUNC_CODE)].name;
    if (params.size() > at(_PARAM_PCB)) rec.pcb_name = params[at(_PARAM_PCB)].name;
    if (params.size() > at(_PARAM_IO_AREA)) rec.io_area_name = params[at(_PARAM_IO_AREA)].name;
    for (std::size_t i = at(_PARAM_SSA_START); i < params.size(); ++i) rec.ssa_names.push_back(params[i].name);
    rec.function_code = _resolve_func_code(rec.function_code_var);
    rec.segment_names.reserve(rec.ssa_names.size());
    for (const std::string& ssa : rec.ssa_names) rec.segment_names.push_back(_resolve_ssa_segment(ssa));
    return rec;
}

namespace {

// The DL/I function of an EXEC DLI command written out in words.
std::optional<std::string_view> short_function(std::string_view words) {
    static constexpr std::pair<std::string_view, std::string_view> kLong[] = {
        {"GET UNIQUE", "GU"},
        {"GET NEXT", "GN"},
        {"GET NEXT IN PARENT", "GNP"},
        {"GET HOLD UNIQUE", "GHU"},
        {"GET HOLD NEXT", "GHN"},
        {"GET HOLD NEXT IN PARENT", "GHNP"},
        {"INSERT", "ISRT"},
        {"REPLACE", "REPL"},
        {"DELETE", "DLET"},
        {"SCHEDULE", "SCHD"},
        {"TERMINATE", "TERM"},
        {"CHECKPOINT", "CHKP"},
        {"SYMBOLIC CHECKPOINT", "SYMCHKP"},
        {"RETRIEVE", "XRST"},
    };
    for (const auto& [written, code] : kLong)
        if (words == written) return code;
    return std::nullopt;
}

}  // namespace

IMSDLICall IMSSegmentAnalyzer::_build_exec_dli(const ExecDli& block) {
    IMSDLICall rec;
    rec.location = block.location;
    rec.interface = "EXEC DLI";
    rec.is_exec_dli = true;
    // The command may be written out in words (GET NEXT IN PARENT): the
    // longest run of bare words after it that names a function.
    const auto& args = block.arguments;
    std::string words = block.ims_command;
    std::optional<std::string_view> code = short_function(words);
    std::size_t options_from = 0;
    for (std::size_t i = 0; i < args.size() && i < 4; ++i) {
        const std::string word = platform::upper(args[i]);
        if (word.find('(') != std::string::npos || word == "USING") break;
        words += ' ' + word;
        if (const auto longer = short_function(words)) {
            code = longer;
            options_from = i + 1;
        }
    }
    if (code)
        rec.function_code = std::string(*code);
    else if (!block.ims_command.empty())
        rec.function_code = block.ims_command;
    for (std::size_t k = options_from; k < args.size(); ++k) {
        const std::string& a = args[k];
        const std::size_t open = a.find('(');
        if (open == std::string::npos || a.back() != ')') continue;
        const std::string keyword = platform::upper(platform::strip(std::string_view(a).substr(0, open)));
        const std::string value(platform::strip(std::string_view(a).substr(open + 1, a.size() - open - 2)));
        if (value.empty()) continue;
        if (keyword == "PCB") {
            if (!rec.pcb_name) rec.pcb_name = value;
        } else if (keyword == "INTO" || keyword == "FROM") {
            if (!rec.io_area_name) rec.io_area_name = value;
        } else if (keyword == "SEGMENT") {
            rec.ssa_names.push_back(value);
            if (value.size() > 2 && value.front() == '(' && value.back() == ')') {
                // SEGMENT((area)): the segment name is held in a data area.
                rec.segment_names.push_back(
                    _resolve_ssa_segment(std::string(platform::strip(std::string_view(value).substr(1, value.size() - 2)))));
            } else {
                rec.segment_names.push_back(platform::upper(value));
            }
        }
    }
    return rec;
}

std::optional<std::string> IMSSegmentAnalyzer::_resolve_func_code(const std::optional<std::string>& var_name) {
    if (!var_name || var_name->empty()) return std::nullopt;
    const std::string_view trimmed = platform::strip(*var_name);
    if (quoted_pair(trimmed)) {
        std::string inner = platform::upper(platform::strip(trimmed.substr(1, trimmed.size() - 2)));
        if (inner.empty()) return std::nullopt;
        return inner;
    }
    const std::string_view normalized = _lookup_upper(trimmed);
    if (is_ims_function_code(normalized)) return std::string(normalized);
    const auto it = _variable_values.find(normalized);
    if (it == _variable_values.end()) return std::nullopt;
    std::unordered_set<std::string> candidates;
    for (const std::string_view v : it->second) candidates.insert(platform::upper(platform::strip(v)));
    std::vector<std::string> pool;
    for (const std::string& c : candidates)
        if (is_ims_function_code(c)) pool.push_back(c);
    if (pool.empty()) pool.assign(candidates.begin(), candidates.end());
    if (pool.size() == 1) return pool.front();
    return joined_sorted(std::move(pool));
}

std::optional<std::string> IMSSegmentAnalyzer::_resolve_ssa_segment(const std::string& ssa_var) {
    if (ssa_var.empty()) return std::nullopt;
    const std::string var(_lookup_upper(ssa_var));
    if (const auto found = _data_items.find(var); found != _data_items.end()) {
        const models::CobolDataItem* item = found->second;
        const models::CobolDataItem* child = nullptr;
        for (const auto& c : item->children()) {
            if ((child = dynamic_cast<const models::CobolDataItem*>(c.get()))) break;
        }
        if (child) {
            std::unordered_set<std::string> candidates;
            if (child->value_clause) {
                std::string name = segment_name(platform::trim_quote_chars(*child->value_clause));
                if (!name.empty()) candidates.insert(std::move(name));
            }
            if (const auto moved = _moved_values.find(_lookup_upper(child->name)); moved != _moved_values.end()) {
                for (const std::string_view v : moved->second) {
                    std::string name = segment_name(v);
                    if (!name.empty()) candidates.insert(std::move(name));
                }
            }
            if (!candidates.empty()) {
                if (candidates.size() == 1) return *candidates.begin();
                return joined_sorted({candidates.begin(), candidates.end()});
            }
        }
        if (item->value_clause) {
            std::string name = segment_name(platform::trim_quote_chars(*item->value_clause));
            if (name.empty()) return std::nullopt;
            return name;
        }
    }
    const auto it = _variable_values.find(var);
    if (it == _variable_values.end()) return std::nullopt;
    std::unordered_set<std::string> names;
    for (const std::string_view v : it->second) {
        std::string name = segment_name(v);
        if (!name.empty()) names.insert(std::move(name));
    }
    if (names.empty()) return std::nullopt;
    if (names.size() == 1) return *names.begin();
    return joined_sorted({names.begin(), names.end()});
}

std::vector<std::string> IMSSegmentAnalyzer::get_all_segment_names(const std::vector<IMSDLICall>& results) {
    std::unordered_set<std::string> names;
    for (const IMSDLICall& rec : results)
        for (const auto& n : rec.segment_names)
            if (n && !n->empty()) names.insert(*n);
    std::vector<std::string> out(names.begin(), names.end());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<IMSEntryPoint> IMSSegmentAnalyzer::get_entry_points(const models::CobolProgram& program) {
    std::vector<IMSEntryPoint> out;
    const models::StatementList& all = *program.get_all_statements();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The statements lie apart in memory: the type of one a few places
        // on is asked for while this one is looked at.
        if (i + 8 < all.size()) __builtin_prefetch(all[i + 8]);
        if (!is_entry_statement(*all[i])) continue;
        const auto* entry = static_cast<const st::EntryStatement*>(all[i]);
        const std::string name = platform::upper(entry->entry_name.value_or(""));
        if (name != "DLITCBL") continue;
        out.push_back(IMSEntryPoint{name, entry->using_parameters, entry->location});
    }
    return out;
}

}  // namespace trellan::analysis
