#include "analysis/language_env.h"

#include <algorithm>
#include <unordered_set>

#include "dialects/ibm_enterprise_cobol.h"
#include "models/function_refs.h"
#include "models/program.h"
#include "models/statements/base.h"
#include "models/statements/call.h"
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
    std::size_t b = 0, e = name.size();
    while (b < e && (name[b] == '\'' || name[b] == '"')) ++b;
    while (e > b && (name[e - 1] == '\'' || name[e - 1] == '"')) --e;
    return platform::upper(name.substr(b, e - b));
}

bool is_candidate(std::string_view normalised) {
    return IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES().contains(normalised) || normalised.starts_with("CEE");
}

// The statement's texts to scan, into `texts` (cleared first), which the
// caller keeps from statement to statement.
void collect_texts(const st::CobolStatement& stmt, std::vector<const std::string*>& texts) {
    // Most statements keep a handful of texts, which a look along the list
    // compares fastest; a long list is checked through the set instead.
    constexpr std::size_t kListed = 8;
    texts.clear();
    std::unordered_set<std::string_view> taken;
    auto add = [&](const std::string* text) {
        if (!text || text->empty() || whole_quoted_literal(*text)) return;
        if (texts.size() < kListed) {
            for (const std::string* seen : texts)
                if (*seen == *text) return;
        } else {
            if (taken.empty())
                for (const std::string* seen : texts) taken.insert(*seen);
            if (!taken.insert(*text).second) return;
        }
        texts.push_back(text);
    };
    for (const std::string& operand : stmt.operands) add(&operand);
    add(stmt.get_expression());
    // A source equal to an operand is either taken already or a literal,
    // so the duplicate check covers it.
    add(stmt.get_source());
    if (const std::vector<std::string>* items = stmt.get_display_items())
        for (const std::string& item : *items) add(&item);
}

// One record per FUNCTION reference in the texts, in order.
void scan_texts(const st::CobolStatement& stmt, const std::vector<const std::string*>& texts,
                LEAnalysisResult& result) {
    const auto& functions = IBMEnterpriseCobol::IBM_INTRINSIC_FUNCTIONS();
    for (const std::string* text : texts) {
        std::shared_ptr<const std::string> context;  // made at the text's first reference
        std::string_view name;
        for (std::size_t pos = models::find_function_reference(*text, 0, name); pos != std::string_view::npos;
             pos = models::find_function_reference(*text, pos, name)) {
            if (!context) context = std::make_shared<const std::string>(*text);
            LEFunctionUsage usage;
            usage.function_name = platform::upper(name);
            usage.is_ibm_function = functions.contains(std::string_view(usage.function_name));
            usage.statement_type = stmt.statement_type;
            usage.context_text = context;
            usage.location = stmt.location;
            result.intrinsic_usages.push_back(std::move(usage));
        }
    }
}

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
    std::vector<const std::string*> texts;
    const models::StatementListPtr statements = program.get_all_statements();
    const std::size_t count = statements->size();
    for (std::size_t i = 0; i < count; ++i) {
        // The statements lie apart in memory, and each is read only here:
        // the ones a few places ahead are asked for while this one is read.
        if (i + 4 < count) __builtin_prefetch((*statements)[i + 4]);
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
        collect_texts(*stmt, texts);
        scan_texts(*stmt, texts, result);
        _check_le_service_call(*stmt, result);
    }
    return result;
}

std::vector<const std::string*> LanguageEnvironmentAnalyzer::_collect_text_fields(const st::CobolStatement& stmt) {
    std::vector<const std::string*> texts;
    collect_texts(stmt, texts);
    return texts;
}

void LanguageEnvironmentAnalyzer::_check_intrinsic_functions(const st::CobolStatement& stmt,
                                                             LEAnalysisResult& result) const {
    std::vector<const std::string*> texts;
    collect_texts(stmt, texts);
    scan_texts(stmt, texts, result);
}

void LanguageEnvironmentAnalyzer::_check_le_service_call(const st::CobolStatement& stmt,
                                                         LEAnalysisResult& result) const {
    if (stmt.statement_type != "CALL") return;
    const auto* call = dynamic_cast<const st::CallStatement*>(&stmt);
    if (!call) return;  // no target, not dynamic: nothing to judge

    std::vector<std::string> candidates;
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
    for (std::string& name : candidates) {
        LEServiceCall record;
        record.is_known_service = IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES().contains(std::string_view(name));
        if (const std::string* category = categories.find(name)) record.category = *category;
        record.service_name = std::move(name);
        record.is_dynamic = call->is_dynamic;
        record.using_params = params;
        record.location = call->location;
        result.le_service_calls.push_back(std::move(record));
    }
}

bool LanguageEnvironmentAnalyzer::_is_le_service(std::string_view name) {
    return IBMEnterpriseCobol::IBM_LE_CALLABLE_SERVICES().contains(std::string_view(platform::upper(name)));
}

bool LanguageEnvironmentAnalyzer::_is_cee_prefixed(std::string_view name) {
    return platform::upper(name).starts_with("CEE");
}

}  // namespace trellan::analysis
