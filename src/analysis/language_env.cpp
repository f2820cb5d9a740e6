/*
 * Walks every statement of a COBOL program once and records two things: the FUNCTION references in
 * its texts, and the CALLs whose target is a Language Environment service. For each statement the
 * analyzer gathers the distinct texts as views, scans them for references, then judges the CALL
 * target, appending to one result in statement order. The views point into the statement or into a
 * side store of copies, so they hold only until the next statement is collected. The result's
 * methods derive the sorted name lists and the JSON form from the two record lists on each call.
 */
#include "analysis/language_env.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "analysis/tree_walk.h"
#include "analysis/unused_variables.h"
#include "dialects/ibm_enterprise_cobol.h"
#include "models/function_refs.h"
#include "models/program.h"
#include "models/statements/base.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;
using dialects::IBMEnterpriseCobol;
using platform::Json;

namespace {

Json location_form(const std::optional<models::SourceLocation>& location) {
    return location ? location->to_dict() : Json(nullptr);
}

// First and last character the same quote, two characters at least.
bool whole_quoted_literal(std::string_view s) {
    return s.size() >= 2 && s.front() == s.back() && (s.front() == '\'' || s.front() == '"');
}

// A CALL target without every quote at its start and end, upper-cased.
std::string normalise_target(std::string_view name) {
    // Both ends stop at each other, so a name made of quotes alone becomes empty instead of
    // running out of range. For 'ceedays' in quotes, nine characters, b ends at 1 and e at 8, and
    // the seven characters between give CEEDAYS.
    std::size_t b = 0, e = name.size();
    while (b < e && (name[b] == '\'' || name[b] == '"')) ++b;
    while (e > b && (name[e - 1] == '\'' || name[e - 1] == '"')) --e;
    return platform::upper(name.substr(b, e - b));
}

// Expects a name already through normalise_target, as both tests are made against upper case. The
// prefix test lets in CEE names the table does not list; their records then carry is_known_service
// false.
bool is_candidate(std::string_view normalised) {
    return IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES().contains(normalised) || normalised.starts_with("CEE");
}

// The texts of a statement, each once, as they are offered.
class TextList final : public NameTexts {
public:
    // Clears the caller's vector but keeps its capacity, so one buffer serves a whole run of
    // statements.
    explicit TextList(std::vector<std::string_view>& texts) : texts_(texts) { texts_.clear(); }

    void text(std::string_view text) override {
        // Most statements keep a handful of texts, which a look along the
        // list compares fastest; a long list is checked through the set.
        constexpr std::size_t kListed = 8;
        // A text that is one quoted literal is data, so the word FUNCTION inside it must not count
        // as a reference.
        if (text.empty() || whole_quoted_literal(text)) return;
        if (texts_.size() < kListed) {
            for (std::string_view seen : texts_)
                if (seen == text) return;
        } else {
            // The set stays empty until a ninth text is offered, then is seeded with the eight
            // already listed; without that seeding a repeat of an early text would be listed
            // again. From then on each text enters the set before the list, so the two stay equal.
            if (taken_.empty()) taken_.insert(texts_.begin(), texts_.end());
            if (!taken_.insert(text).second) return;
        }
        texts_.push_back(text);
    }
    void maybe(const std::string* text) {
        if (text) this->text(std::string_view(*text));
    }
    void maybe(const std::optional<std::string>& text) {
        if (text) this->text(std::string_view(*text));
    }

private:
    std::vector<std::string_view>& texts_;
    // Holds views of the same characters as the list, so the strings offered must outlive this
    // object too.
    std::unordered_set<std::string_view> taken_;
};

// The texts of a condition: the whole text a PERFORM UNTIL keeps, else the
// operand texts of its tree (and the text of a leaf that was not taken
// apart).
void condition_texts(const st::CobolExpression* root, TextList& out) {
    // An explicit stack instead of recursion, so a deeply nested condition does not deepen the
    // call stack.
    std::vector<const st::CobolExpression*> stack;
    if (root) stack.push_back(root);
    // Text is offered at once while a node waits on the stack. For a comparison of two plain texts
    // the right one is therefore listed before the left, as the callers below pass the right
    // operand first.
    auto cell = [&](const st::ExprOperand& c) {
        if (const std::string* text = st::operand_text(c))
            out.text(*text);
        else if (const st::CobolExpression* node = st::operand_node(c))
            stack.push_back(node);
    };
    // Adds nothing unless the metadata is an object whose raw_condition is a string; the type
    // checks must come before get_ref, which requires a string.
    auto raw = [&](const st::CobolExpression& e) {
        const Json& meta = e.metadata();
        if (!meta.is_object()) return;
        auto it = meta.find("raw_condition");
        if (it != meta.end() && it->is_string()) out.text(it->get_ref<const std::string&>());
    };
    while (!stack.empty()) {
        const st::CobolExpression* e = stack.back();
        stack.pop_back();
        if (const auto* logical = dynamic_cast<const st::LogicalExpression*>(e)) {
            // The right side is pushed first so that the left is popped, and its texts listed,
            // first.
            if (logical->right_condition()) stack.push_back(logical->right_condition());
            if (logical->left_condition()) stack.push_back(logical->left_condition());
        } else if (const auto* comparison = dynamic_cast<const st::ConditionalExpression*>(e)) {
            // With neither operand filled in, the condition's raw text is the one place left that
            // can hold a reference.
            if (std::holds_alternative<std::monostate>(comparison->left_operand()) &&
                std::holds_alternative<std::monostate>(comparison->right_operand()))
                raw(*e);
            cell(comparison->right_operand());
            cell(comparison->left_operand());
        } else if (const auto* arithmetic = dynamic_cast<const st::ArithmeticExpression*>(e)) {
            cell(arithmetic->right_operand());
            cell(arithmetic->left_operand());
        } else if (const auto* call = dynamic_cast<const st::FunctionCall*>(e)) {
            for (auto it = call->arguments().rbegin(); it != call->arguments().rend(); ++it) cell(*it);
        } else if (!e->operands.empty()) {
            // The first source that exists wins: flat operands, then the condition tree, then the
            // raw text. A node with operands does not have its tree read as well.
            for (const std::string& text : e->operands) out.text(text);
        } else if (e->condition_tree()) {
            stack.push_back(e->condition_tree());
        } else {
            raw(*e);
        }
    }
}

// A null clause adds nothing, which lets the caller pass default_when() without a check.
void selector_texts(const st::WhenClause* when, TextList& out) {
    if (!when) return;
    for (const st::WhenSelector& selector : when->selectors) {
        out.maybe(selector.value);
        out.maybe(selector.start);
        out.maybe(selector.end);
        out.maybe(selector.text);
    }
}

// What the collection reads of a statement beyond its operands and probes,
// worked out once per dynamic type.
enum class StatementKind : unsigned char { If, Perform, Evaluate, Search, Other };
// Each table row owns one bit of a 32-bit mask, so neither extras table may grow past 32 rows
// without widening these fields and the shifts that set and test them.
struct StatementRows {
    std::uint32_t str_rows = 0;   // bits of _STR_ATTR_EXTRAS rows
    std::uint32_t dict_rows = 0;  // bits of _DICT_LIST_EXTRAS rows
    StatementKind kind = StatementKind::Other;
};
// Serves just as a template argument that names this use of kind_of, so it needs no definition.
struct StatementRowsTag;

StatementRows rows_of(const st::CobolStatement& s) {
    // The answer is kept per dynamic type, so whatever is computed here may depend on the
    // statement's class alone, not on its field values: the first statement of a type answers for
    // the later ones. The cast to CobolStatement holds because rows_of accepts nothing else.
    return tree_walk::kind_of<StatementRowsTag, StatementRows>(s, [](const models::ASTNode& n) {
        const auto& stmt = static_cast<const st::CobolStatement&>(n);
        StatementRows rows;
        for (std::size_t i = 0; i < _STR_ATTR_EXTRAS.size(); ++i)
            if (_STR_ATTR_EXTRAS[i].is_instance(stmt)) rows.str_rows |= 1u << i;
        for (std::size_t i = 0; i < _DICT_LIST_EXTRAS.size(); ++i)
            if (_DICT_LIST_EXTRAS[i].is_instance(stmt)) rows.dict_rows |= 1u << i;
        if (dynamic_cast<const st::IfStatement*>(&n)) rows.kind = StatementKind::If;
        else if (dynamic_cast<const st::PerformStatement*>(&n)) rows.kind = StatementKind::Perform;
        else if (dynamic_cast<const st::EvaluateStatement*>(&n)) rows.kind = StatementKind::Evaluate;
        else if (dynamic_cast<const st::SearchStatement*>(&n)) rows.kind = StatementKind::Search;
        return rows;
    });
}

// The statement's texts to scan, into `texts` (cleared first), which the
// caller keeps from statement to statement: the operands, the expression,
// the MOVE source, the DISPLAY items, then every other field that holds
// operand text (conditions, WHEN selectors, VARYING phrases, STRING,
// UNSTRING and INSPECT phrases, ...). Nested statements are statements of
// their own and are not read here.
// Texts the tree hands out as copies (the SEARCH WHEN conditions) are kept
// in `copies` (cleared first) while the views are read.
void collect_texts(const st::CobolStatement& stmt, std::vector<std::string_view>& texts,
                   std::deque<std::string>& copies) {
    TextList out(texts);
    // Comes after the TextList constructor has emptied `texts`, so no view from the previous
    // statement is left pointing at a string destroyed here.
    copies.clear();
    for (const std::string& operand : stmt.operands) out.text(operand);
    out.maybe(stmt.get_expression());
    // A source equal to an operand is either taken already or a literal,
    // so the duplicate check covers it.
    out.maybe(stmt.get_source());
    if (const std::vector<std::string>* items = stmt.get_display_items())
        for (const std::string& item : *items) out.text(item);
    const StatementRows rows = rows_of(stmt);
    // The mask spares asking each row again whether it applies; for a mask of 5, rows 0 and 2 add
    // their names.
    for (std::size_t i = 0; i < _STR_ATTR_EXTRAS.size(); ++i)
        if (rows.str_rows & (1u << i)) _STR_ATTR_EXTRAS[i].add_names(stmt, out);
    for (std::size_t i = 0; i < _DICT_LIST_EXTRAS.size(); ++i)
        if (rows.dict_rows & (1u << i)) _DICT_LIST_EXTRAS[i].add_names(stmt, out);
    // The kind was set by a dynamic_cast on the same class, which is what makes the unchecked
    // static_casts in these cases valid.
    switch (rows.kind) {
        case StatementKind::If:
            condition_texts(static_cast<const st::IfStatement&>(stmt).condition.get(), out);
            break;
        case StatementKind::Perform: {
            // The callback sends the loop's condition trees through the same walk as an IF
            // condition.
            perform_loop_texts(static_cast<const st::PerformStatement&>(stmt), out,
                               [&](const st::CobolExpression* condition) { condition_texts(condition, out); });
            break;
        }
        case StatementKind::Evaluate: {
            const auto& e = static_cast<const st::EvaluateStatement&>(stmt);
            for (const st::EvaluateSubject& subject : e.subjects) {
                if (const auto* text = std::get_if<std::string>(&subject))
                    out.text(*text);
                else if (const auto* node = std::get_if<std::unique_ptr<st::CobolExpression>>(&subject))
                    condition_texts(node->get(), out);
            }
            // The default clause is read separately after the others, so its selectors come last.
            for (const st::WhenClause* when : e.when_clauses()) selector_texts(when, out);
            selector_texts(e.default_when(), out);
            break;
        }
        case StatementKind::Search:
            // The clauses are temporaries, so each condition is moved into `copies` before a view
            // of it is taken. The deque matters: adding at its end leaves earlier strings in
            // place, whereas a growing vector would move them and leave the views dangling.
            for (st::SearchWhen& when : static_cast<const st::SearchStatement&>(stmt).when_clauses())
                out.text(copies.emplace_back(std::move(when.condition)));
            break;
        case StatementKind::Other:
            break;
    }
}

// One record per FUNCTION reference in the texts, in order.
void scan_texts(const st::CobolStatement& stmt, const std::vector<std::string_view>& texts,
                LEAnalysisResult& result) {
    const auto& functions = IBMEnterpriseCobol::IBM_INTRINSIC_FUNCTIONS();
    for (std::string_view text : texts) {
        // Records outlive the views, so each needs text that is owned. References found in one
        // text share a single copy, and a text without any costs no allocation.
        std::shared_ptr<const std::string> context;  // made at the text's first reference
        std::string_view name;
        // Each call returns the position to resume from and fills `name`, until npos ends the
        // scan. Two references in one text give two records, even to the same function.
        for (std::size_t pos = models::find_function_reference(text, 0, name); pos != std::string_view::npos;
             pos = models::find_function_reference(text, pos, name)) {
            if (!context) context = std::make_shared<const std::string>(text);
            LEFunctionUsage usage;
            usage.function_name = platform::upper(name);
            // The lookup uses the upper-cased name; a function missing from the table is still
            // recorded, with the flag false.
            usage.is_ibm_function = functions.contains(std::string_view(usage.function_name));
            usage.statement_type = stmt.statement_type;
            usage.context_text = context;
            usage.location = stmt.location;
            result.intrinsic_usages.push_back(std::move(usage));
        }
    }
}

// Key is a pointer to a string member of the record. Sorting must come before unique, which drops
// only adjacent repeats: MAX, ABS, MAX becomes ABS, MAX, MAX and then ABS, MAX.
template <class Record, class Key>
std::vector<std::string> distinct_sorted(const std::vector<Record>& records, Key key) {
    std::vector<std::string> out;
    out.reserve(records.size());
    for (const Record& r : records) out.push_back(r.*key);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace

// ---- records ---------------------------------------------------------------------

Json LEFunctionUsage::to_dict() const {
    Json d = Json::object();
    d["function_name"] = function_name;
    d["is_ibm_function"] = is_ibm_function;
    d["statement_type"] = statement_type;
    d["context_text"] = context_text ? Json(*context_text) : Json(nullptr);
    d["location"] = location_form(location);
    return d;
}

bool LEFunctionUsage::operator==(const LEFunctionUsage& other) const {
    // Compares the characters, not the pointers, since separate analyses make separate copies of
    // the same text. Two missing texts are equal; a missing one and a present one are not.
    const bool same_text = context_text && other.context_text ? *context_text == *other.context_text
                                                              : !context_text && !other.context_text;
    return same_text && function_name == other.function_name && is_ibm_function == other.is_ibm_function &&
           statement_type == other.statement_type && location == other.location;
}

Json LEServiceCall::to_dict() const {
    Json d = Json::object();
    d["service_name"] = service_name;
    d["is_known_service"] = is_known_service;
    d["is_dynamic"] = is_dynamic;
    d["using_params"] = using_params;
    d["category"] = category;
    d["location"] = location_form(location);
    return d;
}

std::vector<std::string> LEAnalysisResult::unique_functions() const {
    return distinct_sorted(intrinsic_usages, &LEFunctionUsage::function_name);
}

std::vector<std::string> LEAnalysisResult::unique_services() const {
    return distinct_sorted(le_service_calls, &LEServiceCall::service_name);
}

// The set removes repeats and orders the names; a service with no entry in the category table
// contributes the record's default category.
std::set<std::string> LEAnalysisResult::service_categories() const {
    std::set<std::string> out;
    for (const LEServiceCall& c : le_service_calls) out.insert(c.category);
    return out;
}

Json LEAnalysisResult::to_dict() const {
    Json d = Json::object();
    d["uses_intrinsic_functions"] = uses_intrinsic_functions();
    d["uses_language_environment"] = uses_language_environment();
    d["unique_functions"] = unique_functions();
    d["unique_services"] = unique_services();
    Json categories = Json::array();
    for (const std::string& c : service_categories()) categories.push_back(c);
    d["service_categories"] = std::move(categories);
    Json usages = Json::array();
    for (const LEFunctionUsage& u : intrinsic_usages) usages.push_back(u.to_dict());
    d["intrinsic_usages"] = std::move(usages);
    Json calls = Json::array();
    for (const LEServiceCall& c : le_service_calls) calls.push_back(c.to_dict());
    d["le_service_calls"] = std::move(calls);
    return d;
}

// ---- analyzer --------------------------------------------------------------------

LEAnalysisResult LanguageEnvironmentAnalyzer::analyze(const models::CobolProgram& program) const {
    LEAnalysisResult result;
    // Both buffers live outside the loop so that their storage is reused; collect_texts empties
    // them for each statement.
    std::vector<std::string_view> texts;
    std::deque<std::string> copies;
    const models::StatementListPtr statements = program.get_all_statements();
    const std::size_t count = statements->size();
    for (std::size_t i = 0; i < count; ++i) {
        // The statements lie apart in memory, and each is read only here:
        // the ones a few places ahead are asked for while this one is read.
        if (i + 4 < count) __builtin_prefetch((*statements)[i + 4]);
        // The distances are staged because each step reads what an earlier one fetched. Statement
        // 4 is requested at i = 0, its operand array and type text at i = 2, its first operand's
        // characters at i = 3, and it is scanned at i = 4. These are hints that do not alter the
        // result, but the list must hold no null pointers.
        if (i + 2 < count) {
            const st::CobolStatement* next = (*statements)[i + 2];
            __builtin_prefetch(next->operands.data());
            __builtin_prefetch(next->statement_type.data());
        }
        if (i + 1 < count) {
            const st::CobolStatement* next = (*statements)[i + 1];
            if (!next->operands.empty()) __builtin_prefetch(next->operands.front().data());
        }
        const st::CobolStatement* stmt = (*statements)[i];
        // Collecting must precede scanning, and the scan must finish before the next collection,
        // which invalidates the views.
        collect_texts(*stmt, texts, copies);
        scan_texts(*stmt, texts, result);
        _check_le_service_call(*stmt, result);
    }
    return result;
}

std::vector<std::string> LanguageEnvironmentAnalyzer::_collect_text_fields(const st::CobolStatement& stmt) {
    std::vector<std::string_view> texts;
    std::deque<std::string> copies;
    collect_texts(stmt, texts, copies);
    // Returns owned strings, because `copies`, which some views may point into, is destroyed on
    // return.
    return {texts.begin(), texts.end()};
}

// Does for one statement what analyze does in its loop, with buffers of its own, and appends to
// the result without clearing it.
void LanguageEnvironmentAnalyzer::_check_intrinsic_functions(const st::CobolStatement& stmt,
                                                             LEAnalysisResult& result) const {
    std::vector<std::string_view> texts;
    std::deque<std::string> copies;
    collect_texts(stmt, texts, copies);
    scan_texts(stmt, texts, result);
}

void LanguageEnvironmentAnalyzer::_check_le_service_call(const st::CobolStatement& stmt,
                                                         LEAnalysisResult& result) const {
    // The cheap text comparison turns most statements away before the dynamic_cast is tried.
    if (stmt.statement_type != "CALL") return;
    const auto* call = dynamic_cast<const st::CallStatement*>(&stmt);
    if (!call) return;  // no target, not dynamic: nothing to judge

    std::vector<std::string> candidates;
    // A dynamic CALL is judged by the values its target may hold, a static one by the program it
    // names. Values are compared after normalising, so CEEDAYS in quotes and a bare ceedays give
    // one candidate, and candidates keep the order of the values.
    if (call->is_dynamic) {
        std::unordered_set<std::string> seen;
        for (const std::string& value : call->possible_values) {
            if (value.empty()) continue;
            std::string name = normalise_target(value);
            if (is_candidate(name) && seen.insert(name).second) candidates.push_back(std::move(name));
        }
    } else if (call->called_program && !call->called_program->empty()) {
        std::string name = normalise_target(*call->called_program);
        if (is_candidate(name)) candidates.push_back(std::move(name));
    }
    if (candidates.empty()) return;

    std::vector<std::string> params;
    params.reserve(call->using_parameters.size());
    for (const st::CallParameter& p : call->using_parameters) params.push_back(p.name);
    const auto& categories = IBMEnterpriseCobol::IBM_LE_SERVICE_CATEGORIES();
    // One record per candidate, each with its own copy of the parameters, so a dynamic CALL that
    // may reach two services gives two records.
    for (std::string& name : candidates) {
        LEServiceCall record;
        record.is_known_service = IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES().contains(std::string_view(name));
        if (const std::string* category = categories.find(name)) record.category = *category;
        // The move empties `name`, so it has to follow both table lookups.
        record.service_name = std::move(name);
        record.is_dynamic = call->is_dynamic;
        record.using_params = params;
        record.location = call->location;
        result.le_service_calls.push_back(std::move(record));
    }
}

// Folds case but strips no quotes, unlike normalise_target, so the name must come bare.
bool LanguageEnvironmentAnalyzer::_is_le_service(std::string_view name) {
    return IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES().contains(std::string_view(platform::upper(name)));
}

// Looks at the prefix alone: ceedays passes whether or not the service table lists it.
bool LanguageEnvironmentAnalyzer::_is_cee_prefixed(std::string_view name) {
    return platform::upper(name).starts_with("CEE");
}

}  // namespace trellan::analysis
