/*
 * Measures two costs of COBOL picture handling: building a PictureClause from its text, and
 * working out record sizes over parsed corpus programs. The picture benchmarks use fixed strings,
 * either a rotating mix or one captured string per case. The record benchmark gets its data from a
 * function-local static that parses the corpus once and keeps the trees alive beside the raw
 * record pointers it sums over.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_corpus.h"
#include "models/data_item.h"
#include "models/picture_clause.h"
#include "models/program.h"
#include "parsers/parser.h"

namespace {

using trellan::models::PictureClause;
using trellan::models::SourceLocation;

const std::vector<std::string>& typical_pictures() {
    static const std::vector<std::string> pictures = {
        "X(30)",     "9(5)",          "S9(7)V99",   "S9(4)",        "ZZ,ZZ9.99", "$$$,$$9.99CR",
        "9(3)V9(2)", "X",             "-ZZ,ZZ9.99", "S9(9)",        "99/99/99",  "N(10)",
        "XXX",       "S999P(2)",      "A(20)",      "+9(3).99",     "ZZ9",       "9",
    };
    return pictures;
}

// One PictureClause per iteration: the whole analysis and validation.
void BM_PictureTypical(benchmark::State& state) {
    const auto& pictures = typical_pictures();
    const SourceLocation loc(1, 1);
    // The index wraps from 17 back to 0, so the 18 pictures get equal turns and the reported time
    // is an average of the mix.
    std::size_t i = 0;
    for (auto _ : state) {
        PictureClause pic(pictures[i], loc);
        benchmark::DoNotOptimize(pic.size);
        if (++i == pictures.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PictureTypical);

void BM_PictureSingle(benchmark::State& state, const char* picture) {
    const SourceLocation loc(1, 1);
    const std::string text(picture);
    for (auto _ : state) {
        PictureClause pic(text, loc);
        benchmark::DoNotOptimize(pic.size);
    }
}
BENCHMARK_CAPTURE(BM_PictureSingle, alphanumeric, "X(30)");
BENCHMARK_CAPTURE(BM_PictureSingle, signed_decimal, "S9(7)V99");
BENCHMARK_CAPTURE(BM_PictureSingle, numeric_edited, "$$$,$$9.99CR");
// Twelve digits of count, past what 32 bits hold, in a 15-character picture: set beside X(30), it
// shows whether the cost grows with the count.
BENCHMARK_CAPTURE(BM_PictureSingle, huge_count, "X(999999999999)");

// The trees of every corpus program, parsed once, and their records (the
// top-level data items of every data section).
struct CorpusRecords {
    // Owns the trees that records points into, so the two must live and go together.
    std::vector<std::unique_ptr<trellan::models::CobolProgram>> programs;
    std::vector<const trellan::models::CobolDataItem*> records;
    std::size_t items = 0;
};

const CorpusRecords& corpus_records() {
    static const CorpusRecords corpus = [] {
        CorpusRecords c;
        for (const auto& program : trellan_bench::corpus_programs()) {
            auto result = trellan::parsers::parse_cobol(program.text, program.name);
            if (!result.ast) continue;
            if (const auto* data = result.ast->data_division())
                for (const auto& [name, section] : data->section_map())
                    for (const auto* record : section->data_items()) {
                        c.records.push_back(record);
                        // The record itself counts as one: with 4 children returned it adds 5.
                        c.items += 1 + record->get_all_children().size();
                    }
            // Moving the pointer leaves the tree where it is, so the record pointers gathered
            // above stay valid.
            c.programs.push_back(std::move(result.ast));
        }
        return c;
    }();
    return corpus;
}

// The size of every record of the corpus: one layout per record.
void BM_RecordSizesCorpus(benchmark::State& state) {
    const CorpusRecords& corpus = corpus_records();
    for (auto _ : state) {
        std::int64_t total = 0;
        for (const auto* record : corpus.records) total += record->calculate_size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(corpus.items));
    state.counters["records"] = static_cast<double>(corpus.records.size());
}
BENCHMARK(BM_RecordSizesCorpus);

}  // namespace
