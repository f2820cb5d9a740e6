// Record flattening: every top-level level-01 and level-77 record of the
// NIST corpus (the programs parsed once, outside the timing), and one group
// of 5,000 or 50,000 FILLER items with FILLER included, whose headers all
// share one base.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <memory>
#include <string>
#include <vector>

#include "records/layout.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/picture_clause.h"
#include "models/program.h"
#include "models/section.h"
#include "parsers/parser.h"

namespace {

using trellan::records::DataGeneratorOptions;
using trellan::records::flatten_record;
using trellan::models::CobolDataItem;

// The records are plain pointers into the trees that results owns, so both must live and die
// together. Growing or moving results is harmless to them, because each tree sits behind a
// unique_ptr and does not move.
struct ParsedCorpus {
    std::vector<trellan::parsers::ParseResult> results;
    std::vector<const CobolDataItem*> records;
};

const ParsedCorpus& parsed_corpus() {
    static const ParsedCorpus corpus = [] {
        ParsedCorpus c;
        for (const std::string& text : trellan_bench::corpus_texts()) {
            c.results.push_back(trellan::parsers::parse_cobol(text));
            // This reference points into the last element of results and is good only until the
            // next push_back, which may move the elements.
            const auto& ast = c.results.back().ast;
            // A program without a tree or a DATA division adds no records, though its result is
            // kept.
            if (!ast || !ast->data_division()) continue;
            for (const auto& [name, section] : ast->data_division()->section_map())
                for (const CobolDataItem* r : section->data_items())
                    if (r->level == 1 || r->level == 77) c.records.push_back(r);
        }
        return c;
    }();
    return corpus;
}

void BM_FlattenCorpusRecords(benchmark::State& state) {
    const ParsedCorpus& corpus = parsed_corpus();
    if (corpus.records.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    const DataGeneratorOptions options;
    std::size_t fields = 0;
    for (auto _ : state) {
        // Reset on each pass, so after the loop it holds the fields of one pass; the item count
        // below multiplies it by the iterations.
        fields = 0;
        for (const CobolDataItem* r : corpus.records) {
            auto out = flatten_record(*r, &options);
            fields += out.size();
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["records"] = static_cast<double>(corpus.records.size());
    state.counters["fields"] = static_cast<double>(fields);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fields));
}
BENCHMARK(BM_FlattenCorpusRecords)->Unit(benchmark::kMillisecond);

// Builds a 01 record with one 05 group holding `count` level-10 FILLER items of PIC X, all before
// the timing. The parents own their children; group and f are only borrowed pointers returned by
// add_child.
void BM_FlattenFillers(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    auto record = std::make_unique<CobolDataItem>("REC", 1, trellan::models::SourceLocation(1, 1));
    auto* group = record->add_child(std::make_unique<CobolDataItem>("GRP", 5, trellan::models::SourceLocation(2, 1)));
    for (int i = 0; i < count; ++i) {
        auto* f = group->add_child(std::make_unique<CobolDataItem>("FILLER", 10, trellan::models::SourceLocation(3, 1)));
        f->set_picture_clause(std::make_unique<trellan::models::PictureClause>("X", trellan::models::SourceLocation(3, 1)));
    }
    DataGeneratorOptions options;
    // The record's elementary items are all FILLER, so this option is what brings them into the
    // flattening being measured.
    options.include_filler = true;
    for (auto _ : state) {
        auto out = flatten_record(*record, &options);
        benchmark::DoNotOptimize(out.data());
    }
    // Items are the FILLERs built, not the entries returned, so the rates for 5,000 and 50,000
    // compare directly.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FlattenFillers)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
