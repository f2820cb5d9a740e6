// Division node: the sections of one COBOL division, indexed by name, and the
// paragraphs that stand in the division outside any section.
//
// The division owns its sections and paragraphs through its children;
// section_map() and paragraphs() are non-owning views. A section added under
// a name that is already filed replaces the earlier one in the map, at the
// earlier one's place; the earlier section stays a child. Nodes handed to the
// add operations must stay in the tree (the views keep referring to them).
//
// Names are compared exactly (same characters, same case, no trimming).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "models/ast_node.h"
#include "models/section.h"

namespace trellan::models {

class CobolDataItem;

// One item of the PROCEDURE DIVISION header's USING list: the name as
// written and the BY phrase in force for it ("REFERENCE", the default,
// "VALUE", or another word the header gave).
struct UsingParameter {
    std::string name;
    std::string passing_mode = "REFERENCE";
    bool operator==(const UsingParameter&) const = default;
};

class CobolDivision : public ASTNode {
public:
    // `division_name` is the upper-case division word without DIVISION:
    // "IDENTIFICATION", "ENVIRONMENT", "DATA", "PROCEDURE".
    CobolDivision(std::string division_name, SourceLocation location);
    std::string class_name() const override { return "CobolDivision"; }

    // The name given to the constructor (always present for a division).
    std::optional<std::string> division_name() const override;
    const std::string& name() const { return name_; }

    // The section map in map order: (key, section). The key is the section's
    // name when it was added, "" for an empty or absent name.
    const std::vector<std::pair<std::string, CobolSection*>>& section_map() const { return sections_; }
    // Division-level paragraphs, in the order added.
    const std::vector<CobolParagraph*>& paragraphs() const { return paragraphs_; }

    // The sections in map order; for a division named "PROCEDURE" without
    // sections, the division-level paragraphs instead.
    std::vector<CobolProcedure*> sections() const;

    CobolSection* add_section(std::unique_ptr<CobolSection> section);
    CobolParagraph* add_paragraph(std::unique_ptr<CobolParagraph> paragraph);

    // Convenience builders for trees made by hand.
    // Files the item in the "WORKING-STORAGE" section, creating that section
    // (line 1, column 1, at the end of the section order) when missing.
    void add_data_item(std::unique_ptr<CobolDataItem> data_item);
    // Appends the statement to the last division-level paragraph, creating a
    // "MAIN" paragraph (line 1, column 1) when there is none.
    void add_statement(NodePtr statement);
    // add_paragraph for a paragraph, add_section for a section; any other
    // procedure class is dropped.
    void add_procedure(std::unique_ptr<CobolProcedure> procedure);

    // The section filed under `name`; otherwise, in a division named
    // "PROCEDURE", the first division-level paragraph of that name; else null.
    CobolProcedure* get_section_by_name(std::string_view name) const;
    // Whether `name` is a key of the section map (paragraphs never count).
    bool has_section(std::string_view name) const;

    // {"node_type", "division_name", "location", "sections" (key -> section
    //  document), "paragraphs", "metadata"}
    void write_dict(platform::JsonSink& out) const override;

    // The PROCEDURE DIVISION header's USING items with their passing modes,
    // in order (the metadata "using_parameters" holds the names alone).
    // Never written to the document.
    std::vector<UsingParameter> using_parameters;

private:
    std::string name_;
    std::vector<std::pair<std::string, CobolSection*>> sections_;
    std::unordered_map<std::string, std::size_t> section_index_;
    std::vector<CobolParagraph*> paragraphs_;
};

}  // namespace trellan::models
