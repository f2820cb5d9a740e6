// The real-world programs beside the repository, read once for every
// benchmark that runs over them (empty when the corpus is absent).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace trellan_bench {

struct CorpusProgram {
    std::filesystem::path path;
    std::string name;  // file name
    std::string text;
};

// In name order.
inline const std::vector<CorpusProgram>& corpus_programs() {
    static const std::vector<CorpusProgram> programs = [] {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(TRELLAN_CORPUS_DIR, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path());
        std::sort(files.begin(), files.end());
        std::vector<CorpusProgram> out;
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            out.push_back({f, f.filename().string(), ss.str()});
        }
        return out;
    }();
    return programs;
}

// The texts alone, in the same order.
inline const std::vector<std::string>& corpus_texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (const CorpusProgram& p : corpus_programs()) out.push_back(p.text);
        return out;
    }();
    return texts;
}

}  // namespace trellan_bench
