#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "models/exec_sql.h"

namespace sql = trellan::models::sql;

// Whole COBOL programs are no SQL, which makes them good hostile input: the
// analysis must classify them and return a node without failing.
TEST(SqlCorpus, EveryProgramTextGivesANode) {
    const std::filesystem::path dir(TRELLAN_CORPUS_DIR);
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no corpus at " << dir;
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buf;
        buf << in.rdbuf();
        const std::string text = buf.str();
        std::unique_ptr<sql::ExecSQLStatement> node;
        ASSERT_NO_THROW(node = sql::parse_exec_sql(text, trellan::models::SourceLocation(1, 1)))
            << entry.path();
        ASSERT_TRUE(node);
        EXPECT_FALSE(node->sql_type().empty());
        EXPECT_NO_THROW(node->to_dict());
        ++files;
    }
    EXPECT_GT(files, 300u);
}
