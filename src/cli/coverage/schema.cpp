/*
 * Checks an artifact against a JSON schema with valijson and turns the library's errors into
 * problems that name a place, a value and a rule. The constructor parses a schema and keeps its
 * JSON beside the parsed form. For each error that is not a mere consequence of another, check
 * lets locate walk the document along the error's context and schema_at walk the schema along the
 * same steps; described words what they find. Errors are recognised by the start of their English
 * text, so is_cascade and described depend on the wording of the valijson in use.
 */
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

// Members not listed here pass, and "summary" may be absent, but a summary that is present needs
// all its counts. "notes" allows null because build writes null for an entry without notes.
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
    // rfind from position 0 tests for a prefix. Without this filter one wrong status would be
    // reported again for the values around it.
    return message.rfind("Failed to validate item #", 0) == 0 ||
           message.rfind("Failed to validate against schema associated with property name", 0) == 0 ||
           message.rfind("Failed to validate against additional properties schema", 0) == 0;
}

// A key as a JSON pointer token: "~" as "~0", "/" as "~1".
void append_token(std::string& pointer, std::string_view key) {
    pointer += '/';
    for (char c : key) {
        // Each character is replaced once in a single pass, so no escape is escaped again: "a/b~c"
        // becomes "/a~1b~0c".
        if (c == '~') pointer += "~0";
        else if (c == '/') pointer += "~1";
        else pointer += c;
    }
}

// valijson's context ("<root>", "[variations]", "[3]", …) as a JSON pointer
// and the positions of its steps in the document (insertion order).
SchemaProblem locate(const platform::Json& doc, const std::vector<std::string>& context, std::string message,
                     const platform::Json** value = nullptr) {
    SchemaProblem l{"", std::move(message), {}};
    const platform::Json* at = &doc;
    // In an artifact from build, the steps [variations], [3], [status] give the pointer
    // "/variations/3/status" and the order 4, 3, 3.
    for (const std::string& step : context) {
        // The size is tested first: front and back need a character, and the length minus 2 below
        // must not wrap.
        if (step.size() < 2 || step.front() != '[' || step.back() != ']') continue;  // "<root>"
        const std::string name = step.substr(1, step.size() - 2);
        append_token(l.pointer, name);
        std::size_t position = 0;
        const platform::Json* next = nullptr;
        if (at && at->is_object()) {
            // Counts the members before the match. A name that is not there leaves the count at
            // the object's size, which sorts it behind the members present.
            for (auto it = at->begin(); it != at->end(); ++it, ++position)
                if (it.key() == name) {
                    next = &*it;
                    break;
                }
        } else if (at && at->is_array()) {
            // An array step is an index in decimal. One past the end still counts for the order
            // but leads to no value.
            position = static_cast<std::size_t>(std::stoull(name));
            if (position < at->size()) next = &(*at)[position];
        }
        l.order.push_back(position);
        // Once null, it stays null: later steps extend the pointer and add position 0.
        at = next;
    }
    // An error about the document itself has no steps, and its place is shown as "/".
    if (l.pointer.empty()) l.pointer = "/";
    if (value) *value = at;
    return l;
}

// The schema that applies at `context`, following "properties" for a member
// and "items" for an element; none where the schema says nothing plainer
// (combinators, references).
const platform::Json* schema_at(const platform::Json& schema, const std::vector<std::string>& context,
                                const platform::Json& doc) {
    const platform::Json* node = &schema;
    const platform::Json* at = &doc;
    for (const std::string& step : context) {
        if (step.size() < 2 || step.front() != '[' || step.back() != ']') continue;
        const std::string name = step.substr(1, step.size() - 2);
        // An earlier step found no rule, so nothing below it can be known either.
        if (!node || !node->is_object()) return nullptr;
        // The document decides how a step is read, since an index and a member named "3" look
        // alike in the context.
        if (at && at->is_array()) {
            // One schema for all elements is followed; an array of schemas under "items" gives no
            // rule.
            node = node->contains("items") && (*node)["items"].is_object() ? &(*node)["items"] : nullptr;
            const std::size_t i = static_cast<std::size_t>(std::stoull(name));
            at = i < at->size() ? &(*at)[i] : nullptr;
        } else {
            const platform::Json* props = node->contains("properties") ? &(*node)["properties"] : nullptr;
            node = props && props->is_object() && props->contains(name) ? &(*props)[name] : nullptr;
            at = at && at->is_object() && at->contains(name) ? &(*at)[name] : nullptr;
        }
    }
    // Null tells described to fall back on the library's own words.
    return node;
}

// A value as the message quotes it: its JSON text, cut short when long.
std::string quoted(const platform::Json& value) {
    std::string text = platform::write_json_compact(value);
    // 61 bytes are cut to 57 and three dots, 60 in all; a text of exactly 60 stays whole.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

std::string type_name(const platform::Json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "a boolean";
    // Asked before is_number, which is true for integers as well.
    if (value.is_number_integer() || value.is_number_unsigned()) return "an integer";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_array()) return "an array";
    return "an object";
}

// A list of allowed values or type names: "a", "b" or "c".
std::string one_of(const platform::Json& list, bool as_json) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The last entry is joined by "or", the ones before it by a comma: string and null give
        // "string or null".
        if (i > 0) text += i + 1 == list.size() ? " or " : ", ";
        // Allowed values are quoted as JSON, so the text "1" and the number 1 stay distinct; type
        // names are shown bare.
        text += as_json || !list[i].is_string() ? quoted(list[i]) : list[i].get<std::string>();
    }
    return text;
}

// valijson's message made to name the value that fails and what the schema
// allows there. Messages about a missing member keep valijson's words.
std::string described(const std::string& message, const platform::Json* value, const platform::Json* rule) {
    // The context led to nothing in the document, so there is no value to quote.
    if (!value) return message;
    // Each rewording also asks whether the rule has the keyword it quotes, because schema_at may
    // have found no rule or one without it.
    if (message.rfind("Failed to match against any enum values", 0) == 0 && rule && rule->contains("enum") &&
        (*rule)["enum"].is_array())
        return quoted(*value) + " is not one of " + one_of((*rule)["enum"], true);
    if (message.rfind("Failed to match expected value set by 'const' constraint", 0) == 0 && rule &&
        rule->contains("const"))
        return quoted(*value) + " is not the required value " + quoted((*rule)["const"]);
    // "type" may be one name or a list. Notes of 5 read: 5 is an integer, not string or null.
    if (message.rfind("Value type not permitted by 'type' constraint", 0) == 0 && rule && rule->contains("type")) {
        const platform::Json& type = (*rule)["type"];
        const std::string wanted =
            type.is_array() ? one_of(type, false) : (type.is_string() ? type.get<std::string>() : quoted(type));
        return quoted(*value) + " is " + type_name(*value) + ", not " + wanted;
    }
    // A percentage of 120 reads: 120 is above the maximum 100.
    if (message.rfind("Expected number less than or equal to", 0) == 0 && rule && rule->contains("maximum"))
        return quoted(*value) + " is above the maximum " + quoted((*rule)["maximum"]);
    if (message.rfind("Expected number greater than or equal to", 0) == 0 && rule && rule->contains("minimum"))
        return quoted(*value) + " is below the minimum " + quoted((*rule)["minimum"]);
    if (message.rfind("String should be no fewer than", 0) == 0 && rule && rule->contains("minLength"))
        return quoted(*value) + " is shorter than the minimum length " + quoted((*rule)["minLength"]);
    // The value at hand is the object that lacks the member, so quoting it would not show what is
    // missing.
    if (message.rfind("Missing required property", 0) == 0) return message;
    if (value->is_object()) return message;
    std::string text = message;
    // The full stop goes so that the bracketed addition still belongs to the sentence. An array is
    // described by its length instead of its text.
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (value->is_array()) return text + " (it has " + std::to_string(value->size()) + ")";
    return text + " (the value is " + quoted(*value) + ")";
}

}  // namespace

// The two forms of one schema, filled together by the constructor: check validates with the first,
// and schema_at walks the second.
struct CoverageSchema::Impl {
    valijson::Schema schema;
    // The schema as written: the messages quote its allowed values.
    platform::Json document;
};

const char* CoverageSchema::built_in_text() { return kBuiltInSchema; }

const CoverageSchema& CoverageSchema::built_in() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; C++ runs this initialisation once even when threads meet here.
    static const CoverageSchema schema(platform::read_json(kBuiltInSchema), "built-in schema");
    return schema;
}

std::unique_ptr<CoverageSchema> CoverageSchema::from_file(const std::string& path) {
    // Outside the try, so a missing schema file keeps its own exception type.
    const std::string text = platform::read_input_file(path);
    platform::Json doc;
    try {
        doc = platform::read_json(text);
    } catch (const platform::JsonParseError& e) {
        // Changed to a ValueError because generate_to blames a JsonParseError on the test results;
        // this way the message names the schema file.
        throw platform::ValueError("schema " + path + " is not valid JSON: " + e.what());
    }
    return std::make_unique<CoverageSchema>(doc, "schema " + path);
}

CoverageSchema::CoverageSchema(const platform::Json& schema, const std::string& name) : impl_(new Impl) {
    try {
        // The adapter used here reads nlohmann::json, so the schema is first copied into that
        // type.
        const nlohmann::json plain = schema;
        valijson::SchemaParser parser;
        valijson::adapters::NlohmannJsonAdapter adapter(plain);
        parser.populateSchema(adapter, impl_->schema);
        impl_->document = schema;
    } catch (const std::exception& e) {
        // Whatever the library or the copying threw, callers see one exception type, with the name
        // telling which schema it was.
        throw platform::ValueError(name + " cannot be loaded: " + e.what());
    }
}

CoverageSchema::~CoverageSchema() = default;

std::vector<SchemaProblem> CoverageSchema::check(const platform::Json& doc) const {
    // The validator reads this copy, but locate and schema_at are given `doc` itself, whose member
    // order decides the order of the problems.
    const nlohmann::json plain = doc;
    valijson::Validator validator;
    valijson::ValidationResults results;
    valijson::adapters::NlohmannJsonAdapter adapter(plain);
    // Given a place for results, the validator goes on after the first error and collects the
    // others too.
    if (validator.validate(impl_->schema, adapter, &results)) return {};
    std::vector<SchemaProblem> found;
    valijson::ValidationResults::Error error;
    while (results.popError(error)) {
        if (is_cascade(error.description)) continue;
        const platform::Json* value = nullptr;
        // Also sets `value` to the failing part of `doc`, or to null when the context leads
        // nowhere; described needs it on the next step.
        SchemaProblem problem = locate(doc, error.context, error.description, &value);
        problem.message = described(problem.message, value, schema_at(impl_->document, error.context, doc));
        found.push_back(std::move(problem));
    }
    // Orders compare step by step, so 3 comes before 4, 0 and a value before its own parts.
    // Problems at the same place keep the order in which valijson gave them.
    std::stable_sort(found.begin(), found.end(),
                     [](const SchemaProblem& a, const SchemaProblem& b) { return a.order < b.order; });
    return found;
}

}  // namespace trellan::cli::coverage
