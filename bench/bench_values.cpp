/*
 * Times the making of field values, and apart from it the decimal arithmetic behind one number
 * cell. The value benchmark takes its fields from a record that is parsed and flattened once and
 * then shared, so its loop covers value generation alone. The decimal benchmark uses no record and
 * feeds itself a growing double.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_records.h"

#include "records/layout.h"
#include "records/options.h"
#include "records/values.h"
#include "models/division.h"
#include "models/program.h"
#include "models/section.h"
#include "parsers/parser.h"
#include "platform/decimal.h"
#include "platform/random.h"

namespace {

using trellan::records::FieldSpec;

// A record of 20 fields that reaches every provider: identifiers, dates and
// times, amounts, counts, rates, random magnitudes, names, e-mail addresses,
// codes, flags, random text, floating point, level-88 values and VALUE
// clauses. Parsed and flattened outside the timing.
const std::vector<FieldSpec>& bench_record() {
    // Built on the first call and kept for later ones, since the benchmark function can be entered
    // several times.
    static const std::vector<FieldSpec> fields = [] {
        const std::string source = trellan_bench::kTwentyFieldProgram;
        trellan::parsers::ParserOptions options;
        options.free_form = true;
        const trellan::parsers::ParseResult parsed = trellan::parsers::parse_cobol(source, options);
        // The inner return leaves the lambda with the first record found, so later records and
        // sections are ignored.
        for (const auto& [name, section] : parsed.ast->data_division()->section_map())
            for (const trellan::models::CobolDataItem* r : section->data_items())
                return trellan::records::flatten_record(*r);
        // Reached only when no section holds a record.
        std::abort();
    }();
    return fields;
}

void BM_ValueFor(benchmark::State& state) {
    const std::vector<FieldSpec>& fields = bench_record();
    if (fields.size() != 20) state.SkipWithError("the record does not have 20 fields");
    // The fixed seed gives each entry the same starting state.
    trellan::platform::MtRng rng(1);
    const trellan::records::DataGeneratorOptions opts;
    trellan::records::ValueFactory factory(rng, opts);
    // The row advances once per pass, so all fields of a pass share one row number.
    std::int64_t row = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const FieldSpec& f : fields) {
            std::string cell = factory.value_for(f, row);
            bytes += cell.size();
            benchmark::DoNotOptimize(cell);
        }
        ++row;
    }
    // An item is one cell: 1,000 iterations over 20 fields count as 20,000.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fields.size()));
    state.counters["bytes_per_cell"] =
        static_cast<double>(bytes) / static_cast<double>(state.iterations() * fields.size());
}
BENCHMARK(BM_ValueFor);

// The exact decimal steps of one number cell: parse, round, clamp, text.
void BM_DecimalFormatSteps(benchmark::State& state) {
    using trellan::platform::Decimal;
    using trellan::platform::DecimalContext;
    const Decimal ceiling = *Decimal::parse("9999999.99");
    double v = 1234.5678;
    for (auto _ : state) {
        DecimalContext ctx(28);
        Decimal m = ctx.abs(Decimal::from_double(v));
        if (ceiling < m) m = ceiling;
        benchmark::DoNotOptimize(m.to_fixed(2));
        // A changing input keeps the work from being constant; from 1234.5678 in steps of 1.25,
        // the clamp first applies after about 8 million iterations.
        v += 1.25;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_DecimalFormatSteps);

}  // namespace
