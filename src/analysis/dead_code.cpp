#include "analysis/dead_code.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

#include "models/division.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/misc.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace {

namespace st = models::statements;
using platform::Json;

// What a statement class means to the analysis: the reference collector
// that takes it (the first matching row of PERFORM, GO TO, SORT, MERGE,
// ALTER, ENTRY) and the terminator row (GOBACK, STOP, EXIT, GO TO).
enum class RefKind : unsigned char { none, perform, go, sort, merge, alter, entry };
enum class TermKind : unsigned char { none, goback, stop, exit, go };

struct ClassKinds {
    RefKind ref = RefKind::none;
    TermKind term = TermKind::none;
};

template <class T>
bool is_a(const models::ASTNode& node) {
    return dynamic_cast<const T*>(&node) != nullptr;
}

ClassKinds class_kinds(const models::ASTNode& node) {
    // The class tests run once per dynamic type (derived classes count as
    // their base), not once per node.
    thread_local std::unordered_map<const std::type_info*, ClassKinds> known;
    const std::type_info* type = &typeid(node);
    if (auto it = known.find(type); it != known.end()) return it->second;
    ClassKinds k;
    if (is_a<st::PerformStatement>(node)) k.ref = RefKind::perform;
    else if (is_a<st::GoStatement>(node)) k.ref = RefKind::go;
    else if (is_a<st::SortStatement>(node)) k.ref = RefKind::sort;
    else if (is_a<st::MergeStatement>(node)) k.ref = RefKind::merge;
    else if (is_a<st::AlterStatement>(node)) k.ref = RefKind::alter;
    else if (is_a<st::EntryStatement>(node)) k.ref = RefKind::entry;
    if (is_a<st::GobackStatement>(node)) k.term = TermKind::goback;
    else if (is_a<st::StopStatement>(node)) k.term = TermKind::stop;
    else if (is_a<st::ExitStatement>(node)) k.term = TermKind::exit;
    else if (is_a<st::GoStatement>(node)) k.term = TermKind::go;
    known.emplace(type, k);
    return k;
}

bool non_empty(const std::optional<std::string>& s) { return s && !s->empty(); }

bool is_declarative(const models::CobolSection& section) {
    const Json& meta = section.metadata();
    if (!meta.is_object()) return false;
    auto it = meta.find("declaratives");
    return it != meta.end() && it->is_boolean() && it->get<bool>();
}

// The ENTRY name without its enclosing apostrophes and quotation marks (any
// number, in any mix), then without white space at either end.
std::string_view entry_name_core(std::string_view name) {
    auto quote = [](char c) { return c == '\'' || c == '"'; };
    while (!name.empty() && quote(name.front())) name.remove_prefix(1);
    while (!name.empty() && quote(name.back())) name.remove_suffix(1);
    return platform::strip(name);
}

}  // namespace

// ---- report -------------------------------------------------------------------

Json DeadCodeItem::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["type"] = procedure_type;
    d["location"] = location ? location->to_dict() : Json(nullptr);
    return d;
}

Json DeadCodeReport::to_dict() const {
    Json items = Json::array();
    for (const DeadCodeItem& item : dead_items) items.push_back(item.to_dict());
    Json summary = Json::object();
    summary["total_procedures"] = total_procedures;
    summary["referenced_procedures"] = referenced_procedures;
    summary["dead_procedures"] = dead_count();
    Json d = Json::object();
    d["palvane"] = std::move(items);
    d["summary"] = std::move(summary);
    return d;
}

// ---- analyzer -----------------------------------------------------------------

template <class V>
V& DeadCodeAnalyzer::OrderedMap<V>::operator[](const std::string& key) {
    auto [it, inserted] = index.try_emplace(key, entries.size());
    if (inserted) entries.emplace_back(key, V{});
    return entries[it->second].second;
}

void DeadCodeAnalyzer::reset() {
    _procedure_names = {};
    _referenced_names = {};
    _ordered_procedures = {};
    _section_paragraphs = {};
    _paragraph_section = {};
    _paragraph_nodes = {};
    declarative_ = {};
    declarative_sections_ = {};
    range_next_ = {};
}

DeadCodeReport DeadCodeAnalyzer::analyze(const models::CobolProgram& ast) {
    reset();
    const models::CobolDivision* division = ast.procedure_division();
    if (!division) return DeadCodeReport{};
    _collect_procedures(*division);
    _collect_references(ast);
    mark_entry_point();
    _collect_fallthrough_refs();
    _propagate_section_references();
    return build_report();
}

bool DeadCodeAnalyzer::_is_valid_procedure_name(std::string_view name) { return !name.empty() && name != "."; }

// ---- inventory ------------------------------------------------------------------

void DeadCodeAnalyzer::_collect_procedures(const models::CobolDivision& proc_division) {
    // Sections in map order, then the paragraphs outside any section, put
    // in physical order by line (a stable sort: on one line sections come
    // first). A node without a location sorts as line 0.
    std::vector<const models::CobolProcedure*> items;
    items.reserve(proc_division.section_map().size() + proc_division.paragraphs().size());
    for (const auto& [key, section] : proc_division.section_map()) items.push_back(section);
    for (const models::CobolParagraph* p : proc_division.paragraphs()) items.push_back(p);
    auto line_of = [](const models::CobolProcedure* p) { return p->location ? p->location->line : 0; };
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto* a, const auto* b) { return line_of(a) < line_of(b); });

    for (const models::CobolProcedure* item : items) {
        const auto* section = dynamic_cast<const models::CobolSection*>(item);
        if (!section) {
            inventory_paragraph(static_cast<const models::CobolParagraph&>(*item), nullptr, false);
            continue;
        }
        const bool declarative = is_declarative(*section);
        const std::string name = section->section_name().value_or(std::string());
        std::string upper;
        if (!name.empty()) {
            upper = platform::upper(name);
            auto [it, inserted] = _procedure_names.try_emplace(upper);
            if (inserted) {
                it->second = Procedure{"SECTION", section->location, _ordered_procedures.size()};
                _ordered_procedures.push_back(upper);
                declarative_.push_back(declarative);
            }
            _section_paragraphs[upper];
            if (declarative) declarative_sections_.push_back(upper);
        }
        for (const models::CobolParagraph* p : section->paragraphs())
            inventory_paragraph(*p, name.empty() ? nullptr : &upper, declarative);
    }
}

void DeadCodeAnalyzer::inventory_paragraph(const models::CobolParagraph& paragraph, const std::string* section,
                                           bool declarative) {
    const std::string& name = paragraph.paragraph_name;
    if (!_is_valid_procedure_name(name)) return;
    std::string upper = platform::upper(name);
    auto [it, inserted] = _procedure_names.try_emplace(upper);
    if (inserted) {
        it->second = Procedure{"PARAGRAPH", paragraph.location, _ordered_procedures.size()};
        _ordered_procedures.push_back(upper);
        declarative_.push_back(declarative);
        _paragraph_nodes.emplace(upper, &paragraph);
    }
    if (section) {
        _section_paragraphs[*section].push_back(upper);
        _paragraph_section[upper] = *section;
    }
}

// ---- references -----------------------------------------------------------------

void DeadCodeAnalyzer::_collect_references(const models::CobolProgram& ast) {
    const models::StatementListPtr statements = ast.get_all_statements();
    for (const st::CobolStatement* stmt : *statements) {
        switch (class_kinds(*stmt).ref) {
            case RefKind::perform: _collect_perform_refs(*stmt); break;
            case RefKind::go: _collect_goto_refs(*stmt); break;
            case RefKind::sort: _collect_sort_refs(*stmt); break;
            case RefKind::merge: _collect_merge_refs(*stmt); break;
            case RefKind::alter: _collect_alter_refs(*stmt); break;
            case RefKind::entry: _collect_entry_refs(*stmt); break;
            case RefKind::none: break;
        }
    }
}

void DeadCodeAnalyzer::collect_pair(const std::optional<std::string>& first, const std::optional<std::string>& last) {
    if (non_empty(first)) _add_ref(*first);
    if (non_empty(last)) {
        _add_ref(*last);
        _mark_thru_range(first.value_or(std::string()), *last);
    }
}

void DeadCodeAnalyzer::_collect_perform_refs(const st::CobolStatement& stmt) {
    const auto& perform = static_cast<const st::PerformStatement&>(stmt);
    collect_pair(perform.target_paragraph, perform.thru_paragraph);
}

void DeadCodeAnalyzer::_collect_goto_refs(const st::CobolStatement& stmt) {
    for (const std::string& target : static_cast<const st::GoStatement&>(stmt).target_paragraphs) _add_ref(target);
}

void DeadCodeAnalyzer::_collect_sort_refs(const st::CobolStatement& stmt) {
    const auto& sort = static_cast<const st::SortStatement&>(stmt);
    collect_pair(sort.input_procedure, sort.input_procedure_thru);
    collect_pair(sort.output_procedure, sort.output_procedure_thru);
}

void DeadCodeAnalyzer::_collect_merge_refs(const st::CobolStatement& stmt) {
    const auto& merge = static_cast<const st::MergeStatement&>(stmt);
    collect_pair(merge.output_procedure, merge.output_procedure_thru);
}

void DeadCodeAnalyzer::_collect_alter_refs(const st::CobolStatement& stmt) {
    // Only the new target is entered; the altered paragraph is not.
    for (const models::statements::Alteration& a : static_cast<const st::AlterStatement&>(stmt).alterations)
        _add_ref(a.to_paragraph);
}

void DeadCodeAnalyzer::_collect_entry_refs(const st::CobolStatement& stmt) {
    const auto& entry = static_cast<const st::EntryStatement&>(stmt);
    // A blank ENTRY is no entry point.
    if (!non_empty(entry.entry_name) || entry_name_core(*entry.entry_name).empty()) return;
    const std::optional<std::string> holder = entry.section_name();
    if (!holder) return;
    if (!holder->empty()) {
        _add_ref(*holder);
        return;
    }
    // The ENTRY stands in an unnamed paragraph: the statements written
    // right after a section header, before any paragraph name, which
    // continue that section. At the head of the division it names nothing:
    // the first procedure is the entry point already.
    const models::ASTNode* n = entry.parent();
    while (n && !dynamic_cast<const models::CobolParagraph*>(n)) n = n->parent();
    if (!n) return;
    const auto* section = dynamic_cast<const models::CobolSection*>(n->parent());
    if (!section) return;
    if (auto name = section->section_name(); non_empty(name)) _add_ref(*name);
}

void DeadCodeAnalyzer::_add_ref(std::string_view name) {
    if (name.empty()) return;
    _referenced_names.insert(platform::upper(name));
}

void DeadCodeAnalyzer::_mark_thru_range(std::string_view start, std::string_view end) {
    if (start.empty() || end.empty()) return;
    auto from = _procedure_names.find(platform::upper(start));
    if (from == _procedure_names.end()) return;
    auto to = _procedure_names.find(platform::upper(end));
    if (to == _procedure_names.end()) return;
    const std::size_t first = from->second.position, last = to->second.position;
    if (first > last) return;
    // Positions a range has marked are skipped by every later range (each
    // marked position points past itself), so overlapping ranges cost
    // their new positions only.
    if (range_next_.empty()) {
        range_next_.resize(_ordered_procedures.size() + 1);
        for (std::size_t i = 0; i < range_next_.size(); ++i) range_next_[i] = i;
    }
    auto next_unmarked = [&](std::size_t i) {
        while (range_next_[i] != i) {
            range_next_[i] = range_next_[range_next_[i]];
            i = range_next_[i];
        }
        return i;
    };
    for (std::size_t i = next_unmarked(first); i <= last; i = next_unmarked(i + 1)) {
        _referenced_names.insert(_ordered_procedures[i]);
        range_next_[i] = i + 1;
    }
}

// ---- entry point, fall-through and sections -----------------------------------

void DeadCodeAnalyzer::mark_entry_point() {
    // The run time enters a declarative section through its USE statement,
    // and the program at the first procedure after END DECLARATIVES (the
    // first procedure when there are no declaratives).
    for (const std::string& name : declarative_sections_) _referenced_names.insert(name);
    for (std::size_t i = 0; i < _ordered_procedures.size(); ++i) {
        if (declarative_[i]) continue;
        _referenced_names.insert(_ordered_procedures[i]);
        break;
    }
}

bool DeadCodeAnalyzer::_is_terminator(const models::ASTNode& stmt) {
    switch (class_kinds(stmt).term) {
        case TermKind::goback: return true;
        case TermKind::stop: {
            const auto& s = static_cast<const st::StopStatement&>(stmt);
            return s.stop_type && *s.stop_type == "RUN";
        }
        case TermKind::exit: {
            const auto& e = static_cast<const st::ExitStatement&>(stmt);
            return e.exit_type && *e.exit_type == "PROGRAM";
        }
        case TermKind::go: {
            const auto& g = static_cast<const st::GoStatement&>(stmt);
            return non_empty(g.target_paragraph) && !non_empty(g.depending_on_variable);
        }
        case TermKind::none: break;
    }
    return false;
}

bool DeadCodeAnalyzer::_terminates(const std::string& name) const {
    auto it = _paragraph_nodes.find(name);
    if (it == _paragraph_nodes.end()) return false;
    for (const models::ASTNode* stmt : it->second->statements())
        if (_is_terminator(*stmt)) return true;
    return false;
}

void DeadCodeAnalyzer::_collect_fallthrough_refs() {
    // One forward pass: a name credited here is read as referenced when the
    // pass reaches it.
    for (std::size_t i = 0; i + 1 < _ordered_procedures.size(); ++i) {
        const std::string& current = _ordered_procedures[i];
        if (!_referenced_names.count(current) || _terminates(current)) continue;
        _referenced_names.insert(_ordered_procedures[i + 1]);
    }
}

void DeadCodeAnalyzer::_propagate_section_references() {
    // Downward first: only sections reached in their own right revive all
    // their paragraphs. Then upward: a reached paragraph keeps its section.
    for (const auto& [section, paragraphs] : _section_paragraphs.entries)
        if (_referenced_names.count(section))
            for (const std::string& p : paragraphs) _referenced_names.insert(p);
    for (const auto& [paragraph, section] : _paragraph_section.entries)
        if (_referenced_names.count(paragraph)) _referenced_names.insert(section);
}

DeadCodeReport DeadCodeAnalyzer::build_report() const {
    DeadCodeReport report;
    report.total_procedures = static_cast<std::int64_t>(_procedure_names.size());
    for (const std::string& name : _ordered_procedures) {
        if (_referenced_names.count(name)) {
            ++report.referenced_procedures;
            continue;
        }
        const Procedure& p = _procedure_names.at(name);
        report.dead_items.push_back(DeadCodeItem{name, p.type, p.location});
    }
    return report;
}

void register_dead_code_analysis() {
    models::CobolProgram::set_dead_code_analysis([](const models::CobolProgram& program) {
        return std::make_shared<DeadCodeReport>(DeadCodeAnalyzer().analyze(program));
    });
}

}  // namespace trellan::analysis
