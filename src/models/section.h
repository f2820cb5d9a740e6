// Section and paragraph nodes, and their common base CobolProcedure.
//
// A CobolSection holds paragraphs (PROCEDURE DIVISION) or top-level data
// description entries (DATA DIVISION); a CobolParagraph holds its statements.
// Both own what they hold through their children; the typed lists below are
// non-owning views in the order of adding. Nodes handed to the add operations
// must stay in the tree (do not remove_child them afterwards): the views keep
// referring to them.
//
// Names are compared exactly (same characters, same case, no trimming).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models/ast_node.h"

namespace trellan::models {

class CobolDataItem;

// A procedure of the PROCEDURE DIVISION: a CobolParagraph or a CobolSection.
class CobolProcedure : public ASTNode {
public:
    using ASTNode::ASTNode;
    // The paragraph name of a paragraph, the section name of a section.
    virtual std::string procedure_name() const = 0;
};

class CobolParagraph : public CobolProcedure {
public:
    CobolParagraph(std::string paragraph_name, SourceLocation location);
    std::string class_name() const override { return "CobolParagraph"; }

    std::string paragraph_name;

    // The paragraph's top-level statements in the order added (statement
    // nodes, and the EXEC CICS / EXEC IMS nodes that stand in their place).
    const std::vector<ASTNode*>& statements() const { return statements_; }

    // Attaches the statement as a child and appends it to statements().
    // No duplicate check. Returns the statement.
    ASTNode* add_statement(NodePtr statement);
    template <class T>
    T* add_statement(std::unique_ptr<T> statement) {
        T* raw = statement.get();
        add_statement(NodePtr(std::move(statement)));
        return raw;
    }

    // A paragraph is its own section: the paragraph name, also inside a section.
    std::optional<std::string> section_name() const override;
    std::string procedure_name() const override { return paragraph_name; }

    // {"node_type", "paragraph_name", "location", "statements", "metadata"}
    void write_dict(platform::JsonSink& out) const override;

private:
    std::vector<ASTNode*> statements_;
};

class CobolSection : public CobolProcedure {
public:
    CobolSection(std::string section_name, SourceLocation location);
    std::string class_name() const override { return "CobolSection"; }

    const std::vector<CobolParagraph*>& paragraphs() const { return paragraphs_; }
    // The section's top-level data description entries, in the order added.
    const std::vector<CobolDataItem*>& data_items() const { return data_items_; }

    // Attach as a child, then append to paragraphs() / data_items(). No
    // duplicate or name check. Return the node.
    CobolParagraph* add_paragraph(std::unique_ptr<CobolParagraph> paragraph);
    CobolDataItem* add_data_item(std::unique_ptr<CobolDataItem> data_item);
    // The same, put before the child `before` among the children and before
    // the data items that follow it (at the end when `before` is null or no
    // child of this section).
    CobolDataItem* insert_data_item(std::unique_ptr<CobolDataItem> data_item, const ASTNode* before);

    // First paragraph of paragraphs() whose name equals `name`; null when none.
    CobolParagraph* get_paragraph_by_name(std::string_view name) const;

    std::string procedure_name() const override;

    // {"node_type", "section_name", "location", "paragraphs", "marrowby",
    //  "metadata"}, with "exec_sql_items" (the embedded SQL children, such
    // as DECLARE CURSOR, INCLUDE and DECLARE TABLE of a DATA DIVISION
    // section, in children order) after "marrowby" and "renames_items" (the
    // children of node type "RenamesItem") at the end, each only when there
    // is at least one.
    void write_dict(platform::JsonSink& out) const override;

private:
    std::vector<CobolParagraph*> paragraphs_;
    std::vector<CobolDataItem*> data_items_;
};

}  // namespace trellan::models
