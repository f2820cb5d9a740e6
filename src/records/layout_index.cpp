/*
 * Builds a lookup index over the data records and files of a parsed COBOL program and answers
 * queries by name. _build walks the sections, and _index_record flattens each record and feeds the
 * name, path, condition and group tables; the file facts come last because they read the records
 * gathered per file. The tables hold pointers into the syntax tree and into heap-held
 * RecordFields, so the tree must outlive the index unless build_owned hands it over. Lookups split
 * a name into a base and qualifiers, then filter the entries of the base. A name that fits several
 * candidates gives no result and is noted in ambiguities, which is why resolve and the lookups
 * built on it are not const.
 */
#include "records/layout_index.h"

#include <algorithm>
#include <exception>
#include <ostream>
#include <set>

#include "records/errors.h"
#include "records/options.h"
#include "models/division.h"
#include "models/section.h"
#include "models/statements/misc.h"
#include "parsers/parse_with_expansion.h"
#include "parsers/parser.h"
#include "platform/files.h"
#include "platform/text.h"
#include "preprocess/errors.h"

namespace trellan::records {

using models::CobolDataItem;
using models::CobolProgram;
using models::ConditionNameItem;
using platform::Json;

// White space is required on both sides, so a hyphenated name such as ITEM-OF-DAY is not cut. The
// pattern is built on the first call and shared from then on.
const platform::Regex& of_in_re() {
    static const platform::Regex re(R"(\s+(?:OF|IN)\s+)", platform::Regex::IGNORECASE);
    return re;
}

// --- records -----------------------------------------------------------------------

std::ostream& operator<<(std::ostream& os, const ResolvedField& field) {
    return os << "ResolvedField(" << field.description().qualified_name() << ", section=" << field.section()
              << ", record=" << field.record().name << ")";
}

std::ostream& operator<<(std::ostream& os, const FileFacts& facts) {
    os << "FileFacts(" << facts.file_name << ", type=" << facts.record_type << ", records=[";
    for (std::size_t i = 0; i < facts.record_names.size(); ++i) os << (i ? ", " : "") << facts.record_names[i];
    return os << "])";
}

// Entries keep the order in which their keys were first set. Setting a key again replaces its list
// in place, so its position does not change.
void AmbiguityMap::set(std::string key, List candidates) {
    if (auto it = positions_.find(key); it != positions_.end()) {
        entries_[it->second].second = std::move(candidates);
        return;
    }
    // The position must be recorded before the next line moves the key away; entries_.size() is
    // the slot the new pair is about to take.
    positions_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(candidates));
}

// Keys are compared exactly, case included. The caller gets no share in the ownership of the list,
// so a later set for the same key can release what the pointer refers to.
const std::vector<std::string>* AmbiguityMap::find(std::string_view key) const {
    auto it = positions_.find(std::string(key));
    return it == positions_.end() ? nullptr : entries_[it->second].second.get();
}

// --- name splitting ----------------------------------------------------------------

namespace {

// Strips each piece, drops the empty ones and upper-cases the rest.
std::vector<std::string> upper_pieces(const std::vector<std::string_view>& pieces) {
    std::vector<std::string> out;
    out.reserve(pieces.size());
    for (std::string_view p : pieces) {
        std::string_view s = platform::strip(p);
        if (!s.empty()) out.push_back(platform::upper(s));
    }
    return out;
}

// Whether `text` holds white space, then OF or IN, then white space: the
// test that of_in_re would match, made in one pass. A long run of blanks
// would otherwise cost the pattern a rescan from every blank of the run.
bool has_of_in_separator(std::string_view text) {
    bool after_space = false;
    for (std::size_t i = 0; i < text.size();) {
        const platform::Utf8Char c = platform::decode_utf8(text, i);
        if (platform::is_space(c.cp)) {
            after_space = true;
        } else {
            // Two letters and at least one more character must follow, so a text that ends in "
            // OF" holds no separator. In "CITY OF ADDRESS" the test succeeds at the O, with the
            // blank after the F as the third character.
            if (after_space && i + 2 < text.size()) {
                const char a = platform::ascii_upper(text[i]);
                const char b = platform::ascii_upper(text[i + 1]);
                if (((a == 'O' && b == 'F') || (a == 'I' && b == 'N')) &&
                    platform::is_space(platform::decode_utf8(text, i + 2).cp))
                    return true;
            }
            after_space = false;
        }
        // A decoded length of zero still advances by one byte, otherwise the loop would not end.
        i += c.len ? c.len : 1;
    }
    return false;
}

}  // namespace

// Gives the upper-cased base name and its qualifiers, or none when no name is left, as for blanks
// or a lone ".". "city of address in cust-rec" gives CITY with ADDRESS, CUST-REC;
// "CUST-REC.ADDRESS.CITY" gives CITY with CUST-REC, ADDRESS. The qualifier order thus depends on
// the notation, so users of the result must test membership and not position.
std::optional<SplitName> _split_name(std::string_view name) {
    const std::string_view text = platform::strip(name);
    if (text.empty()) return std::nullopt;
    SplitName out;
    out.text = text;
    // The OF/IN form is tried before the dotted one, and dots inside its pieces are left alone:
    // "A.B OF C" has the base A.B.
    if (has_of_in_separator(text)) {
        // The pattern is matched on a copy with each run of white space
        // shortened to one blank, which cuts at the same places (the pieces
        // are stripped anyway) in linear time.
        std::string squeezed;
        squeezed.reserve(text.size());
        bool in_space = false;
        for (std::size_t i = 0; i < text.size();) {
            const platform::Utf8Char c = platform::decode_utf8(text, i);
            const std::size_t len = c.len ? c.len : 1;
            if (platform::is_space(c.cp)) {
                if (!in_space) squeezed.push_back(' ');
                in_space = true;
            } else {
                squeezed.append(text.substr(i, len));
                in_space = false;
            }
            i += len;
        }
        const std::vector<std::string> raw = of_in_re().split(squeezed);
        // The views point into the strings of raw, which must stay alive until upper_pieces has
        // made its copies.
        std::vector<std::string_view> views(raw.begin(), raw.end());
        std::vector<std::string> pieces = upper_pieces(views);
        if (pieces.empty()) return std::nullopt;
        // With OF and IN the field comes first and its qualifiers follow, so the base is the front
        // piece; in the dotted form below it is the back piece.
        out.base = std::move(pieces.front());
        out.qualifiers.assign(std::make_move_iterator(pieces.begin() + 1), std::make_move_iterator(pieces.end()));
        return out;
    }
    if (text.find('.') != std::string_view::npos) {
        std::vector<std::string> pieces = upper_pieces(platform::split(text, "."));
        if (pieces.empty()) return std::nullopt;
        out.base = std::move(pieces.back());
        pieces.pop_back();
        out.qualifiers = std::move(pieces);
        return out;
    }
    out.base = platform::upper(text);
    return out;
}

// --- the index ---------------------------------------------------------------------

ProgramLayoutIndex::ProgramLayoutIndex() {
    section_records_.reserve(kSectionNames.size());
    for (const SectionName& s : kSectionNames)
        section_records_.emplace_back(std::string(s.key), std::vector<const CobolDataItem*>{});
}

// Moving an index keeps its internal pointers valid: the resolved fields live in RecordFields
// objects held through unique_ptr, and the records belong to the syntax tree, so neither changes
// address.
ProgramLayoutIndex::ProgramLayoutIndex(ProgramLayoutIndex&&) noexcept = default;
ProgramLayoutIndex& ProgramLayoutIndex::operator=(ProgramLayoutIndex&&) noexcept = default;
ProgramLayoutIndex::~ProgramLayoutIndex() = default;

// The index refers to the tree without owning it; the caller must keep ast alive as long as the
// index is used. build_owned is the variant that takes the tree over.
ProgramLayoutIndex ProgramLayoutIndex::build(const CobolProgram& ast) {
    ProgramLayoutIndex index;
    index._build(ast);
    return index;
}

// Fills an empty index in a fixed order: records section by section, then the postings, then the
// file facts.
void ProgramLayoutIndex::_build(const CobolProgram& ast) {
    ast_ = &ast;
    if (const models::CobolDivision* data = ast.get_division("DATA")) {
        for (std::size_t s = 0; s < kSectionNames.size(); ++s) {
            std::vector<const CobolDataItem*> records;
            const auto* section = dynamic_cast<const models::CobolSection*>(
                data->get_section_by_name(kSectionNames[s].section));
            if (section) {
                records.reserve(section->data_items().size());
                for (const CobolDataItem* entry : section->data_items())
                    if (entry) records.push_back(entry);
            }
            section_records_[s].second = std::move(records);
            for (const CobolDataItem* record : section_records_[s].second)
                _index_record(*record, kSectionNames[s].key);
        }
    }
    // Postings are built once all records are in, because one name can have entries in many
    // records. Names with at most kScannedEntries entries get none, and resolve takes empty
    // postings as the sign to scan the entries instead.
    for (auto& [key, path_ids] : name_path_ids_) {
        if (path_ids.ends.size() <= kScannedEntries) continue;
        path_ids.postings.reserve(path_ids.ids.size());
        std::uint32_t begin = 0;
        for (std::uint32_t e = 0; e < path_ids.ends.size(); ++e) {
            // Turns the path numbers into (name number, entry) pairs. With ids 0 1 2 0 3 2 and
            // ends 3 6, the sorted pairs are (0,0) (0,1) (1,0) (2,0) (2,1) (3,1), so the entries
            // holding one name lie side by side in entry order.
            for (std::uint32_t k = begin; k < path_ids.ends[e]; ++k) path_ids.postings.emplace_back(path_ids.ids[k], e);
            begin = path_ids.ends[e];
        }
        std::sort(path_ids.postings.begin(), path_ids.postings.end());
    }
    _collect_file_facts(ast);
}

namespace {

// FILLER and REDEFINES subtrees are left out by default, but here they are wanted, since a program
// can refer to fields below them. The options are built once and shared by all records.
const DataGeneratorOptions& index_options() {
    static const DataGeneratorOptions options = [] {
        DataGeneratorOptions o;
        o.include_filler = true;
        o.include_redefines = true;
        return o;
    }();
    return options;
}

}  // namespace

// Enters one record into the name and file tables, flattens it and indexes its fields, condition
// names and groups. A record that exceeds kMaxRecordFields makes flatten_record throw a
// LayoutError, which is not caught here, so the whole build fails.
void ProgramLayoutIndex::_index_record(const CobolDataItem& record, std::string_view section) {
    records_by_name_[platform::upper(record.name)].emplace_back(std::string(section), &record);
    if (section == kFileSectionKey) {
        const Json fd = record.get_metadata("fd_file_name");
        // Records are appended in source order, and _collect_file_facts later takes the FD clauses
        // from the first one of the file. A record without a file name stays findable by its own
        // name but belongs to no file.
        if (fd.is_string() && !fd.get_ref<const std::string&>().empty())
            records_by_file_[platform::upper(fd.get_ref<const std::string&>())].push_back(&record);
        else
            unresolved.push_back("FILE SECTION record '" + record.name + "' has no associated FD/SD");
    }

    // The fields and descriptions go on the heap because the tables keep pointers to them; the
    // address must survive both the growth of record_fields_ and a move of the index.
    auto owned = std::make_unique<RecordFields>();
    owned->descriptions = flatten_record(record, &index_options());
    RecordFields& rf = *owned;
    // Reserving the full count is essential: name_index_ and qualified_index keep pointers to the
    // elements, and a reallocation during the loop would leave them dangling.
    rf.fields.reserve(rf.descriptions.size());
    const std::string section_key(section);
    std::unordered_map<std::string, const ResolvedField*> qualified_index;
    // The numbers of the previous field's path names: a prefix shared with
    // it is not looked up again.
    const FieldSpec* previous = nullptr;
    std::vector<std::uint32_t> previous_ids, ids;
    for (const FieldSpec& description : rf.descriptions) {
        const ResolvedField& resolved = rf.fields.emplace_back(description, section_key, record);
        std::string key = platform::upper(description.name);
        ids.clear();
        for (std::size_t d = 0; d < description.path.size(); ++d) {
            // Names are compared depth by depth. A name's number does not depend on where it
            // stands, so an equal name at the same depth can take over the number of the previous
            // field.
            if (previous && d < previous->path.size() && previous->path[d] == description.path[d]) {
                ids.push_back(previous_ids[d]);
                continue;
            }
            std::string upper =
                d + 1 == description.path.size() && description.path[d] == description.name ? key : platform::upper(description.path[d]);
            // Numbers run from 0 without gaps: the size before the insertion is the next free
            // number, and it is dropped when the name is already known.
            auto it = name_ids_.try_emplace(std::move(upper), static_cast<std::uint32_t>(name_ids_.size())).first;
            ids.push_back(it->second);
        }
        PathIds& path_ids = name_path_ids_[key];
        path_ids.ids.insert(path_ids.ids.end(), ids.begin(), ids.end());
        // ends[i] is one past the last number of entry i, whose first number is at ends[i-1], or
        // at 0 for the first entry. With ends 3 5, entry 1 covers ids[3] and ids[4].
        path_ids.ends.push_back(static_cast<std::uint32_t>(path_ids.ids.size()));
        // After the swap previous_ids belongs to this field, and the old buffer is cleared and
        // reused on the next turn.
        std::swap(previous_ids, ids);
        previous = &description;
        // Entry i of name_index_ and entry i of name_path_ids_ must describe the same field, so
        // both are extended exactly once per turn. The key is moved only here, after its last
        // other use.
        name_index_[std::move(key)].push_back(&resolved);
        // The occurrences of a table field share one qualified name, and emplace keeps the first,
        // so a condition name on such a field leads to occurrence 1.
        qualified_index.emplace(description.qualified_name(), &resolved);
    }
    // Only the pointer moves; rf and the field pointers taken above still refer to the same
    // object.
    record_fields_.push_back(std::move(owned));
    _index_condition_names(record, qualified_index);
    _index_groups(rf);
}

// Walks the record with an explicit stack and files each level-88 entry under its upper-cased
// name, with the field it belongs to and its expanded values. An entry whose owner has no
// flattened field, such as one directly below a group, is skipped because its path is not in
// qualified_index.
void ProgramLayoutIndex::_index_condition_names(
    const CobolDataItem& item, const std::unordered_map<std::string, const ResolvedField*>& qualified_index) {
    struct Frame {
        const CobolDataItem* item;
        std::size_t next_child;
        std::size_t path_length;  // of `qualified` before this item's name
    };
    // The dotted path of the item on top of the stack.
    std::string qualified = item.name;
    std::vector<Frame> stack{{&item, 0, 0}};
    while (!stack.empty()) {
        const std::size_t top = stack.size() - 1;
        const CobolDataItem* current = stack[top].item;
        if (stack[top].next_child >= current->children().size()) {
            // Cuts off the finished item's name together with the dot before it. For
            // CUST-REC.ADDRESS the stored length is 8, which leaves CUST-REC.
            qualified.resize(stack[top].path_length);
            stack.pop_back();
            continue;
        }
        // The child counter advances before anything is pushed, so the walk goes on with the next
        // sibling when it returns to this item. Frames are reached by index because a push can
        // reallocate the stack.
        const models::ASTNode* child = current->children()[stack[top].next_child++].get();
        if (const auto* condition = dynamic_cast<const ConditionNameItem*>(child)) {
            auto it = qualified_index.find(qualified);
            if (it != qualified_index.end())
                condition_index_[platform::upper(condition->name)].push_back(
                    {it->second, expand_condition_values(condition->values)});
        } else if (const auto* data_item = dynamic_cast<const CobolDataItem*>(child)) {
            const std::size_t before = qualified.size();
            qualified += '.';
            qualified += data_item->name;
            stack.push_back({data_item, 0, before});
        }
    }
}

namespace {

// Identifies a group by its parent's number and its own name as written; parent is -1 at the top.
// Equal names below different parents are thus different groups, while the occurrences of a table
// group are one.
struct GroupKey {
    int parent;
    std::string_view name;
    bool operator==(const GroupKey&) const = default;
};

struct GroupKeyHash {
    std::size_t operator()(const GroupKey& k) const {
        // Adding 1 turns the top-level parent -1 into 0 before the conversion to an unsigned type.
        return std::hash<std::string_view>()(k.name) * 31 + static_cast<std::size_t>(k.parent + 1);
    }
};

}  // namespace

// Rebuilds the group tree of a record from the paths of its flattened fields and stores for each
// group the half-open ranges of field numbers it covers. A group without flattened fields gets no
// node.
void ProgramLayoutIndex::_index_groups(const RecordFields& record_fields) {
    const auto record_number = static_cast<std::uint32_t>(groups_.size());
    RecordGroups& rg = groups_.emplace_back();
    rg.fields = &record_fields;
    std::unordered_map<GroupKey, int, GroupKeyHash> ids;
    // The groups that hold the previous field, outermost first, and where
    // each one's current run began.
    std::vector<int> open;
    std::vector<std::uint32_t> open_start;
    // Closes the innermost open groups down to the given depth and records the range each has
    // covered. A table T with two occurrences of group A (field X) and field Y flattens to X Y X
    // Y: A gets [0,1) and [2,3), T gets [0,4).
    auto close_to = [&](std::size_t depth, std::uint32_t end) {
        while (open.size() > depth) {
            auto& runs = rg.groups[static_cast<std::size_t>(open.back())].runs;
            if (!runs.empty() && runs.back().second == open_start.back())
                runs.back().second = end;
            else
                runs.emplace_back(open_start.back(), end);
            open.pop_back();
            open_start.pop_back();
        }
    };
    const auto& descriptions = record_fields.descriptions;
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        const std::vector<std::string>& path = descriptions[i].path;
        // The groups above the field: every name of the path but its last.
        const std::size_t group_depth = path.empty() ? 0 : path.size() - 1;
        // Counts the open groups, from the outermost, that also enclose this field; those stay
        // open and their ranges go on.
        std::size_t common = 0;
        while (common < open.size() && common < group_depth &&
               rg.groups[static_cast<std::size_t>(open[common])].name == path[common])
            ++common;
        const auto at = static_cast<std::uint32_t>(i);
        close_to(common, at);
        for (std::size_t d = common; d < group_depth; ++d) {
            const int parent = d == 0 ? -1 : open[d - 1];
            // A group met again, as in the next occurrence of a table, gets its old number back.
            // It enters group_index_ just on the first meeting, so fields_under does not see it
            // twice.
            auto [it, inserted] = ids.try_emplace(GroupKey{parent, path[d]}, static_cast<int>(rg.groups.size()));
            if (inserted) {
                rg.groups.push_back(GroupNode{parent, path[d], {}});
                group_index_[platform::upper(path[d])].push_back(
                    GroupRef{record_number, static_cast<std::uint32_t>(it->second)});
            }
            open.push_back(it->second);
            open_start.push_back(at);
        }
    }
    // Groups still open after the last field end at the field count; without this call their last
    // ranges would be missing.
    close_to(0, static_cast<std::uint32_t>(descriptions.size()));
}

// The names are collected from the group up to the top, where parent is -1, and then joined in
// reverse, so the record's name comes first.
std::string ProgramLayoutIndex::group_path(const GroupRef& ref) const {
    const RecordGroups& rg = groups_[ref.record];
    std::vector<const std::string*> names;
    for (int g = static_cast<int>(ref.group); g >= 0; g = rg.groups[static_cast<std::size_t>(g)].parent)
        names.push_back(&rg.groups[static_cast<std::size_t>(g)].name);
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '.';
        out += **it;
    }
    return out;
}

// Each qualifier must equal, ignoring case, the name of the group itself or of a group above it.
// The order of the qualifiers does not matter, and an empty list is satisfied by any group.
bool ProgramLayoutIndex::group_satisfies(const GroupRef& ref, const std::vector<std::string>& qualifiers) const {
    const RecordGroups& rg = groups_[ref.record];
    for (const std::string& q : qualifiers) {
        bool found = false;
        for (int g = static_cast<int>(ref.group); g >= 0 && !found; g = rg.groups[static_cast<std::size_t>(g)].parent)
            found = platform::iequals(q, rg.groups[static_cast<std::size_t>(g)].name);
        if (!found) return false;
    }
    return true;
}

// --- file facts --------------------------------------------------------------------

namespace {

// Null, false, zero, an empty string and an empty array or object count as false; anything else
// counts as true.
bool truthy(const Json& v) {
    if (v.is_null()) return false;
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<std::int64_t>() != 0;
    if (v.is_number()) return v.get<double>() != 0.0;
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    return !v.empty();
}

std::optional<std::int64_t> integer_of(const Json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

}  // namespace

// Joins what the SELECT statements and the file records say into one FileFacts per upper-cased
// file name. A file known from one side alone still gets an entry. The sorted set makes the order
// of the messages in unresolved depend on the names and not on hashing.
void ProgramLayoutIndex::_collect_file_facts(const CobolProgram& ast) {
    std::unordered_map<std::string, const models::statements::SelectStatement*> select_by_name;
    std::set<std::string> names;
    if (models::CobolDivision* environment = ast.get_division("ENVIRONMENT")) {
        const models::NodeListPtr statements = environment->find_all_by_type("Statement");
        for (const models::ASTNode* node : *statements) {
            const auto* select = dynamic_cast<const models::statements::SelectStatement*>(node);
            if (!select || !select->file_name || select->file_name->empty()) continue;
            std::string key = platform::upper(*select->file_name);
            names.insert(key);
            // When two SELECT statements name the same file, the later one replaces the earlier.
            select_by_name[std::move(key)] = select;
        }
    }
    for (const auto& [name, records] : records_by_file_) names.insert(name);

    static const std::vector<const CobolDataItem*> kNoRecords;
    for (const std::string& name : names) {
        auto sel = select_by_name.find(name);
        const models::statements::SelectStatement* select = sel == select_by_name.end() ? nullptr : sel->second;
        auto rec = records_by_file_.find(name);
        const std::vector<const CobolDataItem*>& records = rec == records_by_file_.end() ? kNoRecords : rec->second;

        Json fd_clauses = Json::object();
        std::string record_type = "FD";
        if (!records.empty()) {
            // The FD clauses and the record type are read from the file's first record; the
            // metadata of its other records is not looked at.
            Json clauses = records.front()->get_metadata("fd_clauses");
            if (clauses.is_object() && !clauses.empty()) fd_clauses = std::move(clauses);
            const Json type = records.front()->get_metadata("fd_record_type");
            if (type.is_string() && !type.get_ref<const std::string&>().empty())
                record_type = type.get<std::string>();
        } else if (select) {
            unresolved.push_back("file '" + name + "' has a SELECT but no matching FD/SD record");
        }

        FileFacts facts{.file_name = name};
        auto block = fd_clauses.find("record");
        if (block != fd_clauses.end() && block->is_object() && !block->empty()) {
            const Json min = block->value("min", Json(nullptr));
            const Json max = block->value("max", Json(nullptr));
            // A lower bound or the varying mark selects the min/max pair, otherwise max is the
            // fixed length. A min of 10 and a max of 80 fill the pair; a max of 80 alone gives
            // record_contains 80. A value that is not an integer leaves its member empty.
            if (truthy(block->value("varying", Json(nullptr))) || !min.is_null()) {
                facts.record_contains_min = integer_of(min);
                facts.record_contains_max = integer_of(max);
            } else {
                facts.record_contains = integer_of(max);
            }
        }
        if (select) {
            facts.organization = select->organization;
            facts.access_mode = select->access_mode;
            facts.record_key = select->record_key;
            facts.relative_key = select->relative_key;
            facts.assign_to = select->assign_to;
            facts.is_optional = select->is_optional;
            facts.file_status_field = select->file_status;
            facts.alternate_keys.reserve(select->alternate_keys.size());
            for (const auto& key : select->alternate_keys) facts.alternate_keys.push_back(key.to_dict());
        }
        if (auto mode = fd_clauses.find("recording_mode"); mode != fd_clauses.end() && mode->is_string())
            facts.recording_mode = mode->get<std::string>();
        facts.record_names.reserve(records.size());
        for (const CobolDataItem* r : records) facts.record_names.push_back(r->name);
        facts.record_type = std::move(record_type);
        file_facts_.emplace(name, std::move(facts));
    }
}

// --- lookups -----------------------------------------------------------------------

namespace {

// The distinct dotted paths of the fields, sorted. The occurrences of one
// table field stand side by side and share one path, which is built once.
std::vector<std::string> distinct_paths(const std::vector<const ResolvedField*>& fields) {
    std::vector<std::string> out;
    const std::vector<std::string>* previous = nullptr;
    for (const ResolvedField* f : fields) {
        const std::vector<std::string>& path = f->description().path;
        // This shortcut catches neighbours only; equal paths that lie apart are removed by the
        // sort and unique below.
        if (previous && *previous == path) continue;
        out.push_back(platform::join(path, "."));
        previous = &path;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

// Translates upper-cased qualifiers to name numbers. False means that one of them is on no indexed
// path at all, so no field can match and the search can stop.
bool ProgramLayoutIndex::qualifier_ids(const std::vector<std::string>& qualifiers,
                                       std::vector<std::uint32_t>& out) const {
    out.clear();
    for (const std::string& q : qualifiers) {
        auto it = name_ids_.find(q);
        if (it == name_ids_.end()) return false;
        out.push_back(it->second);
    }
    return true;
}

// The text counterpart of PathIds::holds, used by fields_under: each qualifier must match the
// record's name or a name on the field's path, in any order and ignoring case.
bool ProgramLayoutIndex::field_satisfies(const ResolvedField& field, const std::vector<std::string>& qualifiers) const {
    const auto& path = field.description().path;
    for (const std::string& q : qualifiers) {
        if (platform::iequals(q, field.record().name)) continue;
        if (std::none_of(path.begin(), path.end(), [&](const std::string& n) { return platform::iequals(q, n); }))
            return false;
    }
    return true;
}

// Tests whether the path of entry i contains all wanted numbers, in any order. i must be below
// ends.size(); an empty wanted list is satisfied.
bool ProgramLayoutIndex::PathIds::holds(std::size_t i, const std::vector<std::uint32_t>& wanted) const {
    const std::uint32_t* first = ids.data() + (i == 0 ? 0 : ends[i - 1]);
    const std::uint32_t* last = ids.data() + ends[i];
    return std::all_of(wanted.begin(), wanted.end(),
                       [&](std::uint32_t id) { return std::find(first, last, id) != last; });
}

// Builds the path list on the first request for a key and shares it afterwards. The fields of
// later calls are ignored, so a key must stand for the same fields every time; this holds because
// the tables do not change after the build.
AmbiguityMap::List ProgramLayoutIndex::ambiguity_list(std::unordered_map<std::string, AmbiguityMap::List>& cache,
                                                      const std::string& key,
                                                      const std::vector<const ResolvedField*>& fields) {
    auto [it, inserted] = cache.try_emplace(key);
    if (inserted) it->second = std::make_shared<const std::vector<std::string>>(distinct_paths(fields));
    return it->second;
}

// Finds the one field a name stands for. Null means either unknown or ambiguous, and just the
// ambiguous case leaves an entry in ambiguities. Field names take precedence: condition names are
// consulted when no field has the base name, and then give the field that owns the condition.
const ResolvedField* ProgramLayoutIndex::resolve(std::string_view name) {
    std::optional<SplitName> split = _split_name(name);
    if (!split) return nullptr;
    if (auto it = name_index_.find(split->base); it != name_index_.end()) {
        const std::vector<const ResolvedField*>& entries = it->second;
        if (!split->qualifiers.empty()) {
            // A qualifier is satisfied by the record's name or a name on the
            // path (the record's name is the path's first), compared by number.
            std::vector<std::uint32_t> wanted;
            if (!qualifier_ids(split->qualifiers, wanted)) return nullptr;
            const PathIds& path_ids = name_path_ids_.at(split->base);
            std::vector<const ResolvedField*> kept;
            if (path_ids.postings.empty()) {
                for (std::size_t i = 0; i < entries.size(); ++i)
                    if (path_ids.holds(i, wanted)) kept.push_back(entries[i]);
            } else {
                // The entries holding the first qualifier, in entry order (an
                // entry whose path holds that name twice stands there twice).
                auto lo = std::lower_bound(path_ids.postings.begin(), path_ids.postings.end(),
                                           std::pair<std::uint32_t, std::uint32_t>(wanted.front(), 0));
                std::optional<std::uint32_t> last;
                for (auto p = lo; p != path_ids.postings.end() && p->first == wanted.front(); ++p) {
                    if (last == p->second) continue;
                    last = p->second;
                    if (path_ids.holds(p->second, wanted)) kept.push_back(entries[p->second]);
                }
            }
            if (kept.size() == 1) return kept.front();
            // The key is the text as written, since the same base can be ambiguous under several
            // qualifications; a bare name is noted under its upper-cased base.
            if (kept.size() > 1)
                ambiguities.set(std::string(split->text),
                                ambiguity_list(qualified_ambiguities_, std::string(split->text), kept));
            return nullptr;
        }
        if (entries.size() == 1) return entries.front();
        // The entries can be occurrences of one table field, in which case the list holds a single
        // path.
        ambiguities.set(split->base, ambiguity_list(bare_ambiguities_, split->base, entries));
        return nullptr;
    }
    auto cond = condition_index_.find(split->base);
    if (cond == condition_index_.end()) return nullptr;
    const std::vector<ConditionEntry>& entries = cond->second;
    const std::vector<std::string>& first_path = entries.front().field->description().path;
    // Owners with one and the same path count as a single owner, so the first is returned without
    // noting an ambiguity.
    if (std::all_of(entries.begin(), entries.end(),
                    [&](const ConditionEntry& e) { return e.field->description().path == first_path; }))
        return entries.front().field;
    std::vector<const ResolvedField*> owners;
    owners.reserve(entries.size());
    for (const ConditionEntry& e : entries) owners.push_back(e.field);
    ambiguities.set(split->base, ambiguity_list(bare_ambiguities_, split->base, owners));
    return nullptr;
}

// Goes through resolve, so an ambiguous name gives none and is noted in ambiguities.
std::optional<std::string> ProgramLayoutIndex::section_of(std::string_view name) {
    const ResolvedField* field = resolve(name);
    if (!field) return std::nullopt;
    return field->section();
}

// Takes a plain record name, ignoring case and surrounding blanks; qualifiers are not split off.
// Equal names are listed as "section:name", which tells apart records of different sections, and
// are noted under the name exactly as passed.
const CobolDataItem* ProgramLayoutIndex::record_named(std::string_view name) {
    const std::string_view stripped = platform::strip(name);
    if (stripped.empty()) return nullptr;
    auto it = records_by_name_.find(platform::upper(stripped));
    if (it == records_by_name_.end()) return nullptr;
    if (it->second.size() == 1) return it->second.front().second;
    std::vector<std::string> candidates;
    candidates.reserve(it->second.size());
    for (const auto& [section, record] : it->second) candidates.push_back(section + ":" + record->name);
    std::sort(candidates.begin(), candidates.end());
    ambiguities.set(std::string(name), std::move(candidates));
    return nullptr;
}

// Gives the records in source order, or an empty list for an unknown file. The name is matched
// ignoring case but is not stripped, as in the next two lookups.
std::vector<const CobolDataItem*> ProgramLayoutIndex::records_for_file(std::string_view file_name) const {
    auto it = records_by_file_.find(platform::upper(file_name));
    if (it == records_by_file_.end()) return {};
    return it->second;
}

const CobolDataItem* ProgramLayoutIndex::record_for_file(std::string_view file_name) const {
    auto it = records_by_file_.find(platform::upper(file_name));
    if (it == records_by_file_.end() || it->second.empty()) return nullptr;
    return it->second.front();
}

// The pointer refers into the index and must not be used after the index is gone.
const FileFacts* ProgramLayoutIndex::file_facts(std::string_view file_name) const {
    auto it = file_facts_.find(platform::upper(file_name));
    return it == file_facts_.end() ? nullptr : &it->second;
}

std::vector<const CobolDataItem*> ProgramLayoutIndex::linkage_records() const {
    // The number is the position of the section in kSectionNames, as is the 1 below; reordering
    // that table changes what both methods return.
    return section_records_[3].second;
}

std::vector<const CobolDataItem*> ProgramLayoutIndex::working_storage_records() const {
    return section_records_[1].second;
}

// Gives null for an unknown name, for a name that is also a field, and when the owners have
// different paths. Unlike resolve it is const and does not note an ambiguity.
const std::vector<std::string>* ProgramLayoutIndex::condition_values(std::string_view name) const {
    std::optional<SplitName> split = _split_name(name);
    if (!split || name_index_.count(split->base)) return nullptr;
    auto cond = condition_index_.find(split->base);
    if (cond == condition_index_.end()) return nullptr;
    const std::vector<std::string>& first_path = cond->second.front().field->description().path;
    for (const ConditionEntry& e : cond->second)
        if (e.field->description().path != first_path) return nullptr;
    return &cond->second.front().values;
}

// Gives the fields below a group in record order, all table occurrences included. A name that fits
// no group is passed to resolve and yields that single field or nothing. When several groups fit,
// or a group and a field, the result is empty and the candidates are noted.
std::vector<const ResolvedField*> ProgramLayoutIndex::fields_under(std::string_view name) {
    std::optional<SplitName> split = _split_name(name);
    if (!split) return {};
    auto resolved_alone = [&]() -> std::vector<const ResolvedField*> {
        if (const ResolvedField* f = resolve(name)) return {f};
        return {};
    };
    auto groups = group_index_.find(split->base);
    if (groups == group_index_.end()) return resolved_alone();
    std::vector<GroupRef> kept;
    for (const GroupRef& ref : groups->second)
        if (group_satisfies(ref, split->qualifiers)) kept.push_back(ref);
    if (kept.empty()) return resolved_alone();
    std::vector<const ResolvedField*> fields;
    // Elementary fields of the same name compete with the group, so they have to be collected
    // before the group can be taken as the only match.
    if (auto it = name_index_.find(split->base); it != name_index_.end())
        for (const ResolvedField* f : it->second)
            if (field_satisfies(*f, split->qualifiers)) fields.push_back(f);
    if (kept.size() == 1 && fields.empty()) {
        const RecordGroups& rg = groups_[kept.front().record];
        std::vector<const ResolvedField*> out;
        // Ranges were recorded in ascending order, so the fields come out in record order; [0,1)
        // and [2,3) give fields 0 and 2.
        for (const auto& [begin, end] : rg.groups[kept.front().group].runs)
            for (std::uint32_t i = begin; i < end; ++i) out.push_back(&rg.fields->fields[i]);
        return out;
    }
    std::vector<std::string> paths = distinct_paths(fields);
    for (const GroupRef& ref : kept) paths.push_back(group_path(ref));
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    // A bare name is noted under its upper-cased base and a qualified one as written, the same
    // keys that resolve uses.
    ambiguities.set(split->qualifiers.empty() ? split->base : std::string(split->text), std::move(paths));
    return {};
}

// --- indexing a file ---------------------------------------------------------------

ProgramLayoutIndex ProgramLayoutIndex::build_owned(std::unique_ptr<CobolProgram> ast) {
    // The index is built before the pointer is moved, as *ast needs it. Handing over the
    // unique_ptr does not move the tree, so the pointers just taken stay valid. ast must not be
    // null.
    ProgramLayoutIndex index = build(*ast);
    index.owned_ast_ = std::move(ast);
    return index;
}

namespace {

// Why a parse gave no tree: its errors, or what the text lacks when there
// are none.
std::string no_tree_reason(const parsers::ParseResult& result, std::string_view source) {
    if (!result.errors.empty()) return result.errors_text();
    const bool blank = source.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
    return blank ? "the file is empty" : "no IDENTIFICATION DIVISION found";
}

}  // namespace

// Parses a source file, or the given text, and returns an index that owns its tree. With text
// given, path is not read here and serves to name the source. Parse errors do not stop the work as
// long as a tree came out; they are kept in parse_errors.
ProgramLayoutIndex ProgramLayoutIndex::from_file(const std::string& path, const FromFileOptions& options,
                                                 const std::optional<std::string>& text) {
    if (!text && !platform::is_regular_file(path)) throw ProgramLayoutError(path + ": no such file");
    const std::string source = text ? *text : parsers::read_cobol_source(path);
    parsers::ParserOptions parser_options;
    parser_options.filename = path;

    // Called inside the handler of a missing or circular copybook, so that
    // the error thrown here nests it.
    auto after_copybook_failure = [&](const std::exception& exc) {
        // In strict mode a copybook failure is final. Otherwise the source is parsed again without
        // expansion, and the index carries a note in unresolved, since the contents of the
        // copybooks are not in it.
        if (options.strict_copybooks)
            std::throw_with_nested(ProgramLayoutError(path + ": unresolved copybook dependency: " + exc.what()));
        parsers::ParseResult result = parsers::parse_cobol(source, parser_options);
        if (!result.ast)
            std::throw_with_nested(
                ProgramLayoutError(path + " did not produce a program AST: " + no_tree_reason(result, source)));
        ProgramLayoutIndex index = build_owned(std::move(result.ast));
        index.parse_errors = std::move(result.errors);
        index.unresolved.push_back(std::string("copybooks not expanded: ") + exc.what());
        return index;
    };

    parsers::ParseResult result;
    // Without copybook paths no expansion is attempted, so the two copybook errors below cannot
    // come from this route.
    if (!options.copybook_paths.empty()) {
        try {
            result = parsers::parse_cobol_with_expansion(source, path, options.copybook_paths);
        } catch (const preprocess::CopybookNotFoundError& exc) {
            // The call has to stay inside the handler: throw_with_nested picks up the exception
            // being handled, and outside there would be none to nest.
            return after_copybook_failure(exc);
        } catch (const preprocess::CircularReferenceError& exc) {
            return after_copybook_failure(exc);
        }
    } else {
        result = parsers::parse_cobol(source, parser_options);
    }
    if (!result.ast)
        throw ProgramLayoutError(path + " did not produce a program AST: " + no_tree_reason(result, source));
    ProgramLayoutIndex index = build_owned(std::move(result.ast));
    index.parse_errors = std::move(result.errors);
    return index;
}

}  // namespace trellan::records
