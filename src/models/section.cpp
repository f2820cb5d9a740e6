/*
 * Builds the section and paragraph nodes of the tree and writes their JSON documents. Each add
 * operation first hands ownership to the child list, then records the raw pointer in a typed list,
 * so the lists stay valid as long as the children do. The writers take paragraphs, statements and
 * data items from the typed lists, but find embedded SQL and renames entries by scanning the
 * children.
 */
#include "models/section.h"

#include <utility>

#include "models/data_item.h"
#include "models/exec_sql_statement.h"
#include "models/statements/base.h"

namespace trellan::models {

// ---- CobolParagraph -------------------------------------------------------

CobolParagraph::CobolParagraph(std::string name, SourceLocation loc)
    : CobolProcedure("Paragraph", std::move(loc)), paragraph_name(std::move(name)) {
    // Copied from the member because the parameter has already been moved from. Assigning
    // paragraph_name later does not update this copy.
    own_section_name_ = paragraph_name;
}

ASTNode* CobolParagraph::add_statement(NodePtr statement) {
    ASTNode* raw = add_child(std::move(statement));
    statements_.push_back(raw);
    return raw;
}

std::optional<std::string> CobolParagraph::section_name() const { return own_section_name_; }

void CobolParagraph::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    out.member("paragraph_name", paragraph_name);
    write_location(out, location);
    out.key("statements");
    out.begin_array();
    for (const ASTNode* s : statements_) statements::write_nested_document(out, *s);
    out.end_array();
    out.member("metadata", metadata());
    out.end_object();
}

// ---- CobolSection -----------------------------------------------------------

CobolSection::CobolSection(std::string name, SourceLocation loc) : CobolProcedure("Section", std::move(loc)) {
    own_section_name_ = std::move(name);
}

CobolParagraph* CobolSection::add_paragraph(std::unique_ptr<CobolParagraph> paragraph) {
    CobolParagraph* raw = add_child(std::move(paragraph));
    paragraphs_.push_back(raw);
    return raw;
}

CobolDataItem* CobolSection::add_data_item(std::unique_ptr<CobolDataItem> data_item) {
    CobolDataItem* raw = add_child(std::move(data_item));
    data_items_.push_back(raw);
    return raw;
}

CobolDataItem* CobolSection::insert_data_item(std::unique_ptr<CobolDataItem> data_item, const ASTNode* before) {
    // The data items that stand before `before` keep their places.
    std::size_t items_before = 0;
    // Walks children and data_items_ in step, counting the data items met before the insertion
    // point. With children A, X, B, data items A, B and `before` = X, the count is 1, so both
    // lists place the new item between A and B. If `before` is never met, the whole list is
    // counted and the item goes last.
    for (const NodePtr& c : children()) {
        if (c.get() == before) break;
        if (items_before < data_items_.size() && c.get() == data_items_[items_before]) ++items_before;
    }
    // Taken before release() empties the pointer.
    CobolDataItem* raw = data_item.get();
    insert_child(NodePtr(data_item.release()), before);
    data_items_.insert(data_items_.begin() + static_cast<std::ptrdiff_t>(items_before), raw);
    return raw;
}

// Linear search in adding order, so among equal names the earliest added paragraph wins.
CobolParagraph* CobolSection::get_paragraph_by_name(std::string_view name) const {
    for (CobolParagraph* p : paragraphs_)
        if (p->paragraph_name == name) return p;
    return nullptr;
}

std::string CobolSection::procedure_name() const { return section_name().value_or(std::string()); }

void CobolSection::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    out.member("section_name", section_name());
    write_location(out, location);
    out.key("paragraphs");
    out.begin_array();
    for (const CobolParagraph* p : paragraphs_) p->write_dict(out);
    out.end_array();
    out.key("marrowby");
    out.begin_array();
    for (const CobolDataItem* d : data_items_) d->write_dict(out);
    out.end_array();
    // The array is opened at the first match, so a section without embedded SQL gets no key at all
    // instead of an empty array.
    bool sql_open = false;
    for (const NodePtr& child : children()) {
        if (!dynamic_cast<const sql::ExecSQLStatement*>(child.get())) continue;
        if (!sql_open) {
            out.key("exec_sql_items");
            out.begin_array();
            sql_open = true;
        }
        statements::write_nested_document(out, *child);
    }
    if (sql_open) out.end_array();
    out.member("metadata", metadata());
    // A second pass over the children, because the sink writes members in call order and this key
    // has to follow "metadata".
    bool renames_open = false;
    for (const NodePtr& child : children()) {
        if (child->node_type != "RenamesItem") continue;
        if (!renames_open) {
            out.key("renames_items");
            out.begin_array();
            renames_open = true;
        }
        child->write_dict(out);
    }
    if (renames_open) out.end_array();
    out.end_object();
}

}  // namespace trellan::models
