// What the end-to-end tests of `gen-fixtures --format files` share: the tag
// an arm of a tagged program DISPLAYs, the stub of a CALLed subprogram that
// plays a manifest's "calls" entry, and the staging of a scenario's folder
// from the manifest (its loaders compiled by cobc and run in the folder).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/json.h"

namespace trellan_test {

// "PARA@28:12/THEN" -> "@28/THEN".
std::string tag_of(const std::string& arm_key);

// A stub of the subprogram a CALL boundary names, from a scenario's
// "calls" entry: each call returns the next record of the file `file_name`
// in the folder it runs in (the returned USING items back to back, at their
// "offset"s), and leaves the items alone once the file has no more records
// or is not there.
std::string call_stub(const trellan::platform::Json& call, const std::string& file_name);

// The loaders of one files output, each loader text compiled once by
// `cobc -x -std=ibm` into a scratch folder.
class FixtureLoaders {
public:
    explicit FixtureLoaders(std::filesystem::path scratch) : scratch_(std::move(scratch)) {}

    // Stages `scenario` of the output in `root`: makes its folder, and runs
    // there every loader its files name. What went wrong, a line each;
    // nothing when every loader compiled and ended with status 0.
    std::vector<std::string> stage(const std::filesystem::path& root, const trellan::platform::Json& scenario);

private:
    struct Binary {
        std::filesystem::path path;
        std::string compile_error;  // "" once it compiled
    };
    std::filesystem::path scratch_;
    std::map<std::string, Binary> binaries_;  // loader text -> its binary
};

}  // namespace trellan_test
