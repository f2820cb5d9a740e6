// Every `#include "…"` of src/ names a header of the including file's own
// layer or of a layer before it. The layers, in order; folders on one line
// form one layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A lower rank is an earlier layer. Folders with equal rank may include each other in both
// directions.
struct LayerFolder {
    const char* folder;
    int rank;
};

// cli/main holds the programs' entry points, above every library.
const std::vector<LayerFolder>& layer_folders() {
    // Folders are matched whole, not by prefix, so each subfolder needs its own row. That also
    // lets a subfolder differ from its parent: cli/args has rank 11 and may not include from cli,
    // rank 13, while cli/main at 14 may include from both.
    static const std::vector<LayerFolder> table = {
        {"platform", 0},
        {"profiling", 1},
        {"models", 2},           {"models/statements", 2},
        {"dialects", 3},
        {"preprocess", 4},
        {"lexer", 5},
        {"parsers", 6},          {"parsers/framework", 6}, {"parsers/divisions", 6}, {"parsers/statements", 6},
        {"records", 7},
        {"analysis", 8},         {"analysis/program_flow", 8},
        {"charts", 9},
        {"fixtures", 10},
        {"cli/args", 11},
        {"cli/coverage", 12},
        {"cli", 13},
        {"cli/main", 14},
    };
    return table;
}

// The rank of the folder a path relative to src/ lives in; none for a
// folder the table does not name.
std::optional<int> layer_of(const std::string& path) {
    // Cuts off the file name: "cli/args/arg_parser.h" is looked up as "cli/args". A bare file name
    // has no folder and so gets no rank.
    const std::string folder = fs::path(path).parent_path().generic_string();
    for (const LayerFolder& f : layer_folders())
        if (folder == f.folder) return f.rank;
    return std::nullopt;
}

struct SourceFile {
    std::string path;  // relative to src/
    std::string text;
};

// One line per include that breaks the order, or per file outside the table.
std::vector<std::string> layering_faults(const std::vector<SourceFile>& files) {
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> faults;
    for (const SourceFile& f : files) {
        const std::optional<int> own = layer_of(f.path);
        // Without a rank of its own the file has nothing to compare against, so it gives one fault
        // and its includes are not read.
        if (!own) {
            faults.push_back(f.path + ": its folder is in no layer");
            continue;
        }
        std::istringstream in(f.text);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(line, m, include_line)) continue;
            const std::string target = m[1].str();
            // Include targets are written relative to src/, just like the file paths, so the same
            // lookup serves both. An equal or lower rank passes; an unknown folder is a fault of
            // its own, so a new folder must be entered in the table before anything may include
            // from it.
            const std::optional<int> theirs = layer_of(target);
            if (!theirs)
                faults.push_back(f.path + ":" + std::to_string(number) + ": includes \"" + target +
                                 "\", which is in no layer");
            else if (*theirs > *own)
                faults.push_back(f.path + ":" + std::to_string(number) + ": includes \"" + target +
                                 "\" of a later layer");
        }
    }
    return faults;
}

std::vector<SourceFile> source_tree() {
    const fs::path root = fs::path(TRELLAN_SOURCE_DIR) / "src";
    std::vector<SourceFile> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        // Other files below src/ are ignored, so a folder that holds no .h or .cpp file needs no
        // row in the table.
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The generic form uses forward slashes on every platform, which the comparison with the
        // table's folder names depends on.
        files.push_back({fs::relative(entry.path(), root).generic_string(), text.str()});
    }
    // Directory iteration has no specified order; sorting keeps the list of faults the same from
    // run to run.
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

TEST(IncludeOrder, SourceTreeFollowsTheLayerOrder) {
    const std::vector<SourceFile> files = source_tree();
    // Guards against a scan that finds few files or none, which would otherwise pass with no
    // faults.
    ASSERT_GT(files.size(), 50u);
    const std::vector<std::string> faults = layering_faults(files);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << all;
}

TEST(IncludeOrder, PlantedIncludesAreCaught) {
    struct Case {
        SourceFile file;
        std::size_t faults;
    };
    // Each case holds one file and its number of faults. records/layout.cpp has rank 7 and
    // includes from analysis, rank 8, which is one fault; the reverse, analysis/dead_code.cpp
    // including from records, gives 0. Files in core/ and scratch/ fail for their own folder,
    // although the headers they include are in known layers.
    const std::vector<Case> cases = {
        {{"lexer/lexer.cpp", "#include \"lexer/token.h\"\n#include \"models/ast_node.h\"\n"}, 0},
        {{"models/parse_options.h", "#include \"models/source_location.h\"\n"}, 0},  // one layer
        {{"lexer/lexer.cpp", "#include <vector>\n#include \"parsers/parser.h\"\n"}, 1},
        {{"models/program.cpp", "  #  include \"parsers/framework/interfaces.h\"\n"}, 1},
        {{"preprocess/expansion.cpp", "#include \"parsers/parse_with_expansion.h\"\n"}, 1},
        {{"records/layout.cpp", "#include \"analysis/program_flow/model.h\"\n"}, 1},
        {{"analysis/dead_code.cpp", "#include \"records/layout_index.h\"\n"}, 0},
        {{"records/layout.cpp", "#include \"charts/flowchart.h\"\n"}, 1},
        {{"core/plugins.h", "#include \"models/ast_node.h\"\n"}, 1},
        {{"generators/data/layout.cpp", "#include \"parsers/parser.h\"\n"}, 1},
        {{"cli/args/arg_parser.cpp", "#include \"cli/app.h\"\n"}, 1},
        {{"platform/text.cpp", "#include \"nowhere/x.h\"\n"}, 1},
        {{"scratch/x.cpp", "#include \"platform/text.h\"\n"}, 1},
        {{"cli/main/trellan_main.cpp", "#include \"cli/app.h\"\n#include \"cli/args/arg_parser.h\"\n"}, 0},
    };
    // Each file is checked alone: the rule needs only the two paths, so the included header does
    // not have to exist.
    for (const Case& c : cases)
        EXPECT_EQ(layering_faults({c.file}).size(), c.faults) << c.file.path << ": " << c.file.text;
}

}  // namespace
