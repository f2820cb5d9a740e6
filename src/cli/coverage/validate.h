// The `validate` command: the verdict of CoverageSchemaValidator on an
// artifact.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cli/args/arg_parser.h"
#include "cli/coverage/validator.h"

namespace trellan::cli::coverage {

// Builds the validator of the artifact at a path.
using ValidatorFactory = std::function<std::unique_ptr<ArtifactValidation>(const std::string& path)>;

std::unique_ptr<ArtifactValidation> make_coverage_validator(const std::string& path);

void add_validate_options(ArgumentParser& parser);

// Runs `validate` with the validator `make` builds, appending what it prints
// to `out`: 0 when the artifact is valid, 1 otherwise. Handles no failure of
// the validator.
int validate_to(const Args& args, const ValidatorFactory& make, std::string& out);

// Runs `validate` with CoverageSchemaValidator, printing on standard output.
int cmd_validate(const Args& args);

}  // namespace trellan::cli::coverage
