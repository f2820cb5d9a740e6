// Over the corpus: every statement document written straight to text is the
// text of the built document.
#include <gtest/gtest.h>

#include "corpus.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "models/statements/base.h"
#include "models/statements/control.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "platform/json_sink.h"

namespace fs = std::filesystem;
using namespace trellan;

namespace {

// Writes the node directly to text through the sink, with no Json value in between. No indent
// gives the compact form.
std::string streamed(const models::ASTNode& node, std::optional<int> indent) {
    std::string text;
    platform::JsonTextSink sink(text, indent);
    node.write_dict(sink);
    return text;
}

}  // namespace

TEST(StatementStreamCorpus, StreamedTextEqualsBuiltText) {
    const auto files = trellan_test::corpus_paths();
    // An absent corpus skips the test instead of failing it.
    if (files.empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    std::size_t checked = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.string());
        parsers::ParseResult r = parsers::parse_cobol_file(path.string());
        if (!r.ast) continue;
        // The outermost statements (and WHEN phrases) only: each document
        // holds the nested ones.
        for (models::ASTNode* n : r.ast->depth_first_nodes()) {
            // Either type is written as a document of its own, so the parent test below has to
            // name both: a statement directly under a WHEN phrase is already covered by that
            // phrase.
            const bool is_doc = dynamic_cast<models::statements::CobolStatement*>(n) ||
                                dynamic_cast<models::statements::WhenClause*>(n);
            if (!is_doc) continue;
            const models::ASTNode* p = n->parent();
            if (p && (dynamic_cast<const models::statements::CobolStatement*>(p) ||
                      dynamic_cast<const models::statements::WhenClause*>(p)))
                continue;
            const platform::Json built = n->to_dict();
            // Both layouts are compared, compact and indented by 2, because line breaks and
            // indentation are written only in the second.
            ASSERT_EQ(streamed(*n, std::nullopt), platform::write_json(built));
            ASSERT_EQ(streamed(*n, 2), platform::write_json(built, 2));
            ++checked;
        }
    }
    // Files without a tree are passed over, so this floor keeps the test from succeeding after
    // comparing little or nothing.
    EXPECT_GT(checked, 10000u);
}
