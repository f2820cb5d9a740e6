// The trellan command line.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "usage: trellan [-h] [--version] {} ...\n";

constexpr const char* kHelp =
    "usage: trellan [-h] [--version] {} ...\n"
    "\n"
    "Static analysis toolkit for COBOL programs.\n"
    "\n"
    "options:\n"
    "  -h, --help  show this help message and exit\n"
    "  --version   show program's version number and exit\n";

}  // namespace

int main(int argc, char** argv) {
    try {
        for (int i = 1; i < argc; ++i) {
            std::string_view a = argv[i];
            if (a == "--version") {
                std::printf("trellan %s\n", TRELLAN_VERSION);
                return std::fflush(stdout) == 0 ? 0 : 1;
            }
            if (a == "-h" || a == "--help") {
                std::fputs(kHelp, stdout);
                return std::fflush(stdout) == 0 ? 0 : 1;
            }
        }
        std::fputs(kUsage, stderr);
        std::fputs("trellan: error: no subcommand is available yet\n", stderr);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
