// The batch result document built from per-file results, and which results
// count as failed.
#include <gtest/gtest.h>

#include "cli/batch_command.h"
#include "cli/batch_pool.h"
#include "platform/json.h"

namespace {

using namespace trellan::cli;
using trellan::platform::Json;

// Builds four results whose positions the tests rely on: a complete one, one that could not be
// read, one with a tree but also an error, and one with nothing but a path.
std::vector<BatchResult> sample(bool compact) {
    std::vector<BatchResult> rs(4);
    rs[0].path = "ok.cbl";
    rs[0].result.emplace();
    rs[0].result->success = true;
    rs[0].result->has_ast = true;
    rs[0].result->program_name = "OK";
    const Json ast = Json::parse(R"({"node_type": "PROGRAM", "divisions": [{"name": "ID", "items": []}, {"x": {}}]})");
    // The tree is handed over as finished text. For the indented form it is already shifted by two
    // levels of two blanks, the depth at which it stands in the batch document.
    rs[0].result->ast_text = compact ? trellan::platform::write_json(ast)
                                     : indent_nested(trellan::platform::write_json(ast, 2), 2, 2);
    rs[0].result->statistics = Json::parse(R"({"lines_processed": 3, "parse_time_seconds": 0.0123456})");
    rs[1].path = "bad\xC3\xA9.cbl";
    rs[1].read_error = "unknown encoding: x";
    rs[2].path = "noname.cbl";
    rs[2].result.emplace();
    rs[2].result->has_ast = true;
    rs[2].result->ast_text = "{}";
    rs[2].result->errors = {"Invalid character: ~ at line 1, column 2"};
    rs[3].path = "neither.cbl";  // neither a read error nor a parse result
    return rs;
}

TEST(BatchDocument, SplicedProgramDocumentsReadAsTheWriterLaysOutTheWhole) {
    for (bool compact : {false, true}) {
        BatchDocumentOptions o;
        o.compact = compact;
        o.errors = true;
        o.stats = true;
        const std::string text = batch_document(sample(compact), o);
        const Json doc = Json::parse(text);
        // Parsing the text and writing it again gives the same bytes only if the inserted trees
        // have exactly the writer's spacing.
        EXPECT_EQ(text, trellan::platform::write_json(doc, compact ? std::nullopt : std::optional<int>(2)));
        EXPECT_EQ(doc[0]["ast"]["divisions"][0]["name"], "ID");
        EXPECT_EQ(doc[0]["statistics"]["parse_time_seconds"], 0.0123456);
        EXPECT_EQ(doc[1].size(), 2u);
        EXPECT_TRUE(doc[2]["program_id"].is_null());
        EXPECT_EQ(doc[2]["warnings"], Json::array());
        EXPECT_EQ(doc[3], Json::parse(R"({"path": "neither.cbl"})"));
    }
}

TEST(BatchDocument, AResultWithNeitherReadErrorNorParseResultCountsAsFailed) {
    const std::vector<BatchResult> rs = sample(true);
    EXPECT_FALSE(batch_result_failed(rs[0]));
    EXPECT_TRUE(batch_result_failed(rs[1]));
    // This result has a tree, but its success flag was not set by sample, and having a tree does
    // not make up for that.
    EXPECT_TRUE(batch_result_failed(rs[2]));
    EXPECT_TRUE(batch_result_failed(rs[3]));
}

}  // namespace
