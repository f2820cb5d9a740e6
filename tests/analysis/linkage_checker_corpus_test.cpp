// The linkage check over every program of the NIST corpus, each contained
// program checked on its own: the corpus is valid COBOL 85, so no check
// finds an error, and every USING name of the subprograms is a level-01 or
// level-77 LINKAGE item.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/linkage_checker.h"
#include "corpus.h"
#include "parsers/parser.h"
#include "platform/json.h"

namespace trellan::analysis {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(LinkageCheckerCorpus, NoErrorInAnyProgramOrContainedProgram) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    std::size_t checked = 0, using_items = 0;
    const LinkageChecker checker;
    for (const std::string& file : files) {
        parsers::ParserOptions options;
        options.filename = file;
        const parsers::ParseResult result = parsers::parse_cobol(read_file(file), options);
        if (!result.ast) continue;
        std::vector<const models::CobolProgram*> programs{result.ast.get()};
        while (!programs.empty()) {
            const models::CobolProgram* program = programs.back();
            programs.pop_back();
            for (const models::CobolProgram* inner : program->contained_programs()) programs.push_back(inner);
            const LinkageReport report = checker.check(*program);
            ++checked;
            using_items += report.procedure_using.size();
            EXPECT_EQ(report.error_count(), 0)
                << file << " " << program->program_name << ": " << platform::write_json(report.to_dict());
            for (const LinkageUsingItem& p : report.procedure_using) {
                bool listed = false;
                for (const LinkageItem& item : report.linkage_items) listed = listed || item.name == p.name;
                EXPECT_TRUE(listed) << file << " " << program->program_name << ": " << p.name;
            }
        }
    }
    EXPECT_GT(checked, files.size());  // contained programs too
    EXPECT_GT(using_items, 0u);
}

}  // namespace
}  // namespace trellan::analysis
