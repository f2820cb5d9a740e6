/*
 * Turns a validator's verdict into the command's text and exit status. The validator comes from a
 * factory passed in, so the command logic runs unchanged with another implementation, and text is
 * gathered in a string before cmd_validate writes it once.
 */
#include "cli/coverage/validate.h"

#include "platform/files.h"

namespace trellan::cli::coverage {

std::unique_ptr<ArtifactValidation> make_coverage_validator(const std::string& path) {
    return std::make_unique<CoverageSchemaValidator>(path);
}

void add_validate_options(ArgumentParser& parser) {
    parser.add_option({"--artifact"}).dest("artifact").required().help("Path to coverage artifact JSON");
}

int validate_to(const Args& args, const ValidatorFactory& make, std::string& out) {
    const std::string artifact = args.text("artifact").value_or("");
    const std::unique_ptr<ArtifactValidation> validator = make(artifact);
    if (validator->validate()) {
        out += "\u2713 Artifact is valid: " + artifact + "\n";
        return 0;
    }
    out += "\u2717 Validation errors in " + artifact + ":\n";
    // The messages belong to the validate() call above, so errors() is read after it has returned
    // false.
    for (const std::string& e : validator->errors()) out += "  - " + e + "\n";
    return 1;
}

int cmd_validate(const Args& args) {
    std::string out;
    const int status = validate_to(args, make_coverage_validator, out);
    platform::write_result(status, out);
    return status;
}

}  // namespace trellan::cli::coverage
