// The trellan command line.
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/dead_code.h"
#include "cli/app.h"
#include "cli/main/heap.h"
#include "cli/output.h"

#ifdef TRELLAN_WORKER_CRASH_HOOK
#include <sys/resource.h>

#include "cli/batch.h"

namespace {

// The program the tests build (never the installed one): the batch worker
// that picks the file TRELLAN_BATCH_TEST_CRASH_FILE names dies as a crashing
// worker would, without a core dump.
void crash_on_named_file(const std::string& path) {
    const char* crash = std::getenv("TRELLAN_BATCH_TEST_CRASH_FILE");
    if (!crash || path != crash) return;
    struct rlimit no_core {0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    std::abort();
}

}  // namespace
#endif

int main(int argc, char** argv) {
    // One process runs one command line: what the command leaves behind is
    // taken back by the system when the process ends (see release_at_exit).
    trellan::cli::set_process_ends_after_run();
    const bool quick_end = trellan::cli::process_ends_after_run();
    if (quick_end) {
        // The heap grows in steps of 16 MB and keeps that much when it
        // shrinks: a parse frees and allocates again between its passes, and
        // every page the heap hands back and takes anew is faulted in again.
        // Address space only; no page is touched before it is used.
        mallopt(M_TOP_PAD, 16 << 20);
    }
    trellan::cli::reserve_heap_arena();
    // A write past the file-size limit fails with EFBIG instead of ending the
    // process: the output's temporary file is then removed and the error
    // reported, and the previous file stays whole.
    std::signal(SIGXFSZ, SIG_IGN);
    // CobolProgram::find_dead_code runs the dead code analysis.
    trellan::analysis::register_dead_code_analysis();
#ifdef TRELLAN_WORKER_CRASH_HOOK
    trellan::cli::set_worker_file_hook(crash_on_named_file);
#endif
    int status = 1;
    try {
        std::vector<std::string> words(argv + 1, argv + argc);
        status = trellan::cli::run_trellan(words, TRELLAN_VERSION);
    } catch (...) {
        std::fputs("error: out of memory\n", stderr);
        status = 1;
    }
    if (quick_end) {
        // run_trellan flushed standard output and checked it (its status
        // says when that failed); files were closed by the commands. Nothing
        // is left to write, so the static tables need no teardown either.
        std::fflush(stderr);
        std::_Exit(status);
    }
    return status;
}
