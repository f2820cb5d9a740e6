#include "analysis/dead_code.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "analysis/tree_walk.h"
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

ClassKinds class_tests(const models::ASTNode& node) {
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
    return k;
}

// The class tests run once per dynamic type (derived classes count as
// their base), not once per node.
struct ClassKindsTag {};
ClassKinds class_kinds(const models::ASTNode& node) {
    return tree_walk::kind_of<ClassKindsTag, ClassKinds>(node, class_tests);
}

bool non_empty(const std::optional<std::string>& s) { return s && !s->empty(); }

// Asks for the first line of the procedure names that the reference
// collector will read from `stmt` (PERFORM and GO TO, the common ones).
void prefetch_reference_fields(const st::CobolStatement& stmt) {
    switch (class_kinds(stmt).ref) {
        case RefKind::perform: {
            const auto& perform = static_cast<const st::PerformStatement&>(stmt);
            __builtin_prefetch(&perform.target_paragraph);
            __builtin_prefetch(&perform.thru_paragraph);
            break;
        }
        case RefKind::go: __builtin_prefetch(&static_cast<const st::GoStatement&>(stmt).target_paragraphs); break;
        default: break;
    }
}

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

void DeadCodeAnalyzer::reset() {
    _procedure_names = {};
    _referenced_names = {};
    unknown_references_ = {};
    _ordered_procedures = {};
    types_ = {};
    nodes_ = {};
    declarative_ = {};
    _section_paragraphs = {};
    section_entry_ = {};
    _paragraph_section = {};
    paragraph_entry_ = {};
    _paragraph_nodes = {};
    declarative_sections_ = {};
    range_next_ = {};
    names_ = {};
    pending_refs_ = {};
    terminators_ = {};
    terminator_set_ = {};
}

DeadCodeAnalyzer::PendingName DeadCodeAnalyzer::note_name(std::string_view name) {
    PendingName noted;
    noted.offset = names_.size();
    platform::append_upper(names_, name);
    noted.size = names_.size() - noted.offset;
    noted.hash = platform::text_key_hash(name_of(noted));
    return noted;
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

std::unordered_set<std::string> DeadCodeAnalyzer::referenced_names() const {
    std::unordered_set<std::string> names = unknown_references_;
    for (std::size_t i = 0; i < _ordered_procedures.size(); ++i)
        if (_referenced_names[i]) names.insert(_ordered_procedures[i]);
    return names;
}

std::vector<std::pair<std::string, std::vector<std::string>>> DeadCodeAnalyzer::section_paragraphs() const {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& [section, paragraphs] : _section_paragraphs) {
        std::vector<std::string> names;
        for (std::size_t p : paragraphs) names.push_back(_ordered_procedures[p]);
        out.emplace_back(_ordered_procedures[section], std::move(names));
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> DeadCodeAnalyzer::paragraph_section() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [paragraph, section] : _paragraph_section)
        out.emplace_back(_ordered_procedures[paragraph], _ordered_procedures[section]);
    return out;
}

// ---- inventory ------------------------------------------------------------------

void DeadCodeAnalyzer::_collect_procedures(const models::CobolDivision& proc_division) {
    // Sections in map order, then the paragraphs outside any section, put
    // in physical order by line (a stable sort: on one line sections come
    // first). A node without a location sorts as line 0.
    std::vector<const models::CobolProcedure*> items;
    items.reserve(proc_division.section_map().size() + proc_division.paragraphs().size());
    std::size_t most = proc_division.paragraphs().size();
    for (const auto& [key, section] : proc_division.section_map()) {
        items.push_back(section);
        most += 1 + section->paragraphs().size();
    }
    for (const models::CobolParagraph* p : proc_division.paragraphs()) items.push_back(p);
    auto line_of = [](const models::CobolProcedure* p) { return p->location ? p->location->line : 0; };
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto* a, const auto* b) { return line_of(a) < line_of(b); });

    _ordered_procedures.reserve(most);
    types_.reserve(most);
    nodes_.reserve(most);
    declarative_.reserve(most);
    section_entry_.reserve(most);
    paragraph_entry_.reserve(most);
    _paragraph_nodes.reserve(most);
    _procedure_names.reserve(most);
    names_.reserve(most * 16);

    // First the names in inventory order (each section's own, then its
    // paragraphs'), read from the tree in one walk; then their lookups in
    // the index, each asking for the slot of a name some places ahead.
    enum class Kind : unsigned char { section, section_paragraph, lone_paragraph };
    struct Entry {
        const models::CobolProcedure* node;
        PendingName name;
        Kind kind;
        bool declarative;
        bool named;
    };
    std::vector<Entry> entries;
    entries.reserve(most);
    auto add_paragraph = [&](const models::CobolParagraph& p, Kind kind, bool declarative) {
        const bool named = _is_valid_procedure_name(p.paragraph_name);
        entries.push_back(Entry{&p, named ? note_name(p.paragraph_name) : PendingName{}, kind, declarative, named});
    };
    for (const models::CobolProcedure* item : items) {
        const auto* section = dynamic_cast<const models::CobolSection*>(item);
        if (!section) {
            add_paragraph(static_cast<const models::CobolParagraph&>(*item), Kind::lone_paragraph, false);
            continue;
        }
        const bool declarative = is_declarative(*section);
        const std::optional<std::string> name = section->section_name();
        const bool named = non_empty(name);
        entries.push_back(Entry{section, named ? note_name(*name) : PendingName{}, Kind::section, declarative, named});
        const std::vector<models::CobolParagraph*>& paragraphs = section->paragraphs();
        constexpr std::size_t kAhead = 8;
        for (std::size_t j = 0; j < paragraphs.size(); ++j) {
            if (j + kAhead < paragraphs.size()) __builtin_prefetch(&paragraphs[j + kAhead]->paragraph_name);
            add_paragraph(*paragraphs[j], Kind::section_paragraph, declarative);
        }
    }

    constexpr std::size_t kAhead = 16;
    std::size_t section = npos;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        // (Asked for here: a function holding only the request would count
        // as free of effects, and its calls would be dropped.)
        if (k + kAhead < entries.size() && entries[k + kAhead].named)
            __builtin_prefetch(home_slot(entries[k + kAhead].name.hash));
        const Entry& entry = entries[k];
        if (entry.kind != Kind::section) {
            if (entry.named)
                inventory_paragraph(static_cast<const models::CobolParagraph&>(*entry.node), entry.name,
                                    entry.kind == Kind::section_paragraph ? section : npos, entry.declarative);
            continue;
        }
        section = npos;
        if (!entry.named) continue;
        bool added = false;
        section = inventory(name_of(entry.name), entry.name.hash, "SECTION", entry.node, entry.declarative, added);
        if (section_entry_[section] == npos) {
            section_entry_[section] = _section_paragraphs.size();
            _section_paragraphs.emplace_back(section, std::vector<std::size_t>{});
        }
        if (entry.declarative) declarative_sections_.push_back(section);
    }
    _referenced_names.assign(_ordered_procedures.size(), 0);
}

std::size_t DeadCodeAnalyzer::find_procedure(std::string_view upper, std::uint32_t hash) const {
    const auto position = _procedure_names.find(hash, [&](std::size_t p) { return _ordered_procedures[p] == upper; });
    return position == platform::IndexTable::npos ? npos : position;
}

std::size_t DeadCodeAnalyzer::inventory(std::string_view upper, std::uint32_t hash, const char* type,
                                        const models::CobolProcedure* node, bool declarative, bool& added) {
    if (const std::size_t known = find_procedure(upper, hash); known != npos) {
        added = false;
        return known;
    }
    added = true;
    const std::size_t position = _ordered_procedures.size();
    _ordered_procedures.emplace_back(upper);
    types_.push_back(type);
    nodes_.push_back(node);
    declarative_.push_back(declarative);
    section_entry_.push_back(npos);
    paragraph_entry_.push_back(npos);
    _paragraph_nodes.push_back(nullptr);
    _procedure_names.insert(hash, static_cast<platform::IndexTable::Number>(position));
    return position;
}

void DeadCodeAnalyzer::inventory_paragraph(const models::CobolParagraph& paragraph, const PendingName& name,
                                           std::size_t section, bool declarative) {
    bool added = false;
    const std::size_t position = inventory(name_of(name), name.hash, "PARAGRAPH", &paragraph, declarative, added);
    if (added) _paragraph_nodes[position] = &paragraph;
    if (section == npos) return;
    _section_paragraphs[section_entry_[section]].second.push_back(position);
    // The paragraph's entry keeps its first place and names the last
    // section that holds the name.
    if (paragraph_entry_[position] == npos) {
        paragraph_entry_[position] = _paragraph_section.size();
        _paragraph_section.emplace_back(position, section);
    } else {
        _paragraph_section[paragraph_entry_[position]].second = section;
    }
}

// ---- references -----------------------------------------------------------------

void DeadCodeAnalyzer::_collect_references(const models::CobolProgram& ast) {
    const models::StatementListPtr statements = ast.get_all_statements();
    const std::vector<st::CobolStatement*>& list = *statements;
    // The nodes lie all over memory, and a statement's own fields lie past
    // the long common part of every node, lines away from its class: each
    // node's first line is asked for eight nodes ahead of its turn, and four
    // ahead (its class known by then) the line of the names the collector
    // reads.
    constexpr std::size_t kAhead = 8, kFields = 4;
    const std::size_t n = list.size();
    pending_refs_.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
        if (i + kFields < n) prefetch_reference_fields(*list[i + kFields]);
        const st::CobolStatement* stmt = list[i];
        const ClassKinds kinds = class_kinds(*stmt);
        if (kinds.term != TermKind::none && _is_terminator(*stmt)) terminators_.push_back(stmt);
        switch (kinds.ref) {
            case RefKind::perform: _collect_perform_refs(*stmt); break;
            case RefKind::go: _collect_goto_refs(*stmt); break;
            case RefKind::sort: _collect_sort_refs(*stmt); break;
            case RefKind::merge: _collect_merge_refs(*stmt); break;
            case RefKind::alter: _collect_alter_refs(*stmt); break;
            case RefKind::entry: _collect_entry_refs(*stmt); break;
            case RefKind::none: break;
        }
    }
    resolve_references();
    index_terminators();
}

void DeadCodeAnalyzer::index_terminators() {
    terminator_set_.reserve(terminators_.size());
    for (const models::ASTNode* stmt : terminators_) terminator_set_.insert(stmt);
}

bool DeadCodeAnalyzer::is_noted_terminator(const models::ASTNode* stmt) const {
    return terminator_set_.contains(stmt);
}

void DeadCodeAnalyzer::collect_pair(const std::optional<std::string>& first, const std::optional<std::string>& last) {
    // The range between the ends needs both.
    if (non_empty(first)) _add_ref(*first);
    if (non_empty(last)) _add_ref(*last, non_empty(first));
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

void DeadCodeAnalyzer::_add_ref(std::string_view name, bool thru) {
    if (name.empty()) return;
    PendingName noted = note_name(name);
    noted.thru = thru;
    pending_refs_.push_back(noted);
}

void DeadCodeAnalyzer::resolve_references() {
    // The slots a name can land in are spread over the whole index: each
    // lookup asks for the slot of the name some places ahead.
    constexpr std::size_t kAhead = 16;
    const std::size_t n = pending_refs_.size();
    std::size_t previous = npos;
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) __builtin_prefetch(home_slot(pending_refs_[k + kAhead].hash));
        const PendingName& ref = pending_refs_[k];
        const std::string_view name = name_of(ref);
        const std::size_t position = find_procedure(name, ref.hash);
        if (position != npos)
            _referenced_names[position] = 1;
        else
            unknown_references_.emplace(name);
        // The last name of a THRU pair: the procedures from the first name
        // through this one, when both are inventoried in that order.
        if (ref.thru && previous != npos && position != npos && previous <= position) mark_range(previous, position);
        previous = position;
    }
}

void DeadCodeAnalyzer::mark_range(std::size_t first, std::size_t last) {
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
        _referenced_names[i] = 1;
        range_next_[i] = i + 1;
    }
}

// ---- entry point, fall-through and sections -----------------------------------

void DeadCodeAnalyzer::mark_entry_point() {
    // The run time enters a declarative section through its USE statement,
    // and the program at the first procedure after END DECLARATIVES (the
    // first procedure when there are no declaratives).
    for (std::size_t section : declarative_sections_) _referenced_names[section] = 1;
    for (std::size_t i = 0; i < _ordered_procedures.size(); ++i) {
        if (declarative_[i]) continue;
        _referenced_names[i] = 1;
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

bool DeadCodeAnalyzer::_terminates(std::size_t position) const {
    // A section header has no statements of its own. The reference walk
    // has read every statement of the division and noted the terminators.
    const models::CobolParagraph* paragraph = _paragraph_nodes[position];
    if (!paragraph) return false;
    for (const models::ASTNode* stmt : paragraph->statements())
        if (is_noted_terminator(stmt)) return true;
    return false;
}

void DeadCodeAnalyzer::_collect_fallthrough_refs() {
    // One forward pass: a procedure credited here is read as referenced
    // when the pass reaches it.
    const std::size_t n = _ordered_procedures.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The paragraphs lie all over memory: each step asks for a
        // paragraph's node and, a few steps later, its statement list.
        if (i + 8 < n && _paragraph_nodes[i + 8]) __builtin_prefetch(&_paragraph_nodes[i + 8]->statements());
        if (i + 4 < n && _paragraph_nodes[i + 4] && !_paragraph_nodes[i + 4]->statements().empty())
            __builtin_prefetch(_paragraph_nodes[i + 4]->statements().data());
        if (_referenced_names[i] && !_terminates(i)) _referenced_names[i + 1] = 1;
    }
}

void DeadCodeAnalyzer::_propagate_section_references() {
    // Downward first: only sections reached in their own right revive all
    // their paragraphs. Then upward: a reached paragraph keeps its section.
    for (const auto& [section, paragraphs] : _section_paragraphs)
        if (_referenced_names[section])
            for (std::size_t p : paragraphs) _referenced_names[p] = 1;
    for (const auto& [paragraph, section] : _paragraph_section)
        if (_referenced_names[paragraph]) _referenced_names[section] = 1;
}

DeadCodeReport DeadCodeAnalyzer::build_report() const {
    DeadCodeReport report;
    report.total_procedures = static_cast<std::int64_t>(_ordered_procedures.size());
    for (std::size_t i = 0; i < _ordered_procedures.size(); ++i) {
        if (_referenced_names[i]) {
            ++report.referenced_procedures;
            continue;
        }
        report.dead_items.push_back(DeadCodeItem{_ordered_procedures[i], types_[i], nodes_[i]->location});
    }
    return report;
}

void register_dead_code_analysis() {
    models::CobolProgram::set_dead_code_analysis([](const models::CobolProgram& program) {
        return std::make_shared<DeadCodeReport>(DeadCodeAnalyzer().analyze(program));
    });
}

}  // namespace trellan::analysis
