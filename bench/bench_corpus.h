// The real-world programs beside the repository, read once for every
// benchmark that runs over them (empty when the corpus is absent).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "models/program.h"
#include "parsers/parser.h"

namespace trellan_bench {

struct CorpusProgram {
    std::filesystem::path path;
    std::string name;  // file name
    std::string text;
};

// In name order.
inline const std::vector<CorpusProgram>& corpus_programs() {
    static const std::vector<CorpusProgram> programs = [] {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(TRELLAN_CORPUS_DIR, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file()) files.push_back(it->path());
        std::sort(files.begin(), files.end());
        std::vector<CorpusProgram> out;
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            out.push_back({f, f.filename().string(), ss.str()});
        }
        return out;
    }();
    return programs;
}

// The texts alone, in the same order.
inline const std::vector<std::string>& corpus_texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (const CorpusProgram& p : corpus_programs()) out.push_back(p.text);
        return out;
    }();
    return texts;
}

// The programs that parse to a tree, parsed once for all the benchmarks that
// time an analysis over the corpus (the parse itself is not timed there).
// Each program's statement walk is made here too, as the parse road's
// callers find it already kept.
struct ParsedCorpus {
    std::size_t bytes = 0;       // source bytes of the programs below
    std::size_t statements = 0;  // statements of the programs below
    std::vector<std::unique_ptr<trellan::models::CobolProgram>> programs;
};

inline const ParsedCorpus& parsed_corpus() {
    static const ParsedCorpus corpus = [] {
        ParsedCorpus out;
        for (const CorpusProgram& f : corpus_programs()) {
            trellan::parsers::ParserOptions options;
            options.filename = f.name;
            auto result = trellan::parsers::parse_cobol(f.text, options);
            if (!result.ast) continue;
            out.statements += result.ast->get_all_statements()->size();
            out.bytes += f.text.size();
            out.programs.push_back(std::move(result.ast));
        }
        return out;
    }();
    return corpus;
}

// The body of a benchmark that times one analysis over the parsed corpus:
// each iteration calls `analyze(program)` for every program, keeps its result
// from the optimiser, and counts the corpus's bytes and statements.
template <class Analyze>
void time_over_parsed_corpus(benchmark::State& state, const Analyze& analyze) {
    const ParsedCorpus& corpus = parsed_corpus();
    if (corpus.programs.empty()) {
        state.SkipWithError("corpus not found");
        return;
    }
    for (auto _ : state) {
        for (const auto& program : corpus.programs) {
            auto result = analyze(*program);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(corpus.bytes * state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(corpus.statements * state.iterations()));
}

// Generated programs, each parsed once per size and kept for the whole run
// with its statement walk made, as the parse road's callers find it.
class GeneratedPrograms {
public:
    using Generate = std::string (*)(int);
    // `filename` null: the parser's default name.
    GeneratedPrograms(Generate generate, const char* filename, bool free_form) : generate_(generate) {
        if (filename) options_.filename = filename;
        options_.free_form = free_form;
    }
    // The program of `size`, or null when its text does not parse.
    trellan::models::CobolProgram* get(int size) {
        auto& slot = programs_[size];
        if (!slot) {
            slot = trellan::parsers::parse_cobol(generate_(size), options_).ast;
            if (slot) slot->get_all_statements();
        }
        return slot.get();
    }

private:
    Generate generate_;
    trellan::parsers::ParserOptions options_;
    std::map<int, std::unique_ptr<trellan::models::CobolProgram>> programs_;
};

// The body of a benchmark that times one analysis over the generated
// program of `state.range(0)` paragraphs: each iteration calls
// `analyze(program)` and keeps its result from the optimiser; the items are
// the paragraphs.
template <class Analyze>
void time_over_generated(benchmark::State& state, GeneratedPrograms& programs, const Analyze& analyze) {
    const int paragraphs = static_cast<int>(state.range(0));
    const trellan::models::CobolProgram* program = programs.get(paragraphs);
    if (!program) {
        state.SkipWithError("the generated program did not parse");
        return;
    }
    for (auto _ : state) {
        auto result = analyze(*program);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(paragraphs) * state.iterations());
}

}  // namespace trellan_bench
