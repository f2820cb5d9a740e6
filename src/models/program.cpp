#include "models/program.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "models/data_item.h"
#include "models/function_refs.h"
#include "models/statements/base.h"
#include "models/statements/call.h"
#include "platform/errors.h"
#include "platform/hash_table.h"
#include "platform/text.h"
#include "platform/wildcard.h"

namespace trellan::models {

using statements::CobolStatement;

namespace {

// Pre-order over child links, iteratively; `visit(node)` for every node.
template <class F>
void for_each_preorder(const ASTNode& root, F&& visit) {
    std::vector<const ASTNode*> stack{&root};
    while (!stack.empty()) {
        const ASTNode* node = stack.back();
        stack.pop_back();
        visit(*node);
        const auto& kids = node->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
}

// The node as a statement, or null. Whether a node is a statement depends
// on its class alone, so the class test runs once per class met (a small
// direct-mapped table per thread) rather than once per node.
CobolStatement* statement_of(ASTNode& node) {
    struct Slot {
        const std::type_info* type = nullptr;
        bool is_statement = false;
    };
    thread_local std::array<Slot, 128> slots{};
    const std::type_info* type = &typeid(node);
    Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % slots.size()];
    if (slot.type != type) slot = {type, dynamic_cast<CobolStatement*>(&node) != nullptr};
    return slot.is_statement ? static_cast<CobolStatement*>(&node) : nullptr;
}

// The statement walk of one PROCEDURE division: every node reachable from it
// through children, a paragraph's statements and the clause lists, each once
// (by identity), a node before the nodes reached from it.
template <class F>
void walk_procedure_division(const CobolDivision& division, F&& visit) {
    platform::AddressSet visited;
    std::vector<ASTNode*> stack{const_cast<CobolDivision*>(&division)};
    NodeList next;
    while (!stack.empty()) {
        ASTNode* node = stack.back();
        stack.pop_back();
        if (!visited.insert(node)) continue;
        visit(*node);
        next.clear();
        for (const NodePtr& child : node->children()) next.push_back(child.get());
        if (node->node_type == "Paragraph") {
            if (const auto* paragraph = dynamic_cast<const CobolParagraph*>(node))
                next.insert(next.end(), paragraph->statements().begin(), paragraph->statements().end());
        }
        if (const CobolStatement* stmt = statement_of(*node)) {
            for (statements::Clause clause : statements::kAllClauses) {
                if (!stmt->has_clause(clause)) continue;
                NodeList entries = stmt->clause(clause);
                next.insert(next.end(), entries.begin(), entries.end());
            }
        }
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            if (*it && !visited.contains(*it)) stack.push_back(*it);
    }
}

// The programs of a containment tree in walk order: the program, then each
// contained program's tree in turn. A program already on the current path is
// not entered again.
template <class F>
void for_each_program(const CobolProgram& root, F&& visit) {
    struct Frame {
        const CobolProgram* program;
        std::size_t next;
    };
    std::vector<Frame> stack{{&root, 0}};
    std::unordered_set<const CobolProgram*> on_path{&root};
    visit(root);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto& contained = top.program->contained_programs();
        if (top.next < contained.size()) {
            const CobolProgram* child = contained[top.next++];
            if (!on_path.insert(child).second) continue;
            visit(*child);
            stack.push_back({child, 0});
            continue;
        }
        on_path.erase(top.program);
        stack.pop_back();
    }
}

const std::string kIdentification = "IDENTIFICATION";
const std::string kStandardOrder[] = {"IDENTIFICATION", "ENVIRONMENT", "DATA", "PROCEDURE"};

std::string quoted_list(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += "'" + names[i] + "'";
    }
    out += "]";
    return out;
}

// ---- documents ----------------------------------------------------------------

// An object with room for `members` members: ordered objects copy their
// members when they grow, so a document reserves before large values go in.
Json object_with_room(std::size_t members) {
    Json doc = Json::object();
    doc.get_ref<Json::object_t&>().reserve(members);
    return doc;
}

// ---- call helpers ------------------------------------------------------------

bool is_cee(const std::optional<std::string>& name) {
    if (!name) return false;
    std::string_view s = *name;
    auto is_quote = [](char c) { return c == '\'' || c == '"'; };
    while (!s.empty() && is_quote(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_quote(s.back())) s.remove_suffix(1);
    return platform::upper(s).rfind("CEE", 0) == 0;
}

bool passes_ims_interface_test(const CobolStatement& stmt) {
    static const char* const kInterfaces[] = {"CBLTDLI", "AIBTDLI", "CEETDLI"};
    if (stmt.statement_type != "CALL") return false;
    for (const std::string& operand : stmt.operands) {
        std::string up = platform::upper(operand);
        for (const char* name : kInterfaces)
            if (up.find(name) != std::string::npos) return true;
    }
    return false;
}

std::int64_t json_int(const Json& value, const char* key) {
    if (!value.is_number_integer()) throw platform::TypeError(std::string("'") + key + "' must be an integer");
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        throw platform::ValueError(std::string("'") + key + "' is out of range");
    return value.get<std::int64_t>();
}

SourceLocation location_from(const Json& holder) {
    auto it = holder.find("location");
    if (it == holder.end()) return SourceLocation(1, 1);
    const Json& loc = *it;
    if (!loc.is_object()) throw platform::TypeError("'location' must be an object");
    for (const char* key : {"line", "column"})
        if (!loc.contains(key)) throw platform::ValueError(std::string("missing key '") + key + "' in 'location'");
    SourceLocation out(json_int(loc["line"], "line"), json_int(loc["column"], "column"));
    if (auto f = loc.find("file"); f != loc.end() && !f->is_null()) {
        if (!f->is_string()) throw platform::TypeError("'file' must be a string");
        out.file = f->get<std::string>();
    }
    return out;
}

// The registered dead code analysis.
CobolProgram::DeadCodeAnalysis& dead_code_analysis() {
    static CobolProgram::DeadCodeAnalysis analysis;
    return analysis;
}

}  // namespace

bool match_name_pattern(std::string_view name, std::string_view pattern) {
    return platform::match_wildcard(name, pattern);
}

void ProgramStatistics::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("total_lines", total_lines);
    out.member("data_item_count", data_item_count);
    out.member("procedure_count", procedure_count);
    out.member("statement_count", statement_count);
    out.member("division_count", division_count);
    out.end_object();
}

Json ProgramStatistics::to_dict() const {
    platform::JsonBuildSink sink;
    write_dict(sink);
    return sink.take();
}

// ---- structure ------------------------------------------------------------------

CobolProgram::CobolProgram(std::string name, SourceLocation loc)
    : ASTNode("Program", std::move(loc)), program_name(std::move(name)) {}

std::vector<CobolDivision*> CobolProgram::divisions() const {
    std::vector<CobolDivision*> out;
    out.reserve(divisions_.size());
    for (const auto& entry : divisions_) out.push_back(entry.second);
    return out;
}

void CobolProgram::file_division(CobolDivision* division) {
    std::string key = division->division_name().value_or(std::string());
    auto it = division_index_.find(key);
    if (it != division_index_.end()) {
        divisions_[it->second].second = division;
    } else {
        division_index_.emplace(key, divisions_.size());
        divisions_.emplace_back(std::move(key), division);
    }
    cached_all_statements_.reset();
}

CobolDivision* CobolProgram::add_division(std::unique_ptr<CobolDivision> division) {
    CobolDivision* raw = add_child(std::move(division));
    file_division(raw);
    return raw;
}

CobolDivision* CobolProgram::add_division(CobolDivision* owned_division) {
    adopt(owned_division);
    file_division(owned_division);
    return owned_division;
}

CobolProgram* CobolProgram::add_contained_program(std::unique_ptr<CobolProgram> program) {
    CobolProgram* raw = add_child(std::move(program));
    contained_.push_back(raw);
    cached_all_statements_.reset();
    return raw;
}

CobolProgram* CobolProgram::add_contained_program(CobolProgram* owned_program) {
    adopt(owned_program);
    contained_.push_back(owned_program);
    cached_all_statements_.reset();
    return owned_program;
}

CobolDivision* CobolProgram::get_division(std::string_view name) const {
    auto it = division_index_.find(std::string(name));
    return it == division_index_.end() ? nullptr : divisions_[it->second].second;
}

bool CobolProgram::has_division(std::string_view name) const {
    return division_index_.find(std::string(name)) != division_index_.end();
}

// ---- statement walk ------------------------------------------------------------

StatementList CobolProgram::walk_own_statements() const {
    StatementList out;
    if (const CobolDivision* procedure = get_division("PROCEDURE")) {
        walk_procedure_division(*procedure, [&](ASTNode& node) {
            if (CobolStatement* stmt = statement_of(node)) out.push_back(stmt);
        });
    }
    return out;
}

StatementListPtr CobolProgram::get_all_statements() const {
    if (cached_all_statements_) return cached_all_statements_;
    // Post-order over the contained programs without recursion: a program's
    // list is its own statements followed by the lists of its contained
    // programs, each of which is kept on that program too.
    struct Frame {
        const CobolProgram* program;
        std::size_t next;
        std::shared_ptr<StatementList> list;
    };
    std::vector<Frame> stack;
    std::unordered_set<const CobolProgram*> on_path{this};
    stack.push_back({this, 0, std::make_shared<StatementList>(walk_own_statements())});
    StatementListPtr result;
    while (!stack.empty()) {
        Frame& top = stack.back();
        const auto& contained = top.program->contained_;
        if (top.next < contained.size()) {
            const CobolProgram* child = contained[top.next++];
            if (child->cached_all_statements_) {
                top.list->insert(top.list->end(), child->cached_all_statements_->begin(),
                                 child->cached_all_statements_->end());
            } else if (on_path.insert(child).second) {
                auto own = std::make_shared<StatementList>(child->walk_own_statements());
                stack.push_back({child, 0, std::move(own)});
            }
            continue;
        }
        StatementListPtr done = top.list;
        top.program->cached_all_statements_ = done;
        on_path.erase(top.program);
        stack.pop_back();
        if (stack.empty())
            result = done;
        else
            stack.back().list->insert(stack.back().list->end(), done->begin(), done->end());
    }
    return result;
}

StatementListPtr CobolProgram::find_statements(std::optional<std::string_view> stmt_type) const {
    StatementListPtr all = get_all_statements();
    if (!stmt_type) return all;
    auto out = std::make_shared<StatementList>();
    for (CobolStatement* stmt : *all)
        if (stmt->statement_type == *stmt_type) out->push_back(stmt);
    return out;
}

StatementList CobolProgram::find_statements_using_variable(std::string_view variable_name) const {
    StatementList out;
    for (CobolStatement* stmt : *get_all_statements()) {
        for (const std::string& operand : stmt->operands) {
            if (operand.find(variable_name) != std::string::npos) {
                out.push_back(stmt);
                break;
            }
        }
    }
    return out;
}

StatementList CobolProgram::get_statements_in_division(std::string_view division_name) const {
    StatementList out;
    for_each_preorder(*this, [&](const ASTNode& node) {
        auto* stmt = dynamic_cast<const CobolStatement*>(&node);
        if (!stmt) return;
        auto name = node.division_name();
        if (name && *name == division_name) out.push_back(const_cast<CobolStatement*>(stmt));
    });
    return out;
}

NodeList CobolProgram::get_nodes_in_division(std::string_view division_name,
                                             std::optional<std::string_view> node_type) const {
    NodeList out;
    for_each_preorder(*this, [&](const ASTNode& node) {
        if (node_type && node.node_type != *node_type) return;
        auto name = node.division_name();
        if (name && *name == division_name) out.push_back(const_cast<ASTNode*>(&node));
    });
    return out;
}

// ---- procedures and data items ---------------------------------------------------

std::vector<CobolProcedure*> CobolProgram::get_procedures() const {
    std::vector<CobolProcedure*> out;
    const CobolDivision* procedure = get_division("PROCEDURE");
    if (!procedure) return out;
    for (const auto& entry : procedure->section_map()) out.push_back(entry.second);
    for (CobolParagraph* paragraph : procedure->paragraphs()) out.push_back(paragraph);
    for (const auto& entry : procedure->section_map())
        for (CobolParagraph* paragraph : entry.second->paragraphs()) out.push_back(paragraph);
    return out;
}

std::vector<CobolProcedure*> CobolProgram::find_procedures(std::optional<std::string_view> proc_type,
                                                           std::optional<std::string_view> name_pattern) const {
    std::vector<CobolProcedure*> out;
    for (CobolProcedure* proc : get_procedures()) {
        auto* paragraph = dynamic_cast<CobolParagraph*>(proc);
        if (proc_type) {
            if (*proc_type == "PARAGRAPH" && !paragraph) continue;
            if (*proc_type == "SECTION" && !dynamic_cast<CobolSection*>(proc)) continue;
        }
        if (name_pattern) {
            std::string name;
            if (paragraph && !paragraph->paragraph_name.empty())
                name = paragraph->paragraph_name;
            else
                name = proc->section_name().value_or(std::string());
            if (!name.empty() && !match_name_pattern(name, *name_pattern)) continue;
        }
        out.push_back(proc);
    }
    return out;
}

std::vector<CobolDataItem*> CobolProgram::get_data_items() const {
    std::vector<CobolDataItem*> out;
    const CobolDivision* data = get_division("DATA");
    if (!data) return out;
    for (const auto& entry : data->section_map()) {
        const auto& top = entry.second->data_items();
        out.insert(out.end(), top.begin(), top.end());
        for (const CobolDataItem* item : top) {
            std::vector<CobolDataItem*> below = item->get_all_children();
            out.insert(out.end(), below.begin(), below.end());
        }
    }
    return out;
}

std::vector<CobolDataItem*> CobolProgram::find_data_items(std::optional<std::string_view> name_pattern,
                                                        std::optional<std::int64_t> level) const {
    std::vector<CobolDataItem*> out;
    for (CobolDataItem* item : get_data_items()) {
        if (name_pattern && !match_name_pattern(item->name, *name_pattern)) continue;
        if (level && item->level != *level) continue;
        out.push_back(item);
    }
    return out;
}

void CobolProgram::set_dead_code_analysis(DeadCodeAnalysis analysis) { dead_code_analysis() = std::move(analysis); }

bool CobolProgram::has_dead_code_analysis() { return static_cast<bool>(dead_code_analysis()); }

std::shared_ptr<analysis::DeadCodeReport> CobolProgram::find_dead_code() const {
    const DeadCodeAnalysis& analysis = dead_code_analysis();
    if (!analysis) throw platform::ValueError("the dead code analysis is not available in this build");
    return analysis(*this);
}

// ---- EXEC blocks and IMS -----------------------------------------------------------

bool CobolProgram::has_sql() const {
    for (const CobolStatement* stmt : *get_all_statements())
        if (stmt->statement_type == "EXEC-SQL") return true;
    return false;
}

StatementList CobolProgram::get_sql_statements() const {
    StatementList out;
    for (CobolStatement* stmt : *get_all_statements())
        if (stmt->statement_type == "EXEC-SQL") out.push_back(stmt);
    return out;
}

NodeList CobolProgram::exec_block_nodes(std::string_view statement_type, std::string_view block_node_type) const {
    // The statements of that type and the block nodes of that node type in
    // walk order; block nodes the walk does not reach follow in tree order.
    NodeList out;
    std::unordered_set<const ASTNode*> listed;
    for_each_program(*this, [&](const CobolProgram& program) {
        const CobolDivision* procedure = program.get_division("PROCEDURE");
        if (!procedure) return;
        walk_procedure_division(*procedure, [&](ASTNode& node) {
            bool hit = node.node_type == block_node_type;
            if (!hit) {
                const CobolStatement* stmt = statement_of(node);
                hit = stmt && stmt->statement_type == statement_type;
            }
            if (hit && listed.insert(&node).second) out.push_back(&node);
        });
    });
    for_each_preorder(*this, [&](const ASTNode& node) {
        if (node.node_type == block_node_type && listed.insert(&node).second)
            out.push_back(const_cast<ASTNode*>(&node));
    });
    return out;
}

bool CobolProgram::has_cics() const { return !get_cics_statements().empty(); }

NodeList CobolProgram::get_cics_statements() const { return exec_block_nodes("EXEC-CICS", "EXEC_CICS"); }

bool CobolProgram::has_ims() const { return !get_ims_statements().empty() || is_ims_dlitcbl_program(); }

NodeList CobolProgram::get_ims_statements() const { return exec_block_nodes("EXEC-IMS", "EXEC_IMS"); }

bool CobolProgram::uses_ims_interface() const {
    for (const CobolStatement* stmt : *get_all_statements())
        if (passes_ims_interface_test(*stmt)) return true;
    return false;
}

StatementList CobolProgram::get_ims_interface_calls() const {
    StatementList out;
    const StatementList& all = *get_all_statements();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The statements lie apart in memory: the statement type of one a
        // few places on is asked for while this one is tested.
        if (i + 8 < all.size()) __builtin_prefetch(&all[i + 8]->statement_type);
        if (passes_ims_interface_test(*all[i])) out.push_back(all[i]);
    }
    return out;
}

std::vector<statements::EntryStatement*> CobolProgram::get_entry_statements() const {
    std::vector<statements::EntryStatement*> out;
    for (CobolStatement* stmt : *get_all_statements())
        if (auto* entry = dynamic_cast<statements::EntryStatement*>(stmt)) out.push_back(entry);
    return out;
}

bool CobolProgram::is_ims_dlitcbl_program() const {
    for (const statements::EntryStatement* entry : get_entry_statements()) {
        const std::optional<std::string>& name = entry->entry_name;
        if (platform::upper(name ? *name : std::string()) == "DLITCBL") return true;
    }
    return false;
}

// ---- Language Environment and intrinsic functions ---------------------------------

StatementList CobolProgram::get_le_callable_service_calls() const {
    StatementList out;
    for (CobolStatement* stmt : *get_all_statements()) {
        if (stmt->statement_type != "CALL") continue;
        const auto* call = dynamic_cast<const statements::CallStatement*>(stmt);
        if (!call) continue;  // no called program, not dynamic, no candidates
        if (is_cee(call->called_program)) {
            out.push_back(stmt);
            continue;
        }
        if (!call->is_dynamic) continue;
        for (const std::string& candidate : call->possible_values) {
            if (is_cee(candidate)) {
                out.push_back(stmt);
                break;
            }
        }
    }
    return out;
}


bool CobolProgram::uses_language_environment() const { return !get_le_callable_service_calls().empty(); }

std::vector<std::string> CobolProgram::get_intrinsic_function_usages() const {
    std::vector<std::string> out;
    std::vector<const std::string*> texts;
    for (const CobolStatement* stmt : *get_all_statements()) {
        texts.clear();
        auto take = [&](const std::string* text) {
            if (!text || text->empty()) return;
            for (const std::string* seen : texts)
                if (*seen == *text) return;
            texts.push_back(text);
        };
        for (const std::string& operand : stmt->operands) take(&operand);
        take(stmt->get_expression());
        take(stmt->get_source());
        for (const std::string* text : texts) {
            std::string_view name;
            for (std::size_t pos = find_function_reference(*text, 0, name); pos != std::string_view::npos;
                 pos = find_function_reference(*text, pos, name))
                out.push_back(platform::upper(name));
        }
    }
    return out;
}

bool CobolProgram::uses_intrinsic_functions() const { return !get_intrinsic_function_usages().empty(); }

// ---- statistics and validation --------------------------------------------------------

const ProgramStatistics& CobolProgram::get_statistics() const {
    if (!statistics_) _calculate_statistics();
    return *statistics_;
}

void CobolProgram::_calculate_statistics() const {
    // What a node counts as depends on its class alone, so the class tests
    // run once per class met rather than once per node.
    enum : unsigned char { kOther, kDataItem, kProcedure };
    struct ClassKind {
        const std::type_info* type;
        unsigned char kind;
    };
    std::vector<ClassKind> kinds;
    std::size_t last = 0;
    auto kind_of = [&](const ASTNode& node) {
        const std::type_info* type = &typeid(node);
        if (last < kinds.size() && kinds[last].type == type) return kinds[last].kind;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i].type == type) {
                last = i;
                return kinds[i].kind;
            }
        }
        unsigned char kind = kOther;
        if (dynamic_cast<const CobolDataItem*>(&node))
            kind = kDataItem;
        else if (dynamic_cast<const CobolParagraph*>(&node) || dynamic_cast<const CobolSection*>(&node))
            kind = kProcedure;
        last = kinds.size();
        kinds.push_back({type, kind});
        return kind;
    };
    auto stats = std::make_unique<ProgramStatistics>();
    for_each_preorder(*this, [&](const ASTNode& node) {
        if (node.location && node.location->line > stats->total_lines) stats->total_lines = node.location->line;
        switch (kind_of(node)) {
            case kDataItem:
                ++stats->data_item_count;
                break;
            case kProcedure:
                ++stats->procedure_count;
                break;
            default:
                if (node.node_type == "Statement") ++stats->statement_count;
                break;
        }
    });
    stats->division_count = static_cast<std::int64_t>(divisions_.size());
    statistics_ = std::move(stats);
}

ValidationResult CobolProgram::validate() const {
    ValidationResult result;
    if (!has_division(kIdentification))
        result.add_error("Missing required IDENTIFICATION DIVISION");
    else if (program_name.empty())
        result.add_error("Missing PROGRAM-ID in IDENTIFICATION DIVISION");

    std::vector<std::string> found;
    for (const auto& entry : divisions_)
        if (std::find(std::begin(kStandardOrder), std::end(kStandardOrder), entry.first) != std::end(kStandardOrder))
            found.push_back(entry.first);
    std::vector<std::string> expected;
    for (const std::string& name : kStandardOrder)
        if (std::find(found.begin(), found.end(), name) != found.end()) expected.push_back(name);
    if (found != expected)
        result.add_warning("Divisions not in standard order. Found: " + quoted_list(found) +
                           ", Expected: " + quoted_list(expected));

    for (const auto& entry : divisions_) {
        ValidationResult part = _validate_division(*entry.second);
        for (std::string& e : part.errors) result.add_error(std::move(e));
        for (std::string& w : part.warnings) result.add_warning(std::move(w));
    }
    return result;
}

ValidationResult CobolProgram::_validate_division(const CobolDivision& division) const {
    ValidationResult result;
    auto name = division.division_name();
    if (name == "DATA") {
        if (division.sections().empty()) result.add_warning("DATA DIVISION has no sections");
    } else if (name == "PROCEDURE") {
        if (division.paragraphs().empty() && division.sections().empty())
            result.add_warning("PROCEDURE DIVISION is empty");
    }
    return result;
}

// ---- program document ---------------------------------------------------------------------

void CobolProgram::write_dict(platform::JsonSink& out) const { write_dict(out, models::SerializationConfig{}); }

void CobolProgram::write_dict(platform::JsonSink& out, const models::SerializationConfig& config) const {
    out.begin_object();
    write_members(out, config);
    out.end_object();
}

Json CobolProgram::to_dict(const models::SerializationConfig& config) const {
    platform::JsonBuildSink sink;
    write_dict(sink, config);
    return sink.take();
}

void CobolProgram::write_metadata_block(platform::JsonSink& out, const models::SerializationConfig& config) const {
    out.key("metadata");
    const Json& own = metadata();
    bool plain = own.is_object();
    if (plain) {
        for (const auto& [key, value] : own.items()) {
            if (key == "statistics" || key == "parser_version" || key == "created_at" || key == "source_locations") {
                plain = false;
                break;
            }
        }
    }
    if (!plain) {
        // An entry of the program's own that takes the place of a fixed one
        // keeps that one's position: built as a value.
        Json block = object_with_room(4 + own.size());
        block["statistics"] = get_statistics().to_dict();
        block["parser_version"] = "1.0.0";
        block["created_at"] = "2024-01-01T00:00:00Z";
        for (const auto& [key, value] : own.items()) block[key] = value;
        if (config.include_source_locations) block["source_locations"] = true;
        out.value(std::move(block));
        return;
    }
    out.begin_object();
    out.key("statistics");
    get_statistics().write_dict(out);
    out.member("parser_version", "1.0.0");
    out.member("created_at", "2024-01-01T00:00:00Z");
    for (const auto& [key, value] : own.items()) {
        out.key(key);
        out.value(value);
    }
    if (config.include_source_locations) out.member("source_locations", true);
    out.end_object();
}

void CobolProgram::write_members(platform::JsonSink& out, const models::SerializationConfig& config) const {
    // Contained programs are written without recursion: a frame per program
    // on the current path, closed when its contained programs are written. A
    // program already on the path is not entered again.
    auto head = [&out](const CobolProgram& program) {
        out.member("node_type", program.node_type.str());
        out.member("program_name", program.program_name);
        out.key("divisions");
        out.begin_object();
        for (const auto& [key, division] : program.divisions_) {
            out.key(key);
            division->write_dict(out);
        }
        out.end_object();
        if (!program.contained_.empty()) {
            out.key("contained_programs");
            out.begin_array();
        }
    };
    auto tail = [&out, &config](const CobolProgram& program) {
        if (!program.contained_.empty()) out.end_array();
        if (config.include_source_locations) {
            out.key("location");
            if (program.location) program.location->write_dict(out); else out.null();
        }
        if (config.include_metadata) program.write_metadata_block(out, config);
    };

    struct Frame {
        const CobolProgram* program;
        std::size_t next;
    };
    std::vector<Frame> stack{{this, 0}};
    std::unordered_set<const CobolProgram*> on_path{this};
    head(*this);
    while (true) {
        Frame& top = stack.back();
        const auto& contained = top.program->contained_;
        if (top.next < contained.size()) {
            const CobolProgram* child = contained[top.next++];
            if (on_path.insert(child).second) {
                out.begin_object();
                head(*child);
                stack.push_back({child, 0});
            }
            continue;
        }
        tail(*top.program);
        if (stack.size() == 1) return;
        on_path.erase(top.program);
        stack.pop_back();
        out.end_object();
    }
}

std::string CobolProgram::to_json(std::optional<int> indent) const {
    std::string text;
    platform::JsonTextSink sink(text, indent.value_or(2));
    write_dict(sink, models::SerializationConfig{});
    return text;
}

std::string CobolProgram::to_json(const models::SerializationConfig& config) const {
    std::string text;
    platform::JsonTextSink sink(text, 2);
    write_dict(sink, config);
    return text;
}

std::unique_ptr<CobolProgram> CobolProgram::from_json(std::string_view json_str) {
    const Json doc = platform::read_json(json_str);
    if (!doc.is_object()) throw platform::TypeError("a program document must be a JSON object");

    std::string name;
    if (auto it = doc.find("program_name"); it != doc.end()) {
        if (!it->is_string()) throw platform::TypeError("'program_name' must be a string");
        name = it->get<std::string>();
    }
    auto program = std::make_unique<CobolProgram>(std::move(name), location_from(doc));

    if (auto it = doc.find("divisions"); it != doc.end()) {
        if (!it->is_object()) throw platform::TypeError("'divisions' must be an object");
        for (const auto& [division_name, division_doc] : it->items()) {
            if (!division_doc.is_object())
                throw platform::TypeError("division '" + division_name + "' must be an object");
            program->add_division(std::make_unique<CobolDivision>(division_name, location_from(division_doc)));
        }
    }
    if (auto it = doc.find("metadata"); it != doc.end()) {
        if (!it->is_object()) throw platform::TypeError("'metadata' must be an object");
        for (const auto& [key, value] : it->items()) {
            if (key == "statistics" || key == "parser_version" || key == "created_at" || key == "source_locations")
                continue;
            program->set_metadata(key, value);
        }
    }
    return program;
}

}  // namespace trellan::models
