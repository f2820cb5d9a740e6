// Fuzz target of the parser facade: parse_cobol in both recovery modes, in
// the reference format that bit 0 of the first byte chooses (set: free
// form), then the statement walk and the program document through the JSON
// writer. Source problems never throw, so any exception is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/plugins.h"
#include "fuzz/fuzz_check.h"
#include "models/program.h"
#include "models/statements/base.h"
#include "parsers/parser.h"
#include "platform/json.h"

using namespace trellan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source = fuzz::as_text(data, size);
    const bool free_form = size > 0 && (data[0] & 1) != 0;
    for (const auto mode : {core::ErrorRecoveryMode::COLLECT_ALL, core::ErrorRecoveryMode::FAIL_FAST}) {
        parsers::ParserOptions options;
        options.filename = "fuzz.cbl";
        options.error_recovery = mode;
        options.free_form = free_form;
        const parsers::ParseResult result = parsers::parse_cobol(source, options);
        FUZZ_CHECK(result.success == (result.ast != nullptr && result.errors.empty()),
                   "success flag disagrees with the tree and the errors");
        (void)result.errors_text();
        if (!result.ast) continue;
        const auto statements = result.ast->get_all_statements();
        FUZZ_CHECK(statements != nullptr, "no statement list");
        std::size_t located = 0;
        for (const auto* statement : *statements) {
            FUZZ_CHECK(statement != nullptr, "a null statement in the walk");
            located += statement->class_name().size();
        }
        (void)located;
        const std::string document = platform::write_json(result.ast->to_dict());
        FUZZ_CHECK(!document.empty(), "empty program document");
        if (result.statistics) (void)platform::write_json_compact(result.statistics->to_dict());
    }
    return 0;
}
