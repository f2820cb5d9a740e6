// The real-world program corpus that lives beside the repository, outside
// it. Tests over it skip when it is not there.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace trellan_test {

// The corpus programs in name order; empty when the corpus is absent.
inline std::vector<std::string> corpus_files() {
    std::vector<std::string> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(TRELLAN_CORPUS_DIR, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// The same as paths.
inline std::vector<std::filesystem::path> corpus_paths() {
    std::vector<std::filesystem::path> paths;
    for (const std::string& f : corpus_files()) paths.emplace_back(f);
    return paths;
}

}  // namespace trellan_test

// Skips the current test when the corpus is absent.
#define TRELLAN_REQUIRE_CORPUS(files) \
    if ((files).empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR
