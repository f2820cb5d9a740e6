// The program layout index: the data names of one parsed program mapped to
// their elementary fields, records, DATA DIVISION sections and files.
//
//     ProgramLayoutIndex index = ProgramLayoutIndex::build(*result.ast);
//     if (const ResolvedField* f = index.resolve("CITY OF CUST-REC")) ... f->description().size ...
//     ProgramLayoutIndex other = ProgramLayoutIndex::from_file("PROG.cbl", {.copybook_paths = {"copy"}});
//
// Every name key is upper-cased; the stored records, field descriptions and
// names keep the letter case of the source. Ambiguity is data, not an error:
// a lookup that finds several candidates answers none and records them in
// `ambiguities`; building appends its problems to `unresolved` as texts.
//
// Ownership: the index owns the field descriptions of its flattenings, and
// every ResolvedField points into them. An index made by from_file also owns
// the program tree it parsed; one made by build refers to the caller's tree,
// which must outlive it. An index can be moved, never copied.
//
// Building flattens each record once and costs one map append per field
// occurrence; each lookup costs one or two map accesses on an upper-cased
// key and a pass over that key's entries, and never walks the tree.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "records/layout.h"
#include "models/data_item.h"
#include "models/parse_error.h"
#include "models/program.h"
#include "platform/json.h"
#include "platform/regex.h"

namespace trellan::records {

// --- section keys ------------------------------------------------------------------

inline constexpr std::string_view kFileSectionKey = "file";
inline constexpr std::string_view kWorkingStorageSectionKey = "working_storage";
inline constexpr std::string_view kLocalStorageSectionKey = "local_storage";
inline constexpr std::string_view kLinkageSectionKey = "linkage";

struct SectionName {
    std::string_view section;  // the DATA DIVISION section as the program tree files it
    std::string_view key;      // its section key
};

// The DATA DIVISION sections in the order they are indexed, with their keys.
inline constexpr std::array<SectionName, 4> kSectionNames = {{
    {"FILE", kFileSectionKey},
    {"WORKING-STORAGE", kWorkingStorageSectionKey},
    {"LOCAL-STORAGE", kLocalStorageSectionKey},
    {"LINKAGE", kLinkageSectionKey},
}};

// The separator of a qualified name (CITY OF ADDRESS): white space, OF or IN
// in any letter case, white space. Compiled once.
const platform::Regex& of_in_re();

// --- records -----------------------------------------------------------------------

// A name resolved to one elementary field occurrence within one top-level
// record. Immutable; two values are equal when their field descriptions are
// equal, their sections are equal and they name the same record.
class ResolvedField {
public:
    ResolvedField(const FieldSpec& description, std::string section, const models::CobolDataItem& record)
        : description_(&description), section_(std::move(section)), record_(&record) {}

    // The layout of the field occurrence, as flatten_record produced it.
    const FieldSpec& description() const { return *description_; }
    // The section key of the section that holds the record.
    const std::string& section() const { return section_; }
    // The top-level record (a level-01 or level-77 entry) that holds the field.
    const models::CobolDataItem& record() const { return *record_; }

    friend bool operator==(const ResolvedField& a, const ResolvedField& b) {
        return a.record_ == b.record_ && a.section_ == b.section_ && *a.description_ == *b.description_;
    }

private:
    const FieldSpec* description_;
    std::string section_;
    const models::CobolDataItem* record_;
};

std::ostream& operator<<(std::ostream& os, const ResolvedField& field);

// The facts of one file, its SELECT entry and its FD or SD entry merged.
// The index hands these out only as const values; two are equal when every
// field is equal.
struct FileFacts {
    std::string file_name;                          // upper-cased: the key that joins the two sides
    std::optional<std::string> organization{};
    std::optional<std::string> access_mode{};
    std::optional<std::string> record_key{};
    // One mapping per ALTERNATE RECORD KEY clause, in clause order:
    // {"key", "duplicates_allowed", "password"}.
    std::vector<platform::Json> alternate_keys{};
    std::optional<std::string> relative_key{};
    std::optional<std::string> file_status_field{};  // the FILE STATUS data name
    bool is_optional = false;
    std::optional<std::int64_t> record_contains{};      // a fixed record size
    std::optional<std::int64_t> record_contains_min{};  // a size range or a varying record
    std::optional<std::int64_t> record_contains_max{};
    std::optional<std::string> recording_mode{};
    std::vector<std::string> record_names{};        // the file's records as written, in source order
    std::string record_type = "FD";                 // "FD" or "SD"
    std::optional<std::string> assign_to{};         // the ASSIGN name or literal, as written

    bool operator==(const FileFacts&) const = default;
};

std::ostream& operator<<(std::ostream& os, const FileFacts& facts);

// The ambiguous names met by the lookups: a key text to the sorted list of
// its candidates, in the order the keys were first recorded. Recording a
// key again replaces its list in place. The lists are shared, so a name
// looked up again costs no copy of its candidates.
class AmbiguityMap {
public:
    using List = std::shared_ptr<const std::vector<std::string>>;
    using Entry = std::pair<std::string, List>;

    void set(std::string key, List candidates);
    void set(std::string key, std::vector<std::string> candidates) {
        set(std::move(key), std::make_shared<const std::vector<std::string>>(std::move(candidates)));
    }
    // The candidates recorded under `key`; null when none are.
    const std::vector<std::string>* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> positions_;
};

// How from_file reads a program: the copybook directories in search order
// (none: no expansion) and whether a missing or circular copybook is fatal.
struct FromFileOptions {
    std::vector<std::string> copybook_paths{};
    bool strict_copybooks = true;
};

// --- the index ---------------------------------------------------------------------

class ProgramLayoutIndex {
public:
    // One level-88 definition: the first occurrence of the field that owns
    // it, and the condition's own values (expand_condition_values).
    struct ConditionEntry {
        const ResolvedField* field;
        std::vector<std::string> values;
    };
    using SectionRecords = std::vector<std::pair<std::string, std::vector<const models::CobolDataItem*>>>;
    using RecordEntry = std::pair<std::string, const models::CobolDataItem*>;  // (section key, record)

    // An empty index: no program, the four sections without records, every
    // map empty.
    ProgramLayoutIndex();
    ProgramLayoutIndex(ProgramLayoutIndex&&) noexcept;
    ProgramLayoutIndex& operator=(ProgramLayoutIndex&&) noexcept;
    ProgramLayoutIndex(const ProgramLayoutIndex&) = delete;
    ProgramLayoutIndex& operator=(const ProgramLayoutIndex&) = delete;
    ~ProgramLayoutIndex();

    // The index of `ast`, which must outlive it. A layout error of a record
    // (one that passes the flattening's cap) propagates; no index is made.
    static ProgramLayoutIndex build(const models::CobolProgram& ast);

    // Parses the file at `path` (expanding its COPY statements through
    // options.copybook_paths when there are any) and indexes its program;
    // the index owns the tree. Throws ProgramLayoutError with "<path>: no
    // such file" when `path` names no regular file (nothing is read then),
    // "<path>: unresolved copybook dependency: <cause>" for a missing or
    // circular copybook in strict mode, and "<path> did not produce a
    // program AST: <errors>" when no program was parsed; the cause of the
    // last two is nested. In non-strict mode a missing or circular copybook
    // makes the program be parsed without expansion, and the index's last
    // `unresolved` entry says so. Every other expansion failure (a rejected
    // copybook path, nesting too deep) propagates unchanged. `text`, when
    // given, is the program's text already read and decoded by the caller:
    // the file is not read then.
    static ProgramLayoutIndex from_file(const std::string& path, const FromFileOptions& options = {},
                                        const std::optional<std::string>& text = std::nullopt);

    // --- lookups --------------------------------------------------------------

    // The one elementary field that `name` denotes, written bare (CUST-ID),
    // qualified with OF or IN (CITY IN ADDRESS OF CUST-REC) or dotted
    // (CUST-REC.ADDRESS.CITY); a level-88 name gives the field that owns it.
    // None when nothing or several things match; several are recorded in
    // `ambiguities`.
    const ResolvedField* resolve(std::string_view name);
    // The section key of resolve(name)'s field; none with it.
    std::optional<std::string> section_of(std::string_view name);
    // The one top-level record of that name, in any section; several are
    // recorded under `name` exactly as passed.
    const models::CobolDataItem* record_named(std::string_view name);
    // The FILE SECTION records of the file's FD/SD, in source order (the
    // name is upper-cased, nothing else).
    std::vector<const models::CobolDataItem*> records_for_file(std::string_view file_name) const;
    const models::CobolDataItem* record_for_file(std::string_view file_name) const;
    // None for a file the program neither selects nor describes.
    const FileFacts* file_facts(std::string_view file_name) const;
    std::vector<const models::CobolDataItem*> linkage_records() const;
    std::vector<const models::CobolDataItem*> working_storage_records() const;

    // The values of one level-88 condition name alone, of its first
    // definition (the one whose field resolve answers); qualifiers are
    // ignored. None when the name is no condition name, when it also names
    // a field, or when its definitions lie under fields of different paths.
    // Records nothing.
    const std::vector<std::string>* condition_values(std::string_view name) const;
    // Every field occurrence below the group (a top-level record included)
    // that `name` denotes, in any form resolve accepts, in indexing order;
    // an elementary name gives resolve's field. A group found at several
    // paths gives none and is recorded as resolve records a field.
    std::vector<const ResolvedField*> fields_under(std::string_view name);

    // --- state ----------------------------------------------------------------

    // The program the index was built from; null for an empty index.
    const models::CobolProgram* ast() const { return ast_; }

    // Upper-cased FD/SD file name -> the FILE SECTION records of that file.
    const std::unordered_map<std::string, std::vector<const models::CobolDataItem*>>& _records_by_file() const {
        return records_by_file_;
    }
    // Upper-cased file name -> its facts, in ascending name order.
    const std::map<std::string, FileFacts>& _file_facts() const { return file_facts_; }
    // Upper-cased elementary field name -> every occurrence, in indexing order.
    const std::unordered_map<std::string, std::vector<const ResolvedField*>>& _name_index() const {
        return name_index_;
    }
    // Upper-cased level-88 name -> one entry per definition, in indexing order.
    const std::unordered_map<std::string, std::vector<ConditionEntry>>& _condition_index() const {
        return condition_index_;
    }
    // Upper-cased top-level record name -> every (section key, record) bearing it.
    const std::unordered_map<std::string, std::vector<RecordEntry>>& _records_by_name() const {
        return records_by_name_;
    }
    // The four section keys in table order, each with its top-level records.
    const SectionRecords& _section_records() const { return section_records_; }

    // Ambiguous names met by the lookups, with their sorted candidates.
    AmbiguityMap ambiguities;
    // One message per problem met while building, in the order met.
    std::vector<std::string> unresolved;
    // The errors of the parse that from_file ran, in the order the parser
    // reported them; empty for an index made by build, which parses nothing.
    // A program parsed with errors may lack the statements they cost.
    std::vector<models::ParseError> parse_errors;

    // --- building steps (called by build only) ----------------------------------

    void _build(const models::CobolProgram& ast);
    void _index_record(const models::CobolDataItem& record, std::string_view section);
    void _collect_file_facts(const models::CobolProgram& ast);

private:
    // The fields of one record: its flattening, and one ResolvedField per
    // field description, at the same position.
    struct RecordFields {
        std::vector<FieldSpec> descriptions;
        std::vector<ResolvedField> fields;
    };
    // The path names of the fields under one _name_index key, by number
    // (name_ids_), entry after entry: entry i holds ids[ends[i-1], ends[i]).
    // Qualifiers are matched against these, in one sequential pass.
    struct PathIds {
        std::vector<std::uint32_t> ids;
        std::vector<std::uint32_t> ends;
        // For a key of many entries, made once building is done: every
        // (name number, entry) pair of `ids`, sorted, so that a qualified
        // lookup reads only the entries that hold its first qualifier.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> postings;
        // Whether entry `i` holds every name of `wanted`.
        bool holds(std::size_t i, const std::vector<std::uint32_t>& wanted) const;
    };
    // Keys of at most this many entries are scanned; more get postings.
    static constexpr std::size_t kScannedEntries = 16;
    // A group item of a record (the record itself included), identified by
    // its dotted path: all occurrences of one table group are one group.
    struct GroupNode {
        int parent;                                    // -1 for the record
        std::string name;                              // as written
        std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // [begin, end) of the record's fields
    };
    struct RecordGroups {
        const RecordFields* fields;
        std::vector<GroupNode> groups;
    };
    struct GroupRef {
        std::uint32_t record;  // into groups_
        std::uint32_t group;   // into that record's groups
    };

    // Registers the level-88 names at and below `item`: each one that sits
    // directly under an emitted elementary field maps to that field's first
    // occurrence. `qualified_index` maps the record's dotted paths to it.
    // An explicit stack, in the order a depth-first walk of the children meets them.
    void _index_condition_names(const models::CobolDataItem& item,
                                const std::unordered_map<std::string, const ResolvedField*>& qualified_index);
    // Files the group items of one flattened record under their names.
    void _index_groups(const RecordFields& record_fields);

    // The index of a tree that the index then owns.
    static ProgramLayoutIndex build_owned(std::unique_ptr<models::CobolProgram> ast);
    // Whether each qualifier equals the record's name or a name on the
    // field's path (letter case aside).
    bool field_satisfies(const ResolvedField& field, const std::vector<std::string>& qualifiers) const;
    // The numbers of the qualifiers' names; false when one of them names
    // nothing in the program (then no field satisfies them).
    bool qualifier_ids(const std::vector<std::string>& qualifiers, std::vector<std::uint32_t>& out) const;
    // The dotted path of a group.
    std::string group_path(const GroupRef& ref) const;
    // Whether the group's record name or a name on its path equals each qualifier.
    bool group_satisfies(const GroupRef& ref, const std::vector<std::string>& qualifiers) const;

    // The candidates of an ambiguous name, by the key they are recorded
    // under: the lists depend on the built maps alone, so each is made once.
    AmbiguityMap::List ambiguity_list(std::unordered_map<std::string, AmbiguityMap::List>& cache,
                                      const std::string& key, const std::vector<const ResolvedField*>& fields);

    const models::CobolProgram* ast_ = nullptr;
    std::unique_ptr<models::CobolProgram> owned_ast_;
    std::vector<std::unique_ptr<RecordFields>> record_fields_;
    std::vector<RecordGroups> groups_;

    std::unordered_map<std::string, std::vector<const models::CobolDataItem*>> records_by_file_;
    std::map<std::string, FileFacts> file_facts_;
    std::unordered_map<std::string, std::vector<const ResolvedField*>> name_index_;
    std::unordered_map<std::string, std::vector<ConditionEntry>> condition_index_;
    std::unordered_map<std::string, std::vector<RecordEntry>> records_by_name_;
    SectionRecords section_records_;
    std::unordered_map<std::string, std::vector<GroupRef>> group_index_;
    std::unordered_map<std::string, std::uint32_t> name_ids_;  // upper-cased name on some path -> its number
    std::unordered_map<std::string, PathIds> name_path_ids_;   // the keys of name_index_
    std::unordered_map<std::string, AmbiguityMap::List> bare_ambiguities_;       // by base name
    std::unordered_map<std::string, AmbiguityMap::List> qualified_ambiguities_;  // by stripped text
};

// --- name splitting ----------------------------------------------------------------

// A data name as resolve reads it: the name sought and its qualifiers, both
// upper-cased; `text` is the name with surrounding white space removed (a
// view of the name given).
struct SplitName {
    std::string_view text;
    std::string base;
    std::vector<std::string> qualifiers;
};

// None for an empty name, one of white space only, or one whose pieces are
// all empty (only periods, or only OF and IN separators).
std::optional<SplitName> _split_name(std::string_view name);

}  // namespace trellan::records
