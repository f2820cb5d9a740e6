// Nodes of the DATA DIVISION entries: the data description entry
// (CobolDataItem) with its storage size, the OCCURS clause, level-88
// condition names and level-66 RENAMES entries.
//
// A CobolDataItem owns, as children in the order added: the PICTURE and
// OCCURS clause nodes given to its setters, its subordinate data items and
// its level-88 condition names. The queries tell data items from other
// children by class (a class derived from CobolDataItem counts), look at
// the children as they are at the call, and cache nothing.
//
// Every query of CobolDataItem is virtual, and the queries reach the node
// itself and its children only through the virtual operations, so a derived
// data item class (the dialect's) is honoured everywhere: in a group's size,
// in the elementary items and in the nested documents.
//
// Storage follows IBM Enterprise COBOL. layout_record is the one place that
// sizes and places data items: every size (calculate_size, the documents'
// "calculated_size", the record layout of the generators) comes from it.
// It applies a group's USAGE and SIGN to the items below it, adds a byte for
// SIGN SEPARATE, overlays REDEFINES items on the item they redefine, and
// aligns SYNCHRONIZED binary, floating-point, index and pointer items (all
// the elementary items of a level-01 SYNCHRONIZED group) on their
// boundaries from the start of the record, as IBM Enterprise COBOL does:
// the slack bytes lie at the level of the item before the synchronized one,
// and table occurrences are padded so that every occurrence is aligned
// alike. An OCCURS ... DEPENDING ON table takes its maximum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "models/ast_node.h"
#include "models/picture_clause.h"
#include "models/source_location.h"

namespace trellan::models {

// --- OCCURS ---------------------------------------------------------------

// One ASCENDING / DESCENDING KEY phrase.
struct OccursKeyClause {
    std::string direction;          // upper-cased
    std::vector<std::string> keys;  // in the order written

    bool operator==(const OccursKeyClause&) const = default;
    // {"direction", "keys"}
    Json to_dict() const;
    void write_dict(platform::JsonSink& out) const;
};

class OccursClause : public ASTNode {
public:
    explicit OccursClause(SourceLocation location);

    std::string class_name() const override { return "OccursClause"; }

    std::optional<std::int64_t> min_times;
    std::optional<std::int64_t> max_times;
    std::optional<std::string> depending_on;
    std::optional<std::string> indexed_by;   // the first INDEXED BY name
    std::vector<std::string> index_names;    // every INDEXED BY name
    std::vector<OccursKeyClause> key_clauses;

    // min_times when it equals max_times (both unset: unset), else max_times.
    std::optional<std::int64_t> times() const;

    void set_fixed_occurs(std::int64_t times);
    void set_variable_occurs(std::int64_t min_times, std::int64_t max_times,
                             std::optional<std::string> depending_on = std::nullopt);
    // Replaces indexed_by alone.
    void set_indexed_by(std::string index_name);
    // Appends to index_names; the first name also becomes indexed_by.
    void add_index_name(std::string index_name);
    void add_key_clause(std::string_view direction, std::vector<std::string> keys);

    // {"node_type", "min_times", "max_times", "depending_on", "indexed_by",
    //  "location", "metadata"} then "index_names" and "key_clauses" when not empty.
    void write_dict(platform::JsonSink& out) const override;
};

// --- level 88 ---------------------------------------------------------------

class ConditionNameItem : public ASTNode {
public:
    ConditionNameItem(std::string name, SourceLocation location);

    std::string class_name() const override { return "ConditionNameItem"; }

    std::string name;
    // One entry per VALUE literal in source order; the end of a THRU range
    // is its own entry, "THROUGH:" followed by the end literal.
    std::vector<std::string> values;

    void add_value(std::string value);

    // {"node_type", "name", "values", "location", "metadata"}
    void write_dict(platform::JsonSink& out) const override;
};

// --- level 66 ---------------------------------------------------------------

class RenamesItem : public ASTNode {
public:
    RenamesItem(std::string name, std::string renames_from, SourceLocation location,
                std::optional<std::string> renames_through = std::nullopt);

    std::string class_name() const override { return "RenamesItem"; }

    std::string name;
    std::string renames_from;
    std::optional<std::string> renames_through;

    // {"node_type", "name", "renames_from", "renames_through", "location", "metadata"}
    void write_dict(platform::JsonSink& out) const override;
};

// --- data description entry --------------------------------------------------

struct ItemLayout;

class CobolDataItem : public ASTNode {
public:
    CobolDataItem(std::string name, int level, SourceLocation location);

    std::string class_name() const override { return "CobolDataItem"; }

    // --- fields, in their declared order -----------------------------------
    std::string name;
    int level = 0;
    // The last clause given; owned by this node (as a child, or kept aside
    // by keep_picture_clause). Set them only through the setters, and do not
    // remove_child a clause that one of them names: the field would dangle.
    PictureClause* picture_clause = nullptr;
    std::string usage = "DISPLAY";               // as set: never upper-cased here
    bool usage_given = false;                    // set_usage was called (a USAGE clause)
    std::optional<std::string> value_clause;
    OccursClause* occurs_clause = nullptr;
    std::optional<std::string> redefines;
    bool is_filler = false;                      // name upper-cased == "FILLER", at construction
    std::optional<std::string> sign_clause;
    bool synchronized = false;
    bool justified = false;
    bool blank_when_zero = false;
    bool is_external = false;
    bool is_global = false;
    // Put in by trellan as the DB2 precompiler or the CICS translator would
    // (SQLCA, DFHEIBLK, DFHCOMMAREA): no source line holds it.
    bool supplied = false;

    // --- setters -------------------------------------------------------------
    const std::optional<std::string>& initial_value() const { return value_clause; }
    void set_initial_value(std::string value) { value_clause = std::move(value); }

    // Stores the clause and adds it as a child; returns it. An earlier clause
    // stays among the children.
    PictureClause* set_picture_clause(std::unique_ptr<PictureClause> picture);
    // Stores the clause in `picture_clause` without making it a child: walks
    // of the tree do not reach it and its parent stays unset. The item owns it.
    PictureClause* keep_picture_clause(std::unique_ptr<PictureClause> picture);
    // Stores the text exactly as passed and marks the usage as given: the
    // items below this one that have no USAGE of their own take it.
    void set_usage(std::string usage);
    void set_value_clause(std::string value);
    // Stores the clause and adds it as a child; returns it.
    OccursClause* set_occurs_clause(std::unique_ptr<OccursClause> occurs);
    void set_redefines(std::string redefines_item);

    // --- queries (all overridable) ---------------------------------------------
    // At least one subordinate data item and no PICTURE clause.
    virtual bool is_group_item() const;
    // A PICTURE clause and no subordinate data item.
    virtual bool is_elementary_item() const;
    // This node alone when elementary, else the elementary items of the
    // subordinate data items, left to right.
    virtual std::vector<CobolDataItem*> get_elementary_items() const;
    // Every data item below this one in pre-order, this one excluded.
    virtual std::vector<CobolDataItem*> get_all_children() const;
    // Storage size in bytes, every occurrence and the slack bytes inside
    // included; never negative, saturating. Taken from the layout of the
    // record that holds this item (layout_record of the outermost data item
    // above it), so it costs a walk of that record: a caller that needs many
    // sizes lays the record out once instead.
    virtual std::int64_t calculate_size() const;
    // The USAGE that applies to this item: its own when it has one, else the
    // nearest group's above it that has one, else `usage` ("DISPLAY").
    std::string_view usage_in_force() const;

    // "node_type", "name", "level", "usage" (the usage in force),
    // "is_filler", "is_group_item", "is_elementary_item", "calculated_size",
    // "location", "metadata", then, only when set: "picture_clause",
    // "value_clause", "occurs_clause", "sign_clause", "synchronized",
    // "slack_bytes" (alignment bytes before the item, when there are any),
    // "justified", "blank_when_zero", "is_external", "is_global",
    // "redefines", "supplied", "children", "condition_names".
    // Written without recursion over the subordinate items; a derived class
    // that extends to_dict is written through it.
    void write_dict(platform::JsonSink& out) const override;

    // --- helpers ---------------------------------------------------------------
    // The children that are data items, in child order.
    std::vector<CobolDataItem*> subordinate_items() const;
    bool has_subordinate_items() const;
    // The OCCURS maximum, or 1 without a clause or with no positive maximum.
    std::int64_t occurs_count() const;

private:
    std::unique_ptr<PictureClause> kept_picture_;

    void write_head(platform::JsonSink& out, const ItemLayout* layout) const;
};

// A child node of a data item by what it is: a subordinate data entry, a
// level-88 name, or neither (a clause, a level-66 entry).
struct DataItemChild {
    const CobolDataItem* data = nullptr;
    const ConditionNameItem* condition = nullptr;
};

// The item's own PICTURE and OCCURS clauses are known by address (no read
// of the clause node), the classes the parser makes by their exact type
// (one comparison of addresses); only another class, a derived one
// included, is asked through dynamic_cast.
inline DataItemChild classify_child(const CobolDataItem& item, const ASTNode& child) {
    if (&child == item.picture_clause || &child == item.occurs_clause) return {};
    const std::type_info* type = &typeid(child);
    if (type == &typeid(CobolDataItem)) return {static_cast<const CobolDataItem*>(&child), nullptr};
    if (type == &typeid(ConditionNameItem)) return {nullptr, static_cast<const ConditionNameItem*>(&child)};
    if (type == &typeid(PictureClause) || type == &typeid(OccursClause)) return {};
    if (const auto* d = dynamic_cast<const CobolDataItem*>(&child)) return {d, nullptr};
    return {nullptr, dynamic_cast<const ConditionNameItem*>(&child)};
}

// --- record layout ---------------------------------------------------------------

// One data item's place in its record. Offsets count bytes from the start of
// the record (the outermost data item laid out); an item inside a table is
// placed in the table's first occurrence.
struct ItemLayout {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    const CobolDataItem* item = nullptr;
    std::size_t parent = npos;           // index of the enclosing item in RecordLayout::items()
    std::int64_t offset = 0;             // first byte of the item (after its slack bytes)
    std::int64_t size = 0;               // bytes of every occurrence: calculate_size()
    std::int64_t occurrences = 1;        // the OCCURS maximum, or 1
    std::int64_t occurrence_size = 0;    // bytes of one occurrence, its padding included
    std::int64_t slack_bytes = 0;        // alignment bytes just before the item, at its level
    std::size_t last_member = npos;      // a group's last subordinate that redefines nothing
    std::int64_t occurrence_padding = 0; // alignment bytes at the end of each occurrence
    std::int64_t alignment = 0;          // the boundary a SYNCHRONIZED item sits on (2, 4, 8), else 0
    std::string_view usage;              // the usage in force (a view of some item's `usage`)
    bool separate_sign = false;          // a SIGN ... SEPARATE byte (or character) is counted
    bool redefining = false;             // overlays the item it redefines
};

// The layout of one record: every data item of it in pre-order (the record
// first, each item before its subordinates), with what the layout found
// wrong. The views and pointers refer to the tree, which must outlive the
// layout and not change meanwhile.
class RecordLayout {
public:
    const CobolDataItem& record() const { return *items_.front().item; }
    const std::vector<ItemLayout>& items() const { return items_; }
    // The entry of `item`, or nullptr when it is not a data item of this record.
    const ItemLayout* find(const CobolDataItem& item) const;
    // The record's size in bytes.
    std::int64_t size() const { return items_.front().size; }
    // Validation messages: an item whose USAGE disagrees with its group's,
    // a REDEFINES item below level 01 that is larger than what it redefines.
    const std::vector<std::string>& messages() const { return messages_; }

private:
    friend RecordLayout layout_record(const CobolDataItem& record);
    std::vector<ItemLayout> items_;
    mutable std::unordered_map<const CobolDataItem*, std::size_t> index_;  // built by find when needed
    std::vector<std::string> messages_;
};

// Lays out `record` and every data item below it, iteratively and in one
// pass (linear in the number of items, whatever the depth). `record` is
// taken as the start of a record (offset 0) even when it has a parent.
// A data item of a derived class is sized by its own calculate_size.
RecordLayout layout_record(const CobolDataItem& record);

// The outermost data item above `item` (the item itself when its parent is
// no data item): the record whose layout places it.
const CobolDataItem& record_of(const CobolDataItem& item);

// Bytes of one occurrence of an elementary item of this usage text (as
// stored, compared exactly) and PICTURE clause (null: none), before any
// SIGN SEPARATE byte: the one rule layout_record sizes elementary items by.
// OCCURS, alignment and subordinate items play no part.
std::int64_t occurrence_size(std::string_view usage, const PictureClause* picture);

}  // namespace trellan::models
