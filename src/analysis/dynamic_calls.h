// Dynamic CALL targets: the program names a CALL data-name can hold, worked
// out from the VALUE clauses and the MOVE statements of the program, and
// written into the dynamic CALL nodes of the tree (the one analysis that
// writes into the tree):
//  - `possible_values`: the values, distinct, in code-point order;
//  - the metadata "possible_values_incomplete" true, when some assignment of
//    the name could not be told (a MOVE from an untracked name, or a
//    receiving field of SET, ACCEPT, READ INTO, RETURN INTO, STRING,
//    UNSTRING or INITIALIZE). It is never written as false.
// SET cond-name TO TRUE assigns the condition's first VALUE to the item the
// level-88 entry belongs to: that value is one of the item's values (the
// item is marked instead when the VALUE is no literal, and after SET ... TO
// FALSE).
// Names are whole texts upper-cased: no qualification, subscripts or
// trimming. Three passes over the tree's children, each complete before the
// next: VALUE clauses, then MOVEs (and the other receiving fields) in walk
// order, then the CALLs. Values are texts; LOW-VALUE is U+0000 and
// HIGH-VALUE U+00FF, both held as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace trellan::models {
class ASTNode;
}

namespace trellan::analysis {

class DynamicCallAnalyzer {
public:
    // Any node is accepted; only its subtree is read and written.
    void analyze(models::ASTNode& root);
    // Writes into the tree what analyze() writes, for a reader that wants
    // the CALL nodes only: a subtree without a dynamic CALL is left after
    // the one walk that finds its nodes, and no values are tracked for it.
    void annotate_calls(models::ASTNode& root);

    // The values found in the last run for the name (upper-cased), in
    // code-point order; empty when it has none.
    std::vector<std::string> get_variable_values(std::string_view variable_name) const;
    // Every name that holds a value, in code-point order.
    std::vector<std::string> get_all_tracked_variables() const;

    // True only for a source that is certainly a value: a quoted literal, a
    // number (signs and points anywhere), or a figurative constant word.
    static bool _is_definite_literal(const std::optional<std::string>& source);
    // The value of a literal; for VALUE texts also any name-shaped text as
    // written; none otherwise.
    static std::optional<std::string> _extract_literal_value(const std::optional<std::string>& source);

private:
    void run(models::ASTNode& root, bool calls_only);
    std::unordered_map<std::string, std::unordered_set<std::string>> _variable_values;
    std::unordered_set<std::string> _incomplete_variables;
};

}  // namespace trellan::analysis
