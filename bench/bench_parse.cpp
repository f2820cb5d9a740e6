// Parser facade throughput: parse_cobol (text passes, lexing, division
// parsers) over every program of the NIST corpus. Reports bytes/s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parsers/parser.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& parse_corpus() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        const fs::path dir(TRELLAN_CORPUS_DIR);
        if (!fs::is_directory(dir)) return out;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            out.push_back(ss.str());
        }
        return out;
    }();
    return texts;
}

void BM_ParseCorpus(benchmark::State& state) {
    const auto& texts = parse_corpus();
    if (texts.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    std::size_t bytes = 0;
    for (const auto& t : texts) bytes += t.size();
    for (auto _ : state) {
        for (const auto& t : texts) {
            auto r = trellan::parsers::parse_cobol(t);
            benchmark::DoNotOptimize(r.ast.get());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ParseCorpus)->Unit(benchmark::kMillisecond);

}  // namespace
