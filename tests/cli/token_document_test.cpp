/*
 * Compares the text that token_document writes with what write_json makes of an equal JSON value,
 * byte for byte. True as the last argument asks for the compact layout, false for an indent of
 * two.
 */
#include "cli/cmd_tokenize.h"

#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "platform/json.h"

namespace trellan::cli {
namespace {

// The document written straight from the tokens is exactly what the JSON
// writer makes of the same document built as a value.
platform::Json as_value(std::string_view file, const std::vector<lexer::Token>& tokens) {
    platform::Json list = platform::Json::array();
    for (const lexer::Token& t : tokens) {
        platform::Json o = platform::Json::object();
        // The keys must be added in the order token_document writes them, since the texts are
        // compared and not the values.
        o["type"] = std::string(lexer::token_type_name(t.type));
        o["value"] = t.value;
        o["line"] = t.location.line;
        o["column"] = t.location.column;
        list.push_back(std::move(o));
    }
    platform::Json doc = platform::Json::object();
    doc["source_file"] = std::string(file);
    doc["tokens"] = std::move(list);
    return doc;
}

TEST(TokenDocument, MatchesTheJsonWriterInBothLayouts) {
    // Quotes, a backslash, two- and four-byte UTF-8 characters and the byte 0x7f put the string
    // escaping to the test.
    const std::string source =
        "       IDENTIFICATION DIVISION.\n      * note \"quoted\" \\ back\n"
        "       PROCEDURE DIVISION.\n           DISPLAY 'caf\xc3\xa9 \xf0\x9f\x98\x80' X\x7f.\n";
    auto result = lexer::_tokenize_source(source, "p.cbl");
    ASSERT_GT(result.tokens.size(), 5u);
    // The second name sends the file field through the same escaping.
    for (const std::string file : {"p.cbl", "dir/\"odd\" na\xc3\xafve.cbl"}) {
        platform::Json doc = as_value(file, result.tokens);
        EXPECT_EQ(token_document(file, result.tokens, true), platform::write_json(doc));
        EXPECT_EQ(token_document(file, result.tokens, false), platform::write_json(doc, 2));
    }
    // Without tokens the list has no elements to indent or separate, so both layouts are checked
    // again.
    platform::Json empty = as_value("e", {});
    EXPECT_EQ(token_document("e", {}, true), platform::write_json(empty));
    EXPECT_EQ(token_document("e", {}, false), platform::write_json(empty, 2));
}

}  // namespace
}  // namespace trellan::cli
