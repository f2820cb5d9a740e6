#include "analysis/ims_dli.h"

#include <algorithm>
#include <array>

#include "models/data_item.h"
#include "models/program.h"
#include "models/statements/call.h"
#include "models/statements/data.h"
#include "analysis/figurative.h"
#include "analysis/tree_walk.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;

namespace {

constexpr std::array<std::string_view, 16> kFunctionCodes = {
    "GU", "GN", "GNP", "GHU", "GHN", "GHNP", "ISRT", "DLET", "REPL", "CHKP", "XRST", "XDLT", "XRPL", "TERM", "ROLLB", "PURG",
};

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

enum class NodeKind : unsigned char { DataItem, Move, Other };
struct ImsNodes;

NodeKind kind_of(const models::ASTNode& node) {
    return tree_walk::kind_of<ImsNodes, NodeKind>(node, [](const models::ASTNode& n) {
        return dynamic_cast<const models::CobolDataItem*>(&n)  ? NodeKind::DataItem
               : dynamic_cast<const st::MoveStatement*>(&n)    ? NodeKind::Move
                                                               : NodeKind::Other;
    });
}

// The data items and the MOVE statements below `root`, each list in the
// order of a pre-order walk over children.
void collect_nodes(const models::ASTNode& root, std::vector<const models::CobolDataItem*>& items,
                   std::vector<const st::MoveStatement*>& moves) {
    tree_walk::preorder(root, [&](const models::ASTNode& node) {
        switch (kind_of(node)) {
            case NodeKind::DataItem:
                items.push_back(static_cast<const models::CobolDataItem*>(&node));
                break;
            case NodeKind::Move:
                moves.push_back(static_cast<const st::MoveStatement*>(&node));
                break;
            case NodeKind::Other:
                break;
        }
    });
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

std::optional<std::string> _extract_literal(const std::optional<std::string>& source) {
    if (!source || source->empty()) return std::nullopt;
    const std::string_view s = platform::strip(*source);
    if (quoted_pair(s)) return std::string(s.substr(1, s.size() - 2));
    if (auto v = figurative_value(platform::upper(s))) return v;
    std::string_view core = s;
    while (!core.empty() && (core.front() == '+' || core.front() == '-')) core.remove_prefix(1);
    std::string digits(core);
    if (const auto dot = digits.find('.'); dot != std::string::npos) digits.erase(dot, 1);
    if (!digits.empty() && platform::all_digits(digits)) return std::string(s);
    return std::nullopt;
}

std::vector<IMSDLICall> IMSSegmentAnalyzer::analyze(const models::CobolProgram& program) {
    _marrowby = {};
    _variable_values = {};
    _moved_values = {};
    // One walk finds both kinds of node; the registration still ends before
    // the first MOVE is tracked, and each runs in walk order.
    std::vector<const models::CobolDataItem*> items;
    std::vector<const st::MoveStatement*> moves;
    collect_nodes(program, items, moves);
    _collect_marrowby(items);
    _track_move_statements(moves);
    return _build_dli_calls(program);
}

void IMSSegmentAnalyzer::_collect_marrowby(const std::vector<const models::CobolDataItem*>& items) {
    for (const models::CobolDataItem* item : items) {
        if (item->name.empty()) continue;
        std::string key = platform::upper(item->name);
        if (item->value_clause) _variable_values[key].insert(std::string(platform::trim_quote_chars(*item->value_clause)));
        _marrowby[std::move(key)] = item;
    }
}

void IMSSegmentAnalyzer::_track_move_statements(const std::vector<const st::MoveStatement*>& moves) {
    std::vector<std::string> values;
    for (const st::MoveStatement* move : moves) {
        if (move->source.empty() || move->targets.empty()) continue;
        // The source's values as they stand now, taken before any target is
        // written (a MOVE A TO A must not grow the set it reads).
        values.clear();
        if (auto it = _variable_values.find(platform::upper(move->source)); it != _variable_values.end()) {
            values.assign(it->second.begin(), it->second.end());
        } else if (auto literal = _extract_literal(move->source)) {
            values.push_back(std::move(*literal));
        } else {
            continue;
        }
        for (const std::string& target : move->targets) {
            const std::string key = platform::upper(target);
            ValueSet& all = _variable_values[key];
            ValueSet& moved = _moved_values[key];
            for (const std::string& v : values) {
                all.insert(v);
                moved.insert(v);
            }
        }
    }
}

std::vector<IMSDLICall> IMSSegmentAnalyzer::_build_dli_calls(const models::CobolProgram& program) const {
    std::vector<IMSDLICall> out;
    for (st::CobolStatement* stmt : program.get_ims_interface_calls()) {
        const auto* call = dynamic_cast<const st::CallStatement*>(stmt);
        if (!call) continue;
        const auto& params = call->using_parameters;
        IMSDLICall rec;
        rec.location = call->location;
        rec.interface = platform::upper(_strip_quotes(call->called_program.value_or("")));
        if (params.size() > _PARAM_FUNC_CODE) rec.function_code_var = params[_PARAM_FUNC_CODE].name;
        if (params.size() > _PARAM_PCB) rec.pcb_name = params[_PARAM_PCB].name;
        if (params.size() > _PARAM_IO_AREA) rec.io_area_name = params[_PARAM_IO_AREA].name;
        for (std::size_t i = _PARAM_SSA_START; i < params.size(); ++i) rec.ssa_names.push_back(params[i].name);
        rec.function_code = _resolve_func_code(rec.function_code_var);
        rec.segment_names.reserve(rec.ssa_names.size());
        for (const std::string& ssa : rec.ssa_names) rec.segment_names.push_back(_resolve_ssa_segment(ssa));
        out.push_back(std::move(rec));
    }
    return out;
}

std::optional<std::string> IMSSegmentAnalyzer::_resolve_func_code(const std::optional<std::string>& var_name) const {
    if (!var_name || var_name->empty()) return std::nullopt;
    const std::string_view trimmed = platform::strip(*var_name);
    if (quoted_pair(trimmed)) {
        std::string inner = platform::upper(platform::strip(trimmed.substr(1, trimmed.size() - 2)));
        if (inner.empty()) return std::nullopt;
        return inner;
    }
    std::string normalized = platform::upper(trimmed);
    if (is_ims_function_code(normalized)) return normalized;
    const auto it = _variable_values.find(normalized);
    if (it == _variable_values.end()) return std::nullopt;
    std::unordered_set<std::string> candidates;
    for (const std::string& v : it->second) candidates.insert(platform::upper(platform::strip(v)));
    std::vector<std::string> pool;
    for (const std::string& c : candidates)
        if (is_ims_function_code(c)) pool.push_back(c);
    if (pool.empty()) pool.assign(candidates.begin(), candidates.end());
    if (pool.size() == 1) return pool.front();
    return joined_sorted(std::move(pool));
}

std::optional<std::string> IMSSegmentAnalyzer::_resolve_ssa_segment(const std::string& ssa_var) const {
    if (ssa_var.empty()) return std::nullopt;
    const std::string var = platform::upper(ssa_var);
    if (const auto found = _marrowby.find(var); found != _marrowby.end()) {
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
            if (const auto moved = _moved_values.find(platform::upper(child->name)); moved != _moved_values.end()) {
                for (const std::string& v : moved->second) {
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
    for (const std::string& v : it->second) {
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
        const auto* entry = dynamic_cast<const st::EntryStatement*>(all[i]);
        if (!entry) continue;
        const std::string name = platform::upper(entry->entry_name.value_or(""));
        if (name != "DLITCBL") continue;
        out.push_back(IMSEntryPoint{name, entry->using_parameters, entry->location});
    }
    return out;
}

}  // namespace trellan::analysis
