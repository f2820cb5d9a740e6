// Fuzz target of the text passes, in the order the parse road runs them:
// PROCESS/CBL blanking, fixed-format normalisation (when the text is
// detected as fixed format), conditional compilation with a few symbols
// defined, the COPY statement lexer with the clause parsers on the clause
// texts it found, REPLACING with those clauses, the blanking of un-expanded
// COPY statements and REPLACE. The passes that keep the line count must
// keep it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "preprocess/compiler_directives.h"
#include "preprocess/conditional_compilation.h"
#include "preprocess/copy_clause_parsers.h"
#include "preprocess/copy_statement_lexer.h"
#include "preprocess/copy_stripper.h"
#include "preprocess/fixed_format.h"
#include "preprocess/replace.h"
#include "preprocess/replacing.h"

using namespace trellan;

namespace {

void check_lines(std::string_view pass, std::string_view before, std::string_view after) {
    const std::size_t a = platform::count_lines(before);
    const std::size_t b = platform::count_lines(after);
    FUZZ_CHECK(a == b, "%.*s changed the line count from %zu to %zu", static_cast<int>(pass.size()), pass.data(),
               a, b);
}

// The text after the first `keyword` (ASCII letters matched without regard
// to case) in `statement`, without the closing period; none when absent.
std::optional<std::string_view> clause_after(std::string_view statement, std::string_view keyword) {
    for (std::size_t i = 0; i + keyword.size() <= statement.size(); ++i) {
        bool hit = true;
        for (std::size_t k = 0; k < keyword.size() && hit; ++k) {
            char c = statement[i + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            hit = c == keyword[k];
        }
        if (!hit) continue;
        std::string_view rest = statement.substr(i + keyword.size());
        if (!rest.empty() && rest.back() == '.') rest.remove_suffix(1);
        return rest;
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::as_text(data, size);
    std::vector<std::string> warnings;

    std::string text = preprocess::strip_compiler_directives(input);
    check_lines("PROCESS/CBL blanking", input, text);

    if (preprocess::_detect_fixed_format(text)) {
        try {
            std::string normalized = preprocess::normalize_fixed_format(platform::split_lines(text), warnings);
            check_lines("fixed-format normalisation", text, normalized);
            text = std::move(normalized);
        } catch (const platform::ValueError&) {
            // Input the normaliser declines, with its message.
        }
    }

    static const preprocess::SymbolTable symbols{{"DEBUG", "TRUE"}, {"ENV", "'PROD'"}, {"LEVEL", "3"}};
    std::string conditioned = preprocess::preprocess_conditional_compilation(text, symbols, &warnings);
    check_lines("conditional compilation", text, conditioned);
    text = std::move(conditioned);

    const auto statements = preprocess::extract_copy_statements(text, "<main>", &warnings);
    std::vector<preprocess::ReplacingClause> clauses;
    for (const auto& statement : statements) {
        const std::string_view original = statement.original_text;
        if (const auto replacing = clause_after(original, "REPLACING")) {
            auto parsed = preprocess::parse_replacing_clause(*replacing);
            clauses.insert(clauses.end(), parsed.begin(), parsed.end());
        }
        if (const auto suppress = clause_after(original, "SUPPRESS")) {
            (void)preprocess::parse_suppress_clause(*suppress);
        }
        (void)preprocess::parse_suppress_clause(std::nullopt);
        if (statement.replacing_clauses) {
            clauses.insert(clauses.end(), statement.replacing_clauses->begin(), statement.replacing_clauses->end());
        }
        if (clauses.size() > 64) break;
    }
    if (!clauses.empty()) {
        (void)preprocess::apply_replacing_clauses(text, clauses, 0);
        (void)preprocess::apply_replacing_clauses(input, clauses, 6);
    }

    std::string stripped = preprocess::strip_unexpanded_copy_statements(text, &warnings);
    check_lines("COPY blanking", text, stripped);
    FUZZ_CHECK(platform::count_code_points(stripped) == platform::count_code_points(text),
               "COPY blanking changed the character count");

    const std::string replaced = preprocess::apply_replace_statements(stripped, &warnings);
    check_lines("REPLACE", stripped, replaced);
    return 0;
}
