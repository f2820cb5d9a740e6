/*
 * Measures the low-level text, JSON and regex helpers, plus searching and walking a syntax tree.
 * The larger inputs come from two function-local statics, about a megabyte of source lines and a
 * 20,000-entry document, which are built on first use and shared by the benchmarks that read them.
 * Those benchmarks fetch their input before the timed loop, so building it is not measured. The
 * tree benchmarks build their own tree of minimal nodes instead, also ahead of the loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "models/ast_node.h"
#include "platform/json.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace {

// About 1 MB of COBOL-like source lines.
const std::string& source_text() {
    static const std::string text = [] {
        std::string s;
        // The size is tested before a line is added, so the text ends on the first line that
        // reaches 1 MiB: about 20,600 lines of 49 to 51 bytes, the number running from 0 to 996
        // and starting over.
        for (int i = 0; s.size() < (1u << 20); ++i)
            s += "           MOVE WS-COUNTER-" + std::to_string(i % 997) + " TO WS-TOTAL-FIELD.\r\n";
        return s;
    }();
    return text;
}

void BM_UpperAscii(benchmark::State& state) {
    const std::string line = "           perform compute-totals thru compute-totals-exit.";
    for (auto _ : state) benchmark::DoNotOptimize(trellan::platform::upper(line));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_UpperAscii);

void BM_UpperNonAscii(benchmark::State& state) {
    // The literal is split after \x9f because a hex escape takes as many hex digits as follow, and
    // the e that comes next would become one of them.
    const std::string line = "           move 'stra\xc3\x9f" "e caf\xc3\xa9' to ws-name.";
    for (auto _ : state) benchmark::DoNotOptimize(trellan::platform::upper(line));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_UpperNonAscii);

void BM_SplitLines(benchmark::State& state) {
    const std::string& text = source_text();
    for (auto _ : state) benchmark::DoNotOptimize(trellan::platform::split_lines(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SplitLines);

void BM_CountCodePoints(benchmark::State& state) {
    const std::string& text = source_text();
    for (auto _ : state) benchmark::DoNotOptimize(trellan::platform::count_code_points(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CountCodePoints);

// A program-sized document: many statement entries with nested operands.
const trellan::platform::Json& big_document() {
    using trellan::platform::Json;
    static const Json doc = [] {
        Json d = Json::object();
        d["program_id"] = "BIGPROG";
        Json stmts = Json::array();
        for (int i = 0; i < 20000; ++i) {
            Json s = Json::object();
            s["node_type"] = "Statement";
            s["statement_type"] = "MOVE";
            s["location"] = Json{{"line", i + 1}, {"column", 12}};
            // A distinct ASCII operand and one with a two-byte UTF-8 character, so the writer
            // meets both kinds of text in each entry.
            s["operands"] = Json::array({"WS-A-" + std::to_string(i), "WS-B \xc3\xa9"});
            s["ratio"] = i / 7.0;
            stmts.push_back(std::move(s));
        }
        d["statements"] = std::move(stmts);
        return d;
    }();
    return doc;
}

void BM_JsonWriteOneLine(benchmark::State& state) {
    const auto& doc = big_document();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = trellan::platform::write_json(doc);
        // Set from the last text written; the document does not change, so one size stands for
        // each iteration.
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonWriteOneLine)->Unit(benchmark::kMillisecond);

void BM_JsonWriteIndented(benchmark::State& state) {
    const auto& doc = big_document();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string out = trellan::platform::write_json(doc, 2);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_JsonWriteIndented)->Unit(benchmark::kMillisecond);

void BM_RegexFindAllMegabyte(benchmark::State& state) {
    // Compiled once, outside the timing. On a source line the first group takes a name such as
    // WS-COUNTER-12 and the second, being lazy, stops at the first period and takes
    // WS-TOTAL-FIELD.
    static const trellan::platform::Regex re(R"(MOVE\s+(\S+)\s+TO\s+(\S+?)\.)");
    const std::string& text = source_text();
    for (auto _ : state) benchmark::DoNotOptimize(re.find_all(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RegexFindAllMegabyte)->Unit(benchmark::kMillisecond);

class BenchNode : public trellan::models::ASTNode {
public:
    explicit BenchNode(std::string type) : ASTNode(std::move(type), trellan::models::SourceLocation(1, 1)) {}
    std::string class_name() const override { return "BenchNode"; }
    trellan::platform::Json to_dict() const override { return trellan::platform::Json::object(); }
};

void BM_FindAllByTypeCached(benchmark::State& state) {
    auto root = std::make_unique<BenchNode>("Program");
    // Gives 1 + 100 + 100 * 100 = 10,101 nodes, of which 10,000 have the type searched for. The
    // tree stays unchanged across iterations.
    for (int p = 0; p < 100; ++p) {
        auto* para = root->add_child(std::make_unique<BenchNode>("Paragraph"));
        for (int s = 0; s < 100; ++s) para->add_child(std::make_unique<BenchNode>("Statement"));
    }
    for (auto _ : state) benchmark::DoNotOptimize(root->find_all_by_type("Statement"));
}
BENCHMARK(BM_FindAllByTypeCached);

void BM_DepthFirstWalk(benchmark::State& state) {
    auto root = std::make_unique<BenchNode>("Program");
    for (int p = 0; p < 100; ++p) {
        auto* para = root->add_child(std::make_unique<BenchNode>("Paragraph"));
        for (int s = 0; s < 100; ++s) para->add_child(std::make_unique<BenchNode>("Statement"));
    }
    for (auto _ : state) {
        // Counted afresh per walk, and handed to DoNotOptimize so that the callback's work cannot
        // be dropped.
        std::size_t n = 0;
        root->traverse_depth_first([&](trellan::models::ASTNode&) {
            ++n;
            return true;
        });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_DepthFirstWalk);

}  // namespace
