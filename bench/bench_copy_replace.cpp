// Speed of the COPY and REPLACE text passes over large sources.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "preprocess/copy_statement_lexer.h"
#include "preprocess/copy_stripper.h"
#include "preprocess/replace.h"
#include "preprocess/replacing.h"
#include "preprocess/source_helpers.h"

namespace tp = trellan::preprocess;

namespace {

// 10 * 2^20 = 10,485,760 bytes.
constexpr std::size_t kTenMegabytes = 10u << 20;

// Procedure-division-like lines that use the names the REPLACE pairs know.
std::string program_body(std::size_t bytes, std::size_t names) {
    // The size is tested only before each pair of lines, so the text can run past the request by
    // up to one pair. With the name counts used here a pair stays under 128 bytes, and the extra
    // room avoids a reallocation at the end.
    std::string out;
    out.reserve(bytes + 128);
    std::size_t k = 0;
    while (out.size() < bytes) {
        // The two names step through the list at different rates: k = 0 gives NAME-0 and NAME-3, k
        // = 1 gives NAME-1 and NAME-10. The first one also appears inside a quoted literal, where
        // it is part of the literal and not a word of its own.
        const std::string a = "NAME-" + std::to_string(k % names);
        const std::string b = "NAME-" + std::to_string((k * 7 + 3) % names);
        out += "           MOVE " + a + " TO WS-TOTAL, " + b + ".\n";
        out += "           IF " + b + " > 0 DISPLAY 'VALUE OF " + a + "' END-IF.\n";
        ++k;
    }
    return out;
}

const std::string& one_statement_thousand_pairs() {
    static const std::string text = [] {
        std::string head = "       REPLACE";
        for (int i = 0; i < 1000; ++i) {
            head += "\n           ==NAME-" + std::to_string(i) + "== BY ==WS-NEW-" + std::to_string(i) + "==";
        }
        head += ".\n";
        // The pairs cover NAME-0 to NAME-999 while the body draws on 2,000 names, so the lookup
        // meets names that have a pair and names that have none.
        return head + program_body(kTenMegabytes, 2000) + "       REPLACE OFF.\n";
    }();
    return text;
}

const std::string& thousand_statements() {
    static const std::string text = [] {
        std::string out;
        // Each chunk is at least 10,485 bytes, so a thousand of them come to about ten megabytes.
        // It is built once and repeated, since only the REPLACE statement differs.
        const std::string chunk = program_body(kTenMegabytes / 1000, 50);
        for (int i = 0; i < 1000; ++i) {
            // A new REPLACE ends the one before it, so each chunk is under a single pair. The name
            // comes round every 50 statements with a new replacement: NAME-1 becomes X-1 under
            // statement 1 and X-51 under statement 51.
            out += "       REPLACE ==NAME-" + std::to_string(i % 50) + "== BY ==X-" + std::to_string(i) + "==.\n";
            out += chunk;
        }
        return out;
    }();
    return text;
}

const std::string& source_with_copies() {
    static const std::string text = [] {
        std::string out;
        const std::string chunk = program_body(10000, 100);
        while (out.size() < kTenMegabytes) {
            // The statement runs over two lines and ends at the period of the second, so a pass
            // has to read beyond the first line to find its end. About a thousand of these fit in
            // the text.
            out += "       COPY BOOK REPLACING ==:TAG:== BY ==WS==\n           LEADING ==X-== BY ==Y-==.\n";
            out += chunk;
        }
        return out;
    }();
    return text;
}

void BM_ReplaceOneStatementThousandPairs(benchmark::State& state) {
    const std::string& text = one_statement_thousand_pairs();
    for (auto _ : state) benchmark::DoNotOptimize(tp::apply_replace_statements(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReplaceOneStatementThousandPairs)->Unit(benchmark::kMillisecond);

void BM_ReplaceThousandStatements(benchmark::State& state) {
    const std::string& text = thousand_statements();
    for (auto _ : state) benchmark::DoNotOptimize(tp::apply_replace_statements(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReplaceThousandStatements)->Unit(benchmark::kMillisecond);

void BM_ReplaceQuickExit(benchmark::State& state) {
    // The body holds no REPLACE statement, so this times the pass on a text where it has nothing
    // to replace.
    static const std::string text = program_body(kTenMegabytes, 100);
    for (auto _ : state) benchmark::DoNotOptimize(tp::apply_replace_statements(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReplaceQuickExit)->Unit(benchmark::kMillisecond);

void BM_StripUnexpandedCopies(benchmark::State& state) {
    const std::string& text = source_with_copies();
    std::vector<std::string> warnings;
    for (auto _ : state) {
        // Emptied on each iteration; otherwise the list would grow with the iteration count and
        // later iterations would carry the earlier warnings.
        warnings.clear();
        benchmark::DoNotOptimize(tp::strip_unexpanded_copy_statements(text, &warnings));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StripUnexpandedCopies)->Unit(benchmark::kMillisecond);

void BM_FixedFormatPreparation(benchmark::State& state) {
    static const std::string text = [] {
        std::string out;
        std::size_t n = 0;
        while (out.size() < kTenMegabytes) {
            char seq[8];
            // The remainder keeps the number to six digits, which with the terminator fit the
            // buffer. n is raised here, before the next line tests it, so the line numbered 000010
            // is the first to get the comment asterisk in column 7. The padding puts the trailing
            // word beyond column 72.
            std::snprintf(seq, sizeof seq, "%06zu", ++n % 1000000);
            out += std::string(seq) + (n % 10 == 0 ? "*" : " ") + "    MOVE NAME-1 TO WS-TOTAL" +
                   std::string(40, ' ') + "PROGSEQ1\n";
        }
        return out;
    }();
    for (auto _ : state) {
        // The innermost call runs first: comment lines go, then the sequence area, then
        // continuations are joined. Each step works on the text returned by the one before.
        benchmark::DoNotOptimize(
            tp::normalize_continuation_lines(tp::strip_sequence_area(tp::remove_comment_lines(text)), 0));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FixedFormatPreparation)->Unit(benchmark::kMillisecond);

void BM_ApplyReplacingClauses(benchmark::State& state) {
    static const std::string copybook = [] {
        std::string out;
        int k = 0;
        while (out.size() < (1u << 20)) {
            out += "       05  :TAG:-FIELD-" + std::to_string(k) + "  PIC X(10) VALUE 'X-" + std::to_string(k) +
                   "'.\n";
            // k is raised only here, so both lines of a pair carry the same number.
            out += "       05  X-AMOUNT-" + std::to_string(k++) + "  PIC S9(7)V99 COMP-3.\n";
        }
        return out;
    }();
    // Each clause is the text to find, its replacement and the mode. With the twenty FIELD clauses
    // added below, each call applies 22 clauses in two modes.
    std::vector<tp::ReplacingClause> clauses{{":TAG:", "WS-CUST", "ALL"}, {"X-", "Y-", "LEADING"}};
    for (int i = 0; i < 20; ++i) clauses.push_back({"FIELD-" + std::to_string(i), "F" + std::to_string(i), "ALL"});
    for (auto _ : state) benchmark::DoNotOptimize(tp::apply_replacing_clauses(copybook, clauses, 0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * copybook.size()));
}
BENCHMARK(BM_ApplyReplacingClauses)->Unit(benchmark::kMillisecond);

// The real-world programs, each through COPY blanking and REPLACE.
void BM_CorpusCopyAndReplacePasses(benchmark::State& state) {
    const std::vector<std::string>& programs = trellan_bench::corpus_texts();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& p : programs) {
            std::vector<std::string> warnings;
            // COPY statements are stripped before REPLACE is applied, and both passes append to
            // one list of warnings, which starts empty for each program.
            benchmark::DoNotOptimize(tp::apply_replace_statements(tp::strip_unexpanded_copy_statements(p, &warnings), &warnings));
            bytes += p.size();
        }
    }
    // The bytes were already added up across all iterations, so they are not multiplied by the
    // iteration count as in the other benchmarks.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_CorpusCopyAndReplacePasses)->Unit(benchmark::kMillisecond);

}  // namespace
