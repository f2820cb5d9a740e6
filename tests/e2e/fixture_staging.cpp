/*
 * Builds the COBOL side of a scenario from its manifest entry: the text of a stub that replays
 * recorded call results, and the keyed files that loader programs write into the scenario's
 * folder. Stubs are only returned as text, for the caller to write and compile. Loaders are
 * compiled here, and their binaries are kept for later scenarios of the same object.
 */
#include "e2e/fixture_staging.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "e2e/run.h"

namespace trellan_test {

namespace fs = std::filesystem;
using trellan::platform::Json;

// The colon is looked for from the '@' on, so one earlier in the key does no harm. A key without a
// '/' makes substr throw.
std::string tag_of(const std::string& arm_key) {
    const std::size_t at = arm_key.find('@');
    const std::size_t colon = arm_key.find(':', at);
    const std::size_t slash = arm_key.rfind('/');
    return "@" + arm_key.substr(at + 1, colon - at - 1) + arm_key.substr(slash);
}

std::string call_stub(const Json& call, const std::string& file_name) {
    std::string text;
    // Seven blanks put the text in column 8, where fixed-format COBOL code starts.
    auto line = [&](const std::string& l) { text += "       " + l + "\n"; };
    // At least 1, because a PIC X(0) would not compile.
    const std::string length = std::to_string(std::max<long long>(call["record_length"].get<long long>(), 1));
    line("IDENTIFICATION DIVISION.");
    line("PROGRAM-ID. " + call["program"].get<std::string>() + ".");
    line("ENVIRONMENT DIVISION.");
    line("INPUT-OUTPUT SECTION.");
    line("FILE-CONTROL.");
    line("    SELECT CALL-FILE ASSIGN TO");
    line("        './" + file_name + "'");
    line("        ORGANIZATION IS SEQUENTIAL FILE STATUS IS STUB-FS.");
    line("DATA DIVISION.");
    line("FILE SECTION.");
    line("FD CALL-FILE.");
    line("01 CALL-REC PIC X(" + length + ").");
    line("WORKING-STORAGE SECTION.");
    line("01 STUB-FS PIC XX.");
    // N is not opened yet, O is open, E is ended or failed. WORKING-STORAGE keeps its value
    // between CALLs of a run, so the file is opened once and each call reads on. Nothing leaves E.
    line("01 STUB-STATE PIC X VALUE 'N'.");
    line("LINKAGE SECTION.");
    const Json& items = call["using"];
    for (std::size_t i = 0; i < items.size(); ++i)
        line("01 STUB-ITEM-" + std::to_string(i + 1) + " PIC X(" +
             std::to_string(std::max<long long>(items[i]["length"].get<long long>(), 1)) + ").");
    std::string using_list;
    for (std::size_t i = 0; i < items.size(); ++i) using_list += " STUB-ITEM-" + std::to_string(i + 1);
    line("PROCEDURE DIVISION" + (using_list.empty() ? std::string() : " USING" + using_list) + ".");
    line("    IF STUB-STATE = 'N'");
    line("        OPEN INPUT CALL-FILE");
    line("        MOVE 'O' TO STUB-STATE");
    line("        IF STUB-FS NOT = '00' MOVE 'E' TO STUB-STATE END-IF");
    line("    END-IF.");
    line("    IF STUB-STATE = 'O'");
    line("        READ CALL-FILE AT END MOVE 'E' TO STUB-STATE END-READ");
    line("    END-IF.");
    // Tested again, because the READ may just have set E.
    line("    IF STUB-STATE = 'O'");
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A null offset marks an item that is only passed in, so the stub leaves it untouched.
        if (!items[i]["offset"].is_number()) continue;
        // Offsets count from 0, COBOL positions from 1: offset 0 with length 4 gives
        // CALL-REC(1:4).
        line("        MOVE CALL-REC(" + std::to_string(items[i]["offset"].get<long long>() + 1) + ":" +
             std::to_string(items[i]["length"].get<long long>()) + ")");
        line("            TO STUB-ITEM-" + std::to_string(i + 1));
    }
    // Keeps the IF from being empty when no item is returned.
    line("        CONTINUE");
    line("    END-IF.");
    line("    GOBACK.");
    return text;
}

std::vector<std::string> FixtureLoaders::stage(const fs::path& root, const Json& scenario) {
    std::vector<std::string> wrong;
    const fs::path dir = root / scenario["dir"].get<std::string>();
    fs::create_directories(dir);  // a scenario with nothing to write
    for (const Json& file : scenario["files"]) {
        if (!file["loader"].is_string()) continue;
        const std::string select = file["select"].get<std::string>();
        const fs::path source = root / file["loader"].get<std::string>();
        // Keyed by text, not path, so scenarios with identical loaders share one binary.
        auto [entry, fresh] = binaries_.try_emplace(read_file(source));
        Binary& binary = entry->second;
        if (fresh) {
            // The new entry is already counted, so names start at 1, and they stay unique as
            // entries are never removed.
            binary.path = scratch_ / ("fixture-loader-" + std::to_string(binaries_.size()));
            const RunResult c =
                run_program_in(scratch_.string(), "cobc", {"-x", "-std=ibm", "-o", binary.path.string(), source.string()});
            // Kept with the entry, so each later use reports the failure without compiling again.
            if (c.status != 0) binary.compile_error = "status " + std::to_string(c.status) + ": " + c.out + c.err;
        }
        if (!binary.compile_error.empty()) {
            wrong.push_back(select + ": the loader does not compile: " + binary.compile_error);
            continue;
        }
        const RunResult load = run_program_in(dir.string(), binary.path.string(), {});
        if (load.status != 0)
            wrong.push_back(select + ": the loader ended with " + std::to_string(load.status) + ": " + load.out + load.err);
    }
    return wrong;
}

}  // namespace trellan_test
