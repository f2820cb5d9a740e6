// The trellan-coverage command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/coverage/coverage_app.h"

int main(int argc, char** argv) {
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
        std::fputs("error: out of memory\n", stderr);
        status = 1;
    }
    return status;
}
