// The JSON Schema (draft 7) of the coverage artifact, checked with valijson:
// the built-in schema or one read from a file. The reporter and
// CoverageSchemaValidator share this engine.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"

namespace trellan::cli::coverage {

// One schema violation: the JSON pointer of the value and the problem.
struct SchemaProblem {
    std::string pointer;
    std::string message;
    // The position of each step of the pointer in the document (member or
    // element number, outermost first): sorting by it gives document order.
    std::vector<std::size_t> order;
    // "pointer: message", the way the validator lists it.
    std::string text() const { return pointer + ": " + message; }
};

class CoverageSchema {
public:
    // The schema every artifact of this tool satisfies.
    static const CoverageSchema& built_in();
    // The schema in the file at `path`. A file that is missing throws
    // platform::FileNotFoundError; one that is not JSON, or that valijson
    // cannot load, platform::ValueError naming the path (never a JSON
    // syntax error: that kind is kept for the test results).
    static std::unique_ptr<CoverageSchema> from_file(const std::string& path);

    // Throws platform::ValueError naming `name` when valijson cannot load it.
    CoverageSchema(const platform::Json& schema, const std::string& name);
    ~CoverageSchema();
    CoverageSchema(const CoverageSchema&) = delete;
    CoverageSchema& operator=(const CoverageSchema&) = delete;

    // The violations of `doc`, in document order; empty when it conforms.
    std::vector<SchemaProblem> check(const platform::Json& doc) const;

    // The text of the built-in schema.
    static const char* built_in_text();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace trellan::cli::coverage
