// The copybook data generator: rows of a 20-field record that mixes every
// kind of field, generated and written as CSV text.
#include <benchmark/benchmark.h>

#include <string>

#include "records/copybook.h"
#include "platform/files.h"

namespace {

namespace gd = trellan::records;

const std::string kCopybook = std::string(TRELLAN_SOURCE_DIR) + "/bench/data/gen_data_bench.cpy";

// Reading and parsing the copybook and building the generator happen before the loop, so the
// timing covers only row generation and the CSV text.
void BM_GenDataRecordToCsv(benchmark::State& state) {
    const std::string source = trellan::platform::read_file(kCopybook);
    const gd::CopybookRecords parsed = gd::parse_copybook_records(source, kCopybook);
    const gd::CopybookDataGenerator generator(gd::DataGeneratorOptions({.rows = state.range(0), .seed = 1}));
    std::size_t fields = 0, bytes = 0;
    for (auto _ : state) {
        // Only the copybook's first record is used, so it must define at least one.
        const gd::GeneratedDataset dataset = generator.generate_from_record(*parsed.records.front());
        const std::string csv = dataset.to_csv();
        fields = dataset.fields().size();
        bytes = csv.size();
        benchmark::DoNotOptimize(csv.data());
    }
    // The field count is known only once a dataset exists, hence the check after the loop.
    if (fields != 20) state.SkipWithError("the record does not have 20 fields");
    const double cells = static_cast<double>(state.range(0)) * static_cast<double>(fields);
    // This counter kind multiplies by the iteration count before dividing by time, so the values
    // given are per iteration: 100,000 rows and, at 20 fields, 2,000,000 cells.
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["cells_per_s"] = benchmark::Counter(cells, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["csv_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GenDataRecordToCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
