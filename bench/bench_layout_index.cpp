// The program layout index: building it for a generated program of 10,000
// elementary fields in 500 records (the program parsed once, outside the
// timing), the parse of that same program for comparison, and 1,000,000
// resolve calls over a mix of bare, qualified, dotted, ambiguous and unknown
// names.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "records/layout_index.h"
#include "parsers/parser.h"

namespace {

using trellan::records::ProgramLayoutIndex;

constexpr int kRecords = 500;
constexpr int kGroupsPerRecord = 4;
constexpr int kFieldsPerGroup = 5;  // 20 per record, 10,000 in all

// A fixed-format program: each record REC-r holds four groups GRP-A to
// GRP-D of five fields F-r-g-i, the last of them named AMOUNT in every
// record (the ambiguous name), and a level-88 under the first field.
const std::string& program_text() {
    static const std::string text = [] {
        std::string s = "       IDENTIFICATION DIVISION.\n"
                        "       PROGRAM-ID. GENLAYOUT.\n"
                        "       DATA DIVISION.\n"
                        "       WORKING-STORAGE SECTION.\n";
        for (int r = 0; r < kRecords; ++r) {
            const std::string rn = std::to_string(r);
            s += "       01  REC-" + rn + ".\n";
            for (int g = 0; g < kGroupsPerRecord; ++g) {
                const char group = static_cast<char>('A' + g);
                s += "           05  GRP-";
                s += group;
                s += ".\n";
                for (int i = 0; i < kFieldsPerGroup; ++i) {
                    if (g == kGroupsPerRecord - 1 && i == kFieldsPerGroup - 1) {
                        s += "               10  AMOUNT       PIC S9(7)V99 COMP-3.\n";
                        continue;
                    }
                    s += "               10  F-" + rn + "-" + group + "-" + std::to_string(i) + "  PIC X(8).\n";
                    if (g == 0 && i == 0) s += "                   88  FLAG-" + rn + "  VALUE 'Y'.\n";
                }
            }
        }
        s += "       PROCEDURE DIVISION.\n"
             "           STOP RUN.\n";
        return s;
    }();
    return text;
}

const trellan::parsers::ParseResult& parsed_program() {
    static const trellan::parsers::ParseResult result = trellan::parsers::parse_cobol(program_text());
    return result;
}

void BM_LayoutIndexBuild(benchmark::State& state) {
    const auto& result = parsed_program();
    if (!result.ast) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    std::size_t fields = 0;
    for (auto _ : state) {
        ProgramLayoutIndex index = ProgramLayoutIndex::build(*result.ast);
        fields = 0;
        for (const auto& [key, list] : index._name_index()) fields += list.size();
        benchmark::DoNotOptimize(fields);
    }
    state.counters["fields"] = static_cast<double>(fields);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fields));
}
BENCHMARK(BM_LayoutIndexBuild)->Unit(benchmark::kMillisecond);

// The parse of the same program, the yardstick of the build.
void BM_LayoutIndexParseSameProgram(benchmark::State& state) {
    const std::string& text = program_text();
    for (auto _ : state) {
        auto result = trellan::parsers::parse_cobol(text);
        benchmark::DoNotOptimize(result.ast.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LayoutIndexParseSameProgram)->Unit(benchmark::kMillisecond);

void BM_LayoutIndexResolve(benchmark::State& state) {
    const auto& result = parsed_program();
    if (!result.ast) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    ProgramLayoutIndex index = ProgramLayoutIndex::build(*result.ast);
    // A mix of the five forms, spread over the records.
    std::vector<std::string> names;
    for (int r = 0; r < kRecords; r += 7) {
        const std::string rn = std::to_string(r);
        names.push_back("F-" + rn + "-B-2");                    // bare
        names.push_back("amount of rec-" + rn);                 // qualified
        names.push_back("F-" + rn + "-C-1 IN GRP-C OF REC-" + rn);
        names.push_back("REC-" + rn + ".GRP-A.F-" + rn + "-A-3");  // dotted
        names.push_back("AMOUNT");                              // ambiguous
        names.push_back("FLAG-" + rn);                          // condition name
        names.push_back("NO-SUCH-" + rn);                       // unknown
        names.push_back("F-" + rn + "-D-0(3)");                 // subscripted: unknown
    }
    constexpr std::size_t kCalls = 1000000;
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < kCalls; ++i) {
            if (index.resolve(names[n])) ++found;
            if (++n == names.size()) n = 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCalls));
}
BENCHMARK(BM_LayoutIndexResolve)->Unit(benchmark::kMillisecond);

}  // namespace
