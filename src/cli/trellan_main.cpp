// The trellan command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/app.h"

int main(int argc, char** argv) {
    try {
        // The words are copied inside the try, so an allocation that fails here also ends with
        // status 1.
        std::vector<std::string> words(argv + 1, argv + argc);
        return trellan::cli::run_trellan(words, TRELLAN_VERSION);
    } catch (...) {
        std::fputs("error: out of memory\n", stderr);
        return 1;
    }
}
