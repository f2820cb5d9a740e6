// The fixture generator (ProgramFixtureGenerator::generate): every program
// of the NIST corpus with a tree, parsed, indexed and inventoried outside
// the timing; and reports of 100 and 1,000 READ boundaries of one record of
// 20 fields at 100 rows (the time per cell should stay flat, and near the
// value factory's own cost per cell).
//
// Scenario-driven generation (generate_with_scenarios): the corpus in modes
// "branches" and "all" at one row per file (below the parse of the corpus);
// and programs of 100 and 1,000 IFs on the fields of one READ record (the
// time per scenario x boundary should stay flat).
#include <benchmark/benchmark.h>

#include "bench_corpus.h"
#include "bench_records.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/boundary_inventory.h"
#include "fixtures/fixtures.h"
#include "models/program.h"
#include "parsers/parser.h"
#include "platform/json_sink.h"
#include "records/layout_index.h"
#include "records/record_bytes.h"

namespace {

using trellan::fixtures::Boundary;
using trellan::fixtures::BoundaryInventoryAnalyzer;
using trellan::fixtures::BoundaryReport;
using trellan::fixtures::FixtureBundle;
using trellan::fixtures::ProgramFixtureGenerator;
using trellan::records::ProgramLayoutIndex;

struct Inventoried {
    std::vector<std::unique_ptr<ProgramLayoutIndex>> indexes;
    std::vector<BoundaryReport> reports;
};

// One program as the generator takes it: parsed in free form, with its
// layout index and its boundary inventory, all made outside the timing.
struct Prepared {
    trellan::parsers::ParseResult parsed;
    ProgramLayoutIndex index;
    BoundaryReport report;

    const trellan::models::CobolProgram& program() const { return *parsed.ast; }
};

// The program of `text`, or none when it gave no tree (or, with `clean`, any
// error): the benchmark is then skipped with `what`.
std::optional<Prepared> prepare(benchmark::State& state, const std::string& text, const char* what,
                                bool clean = false) {
    trellan::parsers::ParseResult parsed = trellan::parsers::parse_cobol(text, {.free_form = true});
    if (!parsed.ast || (clean && !parsed.errors.empty())) {
        state.SkipWithError(what);
        return std::nullopt;
    }
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*parsed.ast);
    BoundaryReport report = BoundaryInventoryAnalyzer().analyze(*parsed.ast, index);
    return Prepared{std::move(parsed), std::move(index), std::move(report)};
}

const Inventoried& corpus_inventories() {
    static const Inventoried inv = [] {
        Inventoried out;
        for (const auto& program : trellan_bench::parsed_corpus().programs) {
            out.indexes.push_back(std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(*program)));
            out.reports.push_back(BoundaryInventoryAnalyzer().analyze(*program, *out.indexes.back()));
        }
        return out;
    }();
    return inv;
}

void BM_FixturesCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    const Inventoried& inv = corpus_inventories();
    const ProgramFixtureGenerator gen;
    std::size_t fixtures = 0;
    for (auto _ : state) {
        fixtures = 0;
        for (std::size_t i = 0; i < corpus.programs.size(); ++i) {
            FixtureBundle bundle = gen.generate(*corpus.programs[i], *inv.indexes[i], inv.reports[i], 42);
            fixtures += bundle.scenarios[0].fixtures.size();
            benchmark::DoNotOptimize(bundle.scenarios.data());
        }
    }
    state.counters["fixtures"] = static_cast<double>(fixtures);
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(corpus.statements * state.iterations()));
}
BENCHMARK(BM_FixturesCorpus)->Unit(benchmark::kMillisecond);

void BM_FixturesReads(benchmark::State& state) {
    std::optional<Prepared> p = prepare(state, trellan_bench::kTwentyFieldProgram, "the record program did not parse");
    if (!p) return;
    // READ boundaries made here, in place of the program's own.
    BoundaryReport report;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        Boundary b;
        b.ref = {"READ", "FILE-" + std::to_string(i), "MAIN-PARA", 1};
        b.direction = "IN";
        b.record_names = {"CUST-REC"};
        b.handlers = {"AT_END"};
        report.boundaries.push_back(std::move(b));
    }
    trellan::records::DataGeneratorOptions opts;
    opts.rows = 100;
    const ProgramFixtureGenerator gen(opts);
    for (auto _ : state) {
        FixtureBundle bundle = gen.generate(p->program(), p->index, report, 42);
        benchmark::DoNotOptimize(bundle.scenarios.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0) * 100 * 20);
}
BENCHMARK(BM_FixturesReads)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The rows and cells of a bundle's fixtures.
std::int64_t cells_of(const FixtureBundle& bundle) {
    std::int64_t cells = 0;
    for (const trellan::fixtures::Scenario& scenario : bundle.scenarios)
        for (const trellan::fixtures::BoundaryFixture& fixture : scenario.fixtures)
            for (const trellan::fixtures::FixtureRow& row : fixture.sequence) cells += static_cast<std::int64_t>(row.size());
    return cells;
}

// Modes by benchmark argument.
const char* const kModes[] = {"branches", "all"};

void BM_FixtureScenariosCorpus(benchmark::State& state) {
    const auto& corpus = trellan_bench::parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    const char* mode = kModes[state.range(0)];
    state.SetLabel(mode);
    const Inventoried& inv = corpus_inventories();
    trellan::records::DataGeneratorOptions opts;
    opts.rows = 1;
    const ProgramFixtureGenerator gen(opts);
    std::int64_t scenarios = 0;
    std::int64_t cells = 0;
    for (auto _ : state) {
        scenarios = 0;
        cells = 0;
        for (std::size_t i = 0; i < corpus.programs.size(); ++i) {
            FixtureBundle bundle = gen.generate_with_scenarios(*corpus.programs[i], *inv.indexes[i], inv.reports[i], mode, 42);
            scenarios += static_cast<std::int64_t>(bundle.scenarios.size());
            cells += cells_of(bundle);
            benchmark::DoNotOptimize(bundle.scenarios.data());
        }
    }
    state.counters["scenarios"] = static_cast<double>(scenarios);
    state.counters["cells"] = static_cast<double>(cells);
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
}
BENCHMARK(BM_FixtureScenariosCorpus)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A program that reads one record of 20 fields and tests them in `ifs` IFs,
// IF i on field i mod 20 against its own value: the arms of one field cannot
// share a scenario, those of different fields can.
std::string if_program(std::int64_t ifs) {
    std::string text =
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. IFS.\nENVIRONMENT DIVISION.\nINPUT-OUTPUT SECTION.\n"
        "FILE-CONTROL.\n    SELECT IN-FILE ASSIGN TO 'IN' FILE STATUS IS WS-FS.\nDATA DIVISION.\nFILE SECTION.\n"
        "FD IN-FILE.\n01 IN-REC.\n";
    for (int f = 0; f < 20; ++f) text += "   05 IN-F" + std::to_string(f) + (f % 2 ? " PIC 9(6).\n" : " PIC X(6).\n");
    text += "WORKING-STORAGE SECTION.\n01 WS-FS PIC XX.\n01 WS-HITS PIC 9(6) VALUE 0.\n"
            "PROCEDURE DIVISION.\nMAIN-PARA.\n    OPEN INPUT IN-FILE.\n    READ IN-FILE.\n";
    for (std::int64_t i = 0; i < ifs; ++i) {
        const std::int64_t f = i % 20;
        const std::string value = f % 2 ? std::to_string(i) : "'V" + std::to_string(i) + "'";
        text += "    IF IN-F" + std::to_string(f) + " = " + value + " ADD 1 TO WS-HITS END-IF.\n";
    }
    text += "    DISPLAY WS-HITS.\n    CLOSE IN-FILE.\n    STOP RUN.\n";
    return text;
}

void BM_FixtureScenariosIfs(benchmark::State& state) {
    std::optional<Prepared> p = prepare(state, if_program(state.range(0)), "the IF program did not parse", true);
    if (!p) return;
    const BoundaryReport& report = p->report;
    const ProgramFixtureGenerator gen;
    std::int64_t scenarios = 0;
    for (auto _ : state) {
        FixtureBundle bundle = gen.generate_with_scenarios(p->program(), p->index, report, "branches", 42);
        scenarios = static_cast<std::int64_t>(bundle.scenarios.size());
        benchmark::DoNotOptimize(bundle.scenarios.data());
    }
    const auto boundaries = static_cast<std::int64_t>(report.boundaries.size());
    state.counters["scenarios"] = static_cast<double>(scenarios);
    state.counters["boundaries"] = static_cast<double>(boundaries);
    // Items: scenario x boundary pairs.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * scenarios * boundaries);
}
BENCHMARK(BM_FixtureScenariosIfs)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A program that ACCEPTs one code and EVALUATEs it in `arms` WHEN arms:
// every arm is a scenario of its own whose one-row ACCEPT fixture seeds the
// fold with its own value, so each scenario is folded.
std::string evaluate_program(std::int64_t arms) {
    std::string text =
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. EVALS.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
        "01 WS-CODE PIC 9(6).\n01 WS-OUT PIC 9(6).\n01 WS-K PIC 9(6).\n"
        "PROCEDURE DIVISION.\nMAIN-PARA.\n    ACCEPT WS-CODE.\n    MOVE 1 TO WS-K.\n    EVALUATE WS-CODE\n";
    for (std::int64_t i = 0; i < arms; ++i)
        text += "      WHEN " + std::to_string(i + 1) + " MOVE " + std::to_string(i) + " TO WS-OUT\n";
    text += "    END-EVALUATE.\n    DISPLAY WS-OUT WS-K WS-CODE.\n    STOP RUN.\n";
    return text;
}

void BM_FixtureScenariosEvaluate(benchmark::State& state) {
    std::optional<Prepared> p =
        prepare(state, evaluate_program(state.range(0)), "the EVALUATE program did not parse", true);
    if (!p) return;
    const ProgramFixtureGenerator gen;
    std::int64_t scenarios = 0;
    for (auto _ : state) {
        FixtureBundle bundle = gen.generate_with_scenarios(p->program(), p->index, p->report, "all", 42);
        scenarios = static_cast<std::int64_t>(bundle.scenarios.size());
        benchmark::DoNotOptimize(bundle.scenarios.data());
    }
    state.counters["scenarios"] = static_cast<double>(scenarios);
    // Items: arms.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_FixtureScenariosEvaluate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One bundle written as its JSON document (Arg 0) or as the files output
// (Arg 1, into a scratch folder replaced every iteration): a sequential
// file of the 20-field record at 2,000 rows and a LINE SEQUENTIAL one of a
// 4-field record, over the scenarios of mode "all". The bundle is made
// once, outside the timing; the files output should cost no more than the
// document.
constexpr const char* kFileProgram =
    "IDENTIFICATION DIVISION.\nPROGRAM-ID. B.\nENVIRONMENT DIVISION.\nINPUT-OUTPUT SECTION.\nFILE-CONTROL.\n"
    "    SELECT CUST-FILE ASSIGN TO 'CUST.DAT' FILE STATUS IS WS-FS.\n"
    "    SELECT NOTE-FILE ASSIGN TO 'NOTES.TXT' ORGANIZATION IS LINE SEQUENTIAL.\n"
    "DATA DIVISION.\nFILE SECTION.\nFD CUST-FILE.\n"
    "01 CUST-REC.\n   05 CUST-ID PIC 9(8).\n   05 ACCT-NO PIC X(10).\n   05 BIRTH-DATE PIC 9(8).\n"
    "   05 OPEN-DATE PIC X(10).\n   05 START-TIME PIC 9(6).\n   05 AMOUNT PIC S9(7)V99.\n"
    "   05 BALANCE PIC S9(9)V99 COMP-3.\n   05 ITEM-CNT PIC 9(3).\n   05 INT-RATE PIC 9V99.\n"
    "   05 WEIGHT PIC S9(5)V99 COMP.\n   05 CUST-NAME PIC X(30).\n   05 CUST-EMAIL PIC X(40).\n"
    "   05 STATE PIC XX.\n   05 STATUS-CD PIC X(4).\n   05 ACTIVE-FLAG PIC X.\n   05 REMARKS PIC X(50).\n"
    "   05 RISK-LEVEL PIC 9.\n   05 REGION PIC X(3).\n   05 LIMIT-AMT PIC 9(5).\n   05 SCORE PIC S9(3).\n"
    "FD NOTE-FILE.\n01 NOTE-REC.\n   05 NOTE-ID PIC 9(6).\n   05 NOTE-KIND PIC X.\n   05 NOTE-TEXT PIC X(40).\n"
    "   05 NOTE-QTY PIC 9(4).\n"
    "WORKING-STORAGE SECTION.\n01 WS-FS PIC XX.\n01 WS-EOF PIC X VALUE 'N'.\n"
    "PROCEDURE DIVISION.\nMAIN-PARA.\n    OPEN INPUT CUST-FILE NOTE-FILE.\n"
    "    PERFORM UNTIL WS-FS NOT = '00'\n        READ CUST-FILE\n"
    "        IF STATE = 'NY' DISPLAY CUST-ID END-IF\n    END-PERFORM.\n"
    "    PERFORM UNTIL WS-EOF = 'Y'\n        READ NOTE-FILE AT END MOVE 'Y' TO WS-EOF END-READ\n    END-PERFORM.\n"
    "    CLOSE CUST-FILE NOTE-FILE.\n    STOP RUN.\n";

void BM_FixtureOutputs(benchmark::State& state) {
    std::optional<Prepared> p = prepare(state, kFileProgram, "the file program did not parse");
    if (!p) return;
    trellan::records::DataGeneratorOptions opts;
    opts.rows = 2000;
    const FixtureBundle bundle =
        ProgramFixtureGenerator(opts).generate_with_scenarios(p->program(), p->index, p->report, "all", 42);
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("trellan-bench-files-" + std::to_string(::getpid()))).string();
    std::size_t bytes = 0;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            std::string text;
            trellan::platform::JsonTextSink sink(text, 2);
            sink.begin_object();
            sink.member("source_file", "B.cbl");
            bundle.describe_members(sink);
            sink.end_object();
            bytes = text.size();
            benchmark::DoNotOptimize(text.data());
        } else {
            bundle.write_files(folder, "B.cbl", trellan::records::CodePage::kAscii);
        }
    }
    std::filesystem::remove_all(folder);
    state.counters["scenarios"] = static_cast<double>(bundle.scenarios.size());
    if (bytes) state.counters["document_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FixtureOutputs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
