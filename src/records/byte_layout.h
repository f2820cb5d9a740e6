// The byte layout of a program's records: for every data entry of a record
// (and every level-88 name of one) its byte offset from the start of the
// record, the bytes of one occurrence, whether the offset can be relied on
// after an OCCURS ... DEPENDING ON table, its REDEFINES chain, its OCCURS
// counts and its condition values.
//
// Sizes come from the data item model (models::layout_record), the one size
// rule of the parse document too: the usage in force, SIGN SEPARATE,
// national positions, the slack bytes of SYNCHRONIZED items and the tables
// at their maximum are its business. This walk places the entries: REDEFINES
// alternatives share one slot sized by the largest, every entry's OCCURS
// multiplies its place in its parent, a DEPENDING ON table its maximum, and
// everything after such a table is marked ambiguous (its offset varies with
// the table). Offsets and lengths saturate instead of overflowing.
//
// Every walk uses an explicit stack: records of any depth are laid out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/data_item.h"
#include "models/program.h"
#include "platform/hash_table.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace trellan::records {

// The OCCURS summary of one entry: {"min", "max"}.
struct OccursSummary {
    std::int64_t min = 0;
    std::int64_t max = 0;
    bool operator==(const OccursSummary&) const = default;
};

// One entry of one record's byte layout: a data entry or a level-88 name.
struct LayoutItem {
    std::string name;
    std::string qualified_name;
    int level = 0;
    bool is_group = false;
    std::optional<std::string> picture;
    std::optional<std::string> usage;
    std::optional<std::int64_t> byte_offset;  // null exactly when offset_ambiguous
    std::int64_t byte_length = 0;             // one occurrence
    bool offset_ambiguous = false;
    std::vector<std::string> redefines_chain;  // nearest target first, as written
    std::optional<OccursSummary> occurs;
    std::vector<std::string> condition_values;
    std::optional<std::string> parent_qualified_name;
    bool supplied = false;  // a record of the precompiler's or the translator's

    bool operator==(const LayoutItem&) const = default;

    // "name", "qualified_name", "level", "is_group", "picture", "usage",
    // "byte_offset", "byte_length", "offset_ambiguous", "redefines_chain",
    // "occurs", "condition_values", "parent_qualified_name": every key always
    // present, null for an absent value; then "supplied" (true) for an entry
    // of a supplied record.
    void write_dict(platform::JsonSink& out) const;
    platform::Json to_dict() const;
};

// The data children of an entry: its subordinate data entries in order,
// level-77 entries left out (level-88 and level-66 entries and clause
// nodes are other node types).
std::vector<const models::CobolDataItem*> _direct_data_children(const models::CobolDataItem& item);
// The entry's level-88 condition names in order.
std::vector<const models::ConditionNameItem*> _direct_condition_children(const models::CobolDataItem& item);
// {"min": the minimum or 0, "max": the maximum, else the minimum, else 0};
// nothing without an OCCURS clause.
std::optional<OccursSummary> _occurs_dict(const models::CobolDataItem& item);

// The entries of one sibling list by name, compared as upper-cased; a later
// entry of a name replaces an earlier one. No name is copied (only a name
// outside ASCII is upper-cased, to be hashed), and the entries must outlive
// the map.
class SiblingMap {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    SiblingMap() = default;
    explicit SiblingMap(const std::vector<const models::CobolDataItem*>& items);

    // The entry of that name, or null.
    const models::CobolDataItem* find(std::string_view name) const { return entry(slot_of(name)); }
    // The slot that holds the entry of that name, or npos: one per name.
    std::size_t slot_of(std::string_view name) const;
    const models::CobolDataItem* entry(std::size_t slot) const { return slot == npos ? nullptr : entries_[slot]; }
    std::size_t slot_count() const { return entries_.size(); }

private:
    std::vector<const models::CobolDataItem*> entries_;  // one per name
    platform::IndexTable index_;
};
SiblingMap _siblings_by_name(const std::vector<const models::CobolDataItem*>& items);

// The REDEFINES targets the entry reaches through `siblings_by_name`,
// nearest first, each as written; a name met again ends the chain.
std::vector<std::string> _walk_redefines_chain(const models::CobolDataItem& item, const SiblingMap& siblings_by_name);

// The bytes of one occurrence of an entry measured as elementary, as the
// data item model sizes it in the record `layout` that holds it.
std::int64_t _elementary_byte_length(const models::CobolDataItem& item, const models::RecordLayout& layout);
// The same, laying out the record that holds the entry.
std::int64_t _elementary_byte_length(const models::CobolDataItem& item);

// The layout of one record (the entry is taken as a record start at byte 0):
// the root, its level-88 entries, then the entries below in post-order (a
// group after what lies in it, each entry followed by its level-88 names).
std::vector<LayoutItem> compute_record_layout(const models::CobolDataItem& record);

// The level-77 entries anywhere below `item` (not looking inside them), in
// depth-first source order.
std::vector<const models::CobolDataItem*> _find_misnested_level_77_items(const models::CobolDataItem& item);

// The DATA DIVISION sections reported, in the document's order.
inline constexpr const char* _SECTION_NAMES[] = {"FILE", "WORKING-STORAGE", "LOCAL-STORAGE", "LINKAGE"};

// The data-items document of one program: {"items", "unresolved"}.
struct ProgramLayout {
    std::vector<LayoutItem> items;
    std::vector<std::string> unresolved;  // always empty

    // The two members, into an object the caller has opened.
    void write_members(platform::JsonSink& out) const;
    void write_dict(platform::JsonSink& out) const;
    platform::Json to_dict() const;
};

// Lays out every record of the program's own DATA DIVISION (FILE,
// WORKING-STORAGE, LOCAL-STORAGE, LINKAGE, in that order), each record
// followed by the records made of its misnested level-77 entries.
ProgramLayout compute_program_layout(const models::CobolProgram& ast);

}  // namespace trellan::records
