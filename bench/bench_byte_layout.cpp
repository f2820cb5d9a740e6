// The data-items document: compute_program_layout over every program of
// the NIST corpus (parsed once, outside the timing), and over generated
// programs of 10,000 and 100,000 data items (records of a group with
// elementary members, tables and REDEFINES), built outside the timing.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/byte_layout.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/picture_clause.h"
#include "models/program.h"
#include "models/section.h"
#include "parsers/parser.h"

namespace {

using trellan::records::compute_program_layout;
using trellan::models::CobolDataItem;
using trellan::models::SourceLocation;

// Keeps each parse result, including one without a tree, so a user of the list must test ast
// before following it.
const std::vector<trellan::parsers::ParseResult>& parsed_corpus() {
    static const std::vector<trellan::parsers::ParseResult> results = [] {
        std::vector<trellan::parsers::ParseResult> out;
        for (const std::string& text : trellan_bench::corpus_texts()) out.push_back(trellan::parsers::parse_cobol(text));
        return out;
    }();
    return results;
}

void BM_DataItemsCorpus(benchmark::State& state) {
    const auto& results = parsed_corpus();
    if (results.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::size_t items = 0;
    for (auto _ : state) {
        // Started afresh on each pass, so the counter gives the items of one pass over the corpus.
        items = 0;
        for (const auto& r : results) {
            if (!r.ast) continue;
            const auto doc = compute_program_layout(*r.ast);
            items += doc.items.size();
        }
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DataItemsCorpus)->Unit(benchmark::kMillisecond);

// Without a picture the item is left as a group, which is how the record and its table are made.
// With one it becomes an elementary item.
std::unique_ptr<CobolDataItem> data_item(std::string name, int level, const char* picture = nullptr) {
    auto d = std::make_unique<CobolDataItem>(std::move(name), level, SourceLocation(1, 1));
    if (picture) d->set_picture_clause(std::make_unique<trellan::models::PictureClause>(picture, SourceLocation(1, 1)));
    return d;
}

// A program of `count` data items in records of 20: a group with a table
// group of three members, REDEFINES and binary members.
std::unique_ptr<trellan::models::CobolProgram> generated_program(std::int64_t count) {
    auto program = std::make_unique<trellan::models::CobolProgram>("GEN", SourceLocation(1, 1));
    auto data = std::make_unique<trellan::models::CobolDivision>("DATA", SourceLocation(1, 1));
    auto ws = std::make_unique<trellan::models::CobolSection>("WORKING-STORAGE", SourceLocation(1, 1));
    // Each step builds one record of 20 items: the group, 15 fields, the table group and its three
    // members. A count of 10,000 gives 500 records, and a count that is not a multiple of 20 is
    // rounded up, so 30 would give 40 items. The step also makes the names unique: R0, R20, R40.
    for (std::int64_t n = 0; n < count; n += 20) {
        const std::string base = "R" + std::to_string(n);
        auto r = data_item(base, 1);
        for (int i = 0; i < 15; ++i) {
            // Fields 0, 3, 6, 9 and 12 are signed numbers and the other ten are X(8). Ownership
            // passes to the record, so the later settings go through the pointer that add_child
            // returns.
            CobolDataItem* f = r->add_child(data_item(base + "-F" + std::to_string(i), 5, i % 3 ? "X(8)" : "S9(7)"));
            if (i % 3 == 0) f->set_usage("COMP-3");
            // Fields 4, 9 and 14 redefine the field just before them, which gives three size
            // relations. F4 (8 bytes) lies over the packed F3 (4 bytes), F9 (4 bytes) over F8 (8
            // bytes), and F14 over F13 with equal sizes.
            if (i % 5 == 4) f->set_redefines(base + "-F" + std::to_string(i - 1));
        }
        CobolDataItem* t = r->add_child(data_item(base + "-T", 5));
        auto occurs = std::make_unique<trellan::models::OccursClause>(SourceLocation(1, 1));
        // One occurrence is three 9(4) members, or 12 bytes, so the table takes 120 bytes of the
        // record.
        occurs->set_fixed_occurs(10);
        t->set_occurs_clause(std::move(occurs));
        for (int i = 0; i < 3; ++i) t->add_child(data_item(base + "-E" + std::to_string(i), 10, "9(4)"));
        // Moved only when the record is finished, since r is empty afterwards. The section and the
        // division are handed over in the same way, from the inside out.
        ws->add_data_item(std::move(r));
    }
    data->add_section(std::move(ws));
    program->add_division(std::move(data));
    return program;
}

void BM_DataItemsGenerated(benchmark::State& state) {
    // Built before the loop, so that only the layout computation is timed.
    const auto program = generated_program(state.range(0));
    std::size_t items = 0;
    for (auto _ : state) {
        const auto doc = compute_program_layout(*program);
        items = doc.items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DataItemsGenerated)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
