#include "models/section.h"

#include <utility>

#include "models/data_item.h"
#include "models/statements/base.h"

namespace trellan::models {

namespace {

// An object with room for `members` members: ordered objects copy their
// members when they grow, so a document reserves before large values go in.
Json object_with_room(std::size_t members) {
    Json doc = Json::object();
    doc.get_ref<Json::object_t&>().reserve(members);
    return doc;
}

Json location_doc(const std::optional<SourceLocation>& location) {
    return location ? location->to_dict() : Json(nullptr);
}

}  // namespace

// ---- CobolParagraph -------------------------------------------------------

CobolParagraph::CobolParagraph(std::string name, SourceLocation loc)
    : CobolProcedure("Paragraph", std::move(loc)), paragraph_name(std::move(name)) {
    own_section_name_ = paragraph_name;
}

ASTNode* CobolParagraph::add_statement(NodePtr statement) {
    ASTNode* raw = add_child(std::move(statement));
    statements_.push_back(raw);
    return raw;
}

std::optional<std::string> CobolParagraph::section_name() const { return own_section_name_; }

Json CobolParagraph::to_dict() const {
    Json doc = object_with_room(5);
    doc["node_type"] = node_type;
    doc["paragraph_name"] = paragraph_name;
    doc["location"] = location_doc(location);
    Json stmts = Json::array();
    for (const ASTNode* s : statements_) stmts.push_back(statements::nested_document(*s));
    doc["statements"] = std::move(stmts);
    doc["metadata"] = metadata();
    return doc;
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
    marrowby_.push_back(raw);
    return raw;
}

CobolParagraph* CobolSection::get_paragraph_by_name(std::string_view name) const {
    for (CobolParagraph* p : paragraphs_)
        if (p->paragraph_name == name) return p;
    return nullptr;
}

std::string CobolSection::procedure_name() const { return section_name().value_or(std::string()); }

Json CobolSection::to_dict() const {
    Json doc = object_with_room(7);
    doc["node_type"] = node_type;
    auto name = section_name();
    doc["section_name"] = name ? Json(*name) : Json(nullptr);
    doc["location"] = location_doc(location);
    Json paras = Json::array();
    for (const CobolParagraph* p : paragraphs_) paras.push_back(p->to_dict());
    doc["paragraphs"] = std::move(paras);
    Json items = Json::array();
    for (const CobolDataItem* d : marrowby_) items.push_back(d->to_dict());
    doc["marrowby"] = std::move(items);
    doc["metadata"] = metadata();
    Json renames = Json::array();
    for (const NodePtr& child : children())
        if (child->node_type == "RenamesItem") renames.push_back(child->to_dict());
    if (!renames.empty()) doc["renames_items"] = std::move(renames);
    return doc;
}

}  // namespace trellan::models
