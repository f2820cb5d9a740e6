// Speed of copybook expansion: a program of 200 COPY statements naming 50
// distinct copybooks, with the process-wide content cache cold and warm.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "preprocess/copybook_reader.h"
#include "preprocess/expansion.h"

namespace tp = trellan::preprocess;

namespace {

// 50 copybooks of 30 data entries each, and the program that copies each
// of them four times: 200 COPY statements.
struct Workload {
    std::string dir;
    std::string program;

    Workload() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "trellan-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data()) ? tmpl : std::string("/tmp");
        for (int c = 0; c < 50; ++c) {
            std::ofstream out(dir + "/CB" + std::to_string(c) + ".cpy");
            out << "000010 01  WS-REC-" << c << ".\n";
            for (int f = 0; f < 30; ++f)
                out << "000020     05  WS-FIELD-" << c << "-" << f << "  PIC X(" << (f + 1) << ") VALUE SPACES.\n";
        }
        program = "000100 IDENTIFICATION DIVISION.\n000200 PROGRAM-ID. BENCH.\n000300 DATA DIVISION.\n"
                  "000400 WORKING-STORAGE SECTION.\n";
        for (int i = 0; i < 200; ++i) program += "000500     COPY CB" + std::to_string(i % 50) + ".\n";
        program += "000600 PROCEDURE DIVISION.\n000700     STOP RUN.\n";
    }
    ~Workload() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const Workload& workload() {
    static const Workload w;
    return w;
}

void BM_Expand200CopiesColdFileCache(benchmark::State& state) {
    const Workload& w = workload();
    for (auto _ : state) {
        tp::clear_file_cache();
        tp::CopybookExpansion r = tp::expand_copybooks(w.program, {w.dir});
        benchmark::DoNotOptimize(r.expanded_source.data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Expand200CopiesColdFileCache)->Unit(benchmark::kMicrosecond);

// The batch case: the copybooks were read by an earlier program, so every
// member is answered from the content cache.
void BM_Expand200CopiesWarmFileCache(benchmark::State& state) {
    const Workload& w = workload();
    tp::clear_file_cache();
    tp::expand_copybooks(w.program, {w.dir});
    for (auto _ : state) {
        tp::CopybookExpansion r = tp::expand_copybooks(w.program, {w.dir});
        benchmark::DoNotOptimize(r.expanded_source.data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Expand200CopiesWarmFileCache)->Unit(benchmark::kMicrosecond);

void BM_CachedReadHit(benchmark::State& state) {
    const Workload& w = workload();
    const std::string path = w.dir + "/CB0.cpy";
    tp::cached_read_file(path);
    for (auto _ : state) benchmark::DoNotOptimize(tp::cached_read_file(path).size());
}
BENCHMARK(BM_CachedReadHit);

// The same 50 copybooks copied once each: the 150 repeated statements of
// the runs above should add little to this.
void BM_Expand50DistinctCopies(benchmark::State& state) {
    const Workload& w = workload();
    std::string program = "000100 IDENTIFICATION DIVISION.\n000200 DATA DIVISION.\n";
    for (int i = 0; i < 50; ++i) program += "000500     COPY CB" + std::to_string(i) + ".\n";
    tp::clear_file_cache();
    tp::expand_copybooks(program, {w.dir});
    for (auto _ : state) {
        tp::CopybookExpansion r = tp::expand_copybooks(program, {w.dir});
        benchmark::DoNotOptimize(r.expanded_source.data());
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_Expand50DistinctCopies)->Unit(benchmark::kMicrosecond);

// Every statement with REPLACING clauses of its own: nothing repeats, each
// copy is prepared and rewritten.
void BM_Expand200CopiesDistinctReplacing(benchmark::State& state) {
    const Workload& w = workload();
    std::string program = "000100 IDENTIFICATION DIVISION.\n000200 DATA DIVISION.\n";
    for (int i = 0; i < 200; ++i)
        program += "000500     COPY CB" + std::to_string(i % 50) + " REPLACING ==WS== BY ==R" + std::to_string(i) + "==.\n";
    tp::clear_file_cache();
    tp::expand_copybooks(program, {w.dir});
    for (auto _ : state) {
        tp::CopybookExpansion r = tp::expand_copybooks(program, {w.dir});
        benchmark::DoNotOptimize(r.expanded_source.data());
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Expand200CopiesDistinctReplacing)->Unit(benchmark::kMicrosecond);

// A large program without COPY statements passes through untouched.
void BM_ExpandPassThrough(benchmark::State& state) {
    std::string program;
    while (program.size() < (4u << 20)) program += "000100     MOVE WS-A TO WS-B.                                           ABCDEFGH\n";
    for (auto _ : state) {
        tp::CopybookExpansion r = tp::expand_copybooks(program, {});
        benchmark::DoNotOptimize(r.expanded_source.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(program.size()));
}
BENCHMARK(BM_ExpandPassThrough)->Unit(benchmark::kMillisecond);

}  // namespace
