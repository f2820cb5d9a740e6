// Cost of tracing an expanded program's tokens, nodes and messages back to
// the copybook lines they came from: the same expanded text of a program
// with 50 copybooks parsed without and with the expansion's line map.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "parsers/parser.h"
#include "preprocess/expansion.h"
#include "preprocess/line_map.h"

namespace {

struct Workload {
    std::string dir;
    trellan::preprocess::CopybookExpansion expansion;

    Workload() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "trellan-bench-lines-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data()) ? tmpl : std::string("/tmp");
        for (int c = 0; c < 50; ++c) {
            std::ofstream out(dir + "/CB" + std::to_string(c) + ".cpy");
            out << "000010 01  WS-REC-" << c << ".\n";
            for (int f = 0; f < 30; ++f)
                out << "000020     05  WS-FIELD-" << c << "-" << f << "  PIC X(" << (f + 1) << ") VALUE SPACES.\n";
        }
        std::string program = "000100 IDENTIFICATION DIVISION.\n000200 PROGRAM-ID. BENCH.\n000300 DATA DIVISION.\n"
                              "000400 WORKING-STORAGE SECTION.\n";
        for (int i = 0; i < 50; ++i) program += "000500     COPY CB" + std::to_string(i) + ".\n";
        program += "000600 PROCEDURE DIVISION.\n000700 MAIN-PARA.\n";
        for (int i = 0; i < 50; ++i)
            program += "000800     MOVE SPACES TO WS-FIELD-" + std::to_string(i) + "-1.\n";
        program += "000900     STOP RUN.\n";
        trellan::preprocess::ExpansionOptions options;
        options.trace_lines = true;
        expansion = trellan::preprocess::expand_copybooks(program, {dir}, options);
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

// Argument 0: the expanded text parsed as it is; 1: with the line map.
void BM_Parse50CopybooksLineMap(benchmark::State& state) {
    const Workload& w = workload();
    trellan::parsers::ParserOptions options;
    options.filename = "BENCH.cbl";
    if (state.range(0)) options.line_map = w.expansion.line_map.get();
    for (auto _ : state) {
        trellan::parsers::ParseResult r = trellan::parsers::parse_cobol(w.expansion.expanded_source, options);
        benchmark::DoNotOptimize(r.ast.get());
    }
}
BENCHMARK(BM_Parse50CopybooksLineMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Building the map from the expansion's origins (part of the expansion).
void BM_Expand50CopybooksLineMap(benchmark::State& state) {
    const Workload& w = workload();
    std::string program = "000100 IDENTIFICATION DIVISION.\n000200 DATA DIVISION.\n";
    for (int i = 0; i < 50; ++i) program += "000500     COPY CB" + std::to_string(i) + ".\n";
    trellan::preprocess::ExpansionOptions options;
    options.trace_lines = state.range(0) != 0;
    for (auto _ : state) {
        trellan::preprocess::CopybookExpansion r = trellan::preprocess::expand_copybooks(program, {w.dir}, options);
        benchmark::DoNotOptimize(r.line_map.get());
    }
}
BENCHMARK(BM_Expand50CopybooksLineMap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
