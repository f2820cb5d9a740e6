/*
 * Checks that JSON written event by event gives the same text as serializing a finished value. The
 * tests drive a sink either with emit_json over a built value or with begin, key, scalar and end
 * calls made by hand, and compare the result with write_json or write_json_compact. A text sink
 * appends to a string that the test owns, so the string is declared before the sink and outlives
 * it. The same events also go to a sink that builds a value and to one that records how keys
 * arrive, to check the value and the choice of key path.
 */
#include "platform/json_sink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trellan::platform {
namespace {

// The values shared by the sink tests: long keys and texts, scalars at their limits, empty and
// mixed containers, and one very deep nest. Each test that loops over them also covers a new entry
// added here.
std::vector<Json> sample_values() {
    Json deep = Json::array();
    // The pointer walks down to the innermost array. A container gets its single child before the
    // pointer moves into it and is not touched again, so the pointer stays valid. Each pass adds
    // an object and an array, so 2000 passes put 4000 levels below the outer array.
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
    // With an indent of 2, the members of an object under 126 arrays and the outer list start
    // after (1 + 126 + 1) * 2 = 256 spaces, so these depths step across the same lengths as the
    // texts below.
    for (int depth : {0, 1, 60, 126, 127, 128}) {
        Json level = Json::object();
        for (std::size_t n : {0u, 1u, 120u, 250u, 251u, 252u, 253u, 254u, 255u, 256u, 300u}) {
            // This key and value need no escaping, while the next pair has a quote in the key and
            // a tab at the end of the value. The number in the second key keeps the keys distinct.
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
        // No indent means one line, while 0 breaks lines without indenting them, so the two must
        // not be treated alike.
        for (std::optional<int> indent : {std::optional<int>(), std::optional<int>(2), std::optional<int>(0)}) {
            std::string text;
            JsonTextSink sink(text, indent);
            emit_json(sink, v);
            // The message is cut to 200 characters because some samples are very long.
            EXPECT_EQ(text, write_json(v, indent)) << write_json_compact(v).substr(0, 200);
        }
        std::string text;
        // The minimal sink leaves out the space after commas and colons, so its reference is
        // write_json_compact.
        JsonTextSink sink = JsonTextSink::minimal(text);
        emit_json(sink, v);
        EXPECT_EQ(text, write_json_compact(v));
    }
}

TEST(JsonTextSink, EmbeddedValuesAreIndentedAtTheirDepth) {
    // This value is handed over whole while an object and an array are open. Its brace stands at 4
    // spaces and its "x" at 6, which fails if value() lays it out as if it began at depth 0.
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

// A sink that drains at a mark writes, block after block, the text it
// writes whole; the blocks may end anywhere, and a document several times
// the sink's own buffer goes out in several blocks, none past the mark by
// more than that buffer.
TEST(JsonTextSink, DrainedInBlocksWritesTheWholeText) {
    std::vector<Json> values = sample_values();
    Json big = Json::array();
    // Each element takes at least 26 characters, so the text passes 520,000 and is well over the 4
    // * 65536 = 262,144 that the check on the number of blocks asks for.
    for (int i = 0; i < 20000; ++i) big.push_back(Json::object({{"name", "ITEM-" + std::to_string(i)}, {"n", i}}));
    values.push_back(big);
    for (const Json& v : values) {
        for (std::optional<int> indent : {std::optional<int>(), std::optional<int>(2)}) {
            // The mark may change only where the text is cut; the joined blocks must be the same
            // for each mark.
            for (std::size_t mark : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{4096}}) {
                std::string buffer, drained;
                std::size_t blocks = 0;
                JsonTextSink sink(buffer, indent);
                // The callback keeps references to drained and blocks, so both are declared before
                // the sink. An empty block counts as a failure.
                sink.drain_at(mark, [&](std::string_view block) {
                    EXPECT_FALSE(block.empty());
                    drained.append(block);
                    ++blocks;
                });
                emit_json(sink, v);
                // Text still held back at the end goes out here, so the comparison with the whole
                // text must come after this call.
                sink.flush();
                EXPECT_TRUE(buffer.empty());
                const std::string whole = write_json(v, indent);
                EXPECT_EQ(drained, whole) << mark;
                if (whole.size() > 4 * 65536) {
                    // More than two blocks shows that a long text leaves in pieces and is not kept
                    // until the flush.
                    EXPECT_GT(blocks, 2u) << mark;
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

// The events of one nested document: empty and filled containers inside
// each other, every scalar, containers after scalars and after containers.
void nested_events(JsonSink& sink) {
    // member() writes a key together with its value, while key() only names the value or container
    // that the next calls write.
    sink.begin_object();
    sink.member("a", 1);
    sink.key("b");
    sink.begin_array();
    sink.begin_array();
    sink.end_array();
    sink.begin_object();
    sink.end_object();
    sink.begin_object();
    sink.member("c", nullptr);
    sink.member("d", true);
    sink.end_object();
    sink.string("e");
    sink.number(2.5);
    sink.end_array();
    sink.key("f");
    sink.begin_object();
    sink.key("g");
    sink.begin_array();
    sink.integer(-3);
    sink.end_array();
    sink.end_object();
    sink.member("h", false);
    sink.end_object();
}

TEST(JsonTextSink, NestedDocumentsInEveryLayout) {
    struct Case {
        std::optional<int> indent;
        // When this is set, the sink comes from JsonTextSink::minimal and indent plays no part.
        bool minimal;
        const char* text;
    };
    // Spelled-out texts catch an error that the sink and write_json might share, which comparing
    // the two with each other cannot.
    const Case cases[] = {
        {std::nullopt, false,
         R"({"a": 1, "b": [[], {}, {"c": null, "d": true}, "e", 2.5], "f": {"g": [-3]}, "h": false})"},
        {std::nullopt, true, R"({"a":1,"b":[[],{},{"c":null,"d":true},"e",2.5],"f":{"g":[-3]},"h":false})"},
        {2, false,
         "{\n  \"a\": 1,\n  \"b\": [\n    [],\n    {},\n    {\n      \"c\": null,\n      \"d\": true\n    },\n"
         "    \"e\",\n    2.5\n  ],\n  \"f\": {\n    \"g\": [\n      -3\n    ]\n  },\n  \"h\": false\n}"},
        {0, false,
         "{\n\"a\": 1,\n\"b\": [\n[],\n{},\n{\n\"c\": null,\n\"d\": true\n},\n\"e\",\n2.5\n],\n\"f\": {\n\"g\": [\n-3\n"
         "]\n},\n\"h\": false\n}"},
    };
    for (const Case& c : cases) {
        std::string text;
        if (c.minimal) {
            JsonTextSink sink = JsonTextSink::minimal(text);
            nested_events(sink);
        } else {
            JsonTextSink sink(text, c.indent);
            nested_events(sink);
        }
        EXPECT_EQ(text, c.text) << c.indent.value_or(-1) << c.minimal;
        // The same events, first built into a value and then written, must give the same text as
        // writing them directly.
        JsonBuildSink built;
        nested_events(built);
        EXPECT_EQ(text, c.minimal ? write_json_compact(built.take()) : write_json(built.take(), c.indent));
    }
}

TEST(JsonTextSink, TheTextHoldsEachTopLevelValueOnceItEnds) {
    // Callers read and extend the text between top-level values while the
    // sink is still there.
    std::string text;
    JsonTextSink sink(text);
    sink.begin_object();
    sink.member("rows", 2);
    EXPECT_EQ(text, "");  // not yet: the value is still open
    sink.end_object();
    EXPECT_EQ(text, R"({"rows": 2})");
    // The caller's newline must survive, so the sink has to append after whatever the string now
    // holds.
    text.push_back('\n');
    sink.integer(7);
    EXPECT_EQ(text, "{\"rows\": 2}\n7");
    // No separator is put between top-level values, so the 7, the string and the array run
    // together.
    sink.string("s");
    sink.begin_array();
    sink.end_array();
    EXPECT_EQ(text, "{\"rows\": 2}\n7\"s\"[]");
}

// Leaving the inner scope destroys the sink while its array is open. What it held back must have
// reached the string by then, and no closing bracket is added.
TEST(JsonTextSink, AnUnfinishedDocumentKeepsWhatWasWritten) {
    std::string text;
    {
        JsonTextSink sink(text);
        sink.begin_array();
        sink.integer(1);
    }
    EXPECT_EQ(text, "[1");
}

TEST(JsonTextSink, DocumentsLongerThanTheBufferAndIndentationWiderThanIt) {
    Json wide = Json::array();
    for (int i = 0; i < 20000; ++i) wide.push_back({{"member", i}, {"text", "t\n" + std::to_string(i)}});
    for (std::optional<int> indent : {std::optional<int>(), std::optional<int>(2)}) {
        std::string text;
        JsonTextSink sink(text, indent);
        emit_json(sink, wide);
        EXPECT_EQ(text, write_json(wide, indent));
    }
    const Json deep = Json::parse(R"([[{"k": [1, "x"]}], 2])");
    std::string text;
    // The 1 and the "x" lie four levels deep, so each is preceded by 4 * 40000 = 160,000 spaces.
    JsonTextSink sink(text, 40000);
    emit_json(sink, deep);
    EXPECT_EQ(text, write_json(deep, 40000));
}

// Which keys arrive known to be plain.
class KeyRecorder final : public JsonSink {
public:
    // The text of each key with its plain flag, in order of arrival.
    std::vector<std::pair<std::string, bool>> keys;
    void begin_object() override {}
    void end_object() override {}
    void begin_array() override {}
    void end_array() override {}
    void null() override {}
    void boolean(bool) override {}
    void integer(std::int64_t) override {}
    void number(double) override {}
    void string(std::string_view) override {}
    void value(const Json&) override {}

protected:
    // Keys given to key() and to member() both end up here, so this one override sees them all.
    // The text is copied into a string of its own.
    void write_key(JsonKey name) override { keys.emplace_back(std::string(name.text()), name.plain()); }
};

TEST(JsonKey, LiteralsAreCheckedAsTheProgramIsCompiled) {
    // These checks stop the build, not the test run. Space and tilde are still plain, while a
    // quote, a backslash, a tab, DEL or a non-ASCII byte is not.
    static_assert(JsonKey("node_type").plain());
    static_assert(JsonKey("").plain());
    static_assert(JsonKey(" ~").plain());
    static_assert(!JsonKey("say \"hi\"").plain());
    static_assert(!JsonKey("back\\slash").plain());
    static_assert(!JsonKey("tab\t").plain());
    static_assert(!JsonKey("del\x7F").plain());
    static_assert(!JsonKey("caf\xC3\xA9").plain());
    static_assert(JsonKey("cut\0short").text() == "cut");  // as a view of the literal reads it
    // A view does not count as plain even when its characters are, as it may hold text known only
    // at run time.
    static_assert(!JsonKey(std::string_view("view")).plain());
}

TEST(JsonKey, LiteralKeysAtCallSitesTakeTheLiteralPath) {
    KeyRecorder r;
    const std::string owned = "owned";
    // A pointer no longer has the array type of a literal, so this key must arrive as not plain.
    const char* pointer = "pointer";
    r.key("literal");
    r.key(owned);
    r.key(std::string_view("view"));
    r.key(pointer);
    r.member("member", 1);
    r.member("text", "value");
    r.member(owned, std::string("value"));
    r.key("quote\"");
    JsonSink& base = r;
    base.key("through the base");
    // A literal is plain only if it needs no escape, which is why the key with the quote is
    // expected as false.
    const std::vector<std::pair<std::string, bool>> expected{
        {"literal", true}, {"owned", false}, {"view", false},    {"pointer", false},         {"member", true},
        {"text", true},    {"owned", false}, {"quote\"", false}, {"through the base", true},
    };
    EXPECT_EQ(r.keys, expected);
}

TEST(JsonKey, TheTextSinkWritesLiteralAndOtherKeysAlike) {
    std::string text;
    JsonTextSink sink(text);
    sink.begin_object();
    sink.member("plain", 1);
    // The same key is written from a literal and then from a std::string, and both must be escaped
    // alike. Both members stay in the text, since the sink does not merge repeated keys.
    sink.member("say \"hi\"\n", 2);
    sink.member(std::string("say \"hi\"\n"), 3);
    sink.member("caf\xC3\xA9", 4);
    sink.end_object();
    EXPECT_EQ(text, R"({"plain": 1, "say \"hi\"\n": 2, "say \"hi\"\n": 3, "caf\u00e9": 4})");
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
    // An empty optional is written as null; the member is not left out.
    sink.member("n", std::optional<std::string>());
    sink.member("list", std::vector<std::string>{"a", "b"});
    // This number is beyond the signed 64-bit range, so it must keep its unsigned type on the way
    // through member().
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
