// The flowchart writers read nothing but the flow report: their sources in
// src/charts/ include, of the project's own headers, only the flow
// model, platform headers and each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "charts/" is seven characters long, so the search from index 7 finds any further slash.
// "charts/flowchart.h" passes, while a header in a folder below charts/ does not, even if that
// folder's name begins with "flowchart".
bool allowed_include(const std::string& target) {
    return target == "analysis/program_flow/models.h" || target == "analysis/program_flow/edges.h" ||
           target.starts_with("platform/") ||
           (target.starts_with("charts/flowchart") && target.find('/', 7) == std::string::npos);
}

// One line per project include that a flowchart source may not have.
std::vector<std::string> include_faults(const std::string& path, const std::string& text) {
    // Only quoted includes match, so standard headers in angle brackets are never judged. Blanks
    // around "#" are accepted, and a line that starts with "//" does not match.
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> faults;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before any line is skipped, so that the fault shows the line's real number in
        // the file.
        ++number;
        std::smatch m;
        if (!std::regex_search(line, m, include_line)) continue;
        if (!allowed_include(m[1].str()))
            faults.push_back(path + ":" + std::to_string(number) + ": includes \"" + m[1].str() + "\"");
    }
    return faults;
}

TEST(FlowchartIncludes, OnlyTheFlowModelAndPlatform) {
    const fs::path dir = fs::path(TRELLAN_SOURCE_DIR) / "src" / "charts";
    std::vector<std::string> faults;
    int sources = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || !name.starts_with("flowchart")) continue;
        ++sources;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        for (std::string& f : include_faults("charts/" + name, text.str())) faults.push_back(std::move(f));
    }
    // Without this floor, renamed or moved sources would leave nothing to scan and the test would
    // pass without having checked anything.
    EXPECT_GE(sources, 2);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

// Runs the checker on small texts with a known number of faults, so that a pattern that stopped
// matching cannot pass unnoticed.
TEST(FlowchartIncludes, PlantedIncludesAreCaught) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"#include \"analysis/program_flow/models.h\"\n#include \"platform/text.h\"\n", 0},
        {"#include \"charts/flowchart.h\"\n#include <vector>\n", 0},
        {"#include \"analysis/program_flow/analyzer.h\"\n", 1},
        {"#include \"models/source_location.h\"\n", 1},
        {"  #  include \"cli/output.h\"\n", 1},
        {"#include \"records/layout.h\"\n", 1},
    };
    for (const auto& [text, count] : cases) EXPECT_EQ(include_faults("x.cpp", text).size(), count) << text;
}

}  // namespace
