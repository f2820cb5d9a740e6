// The JSON text sink on its own: a real program's document (parsed once,
// written per iteration, compact and indented), objects of short members
// under literal keys, long plain texts, texts that need escapes, scalars,
// and the built value's writer over the same document.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/program.h"
#include "parsers/parser.h"
#include "platform/json.h"
#include "platform/json_sink.h"

using trellan::platform::Json;
using trellan::platform::JsonTextSink;

namespace {

// Finds the one corpus program named NC201A.CBL and parses it on the first call; later calls
// return the same tree. The static owns the tree, so callers must not delete it. The result is
// null when no corpus entry has that exact name or the parse gave no tree, so each caller tests it
// before use.
const trellan::models::CobolProgram* sample_program() {
    static const std::unique_ptr<trellan::models::CobolProgram> program = [] {
        for (const trellan_bench::CorpusProgram& p : trellan_bench::corpus_programs()) {
            if (p.name != "NC201A.CBL") continue;
            trellan::parsers::ParserOptions options;
            options.filename = p.name;
            return std::move(trellan::parsers::parse_cobol(p.text, options).ast);
        }
        // The type is spelled out because both returns of the lambda must deduce the same type,
        // and a bare nullptr would not match the unique_ptr moved out above.
        return std::unique_ptr<trellan::models::CobolProgram>();
    }();
    return program.get();
}

// Turns the benchmark's first argument into the indent setting: 0 gives nullopt for compact text,
// anything else gives an indent of 2. A benchmark that calls this must be registered with at least
// one Arg, since range(0) reads it.
std::optional<int> layout(const benchmark::State& state) {
    return state.range(0) ? std::optional<int>(2) : std::nullopt;
}

void BM_JsonSinkProgramDocument(benchmark::State& state) {
    const auto* program = sample_program();
    if (!program) {
        state.SkipWithError("NC201A.CBL not found in the corpus");
        return;
    }
    // Declared outside the loop so that clear() leaves the grown buffer in place; after the first
    // pass the timing is of writing, not of reallocating.
    std::string text;
    for (auto _ : state) {
        text.clear();
        JsonTextSink sink(text, layout(state));
        program->write_dict(sink);
        benchmark::DoNotOptimize(text.data());
    }
    // Every pass writes the same document, so the size left by the last pass times the iterations
    // is the total. Indented text is longer for the same members, so compare Arg(0) with Arg(1) by
    // time rather than by bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonSinkProgramDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same document as a built value, through the value writer.
void BM_JsonWriteProgramValue(benchmark::State& state) {
    const auto* program = sample_program();
    if (!program) {
        state.SkipWithError("NC201A.CBL not found in the corpus");
        return;
    }
    // Built once before the loop, so the cost of to_dict stays out of the figures and only the
    // writer is timed.
    const Json doc = program->to_dict();
    std::string text;
    for (auto _ : state) {
        text.clear();
        trellan::platform::write_json_to(text, doc, layout(state));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonWriteProgramValue)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Objects as the tree writes them: literal keys, short names and numbers.
void BM_JsonSinkShortMembers(benchmark::State& state) {
    // The 64 names are made before the timing and reused in turn: item 64 takes WS-ITEM-0 again.
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) names.push_back("WS-ITEM-" + std::to_string(i));
    std::string text;
    for (auto _ : state) {
        text.clear();
        JsonTextSink sink(text, layout(state));
        sink.begin_array();
        for (int i = 0; i < 1000; ++i) {
            sink.begin_object();
            sink.member("node_type", "CobolDataItem");
            sink.member("name", names[static_cast<std::size_t>(i) % names.size()]);
            // Levels run from 1 to 49 and start over: i = 48 gives 49, i = 49 gives 1.
            sink.member("level", i % 49 + 1);
            sink.member("is_filler", false);
            sink.member("redefines", nullptr);
            // A nested object is written as a key followed at once by its value, so begin_object
            // must come directly after key. The first end_object below closes the location, the
            // second the item.
            sink.key("location");
            sink.begin_object();
            sink.member("line", i + 1);
            sink.member("column", 8);
            sink.member("length", 12);
            sink.end_object();
            sink.end_object();
        }
        sink.end_array();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonSinkShortMembers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Plain texts of the given length, 256 of them.
void BM_JsonSinkLongPlainStrings(benchmark::State& state) {
    std::string plain;
    // Only the letters A to Z, repeating after 26, so no character needs an escape.
    for (std::int64_t i = 0; i < state.range(0); ++i) plain.push_back(static_cast<char>('A' + i % 26));
    std::string text;
    for (auto _ : state) {
        text.clear();
        JsonTextSink sink(text);
        sink.begin_array();
        for (int i = 0; i < 256; ++i) sink.string(plain);
        sink.end_array();
        benchmark::DoNotOptimize(text.data());
    }
    // Counts the text passed in, not the quotes, commas and brackets around it: length 16 counts
    // as 256 * 16 = 4096 bytes a pass.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 256 * plain.size()));
}
BENCHMARK(BM_JsonSinkLongPlainStrings)->Arg(16)->Arg(80)->Arg(1024)->Arg(65536)->Unit(benchmark::kMicrosecond);

// Texts with something to escape every few bytes: quotes, line breaks,
// backslashes, accented letters.
void BM_JsonSinkEscapedStrings(benchmark::State& state) {
    // The space after \xA9 must stay: a hex escape takes in every hex digit that follows, and the
    // C of the path is one.
    const std::string piece = "MOVE \"A\" TO B.\n caf\xC3\xA9 C:\\DIR\t";
    // Whole pieces are added until the length is reached, so texts overshoot it: a piece is 29
    // bytes, which makes 58 for Arg(32) and 1044 for Arg(1024).
    std::string escaped;
    while (escaped.size() < static_cast<std::size_t>(state.range(0))) escaped += piece;
    std::string text;
    for (auto _ : state) {
        text.clear();
        JsonTextSink sink(text);
        sink.begin_array();
        for (int i = 0; i < 256; ++i) sink.string(escaped);
        sink.end_array();
        benchmark::DoNotOptimize(text.data());
    }
    // Measured in bytes before escaping, using the real length rather than the argument.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 256 * escaped.size()));
}
BENCHMARK(BM_JsonSinkEscapedStrings)->Arg(32)->Arg(1024)->Unit(benchmark::kMicrosecond);

// Integers of every width, booleans and nulls in nested arrays.
void BM_JsonSinkScalars(benchmark::State& state) {
    std::string text;
    for (auto _ : state) {
        text.clear();
        JsonTextSink sink(text, layout(state));
        sink.begin_array();
        std::int64_t v = 1;
        for (int i = 0; i < 2000; ++i) {
            sink.begin_array();
            sink.integer(v);
            sink.integer(-v);
            sink.boolean(i % 2 == 0);
            sink.null();
            sink.end_array();
            // Grows v about sevenfold a step (1, 7, 50, 352) to pass through the digit counts,
            // then restarts at 1. The test comes before the multiplication because signed overflow
            // is undefined. As v stays positive, -v above can always be represented.
            v = v > INT64_MAX / 7 ? 1 : v * 7 + i;
        }
        sink.end_array();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonSinkScalars)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
