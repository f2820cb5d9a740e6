// CoverageSchemaValidator: whether a coverage artifact is sound, and if not,
// why.
#pragma once

#include <string>
#include <vector>

namespace trellan::cli::coverage {

// What `validate` asks of a validator (tests hand the command a double).
class ArtifactValidation {
public:
    virtual ~ArtifactValidation() = default;
    virtual bool validate() = 0;
    // The messages of the last validate() that returned false, in order.
    virtual const std::vector<std::string>& errors() const = 0;
};

class CoverageSchemaValidator : public ArtifactValidation {
public:
    explicit CoverageSchemaValidator(std::string path);

    // Reads the artifact and checks it: the built-in schema (which also
    // holds "tests" to texts only), unique ids, and, when "summary" is
    // there, counts that agree with the variations. A missing or unreadable file, or one that
    // is not JSON, gives false and one message. Each other message is a JSON
    // pointer and the problem ("/variations/3/id: duplicate id 'READ'"), in
    // document order.
    bool validate() override;
    const std::vector<std::string>& errors() const override { return errors_; }

private:
    std::string path_;
    std::vector<std::string> errors_;
};

}  // namespace trellan::cli::coverage
