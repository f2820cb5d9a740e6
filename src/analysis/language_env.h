// Language Environment usage of a program: its intrinsic function
// references (FUNCTION name in any text its statements keep) and its CALLs
// of Language Environment callable services (a target in the dialect's
// service table, or any name beginning "CEE"). A static CALL is judged by
// its written target; a dynamic CALL by the possible values the dynamic
// CALL tracker stored on it, so the tracker runs first on the same tree.
//
// The analysis only reads the tree and keeps no state. Function names,
// service names and categories come from the IBM Enterprise COBOL dialect's
// tables, read in place.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "models/source_location.h"
#include "platform/json.h"

namespace trellan::models {
class CobolProgram;
namespace statements {
class CobolStatement;
}
}  // namespace trellan::models

namespace trellan::analysis {

// One intrinsic function reference.
struct LEFunctionUsage {
    std::string function_name;  // upper-cased ("UPPER-CASE")
    bool is_ibm_function = false;
    std::string statement_type;
    // The whole text the reference was found in; the records found in one
    // text share it. Null for none.
    std::shared_ptr<const std::string> context_text;
    std::optional<models::SourceLocation> location;

    // {"function_name", "is_ibm_function", "statement_type", "context_text",
    // "location"}
    platform::Json to_dict() const;
    // Field by field; the context texts by content.
    bool operator==(const LEFunctionUsage& other) const;
};

// One service reached by one CALL.
struct LEServiceCall {
    std::string service_name;  // quotes removed, upper-cased ("CEEDATM")
    bool is_known_service = false;
    bool is_dynamic = false;
    std::vector<std::string> using_params;
    std::optional<models::SourceLocation> location;
    std::string category = "unknown";

    // {"service_name", "is_known_service", "is_dynamic", "using_params",
    // "category", "location"}
    platform::Json to_dict() const;
    bool operator==(const LEServiceCall&) const = default;
};

struct LEAnalysisResult {
    std::vector<LEFunctionUsage> intrinsic_usages;  // in discovery order
    std::vector<LEServiceCall> le_service_calls;    // in discovery order

    // Derived on each call.
    bool uses_intrinsic_functions() const { return !intrinsic_usages.empty(); }
    bool uses_language_environment() const { return !le_service_calls.empty(); }
    std::vector<std::string> unique_functions() const;  // distinct, code-point order
    std::vector<std::string> unique_services() const;   // distinct, code-point order
    std::set<std::string> service_categories() const;

    // {"uses_intrinsic_functions", "uses_language_environment",
    // "unique_functions", "unique_services", "service_categories" (sorted),
    // "intrinsic_usages", "le_service_calls"}
    platform::Json to_dict() const;
    bool operator==(const LEAnalysisResult&) const = default;
};

class LanguageEnvironmentAnalyzer {
public:
    // Every statement of the program (nested bodies and contained programs
    // included), in order: its function references, then its service calls.
    LEAnalysisResult analyze(const models::CobolProgram& program) const;

    void _check_intrinsic_functions(const models::statements::CobolStatement& stmt, LEAnalysisResult& result) const;
    void _check_le_service_call(const models::statements::CobolStatement& stmt, LEAnalysisResult& result) const;

    // The texts of the statement to scan, each once (exact comparison), in
    // this order: the operands, the expression, the MOVE source, the DISPLAY
    // items, then the other fields that hold operand text (IF, PERFORM
    // UNTIL and SEARCH WHEN conditions, VARYING phrases, EVALUATE subjects
    // and WHEN selectors, STRING, UNSTRING and INSPECT phrases, ...). Empty
    // texts and whole quoted literals (first and last character the same
    // quote) are left out.
    static std::vector<std::string> _collect_text_fields(const models::statements::CobolStatement& stmt);

    // `name` upper-cased is in the dialect's service table.
    static bool _is_le_service(std::string_view name);
    // `name` upper-cased begins "CEE".
    static bool _is_cee_prefixed(std::string_view name);
};

}  // namespace trellan::analysis
