// The linkage check: over every parsed NIST program (parsing not timed), and
// over generated subprograms of 2,000 and 4,000 paragraphs, each paragraph
// performing the next, reading and writing a file, addressing one LINKAGE
// record by SET and passing it on by CALL.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "analysis/linkage_checker.h"
#include "parsers/parser.h"

namespace {

using namespace trellan;

void BM_LinkageCheckCorpus(benchmark::State& state) {
    const trellan_bench::ParsedCorpus& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    // One const checker serves all programs and passes, so its construction is not timed.
    const analysis::LinkageChecker checker;
    for (auto _ : state) {
        for (const auto& program : corpus.programs) benchmark::DoNotOptimize(checker.check(*program));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(corpus.bytes));
    // The statements of one pass times the passes made. kIsRate then divides by the time of the
    // whole run.
    state.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(corpus.statements),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LinkageCheckCorpus)->Unit(benchmark::kMillisecond);

// Builds the source with its division headers in column 1, not in the fixed-format areas. Both the
// LINKAGE SECTION and the PROCEDURE DIVISION grow with the number of paragraphs.
std::string generated_program(int paragraphs) {
    std::string s =
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. GENLINK.\nENVIRONMENT DIVISION.\nINPUT-OUTPUT SECTION.\n"
        "FILE-CONTROL.\n    SELECT IN-FILE ASSIGN TO 'IN.DAT'.\n    SELECT OUT-FILE ASSIGN TO 'OUT.DAT'.\n"
        "DATA DIVISION.\nFILE SECTION.\nFD IN-FILE.\n01 IN-REC PIC X(80).\nFD OUT-FILE.\n01 OUT-REC PIC X(80).\n"
        "WORKING-STORAGE SECTION.\n01 WS-PTR USAGE POINTER.\n01 WS-EOF PIC X.\nLINKAGE SECTION.\n"
        "01 LK-PARM.\n    05 LK-PARM-CODE PIC X(4).\n";
    // Each paragraph gets a record of its own. With LK-PARM, 2,000 paragraphs therefore mean 2,001
    // level-01 items in LINKAGE.
    for (int i = 0; i < paragraphs; ++i) {
        const std::string n = std::to_string(i);
        s += "01 LK-REC-" + n + ".\n    05 LK-REC-" + n + "-KEY PIC X(8).\n    05 LK-REC-" + n +
             "-AMT PIC S9(7) COMP-3.\n";
    }
    // Only LK-PARM is named in USING. The LK-REC records get no address from the caller and depend
    // on the SET ADDRESS OF in their paragraphs.
    s += "PROCEDURE DIVISION USING LK-PARM.\nMAIN-PARA.\n    OPEN INPUT IN-FILE OUTPUT OUT-FILE\n"
         "    PERFORM P-0\n    CLOSE IN-FILE OUT-FILE\n    GOBACK.\n";
    for (int i = 0; i < paragraphs; ++i) {
        const std::string n = std::to_string(i);
        // The SET comes before the MOVE and the CALL, so each record has been given an address
        // before its key is read or the record is passed on.
        s += "P-" + n + ".\n    READ IN-FILE AT END MOVE 'Y' TO WS-EOF END-READ\n    SET ADDRESS OF LK-REC-" + n +
             " TO WS-PTR\n    MOVE LK-REC-" + n + "-KEY TO OUT-REC\n    WRITE OUT-REC\n    CALL 'SUB' USING LK-REC-" +
             n + " BY CONTENT LK-PARM-CODE\n";
        // The last paragraph performs nothing, which ends the chain. P-0 performs P-1 and so on,
        // so the PERFORMs nest as deep as there are paragraphs.
        if (i + 1 < paragraphs) s += "    PERFORM P-" + std::to_string(i + 1) + "\n";
        // The period stands on its own line because the statement before it is either the PERFORM
        // or, in the last paragraph, the CALL.
        s += "    .\n";
    }
    return s;
}

// The holder is static so that it lives on after the call, as the function returns a reference and
// not an owned tree.
const models::CobolProgram& generated(int paragraphs) {
    static trellan_bench::GeneratedPrograms programs(generated_program, nullptr, true);
    return *programs.get(paragraphs);
}

void BM_LinkageCheckGenerated(benchmark::State& state) {
    const models::CobolProgram& program = generated(static_cast<int>(state.range(0)));
    const analysis::LinkageChecker checker;
    std::int64_t findings = 0;
    for (auto _ : state) {
        const analysis::LinkageReport report = checker.check(program);
        // Overwritten on each pass, so the counter reports the findings of a single check.
        findings = static_cast<std::int64_t>(report.findings.size());
        benchmark::DoNotOptimize(report);
    }
    // Items here are paragraphs, not statements as in the corpus run, so the two rates cannot be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_LinkageCheckGenerated)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
