// MOVE type checking: the checker over every parsed NIST program (parsing
// not timed), and over generated programs of 2,000 and 4,000 paragraphs,
// each performing the next, with file operations and MOVEs between records
// of every category (qualified, subscripted and reference-modified names,
// literals and figurative constants among them).
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "analysis/move_type_checker.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

void BM_MoveTypeCheckCorpus(benchmark::State& state) {
    const trellan_bench::ParsedCorpus& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    const analysis::MoveTypeChecker checker;
    // Grows over all iterations and is not reset, as the rate counter divides the total by the
    // time of the whole run.
    std::int64_t pairs = 0;
    for (auto _ : state) {
        for (const auto& program : corpus.programs) {
            const analysis::MoveTypeReport report = checker.check(*program);
            pairs += report.move_pairs;
            benchmark::DoNotOptimize(report);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(corpus.bytes));
    state.counters["pairs/s"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoveTypeCheckCorpus)->Unit(benchmark::kMillisecond);

// `paragraphs` paragraphs, each performing the next; every one reads the
// input file, moves between the records and writes the output file.
std::string generated_program(int paragraphs) {
    std::string s =
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. GENMOVE.\nENVIRONMENT DIVISION.\nINPUT-OUTPUT SECTION.\n"
        "FILE-CONTROL.\n    SELECT IN-FILE ASSIGN TO 'IN.DAT'.\n    SELECT OUT-FILE ASSIGN TO 'OUT.DAT'.\n"
        "DATA DIVISION.\nFILE SECTION.\nFD IN-FILE.\n01 IN-REC.\n 05 IN-KEY PIC X(8).\n 05 IN-AMT PIC S9(7)V99.\n"
        "FD OUT-FILE.\n01 OUT-REC.\n 05 OUT-KEY PIC X(6).\n 05 OUT-AMT PIC ZZZ,ZZ9.99-.\n"
        "WORKING-STORAGE SECTION.\n01 WS-TABLE.\n 05 WS-ROW OCCURS 50.\n  10 WS-KEY PIC X(8).\n"
        "  10 WS-AMT PIC 9(5)V99 COMP-3.\n01 WS-I PIC 9(4) COMP.\n01 WS-NAME PIC A(12).\n01 WS-FLAG PIC X.\n"
        "   88 WS-DONE VALUE 'Y'.\n";
    // All 200 groups use the same member names, KEY-A and KEY-N, so a reference is unique only
    // with its OF or IN qualifier. Dropping the qualifier in the MOVEs below would make them
    // ambiguous.
    for (int g = 0; g < 200; ++g) {
        const std::string n = std::to_string(g);
        s += "01 GRP-" + n + ".\n 05 KEY-A PIC X(10).\n 05 KEY-N PIC 9(6).\n";
    }
    s += "PROCEDURE DIVISION.\nMAIN-PARA.\n    OPEN INPUT IN-FILE OUTPUT OUT-FILE\n    PERFORM P-0\n"
         "    CLOSE IN-FILE OUT-FILE\n    STOP RUN.\n";
    for (int p = 0; p < paragraphs; ++p) {
        // Paragraphs take the groups in turn, so paragraph 201 uses GRP-1 again. The data stays
        // the same size while the procedure part grows: with 2,000 paragraphs each group is used
        // by ten of them.
        const std::string g = std::to_string(p % 200);
        s += "P-" + std::to_string(p) + ".\n";
        s += "    READ IN-FILE AT END MOVE 'Y' TO WS-FLAG END-READ\n";
        // One sender with three receivers of different lengths: X(8) goes to X(6), which cuts two
        // characters, to X(8) and to X(10), which is padded.
        s += "    MOVE IN-KEY TO OUT-KEY WS-KEY (WS-I) KEY-A OF GRP-" + g + "\n";
        // The sender S9(7)V99 goes to an edited item and to the packed 9(5)V99, which has two
        // fewer integer digits and no sign.
        s += "    MOVE IN-AMT TO OUT-AMT WS-AMT (WS-I)\n";
        s += "    MOVE KEY-N OF GRP-" + g + " TO OUT-AMT\n";
        // Reference modification takes the first four characters of an alphanumeric item and moves
        // them to the alphabetic WS-NAME.
        s += "    MOVE IN-KEY (1 : 4) TO WS-NAME\n";
        // Figurative constants, with a literal subscript and IN as the other spelling of OF.
        // Counting each receiver once, a paragraph holds 14 sender and receiver pairs, so 2,000
        // paragraphs hold 28,000.
        s += "    MOVE SPACES TO WS-NAME OUT-KEY\n    MOVE ZERO TO WS-AMT (1) KEY-N IN GRP-" + g + "\n";
        s += "    MOVE 12.5 TO IN-AMT\n    MOVE 'ABC' TO KEY-A OF GRP-" + g + "\n";
        s += "    WRITE OUT-REC\n";
        // The last paragraph has no successor to perform, so the chain stops there.
        if (p + 1 < paragraphs) s += "    PERFORM P-" + std::to_string(p + 1) + "\n";
        s += "    .\n";
    }
    return s;
}

// Parses each size once and keeps the tree in a static map, which owns it. The reference returned
// therefore stays valid, and later calls with the same number skip both the generation and the
// parsing.
const models::CobolProgram& generated(int paragraphs) {
    static std::map<int, std::unique_ptr<models::CobolProgram>> programs;
    // A size not seen before gets a null entry here. Because slot is a reference, the assignment
    // below fills the map itself.
    auto& slot = programs[paragraphs];
    if (!slot) {
        parsers::ParserOptions options;
        // The generated lines begin in column 1. In fixed format the first six columns are a
        // sequence number area and the seventh an indicator, so the text would be misread.
        options.free_form = true;
        slot = parsers::parse_cobol(generated_program(paragraphs), options).ast;
    }
    return *slot;
}

void BM_MoveTypeCheckGenerated(benchmark::State& state) {
    // Obtained before the loop, so the first parse of a size stays out of the timing.
    const models::CobolProgram& program = generated(static_cast<int>(state.range(0)));
    const analysis::MoveTypeChecker checker;
    std::int64_t pairs = 0;
    for (auto _ : state) {
        const analysis::MoveTypeReport report = checker.check(program);
        pairs += report.move_pairs;
        benchmark::DoNotOptimize(report);
    }
    state.counters["pairs/s"] = benchmark::Counter(static_cast<double>(pairs), benchmark::Counter::kIsRate);
}
// The second run doubles the paragraphs over the same data items, so an even pairs/s means that
// the time grows in step with the MOVEs.
BENCHMARK(BM_MoveTypeCheckGenerated)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
