// Lexer throughput: the tokenizing pipeline over the NIST corpus and over a
// large synthetic fixed-format program. Reports bytes/s and tokens/s.
#include <benchmark/benchmark.h>

#include "bench_corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lexer/lexer.h"

namespace {

namespace fs = std::filesystem;
using trellan::lexer::_tokenize_source;
using trellan::lexer::CobolLexer;

const std::vector<std::string>& corpus() { return trellan_bench::corpus_texts(); }

// Lays out one fixed-format line: sequence number in columns 1 to 6, indicator in 7, text from 8,
// padded to 72, then eight characters of identification and a line break, 81 bytes in all. seq
// must be exactly six characters or the columns shift, and text beyond 65 characters is cut
// without notice.
std::string fixed(const std::string& seq, char ind, const std::string& text) {
    std::string l = seq + ind + text;
    l.resize(72, ' ');
    return l + "SYNTH001\n";
}

// A program of about 10 MB: data entries with continued literals, and
// procedure statements.
const std::string& synthetic() {
    static const std::string text = [] {
        std::string s;
        s += fixed("000001", ' ', "IDENTIFICATION DIVISION.");
        s += fixed("000002", ' ', "PROGRAM-ID. SYNTH.");
        s += fixed("000003", ' ', "DATA DIVISION.");
        s += fixed("000004", ' ', "WORKING-STORAGE SECTION.");
        int n = 0;
        // The size is tested once per group of five lines, so the text can pass the mark by less
        // than 405 bytes.
        while (s.size() < 5'000'000) {
            // The remainder keeps the number at six digits, 100000 to 999999, as fixed() needs. n
            // goes up here, so the lines below see the new value: the first group has sequence
            // 100000 and the name WS-REC-1.
            const std::string seq = std::to_string(100000 + (n++ % 900000));
            s += fixed(seq, ' ', "01  WS-REC-" + std::to_string(n) + ".");
            s += fixed(seq, ' ', "    05 WS-AMOUNT-" + std::to_string(n) + " PIC S9(7)V99 COMP-3 VALUE ZERO.");
            // The literal is left open on purpose; the next line, with '-' in column 7, continues
            // it after a fresh quote.
            s += fixed(seq, ' ', "    05 WS-TEXT PIC X(80) VALUE \"A LONG LITERAL THAT GOES ON AND ON");
            s += fixed(seq, '-', "    \" AND ENDS HERE\".");
            s += fixed(seq, '*', " A COMMENT LINE DESCRIBING THE RECORD ABOVE");
        }
        s += fixed("999990", ' ', "PROCEDURE DIVISION.");
        while (s.size() < 10'000'000) {
            // n carries on from the data entries. The paragraphs named in PERFORM are not defined
            // anywhere in the text, which does not matter while it is only tokenized.
            const std::string seq = std::to_string(100000 + (n++ % 900000));
            s += fixed(seq, ' ', "    IF WS-AMOUNT-1 > 100 AND WS-TEXT NOT = SPACES");
            s += fixed(seq, ' ', "        MOVE 'OK' TO WS-TEXT");
            s += fixed(seq, ' ', "        COMPUTE WS-AMOUNT-2 = WS-AMOUNT-1 * 1.5E+2 / 3");
            s += fixed(seq, ' ', "    ELSE PERFORM PARA-" + std::to_string(n) + " THRU PARA-END");
            s += fixed(seq, ' ', "    END-IF.");
        }
        return s;
    }();
    return text;
}

void BM_TokenizeCorpus(benchmark::State& state) {
    const auto& texts = corpus();
    if (texts.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    // Both totals add up over all iterations, so unlike in the synthetic benchmarks the byte count
    // is not multiplied by the iterations at the end.
    std::size_t bytes = 0, tokens = 0;
    for (auto _ : state) {
        for (const auto& t : texts) {
            auto r = _tokenize_source(t);
            tokens += r.tokens.size();
            bytes += t.size();
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // kIsRate divides the total by the elapsed time, which turns the count into tokens per second.
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TokenizeCorpus)->Unit(benchmark::kMillisecond);

void BM_TokenizeSynthetic(benchmark::State& state) {
    const std::string& text = synthetic();
    std::size_t tokens = 0;
    for (auto _ : state) {
        auto r = _tokenize_source(text);
        tokens += r.tokens.size();
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TokenizeSynthetic)->Unit(benchmark::kMillisecond);

// The lexer alone on the fixed column rules (no normalisation).
void BM_LexDirectFixed(benchmark::State& state) {
    const std::string& text = synthetic();
    std::size_t tokens = 0;
    for (auto _ : state) {
        // A new lexer is made for each pass, and its construction is part of the timing.
        CobolLexer lexer(text);
        tokens += lexer.tokenize().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LexDirectFixed)->Unit(benchmark::kMillisecond);

// EXEC blocks taken as text: one SQL block of 1 MB on one line (arg 0) or
// of 100,000 lines (arg 1), free form. Time grows with the length only.
void BM_TokenizeLongExecBlock(benchmark::State& state) {
    std::string text = "PROCEDURE DIVISION.\n    EXEC SQL SELECT A INTO :H FROM T WHERE K IN (";
    if (state.range(0) == 0) {
        while (text.size() < (std::size_t{1} << 20)) text += "'V', :H2 || 'W', ";
    } else {
        // Each entry adds a line holding a number, a quoted text with a period inside it and a
        // host variable.
        for (int i = 0; i < 100000; ++i) text += "\n        " + std::to_string(i) + ", 'A.B' || :H,";
    }
    // Both shapes end in a comma, so this 0 completes the IN list before the bracket closes.
    text += " 0)\n    END-EXEC.\n";
    for (auto _ : state) {
        // The name and dialect are given only to reach the last argument, which selects free form.
        // Under the fixed rules the text would be read by columns, and the single 1 MB line runs
        // far past column 72.
        auto r = _tokenize_source(text, "<bench>", trellan::models::DialectType::IBM_ENTERPRISE, true);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_TokenizeLongExecBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
