// The coverage program's commands: `generate` from a catalog of 10,000
// variations and a results file of 100,000 tests, and `status` and `render`
// over an artifact of 10,000 variations (`status` as a table and as the JSON
// view, `render` in each format), with standard output sent to /dev/null.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/coverage/coverage_app.h"
#include "cli/coverage/generate.h"
#include "cli/coverage/render.h"
#include "cli/coverage/status.h"

namespace {

namespace fs = std::filesystem;

// Writes the artifact on the first call and returns the same path from then on, so the status and
// render benchmarks share one file. The process id in its name keeps two runs at the same time
// from overwriting each other's.
const std::string& artifact_path() {
    static const std::string path = [] {
        const char* verbs[] = {"OPEN", "READ", "WRITE", "REWRITE", "DELETE", "START", "CLOSE", "ACCEPT"};
        const char* statuses[] = {"covered", "partial", "gap", "unsupported"};
        std::string text = "{\n  \"schema_version\": 1,\n  \"variations\": [\n";
        // The ids run down from VAR-9999 to VAR-0, so the file is not in id order. Verbs repeat
        // every eight entries and statuses every four, which gives 2,500 variations of each
        // status. The comma goes before each entry but the first, as JSON allows none after the
        // last.
        for (int i = 0; i < 10000; ++i) {
            if (i) text += ",\n";
            text += "    {\"id\": \"VAR-" + std::to_string(9999 - i) + "\", \"verb\": \"" + verbs[i % 8] +
                    "\", \"qualifiers\": \"AT END INVALID KEY\", \"status\": \"" + statuses[i % 4] +
                    "\", \"tests\": [\"test_" + std::to_string(i) + "\", \"test_" + std::to_string(i + 1) +
                    "\"], \"notes\": \"a note on variation " + std::to_string(i) + " that is cut\"}";
        }
        text += "\n  ]\n}\n";
        const fs::path p = fs::temp_directory_path() / ("bench-coverage-" + std::to_string(getpid()) + ".json");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }();
    // Removed again when the benchmarks end.
    static const struct Remove {
        // Statics are destroyed in reverse order of construction. This object is made after path,
        // so path still exists when the destructor reads it. The error code form keeps a failed
        // removal from throwing during exit.
        ~Remove() {
            std::error_code ec;
            fs::remove(path, ec);
        }
    } remove;
    return path;
}

// Standard output goes to /dev/null for the life of the guard.
class DiscardStdout {
public:
    DiscardStdout() {
        // Text already buffered is flushed first so that it still reaches the real output.
        std::fflush(stdout);
        // The redirection is made on descriptor 1 itself, so output is discarded however the
        // command writes it. The duplicate kept here is the only way back to the original.
        saved_ = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~DiscardStdout() {
        // Flushed while descriptor 1 still points at /dev/null; otherwise the command's last
        // buffered text would appear on the restored output.
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;
};

// Parses the command line once, outside the timing, and then times the command function alone on
// the same arguments.
void run_status(benchmark::State& state, const char* format) {
    const auto parser = trellan::cli::coverage::create_parser();
    const auto outcome = parser->parse({"status", "--artifact", artifact_path(), "--format", format});
    int status = 0;
    {
        DiscardStdout discard;
        // The exit codes are combined with OR, so one failure among the iterations stays visible
        // after the loop.
        for (auto _ : state) status |= trellan::cli::coverage::cmd_status(outcome.args);
    }
    // Tested after the guard's block has closed, when standard output is back in place for the
    // library's own report.
    if (status != 0) state.SkipWithError("status failed");
}

// A catalog of 10,000 variations and 100,000 tests, each naming three of them.
struct GenerateInput {
    std::string catalog, results, output;
    // Writes the catalog and the results file; for the output only a path is chosen, which the
    // command receives as its --output argument.
    GenerateInput() {
        const fs::path dir = fs::temp_directory_path();
        const std::string tag = std::to_string(getpid());
        catalog = (dir / ("bench-catalog-" + tag + ".csv")).string();
        results = (dir / ("bench-results-" + tag + ".json")).string();
        output = (dir / ("bench-artifact-" + tag + ".json")).string();
        std::string csv = "id,verb,qualifiers,supported,notes\r\n";
        // Every seventeenth row, from 0 to 9996, is marked as not supported: 589 of the 10,000.
        for (int i = 0; i < 10000; ++i)
            csv += "VAR-" + std::to_string(i) + ",VERB" + std::to_string(i % 13) + ",AT END," +
                   (i % 17 ? "yes" : "no") + ",note " + std::to_string(i) + "\r\n";
        std::ofstream(catalog, std::ios::binary) << csv;
        // "passed" is listed twice, so half of the tests pass, a quarter fail and a quarter are
        // skipped.
        const char* statuses[] = {"passed", "failed", "skipped", "passed"};
        std::string json = "{\"tests\": [\n";
        for (int i = 0; i < 100000; ++i) {
            if (i) json += ",\n";
            // The three remainders spread the tests unevenly, but all stay below 10,000, so every
            // id is in the catalog. Test 10000 names VAR-2081, VAR-7000 and VAR-0. Below 7919 the
            // first and third are equal, so test 1 names VAR-1, VAR-7 and VAR-1 again.
            json += "{\"name\": \"test_" + std::to_string(i) + "\", \"status\": \"" + statuses[i % 4] +
                    "\", \"variations\": [\"VAR-" + std::to_string(i % 7919) + "\", \"VAR-" +
                    std::to_string((i * 7) % 9000) + "\", \"VAR-" + std::to_string(i % 10000) + "\"]}";
        }
        json += "\n]}\n";
        std::ofstream(results, std::ios::binary) << json;
    }
    ~GenerateInput() {
        std::error_code ec;
        // Removing a file that does not exist is not an error here, so this also works when no
        // output was written.
        for (const std::string& p : {catalog, results, output}) fs::remove(p, ec);
    }
};

void BM_CoverageGenerate(benchmark::State& state) {
    // Static so that repeated calls by the library reuse the files; they are removed when the
    // program exits.
    static const GenerateInput input;
    const auto parser = trellan::cli::coverage::create_parser();
    const auto outcome = parser->parse(
        {"generate", "--test-results", input.results, "--catalog", input.catalog, "--output", input.output});
    int status = 0;
    {
        DiscardStdout discard;
        for (auto _ : state) status |= trellan::cli::coverage::cmd_generate(outcome.args);
    }
    if (status != 0) state.SkipWithError("generate failed");
}
BENCHMARK(BM_CoverageGenerate)->Unit(benchmark::kMillisecond);

// Works as run_status does, with the artifact passed as --input; the format is the only thing that
// differs between the three render benchmarks.
void run_render(benchmark::State& state, const char* format) {
    const auto parser = trellan::cli::coverage::create_parser();
    const auto outcome = parser->parse({"render", "--input", artifact_path(), "--format", format});
    int status = 0;
    {
        DiscardStdout discard;
        for (auto _ : state) status |= trellan::cli::coverage::cmd_render(outcome.args);
    }
    if (status != 0) state.SkipWithError("render failed");
}

void BM_CoverageRenderMarkdown(benchmark::State& state) { run_render(state, "markdown"); }
BENCHMARK(BM_CoverageRenderMarkdown)->Unit(benchmark::kMillisecond);

void BM_CoverageRenderCsv(benchmark::State& state) { run_render(state, "csv"); }
BENCHMARK(BM_CoverageRenderCsv)->Unit(benchmark::kMillisecond);

void BM_CoverageRenderSummary(benchmark::State& state) { run_render(state, "summary"); }
BENCHMARK(BM_CoverageRenderSummary)->Unit(benchmark::kMillisecond);

void BM_CoverageStatusTable(benchmark::State& state) { run_status(state, "table"); }
BENCHMARK(BM_CoverageStatusTable)->Unit(benchmark::kMillisecond);

void BM_CoverageStatusJson(benchmark::State& state) { run_status(state, "json"); }
BENCHMARK(BM_CoverageStatusJson)->Unit(benchmark::kMillisecond);

}  // namespace
