// The trellan command line.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/dead_code.h"
#include "cli/app.h"
#include "cli/main/heap.h"
#include "cli/output.h"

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
    // CobolProgram::find_dead_code runs the dead code analysis.
    trellan::analysis::register_dead_code_analysis();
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
