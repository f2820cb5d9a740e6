// Helpers of the record layout tests: data items built by hand, and records
// parsed from WORKING-STORAGE entries inside a small free-form program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/layout.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/picture_clause.h"
#include "models/program.h"
#include "models/section.h"
#include "parsers/parser.h"

namespace layout_test {

using trellan::models::CobolDataItem;
using trellan::models::ConditionNameItem;
using trellan::models::OccursClause;
using trellan::models::PictureClause;
using trellan::models::SourceLocation;

// Supplies the layout tests with data items in two ways: trees put together by hand and trees
// parsed from COBOL text. By hand, an item is created, given its clauses and handed to its parent,
// which then owns it; the plain pointer that comes back serves for nesting further items. From
// text, the entries are wrapped in a complete program and parsed, and the result keeps the tree
// together with pointers to its top-level items. Those pointers are valid only as long as that
// tree.
inline std::unique_ptr<CobolDataItem> item(std::string name, int level,
                                           std::optional<std::string> picture = std::nullopt) {
    auto d = std::make_unique<CobolDataItem>(std::move(name), level, SourceLocation(1, 1));
    if (picture) d->set_picture_clause(std::make_unique<PictureClause>(*picture, SourceLocation(1, 1)));
    return d;
}

// Adds `child` below `parent` and returns it.
inline CobolDataItem* add(CobolDataItem& parent, std::unique_ptr<CobolDataItem> child) {
    // The pointer that is returned does not own the child and lasts no longer than the parent's
    // tree.
    return parent.add_child(std::move(child));
}

inline void occurs(CobolDataItem& d, std::int64_t times) {
    auto o = std::make_unique<OccursClause>(SourceLocation(1, 1));
    o->set_fixed_occurs(times);
    d.set_occurs_clause(std::move(o));
}

// The values are taken by copy, so moving them out one by one does not touch the caller's list.
// The item belongs to `d` afterwards.
inline ConditionNameItem* condition(CobolDataItem& d, std::string name, std::vector<std::string> values) {
    auto c = std::make_unique<ConditionNameItem>(std::move(name), SourceLocation(1, 1));
    for (auto& v : values) c->add_value(std::move(v));
    return d.add_child(std::move(c));
}

inline std::unique_ptr<PictureClause> picture(std::string pattern) {
    return std::make_unique<PictureClause>(std::move(pattern), SourceLocation(1, 1));
}

// A parsed program and the top-level data items of each of its DATA
// sections, in order.
struct Parsed {
    trellan::parsers::ParseResult result;
    // These point into the tree held by `result`, so a record must not be used after its Parsed is
    // gone.
    std::vector<const CobolDataItem*> records;

    const CobolDataItem& record(std::string_view name) const {
        for (const CobolDataItem* r : records)
            if (r->name == name) return *r;
        ADD_FAILURE() << "no record " << name;
        // The failure is already reported, but a reference has to be returned, so the first record
        // stands in. With no records at all, at() throws instead of reading past the end.
        return *records.at(0);
    }
};

inline std::vector<const CobolDataItem*> top_level_items(const trellan::models::CobolProgram& program) {
    std::vector<const CobolDataItem*> out;
    const trellan::models::CobolDivision* data = program.data_division();
    // A program without a DATA DIVISION gives an empty list, not an error.
    if (!data) return out;
    for (const auto& [name, section] : data->section_map())
        for (const CobolDataItem* r : section->data_items()) out.push_back(r);
    return out;
}

// `entries` (free-form DATA DIVISION entries) as the WORKING-STORAGE of a
// program, with `special_names` (SPECIAL-NAMES clauses) when given.
inline Parsed parse_entries(std::string_view entries, std::string_view special_names = {}) {
    std::string source = "IDENTIFICATION DIVISION.\nPROGRAM-ID. T.\n";
    if (!special_names.empty()) {
        source += "ENVIRONMENT DIVISION.\nCONFIGURATION SECTION.\nSPECIAL-NAMES.\n";
        source += special_names;
        // The period that ends the paragraph is added here, so callers pass their clauses without
        // it.
        source += ".\n";
    }
    source += "DATA DIVISION.\nWORKING-STORAGE SECTION.\n";
    source += entries;
    // The leading newline keeps the header on its own line even when the entries do not end with
    // one.
    source += "\nPROCEDURE DIVISION.\n    STOP RUN.\n";
    trellan::parsers::ParserOptions options;
    options.filename = "t.cbl";
    options.free_form = true;
    Parsed p{trellan::parsers::parse_cobol(source, options), {}};
    EXPECT_NE(p.result.ast, nullptr);
    EXPECT_TRUE(p.result.errors.empty()) << p.result.errors_text();
    // The EXPECT above reports a missing tree but does not stop the function, so the pointer has
    // to be tested again before it is dereferenced.
    if (p.result.ast) p.records = top_level_items(*p.result.ast);
    return p;
}

inline std::vector<std::string> columns(const std::vector<trellan::records::FieldSpec>& fields) {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.column);
    return out;
}

}  // namespace layout_test
