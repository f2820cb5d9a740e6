// Fuzz target of the copybook expansion. The input is cut at the separator
// line "%%%%" into the program text and up to three copybook members
// MEMA, MEMB and MEMC, which are written into a scratch copybook directory.
// Beside that directory (so outside it) lies the member OUTSIDE, whose text
// must never reach an expansion: COPY ../OUTSIDE and the like end in an
// error, never in a read outside the directory. Bit 0 of the first byte
// chooses free form, bit 1 conditional compilation. Expansion runs with
// small limits; its failures are the preprocessing errors.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/errors.h"
#include "platform/json.h"
#include "preprocess/copybook_reader.h"
#include "preprocess/errors.h"
#include "preprocess/expansion.h"

using namespace trellan;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSeparator = "\n%%%%\n";
constexpr std::string_view kOutsideMarker = "OUTSIDE-THE-COPYBOOK-DIRECTORY";
constexpr std::array<std::string_view, 3> kMembers{"MEMA.cpy", "MEMB.cpy", "MEMC.cpy"};

struct Scratch {
    fs::path root;
    fs::path library;
    Scratch() {
        root = fs::temp_directory_path() / ("trellan-fuzz-expand-" + std::to_string(::getpid()));
        library = root / "lib";
        fs::create_directories(library);
        for (const char* name : {"OUTSIDE", "OUTSIDE.cpy", "outside.cpy"}) {
            std::ofstream(root / name) << "       01 " << kOutsideMarker << " PIC X.\n";
        }
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

void write_member(const fs::path& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    const std::string_view input = fuzz::as_text(data, size);

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (parts.size() < kMembers.size()) {
        const std::size_t cut = input.find(kSeparator, start);
        if (cut == std::string_view::npos) break;
        parts.push_back(input.substr(start, cut - start));
        start = cut + kSeparator.size();
    }
    parts.push_back(input.substr(start));
    const std::string_view program = parts.front();
    for (std::size_t m = 0; m < kMembers.size(); ++m) {
        const fs::path path = scratch.library / kMembers[m];
        if (m + 1 < parts.size()) {
            write_member(path, parts[m + 1]);
        } else {
            std::error_code ec;
            fs::remove(path, ec);
        }
    }
    preprocess::clear_file_cache();

    preprocess::ExpansionOptions options;
    options.max_nesting_depth = 6;
    options.max_file_size = 64 * 1024;
    options.max_total_size = 2 * 1024 * 1024;
    options.free_form = size > 0 && (data[0] & 1) != 0;
    options.process_conditionals = size > 0 && (data[0] & 2) != 0;
    options.preserve_source_locations = true;
    if (options.process_conditionals) options.defined_symbols = preprocess::SymbolTable{{"DEBUG", "TRUE"}};

    try {
        const preprocess::CopybookExpansion result =
            preprocess::expand_copybooks(program, {scratch.library.string()}, options);
        FUZZ_CHECK(result.expanded_source.find(kOutsideMarker) == std::string::npos ||
                       program.find(kOutsideMarker) != std::string_view::npos ||
                       std::any_of(parts.begin() + 1, parts.end(),
                                   [](std::string_view p) { return p.find(kOutsideMarker) != std::string_view::npos; }),
                   "a copybook outside the copybook directory was read");
        FUZZ_CHECK(result.max_depth_reached <= options.max_nesting_depth, "depth %lld beyond the limit",
                   static_cast<long long>(result.max_depth_reached));
        (void)platform::write_json(result.to_dict(), 2);
    } catch (const preprocess::PreprocessError&) {
        // Not found, rejected path, cycle, depth, size or encoding: the
        // documented failures.
    }
    return 0;
}
