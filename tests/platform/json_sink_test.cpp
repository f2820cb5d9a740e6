#include "platform/json_sink.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace trellan::platform {
namespace {

std::vector<Json> sample_values() {
    Json deep = Json::array();
    Json* at = &deep;
    for (int i = 0; i < 2000; ++i) {
        at->push_back(Json::object());
        at = &(*at)[0];
        (*at)["k"] = Json::array();
        at = &(*at)["k"];
    }
    // Keys and texts around the length a sink writes in one piece, plain and
    // not, at depths whose indentation takes most of that length.
    Json edges = Json::array();
    for (int depth : {0, 1, 60, 126, 127, 128}) {
        Json level = Json::object();
        for (std::size_t n : {0u, 1u, 120u, 250u, 251u, 252u, 253u, 254u, 255u, 256u, 300u}) {
            level["k" + std::string(n, 'a')] = std::string(n, 'b');
            level["q\"" + std::to_string(n)] = std::string(n, 'c') + "\t";
        }
        level["list"] = Json::array({"x", std::string(250, 'y'), "caf\xC3\xA9", ""});
        for (int i = 0; i < depth; ++i) level = Json::array({level});
        edges.push_back(level);
    }
    return {
        edges,
        Json(nullptr),
        Json(true),
        Json(-42),
        Json(std::numeric_limits<std::uint64_t>::max()),
        Json(0.1),
        Json(1e16),
        Json("caf\xC3\xA9 \"q\" \\ \n \x01 \xF0\x9F\x98\x80 \xFF"),
        Json::array(),
        Json::object(),
        Json::parse(R"({"a":[],"b":{},"c":[1,[2,{"d":null}],{"e":[{}]}],"f":"x","g":{"h":{"i":[true,false]}}})"),
        Json::parse(R"([[[]],[{}],{"a":[[1]]}])"),
        deep,
    };
}

TEST(JsonTextSink, WritesWhatTheWriterWritesInEveryLayout) {
    for (const Json& v : sample_values()) {
        for (std::optional<int> indent : {std::optional<int>(), std::optional<int>(2), std::optional<int>(0)}) {
            std::string text;
            JsonTextSink sink(text, indent);
            emit_json(sink, v);
            EXPECT_EQ(text, write_json(v, indent)) << write_json_compact(v).substr(0, 200);
        }
        std::string text;
        JsonTextSink sink = JsonTextSink::minimal(text);
        emit_json(sink, v);
        EXPECT_EQ(text, write_json_compact(v));
    }
}

TEST(JsonTextSink, EmbeddedValuesAreIndentedAtTheirDepth) {
    const Json inner = Json::parse(R"({"x":[1,{"y":[]}]})");
    Json whole = Json::object();
    whole["a"] = Json::array({inner, 2});
    std::string text;
    JsonTextSink sink(text, 2);
    sink.begin_object();
    sink.key("a");
    sink.begin_array();
    sink.value(inner);
    sink.integer(2);
    sink.end_array();
    sink.end_object();
    EXPECT_EQ(text, write_json(whole, 2));
}

// A sink that drains its buffer at a mark writes, block after block, the
// text it writes whole; each block is taken when a container ends past the
// mark, and the buffer is reused.
TEST(JsonTextSink, DrainedInBlocksWritesTheWholeText) {
    for (const Json& v : sample_values()) {
        for (std::optional<int> indent : {std::optional<int>(), std::optional<int>(2)}) {
            for (std::size_t mark : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{4096}}) {
                std::string buffer, drained;
                std::size_t blocks = 0;
                bool flushing = false;
                JsonTextSink sink(buffer, indent);
                sink.drain_at(mark, [&](std::string_view block) {
                    // Blocks before the last end with a container past the mark.
                    if (!flushing) {
                        EXPECT_GT(block.size(), mark);
                        EXPECT_TRUE(block.back() == '}' || block.back() == ']') << block.back();
                    }
                    drained.append(block);
                    ++blocks;
                });
                emit_json(sink, v);
                flushing = true;
                sink.flush();
                EXPECT_TRUE(buffer.empty());
                EXPECT_EQ(drained, write_json(v, indent)) << mark;
                if (v.is_array() && v.size() > 1 && mark == 0) {
                    EXPECT_GT(blocks, 1u);
                }
            }
        }
    }
    // Without a drain, flush() leaves the text where it is.
    std::string text;
    JsonTextSink sink(text);
    sink.begin_array();
    sink.end_array();
    sink.flush();
    EXPECT_EQ(text, "[]");
}

TEST(JsonBuildSink, BuildsTheValueOfTheEvents) {
    for (const Json& v : sample_values()) {
        JsonBuildSink sink;
        emit_json(sink, v);
        EXPECT_EQ(sink.take(), v);
    }
}

TEST(JsonBuildSink, MembersHelpersAndMovedValues) {
    JsonBuildSink sink;
    sink.begin_object();
    sink.member("s", std::string("t"));
    sink.member("n", std::optional<std::string>());
    sink.member("list", std::vector<std::string>{"a", "b"});
    sink.member("big", std::numeric_limits<std::uint64_t>::max());
    sink.member("doc", Json::parse(R"({"z":1})"));
    sink.end_object();
    EXPECT_EQ(write_json_compact(sink.take()),
              R"({"s":"t","n":null,"list":["a","b"],"big":18446744073709551615,"doc":{"z":1}})");
}

TEST(JsonBuildSink, NothingWrittenIsNull) {
    JsonBuildSink sink;
    EXPECT_TRUE(sink.take().is_null());
}

}  // namespace
}  // namespace trellan::platform
