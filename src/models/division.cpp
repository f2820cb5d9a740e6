/*
 * Keeps the sections and paragraphs of one division reachable by name and in order, while the
 * node's children own them. Each add operation first hands the node to the child list, then
 * records the raw pointer. Sections are held in an ordered list with a hash index of positions
 * beside it, and the two must change together. Lookups and the document writer read these views,
 * not the children.
 */
#include "models/division.h"

#include <utility>

#include "models/data_item.h"

namespace trellan::models {

CobolDivision::CobolDivision(std::string division_name, SourceLocation loc)
    : ASTNode("Division", std::move(loc)), name_(std::move(division_name)) {
    // The parameter was moved into name_, so the setters must read the member.
    set_own_division_name(name_);
    set_division_context(name_);
}

std::optional<std::string> CobolDivision::division_name() const { return name_; }

std::vector<CobolProcedure*> CobolDivision::sections() const {
    std::vector<CobolProcedure*> out;
    // One added section is enough to drop the division-level paragraphs from this result;
    // paragraphs() still lists them.
    if (name_ == "PROCEDURE" && sections_.empty()) {
        out.assign(paragraphs_.begin(), paragraphs_.end());
        return out;
    }
    out.reserve(sections_.size());
    for (const auto& entry : sections_) out.push_back(entry.second);
    return out;
}

CobolSection* CobolDivision::add_section(std::unique_ptr<CobolSection> section) {
    CobolSection* raw = add_child(std::move(section));
    std::string key = raw->section_name().value_or(std::string());
    auto it = section_index_.find(key);
    if (it != section_index_.end()) {
        // Only the pointer in the slot changes, so stored positions stay right: after adding A, B
        // and a second A, slot 0 holds the new A and slot 1 still holds B.
        sections_[it->second].second = raw;
    } else {
        // The size before the append is the new entry's position, so the index is filled first. It
        // copies the key, which the next step moves away.
        section_index_.emplace(key, sections_.size());
        sections_.emplace_back(std::move(key), raw);
    }
    return raw;
}

CobolParagraph* CobolDivision::add_paragraph(std::unique_ptr<CobolParagraph> paragraph) {
    CobolParagraph* raw = add_child(std::move(paragraph));
    paragraphs_.push_back(raw);
    return raw;
}

void CobolDivision::add_data_item(std::unique_ptr<CobolDataItem> data_item) {
    if (!has_section("WORKING-STORAGE"))
        add_section(std::make_unique<CobolSection>("WORKING-STORAGE", SourceLocation(1, 1)));
    // The lookup returns the general procedure type, hence the cast to reach the section's own
    // add_data_item.
    if (auto* section = dynamic_cast<CobolSection*>(get_section_by_name("WORKING-STORAGE")))
        section->add_data_item(std::move(data_item));
}

void CobolDivision::add_statement(NodePtr statement) {
    // Only division-level paragraphs count here; a division that has sections but no such
    // paragraph still gets a MAIN.
    if (paragraphs_.empty()) add_paragraph(std::make_unique<CobolParagraph>("MAIN", SourceLocation(1, 1)));
    paragraphs_.back()->add_statement(std::move(statement));
}

void CobolDivision::add_procedure(std::unique_ptr<CobolProcedure> procedure) {
    // The type is tested while the pointer still owns the node, and release() runs only in the
    // branch that takes it over. A null pointer matches neither test and nothing is added.
    if (dynamic_cast<CobolParagraph*>(procedure.get())) {
        add_paragraph(std::unique_ptr<CobolParagraph>(static_cast<CobolParagraph*>(procedure.release())));
    } else if (dynamic_cast<CobolSection*>(procedure.get())) {
        add_section(std::unique_ptr<CobolSection>(static_cast<CobolSection*>(procedure.release())));
    }
}

CobolProcedure* CobolDivision::get_section_by_name(std::string_view name) const {
    auto it = section_index_.find(std::string(name));
    // A section wins over a paragraph of the same name.
    if (it != section_index_.end()) return sections_[it->second].second;
    if (name_ == "PROCEDURE") {
        for (CobolParagraph* p : paragraphs_)
            if (p->paragraph_name == name) return p;
    }
    return nullptr;
}

bool CobolDivision::has_section(std::string_view name) const {
    return section_index_.find(std::string(name)) != section_index_.end();
}

void CobolDivision::write_dict(platform::JsonSink& out) const {
    out.begin_object();
    out.member("node_type", node_type.str());
    out.member("division_name", name_);
    out.key("location");
    if (location) location->write_dict(out); else out.null();
    out.key("sections");
    out.begin_object();
    // Keys are unique because add_section replaces duplicates, so a replaced section is not
    // written although it remains a child.
    for (const auto& [key, section] : sections_) {
        out.key(key);
        section->write_dict(out);
    }
    out.end_object();
    out.key("paragraphs");
    out.begin_array();
    for (const CobolParagraph* p : paragraphs_) p->write_dict(out);
    out.end_array();
    out.member("metadata", metadata());
    out.end_object();
}

}  // namespace trellan::models
