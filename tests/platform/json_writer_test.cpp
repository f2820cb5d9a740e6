/*
 * Pins the exact text the JSON writer produces and the rules the reader follows. The layout tests
 * share one sample document, whose escaped string and floats are kept as separate expected pieces,
 * so a change to the sample must be carried into those pieces and into each layout. Further tests
 * cover number formatting, broken UTF-8 and extreme depth. Most reader tests parse a text and
 * write it back, so they depend on the writer as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/json.h"

using trellan::platform::Json;
using trellan::platform::JsonParseError;
using trellan::platform::read_json;
using trellan::platform::write_json;
using trellan::platform::write_json_compact;

namespace {

// One document that touches every kind of value, nesting and escape.
Json sample() {
    Json d = Json::object();
    d["a"] = Json::array({1, 2, Json::object()});
    d["b"] = Json::object();
    d["c"] = Json::array();
    // An accented letter, a character beyond 16 bits, DEL, a quote, a backslash and three control
    // characters, each matched in order by an escape in kEscaped.
    d["s"] = "\xc3\xa9\xf0\x9f\x98\x80\x7f\"\\\n\t\x01";
    d["f"] = Json::array({1.0, 0.1, 1e-05, 1e16, 1e15, 0.0001, -0.0, 123456789.123});
    return d;
}

// The raw string holds the backslashes as they appear in the output. U+1F600 takes a surrogate
// pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits give d83d and lower ten de00.
const char* kEscaped = R"("\u00e9\ud83d\ude00\u007f\"\\\n\t\u0001")";
// Whole numbers keep a ".0" so that they read back as floats. 1e15 is still written out in full,
// while 1e16 and 1e-05 take an exponent of at least two digits.
const char* kFloats = "1.0, 0.1, 1e-05, 1e+16, 1000000000000000.0, 0.0001, -0.0, 123456789.123";

}  // namespace

TEST(JsonWriter, OneLineLayout) {
    EXPECT_EQ(write_json(sample()),
              std::string(R"({"a": [1, 2, {}], "b": {}, "c": [], "s": )") + kEscaped + R"(, "f": [)" + kFloats +
                  "]}");
}

TEST(JsonWriter, CompactLayout) {
    std::string floats = kFloats;
    std::string compact;
    // The compact list is derived from kFloats by dropping each space that follows a comma, so
    // "1.0, 0.1" becomes "1.0,0.1" and the values are listed in one place.
    for (std::size_t i = 0; i < floats.size(); ++i)
        if (!(floats[i] == ' ' && i > 0 && floats[i - 1] == ',')) compact.push_back(floats[i]);
    EXPECT_EQ(write_json_compact(sample()),
              std::string(R"({"a":[1,2,{}],"b":{},"c":[],"s":)") + kEscaped + R"(,"f":[)" + compact + "]}");
}

// Empty containers stay on one line as {} and [] even where filled ones are broken up.
TEST(JsonWriter, IndentTwo) {
    const std::string expected = std::string("{\n"
                                             "  \"a\": [\n"
                                             "    1,\n"
                                             "    2,\n"
                                             "    {}\n"
                                             "  ],\n"
                                             "  \"b\": {},\n"
                                             "  \"c\": [],\n"
                                             "  \"s\": ") +
                                 kEscaped +
                                 ",\n"
                                 "  \"f\": [\n"
                                 "    1.0,\n"
                                 "    0.1,\n"
                                 "    1e-05,\n"
                                 "    1e+16,\n"
                                 "    1000000000000000.0,\n"
                                 "    0.0001,\n"
                                 "    -0.0,\n"
                                 "    123456789.123\n"
                                 "  ]\n"
                                 "}";
    EXPECT_EQ(write_json(sample(), 2), expected);
}

TEST(JsonWriter, IndentZeroAndNegativeBreakLinesWithoutIndentation) {
    const std::string expected = std::string("{\n\"a\": [\n1,\n2,\n{}\n],\n\"b\": {},\n\"c\": [],\n\"s\": ") +
                                 kEscaped +
                                 ",\n\"f\": [\n1.0,\n0.1,\n1e-05,\n1e+16,\n1000000000000000.0,\n0.0001,\n-0.0,\n"
                                 "123456789.123\n]\n}";
    EXPECT_EQ(write_json(sample(), 0), expected);
    // A negative indent gives the same text as 0; it does not fall back to the one-line layout of
    // a missing indent.
    EXPECT_EQ(write_json(sample(), -3), expected);
}

TEST(JsonWriter, EmptyContainersAndScalars) {
    // With nothing inside to put on a line of its own, the text is the same for each indent.
    for (std::optional<int> indent : {std::optional<int>{}, std::optional<int>{2}, std::optional<int>{0}}) {
        EXPECT_EQ(write_json(Json::array(), indent), "[]");
        EXPECT_EQ(write_json(Json::object(), indent), "{}");
        EXPECT_EQ(write_json(nullptr, indent), "null");
        EXPECT_EQ(write_json(true, indent), "true");
        EXPECT_EQ(write_json("x", indent), "\"x\"");
    }
    EXPECT_EQ(write_json(Json(-42)), "-42");
    // 2^64 - 1 would come out negative if it were written as a signed number. The smallest signed
    // value below has no positive counterpart in 64 bits, so simply negating it would overflow.
    EXPECT_EQ(write_json(Json(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
    EXPECT_EQ(write_json(Json(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
}

TEST(JsonWriter, KeysKeepInsertionOrder) {
    Json d = Json::object();
    d["z"] = 1;
    d["a"] = 2;
    d["m"] = 3;
    d["z"] = 4;  // re-assignment keeps the position
    EXPECT_EQ(write_json(d), R"({"z": 4, "a": 2, "m": 3})");
}

struct FloatCase {
    double value;
    const char* text;
};

// Each instance gets one double and the exact text expected for it.
class JsonFloat : public ::testing::TestWithParam<FloatCase> {};

TEST_P(JsonFloat, ShortestRoundTripText) {
    EXPECT_EQ(write_json(Json(GetParam().value)), GetParam().text);
}

// The text has the fewest digits that read back as the same double, so a third ends after sixteen
// threes. 9999999999999998.0 is the last double below 1e16 and is still written in full. NaN and
// the infinities are written as bare words, which standard JSON does not have.
INSTANTIATE_TEST_SUITE_P(
    Floats, JsonFloat,
    ::testing::Values(FloatCase{1.0, "1.0"}, FloatCase{0.1, "0.1"}, FloatCase{1e-05, "1e-05"},
                      FloatCase{1e16, "1e+16"}, FloatCase{9999999999999998.0, "9999999999999998.0"},
                      FloatCase{0.0001, "0.0001"}, FloatCase{0.00012, "0.00012"}, FloatCase{1.5e-7, "1.5e-07"},
                      FloatCase{0.0, "0.0"}, FloatCase{-0.0, "-0.0"}, FloatCase{-2.5, "-2.5"},
                      FloatCase{1.0 / 3.0, "0.3333333333333333"}, FloatCase{1e100, "1e+100"},
                      FloatCase{1.7976931348623157e308, "1.7976931348623157e+308"},
                      FloatCase{5e-324, "5e-324"}, FloatCase{123.456e20, "1.23456e+22"},
                      FloatCase{std::numeric_limits<double>::quiet_NaN(), "NaN"},
                      FloatCase{std::numeric_limits<double>::infinity(), "Infinity"},
                      FloatCase{-std::numeric_limits<double>::infinity(), "-Infinity"}));

TEST(JsonWriter, InvalidUtf8IsReplacedNeverThrows) {
    Json d = Json::object();
    // A sequence that breaks off gets one replacement for all its bytes: c3 gives one, e2 82 one,
    // the stray 80 one and f0 9f 98 one, four in all. The key is repaired in the same way.
    d["bad\xff"] = std::string("a\xc3(b\xe2\x82z\x80\xf0\x9f\x98", 11);
    std::string out;
    ASSERT_NO_THROW(out = write_json(d));
    EXPECT_EQ(out, R"({"bad\ufffd": "a\ufffd(b\ufffdz\ufffd\ufffd"})");
}

TEST(JsonWriter, ControlCharactersAndDel) {
    std::string s;
    for (int c = 0; c < 0x20; ++c) s.push_back(static_cast<char>(c));
    s.push_back('\x7f');
    EXPECT_EQ(write_json(Json(s)),
              "\"\\u0000\\u0001\\u0002\\u0003\\u0004\\u0005\\u0006\\u0007\\b\\t\\n\\u000b\\f\\r\\u000e\\u000f"
              "\\u0010\\u0011\\u0012\\u0013\\u0014\\u0015\\u0016\\u0017\\u0018\\u0019\\u001a\\u001b\\u001c"
              "\\u001d\\u001e\\u001f\\u007f\"");
}

TEST(JsonWriter, HundredThousandLevelsDeepWithoutRecursion) {
    constexpr int kDepth = 100000;
    Json doc = Json::array();
    for (int i = 0; i < kDepth; ++i) {
        Json outer = Json::array();
        // Each level is moved into the next. Copying would duplicate the whole nest at every step.
        outer.push_back(std::move(doc));
        doc = std::move(outer);
    }
    const std::string out = write_json_compact(doc);
    // The innermost array and the 100,000 around it make 100,001 pairs of brackets, or 200,002
    // characters.
    EXPECT_EQ(out.size(), 2u * (kDepth + 1));
    EXPECT_EQ(out.substr(0, 3), "[[[");
    // Arrays of one element have no commas, so the one-line layout adds no spaces and the sizes
    // agree.
    EXPECT_EQ(write_json(doc).size(), out.size());
    // Indented output grows with the square of the depth; a thousand levels
    // show the layout holds.
    Json shallow = Json::array();
    for (int i = 0; i < 1000; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(shallow));
        shallow = std::move(outer);
    }
    const std::string indented = write_json(shallow, 1);
    EXPECT_EQ(indented.substr(0, 5), "[\n [\n");
    EXPECT_EQ(indented.substr(indented.size() - 5), "\n ]\n]");
}

TEST(JsonReader, ParsesAndKeepsOrder) {
    // "b" stands before "a" to show that keys are not sorted. The escape is decoded on reading and
    // made again on writing.
    Json d = read_json(R"({"b": 1, "a": [true, null, 2.5, "x\u00e9"]})");
    EXPECT_EQ(write_json(d), R"({"b": 1, "a": [true, null, 2.5, "x\u00e9"]})");
}

TEST(JsonReader, BadSyntaxAndDepthAreParseErrors) {
    EXPECT_THROW(read_json("{\"a\": }"), JsonParseError);
    EXPECT_THROW(read_json(""), JsonParseError);
    // The brackets are balanced, so only the depth can be the reason for the error. With 100
    // levels accepted below, the limit lies somewhere from 100 to 599.
    EXPECT_THROW(read_json(std::string(600, '[') + std::string(600, ']')), JsonParseError);
    EXPECT_NO_THROW(read_json(std::string(100, '[') + std::string(100, ']')));
    // Brackets inside strings do not count.
    EXPECT_NO_THROW(read_json("\"" + std::string(1000, '[') + "\""));
    // Deep input that never closes must also end in an exception and not exhaust the stack.
    EXPECT_THROW(read_json(std::string(100000, '[')), JsonParseError);
}

TEST(JsonReader, IntegersBeyondSixtyFourBitsKeepTheirDigits) {
    struct Case {
        const char* text;
        const char* written;
    };
    // The first two are the largest signed and unsigned 64-bit integers, and the next two lie one
    // step outside the 64-bit ranges. A fraction or an exponent makes a float, so 1e3 comes back
    // as 1000.0, while -0 is read as an integer and loses its sign.
    const std::vector<Case> cases = {
        {"[9223372036854775807]", "[9223372036854775807]"},
        {"[18446744073709551615]", "[18446744073709551615]"},
        {"[18446744073709551616]", "[18446744073709551616]"},
        {"[-9223372036854775809]", "[-9223372036854775809]"},
        {"{\"n\": 123456789012345678901234567890}", "{\"n\": 123456789012345678901234567890}"},
        {"[1.5, 1e3, 2E-2, -0]", "[1.5, 1000.0, 0.02, 0]"},
    };
    for (const Case& c : cases) EXPECT_EQ(write_json(read_json(c.text)), c.written) << c.text;
    const Json big = read_json("[123456789012345678901234567890]");
    EXPECT_EQ(trellan::platform::number_text_of(big[0]), "123456789012345678901234567890");
    // An ordinary integer has no kept digits, so the result is empty.
    EXPECT_EQ(trellan::platform::number_text_of(Json(12)), "");
    EXPECT_EQ(write_json(trellan::platform::number_text("77777777777777777777777"), 2), "77777777777777777777777");
    // Any other binary value is still refused by the writer.
    EXPECT_THROW(write_json(Json::binary({1, 2})), trellan::platform::TypeError);
}

// A key met again in one object keeps the place of its first occurrence and
// takes the last value; small objects and large ones (found through a table)
// alike, at every depth.
TEST(JsonReader, RepeatedKeysKeepTheirFirstPlaceAndTheLastValue) {
    struct Case {
        std::string text;
        std::string written;
    };
    // Forty distinct keys, with the expected text built alongside. Only k3 and k39 differ from
    // their first values.
    std::string many = "{";
    std::string many_written = "{";
    for (int i = 0; i < 40; ++i) {
        many += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        many_written += std::string(i ? ", " : "") + "\"k" + std::to_string(i) + "\": " +
                        std::to_string(i == 3 ? 300 : i == 39 ? -1 : i);
    }
    // Both keys come back twice: k3 goes from 3 to [1] to 300, and k39 from 39 to 7 to -1. An
    // object that kept the first repeat would show [1] and 7.
    many += "\"k3\": [1], \"k39\": 7, \"k3\": 300, \"k39\": -1}";
    many_written += "}";
    const std::vector<Case> cases = {
        {R"({"a": 1, "b": 2, "a": 3})", R"({"a": 3, "b": 2})"},
        {R"({"a": {"x": [1, {"y": 1, "y": 2}]}, "a": {"z": null}})", R"({"a": {"z": null}})"},
        {R"([{"a": 1}, {"a": 2, "a": {}}, {}])", R"([{"a": 1}, {"a": {}}, {}])"},
        {many, many_written},
    };
    for (const Case& c : cases) EXPECT_EQ(write_json(read_json(c.text)), c.written) << c.text;
}

// Containers read back at their sizes and in their order, with strings and
// nested values intact after their parents grew.
TEST(JsonReader, NestedContainersKeepEveryMember) {
    // The text is built with the spacing of the one-line layout, so writing the parsed value must
    // give it back unchanged.
    std::string text = "{\"list\": [";
    for (int i = 0; i < 1000; ++i)
        text += std::string(i ? ", " : "") + "{\"id\": \"a long identifier number " + std::to_string(i) +
                "\", \"tests\": [\"t" + std::to_string(i) + "\"], \"n\": " + std::to_string(i) + "}";
    text += "], \"count\": 1000}";
    const Json d = read_json(text);
    EXPECT_EQ(write_json(d), text);
    // A wrong size ends the test here, before the lines below index element 999.
    ASSERT_EQ(d["list"].size(), 1000u);
    EXPECT_EQ(d["list"][999]["id"], "a long identifier number 999");
    EXPECT_EQ(d["list"][999].size(), 3u);
}
