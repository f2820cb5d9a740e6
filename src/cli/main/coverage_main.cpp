// The trellan-coverage command line.
#include <malloc.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/coverage/coverage_app.h"

int main(int argc, char** argv) {
    // One process runs one command; see exits_after_command. The heap keeps
    // 16 MB of slack, so that a large artifact does not fault its pages in
    // again each time the heap shrinks and grows.
    trellan::cli::coverage::set_exits_after_command();
    mallopt(M_TOP_PAD, 16 << 20);
    // A write past the file-size limit fails with EFBIG instead of ending the
    // process: the output's temporary file is then removed and the error
    // reported, and the previous file stays whole.
    std::signal(SIGXFSZ, SIG_IGN);
    int status = 1;
    try {
        std::string prog = "trellan-coverage";
        if (argc > 0 && argv[0] && *argv[0]) {
            prog = argv[0];
            if (auto slash = prog.rfind('/'); slash != std::string::npos) prog.erase(0, slash + 1);
        }
        std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
        status = trellan::cli::coverage::main(words, prog);
    } catch (...) {
        std::fputs("Error: out of memory\n", stderr);
        status = 1;
    }
    return status;
}
