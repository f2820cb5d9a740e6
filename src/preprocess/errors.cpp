/*
 * Turns the values behind each expansion failure into its what() text and stores them for the
 * accessors. The base class is initialized before the members, so a message is composed while the
 * string and vector parameters are still intact, and only then are they moved into the fields.
 */
#include "preprocess/errors.h"

#include <utility>

#include "platform/text.h"

namespace trellan::preprocess {

namespace {

// An empty chain gives an empty text; "<main>", "A", "A" gives "<main> -> A -> A".
std::string chain_text(const std::vector<std::string>& chain) {
    std::string out;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (i) out += " -> ";
        out += chain[i];
    }
    return out;
}

std::string list_text(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += platform::repr(items[i]);
    }
    return out;
}

}  // namespace

// The expander throws only when depth is above the maximum, so with a limit of 10 the first depth
// reported is 11.
NestingDepthError::NestingDepthError(std::int64_t depth, std::int64_t max_depth)
    : PreprocessError("Copybook nesting depth " + std::to_string(depth) + " exceeds the maximum of " +
                      std::to_string(max_depth)),
      depth_(depth),
      max_depth_(max_depth) {}

CircularReferenceError::CircularReferenceError(std::vector<std::string> chain)
    : PreprocessError("Circular copybook reference: " + chain_text(chain)), chain_(std::move(chain)) {}

// total_bytes already includes the text that crossed the limit, since the expander adds before it
// compares; a total equal to the limit passes.
TotalExpansionSizeExceededError::TotalExpansionSizeExceededError(std::int64_t total_bytes, std::int64_t max_bytes)
    : PreprocessError("Total copybook expansion size " + std::to_string(total_bytes) +
                      " bytes exceeds the limit of " + std::to_string(max_bytes) + " bytes"),
      total_bytes_(total_bytes),
      max_bytes_(max_bytes) {}

EncodingError::EncodingError(std::string path, std::string message)
    : PreprocessError(path + ": " + message), path_(std::move(path)), message_(std::move(message)) {}

// An empty library_qualifier drops the "in library" part, and an empty directory list reads "no
// copybook directories" instead of leaving a blank after "searched:".
CopybookNotFoundError::CopybookNotFoundError(std::string member_name, std::string library_qualifier,
                                             std::vector<std::string> directories)
    : PreprocessError("Copybook not found: " + platform::repr(member_name) +
                      (library_qualifier.empty() ? std::string() : " in library " + platform::repr(library_qualifier)) +
                      " (searched: " + (directories.empty() ? std::string("no copybook directories") : list_text(directories)) +
                      ")"),
      member_name_(std::move(member_name)),
      library_qualifier_(std::move(library_qualifier)),
      directories_(std::move(directories)) {}

// Only the name goes through platform::repr; the reason is appended as given.
CopybookPathRejectedError::CopybookPathRejectedError(std::string name, std::string reason)
    : PreprocessError("Copybook path rejected: " + platform::repr(name) + ": " + reason),
      name_(std::move(name)),
      reason_(std::move(reason)) {}

}  // namespace trellan::preprocess
