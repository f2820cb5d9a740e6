#include "cli/coverage/schema.h"

#include <algorithm>
#include <exception>
#include <string_view>

// valijson reports a schema it cannot load by an exception (by default it
// would abort the process).
#define VALIJSON_USE_EXCEPTIONS 1
#include <valijson/adapters/nlohmann_json_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validation_results.hpp>
#include <valijson/validator.hpp>

#include "platform/errors.h"
#include "platform/files.h"

namespace trellan::cli::coverage {

namespace {

const char kBuiltInSchema[] = R"({
  "$schema": "http://json-schema.org/draft-07/schema#",
  "title": "I/O coverage artifact",
  "type": "object",
  "required": ["schema_version", "variations"],
  "properties": {
    "schema_version": {"const": 1},
    "catalog": {"type": "string"},
    "test_results": {"type": "string"},
    "summary": {
      "type": "object",
      "required": ["total_variations", "covered_variations", "partial_variations", "gap_variations",
                   "unsupported_variations", "coverage_percent"],
      "properties": {
        "total_variations": {"type": "integer", "minimum": 0},
        "covered_variations": {"type": "integer", "minimum": 0},
        "partial_variations": {"type": "integer", "minimum": 0},
        "gap_variations": {"type": "integer", "minimum": 0},
        "unsupported_variations": {"type": "integer", "minimum": 0},
        "coverage_percent": {"type": "number", "minimum": 0, "maximum": 100}
      }
    },
    "variations": {
      "type": "array",
      "items": {
        "type": "object",
        "required": ["id", "verb", "qualifiers", "status", "tests", "notes"],
        "properties": {
          "id": {"type": "string", "minLength": 1},
          "verb": {"type": "string", "minLength": 1},
          "qualifiers": {"type": "string"},
          "status": {"enum": ["covered", "partial", "gap", "unsupported"]},
          "tests": {"type": "array", "items": {"type": "string"}},
          "notes": {"type": ["string", "null"]}
        }
      }
    }
  }
})";

// valijson's messages about an enclosing value whose part failed: the part's
// own message says it better.
bool is_cascade(std::string_view message) {
    return message.rfind("Failed to validate item #", 0) == 0 ||
           message.rfind("Failed to validate against schema associated with property name", 0) == 0 ||
           message.rfind("Failed to validate against additional properties schema", 0) == 0;
}

// A key as a JSON pointer token: "~" as "~0", "/" as "~1".
void append_token(std::string& pointer, std::string_view key) {
    pointer += '/';
    for (char c : key) {
        if (c == '~') pointer += "~0";
        else if (c == '/') pointer += "~1";
        else pointer += c;
    }
}

// valijson's context ("<root>", "[variations]", "[3]", …) as a JSON pointer
// and the positions of its steps in the document (insertion order).
SchemaProblem locate(const platform::Json& doc, const std::vector<std::string>& context, std::string message) {
    SchemaProblem l{"", std::move(message), {}};
    const platform::Json* at = &doc;
    for (const std::string& step : context) {
        if (step.size() < 2 || step.front() != '[' || step.back() != ']') continue;  // "<root>"
        const std::string name = step.substr(1, step.size() - 2);
        append_token(l.pointer, name);
        std::size_t position = 0;
        const platform::Json* next = nullptr;
        if (at && at->is_object()) {
            for (auto it = at->begin(); it != at->end(); ++it, ++position)
                if (it.key() == name) {
                    next = &*it;
                    break;
                }
        } else if (at && at->is_array()) {
            position = static_cast<std::size_t>(std::stoull(name));
            if (position < at->size()) next = &(*at)[position];
        }
        l.order.push_back(position);
        at = next;
    }
    if (l.pointer.empty()) l.pointer = "/";
    return l;
}

}  // namespace

struct CoverageSchema::Impl {
    valijson::Schema schema;
};

const char* CoverageSchema::built_in_text() { return kBuiltInSchema; }

const CoverageSchema& CoverageSchema::built_in() {
    static const CoverageSchema schema(platform::read_json(kBuiltInSchema), "built-in schema");
    return schema;
}

std::unique_ptr<CoverageSchema> CoverageSchema::from_file(const std::string& path) {
    const std::string text = platform::read_file(path);
    platform::Json doc;
    try {
        doc = platform::read_json(text);
    } catch (const platform::JsonParseError& e) {
        throw platform::ValueError("schema " + path + " is not valid JSON: " + e.what());
    }
    return std::make_unique<CoverageSchema>(doc, "schema " + path);
}

CoverageSchema::CoverageSchema(const platform::Json& schema, const std::string& name) : impl_(new Impl) {
    try {
        const nlohmann::json plain = schema;
        valijson::SchemaParser parser;
        valijson::adapters::NlohmannJsonAdapter adapter(plain);
        parser.populateSchema(adapter, impl_->schema);
    } catch (const std::exception& e) {
        throw platform::ValueError(name + " cannot be loaded: " + e.what());
    }
}

CoverageSchema::~CoverageSchema() = default;

std::vector<SchemaProblem> CoverageSchema::check(const platform::Json& doc) const {
    const nlohmann::json plain = doc;
    valijson::Validator validator;
    valijson::ValidationResults results;
    valijson::adapters::NlohmannJsonAdapter adapter(plain);
    if (validator.validate(impl_->schema, adapter, &results)) return {};
    std::vector<SchemaProblem> found;
    valijson::ValidationResults::Error error;
    while (results.popError(error)) {
        if (is_cascade(error.description)) continue;
        found.push_back(locate(doc, error.context, error.description));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const SchemaProblem& a, const SchemaProblem& b) { return a.order < b.order; });
    return found;
}

}  // namespace trellan::cli::coverage
