// Fuzz target of the lexer: the tokenizing pipeline in fixed and in free
// form (bit 0 of the first byte chooses; the whole input is the source), and
// tokenize_cobol. Every run must end with an EOF token, and every token must
// lie inside its physical line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "lexer/lexer.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "preprocess/compiler_directives.h"
#include "preprocess/fixed_format.h"

using namespace trellan;

namespace {

// `logical` holds, for the fixed-format path, the normalised lines: a
// continued word is joined onto the line where it starts, so a fragment of
// it that lexes as a token of its own may start past the end of a short
// physical line, but never past the end of the line the lexer read.
void check_tokens(const std::vector<lexer::Token>& tokens, const std::vector<std::string_view>& physical,
                  const std::vector<std::string_view>& logical) {
    FUZZ_CHECK(!tokens.empty(), "no tokens at all");
    FUZZ_CHECK(tokens.back().type == lexer::TokenType::EOF_, "last token is %s", tokens.back().repr().c_str());
    const auto lines = static_cast<std::int64_t>(physical.size());
    // Characters of each physical line with its tabs expanded, measured once.
    std::vector<std::int64_t> widths(physical.size(), -1);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const lexer::Token& t = tokens[i];
        FUZZ_CHECK(t.type != lexer::TokenType::EOF_, "EOF before the end at token %zu", i);
        FUZZ_CHECK(t.location.line >= 1 && t.location.line <= lines, "token %s outside the %lld lines",
                   t.repr().c_str(), static_cast<long long>(lines));
        FUZZ_CHECK(t.location.column >= 1, "token %s before column 1", t.repr().c_str());
        if (t.type == lexer::TokenType::NEWLINE) continue;
        std::int64_t& width = widths[static_cast<std::size_t>(t.location.line - 1)];
        if (width < 0) {
            const auto index = static_cast<std::size_t>(t.location.line - 1);
            width = static_cast<std::int64_t>(platform::count_code_points(preprocess::expand_tabs(physical[index])));
            if (index < logical.size())
                width = std::max(width, static_cast<std::int64_t>(platform::count_code_points(logical[index])));
        }
        FUZZ_CHECK(t.location.column <= width, "token %s starts past the end of its line", t.repr().c_str());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source = fuzz::as_text(data, size);
    const bool free_form = size > 0 && (data[0] & 1) != 0;
    const auto physical = platform::split_lines(source);
    std::string normalized;
    std::vector<std::string_view> logical;
    // The fixed-format road as the tokenizer takes it: the format detected
    // and the lines normalised from the text as written (both read a line's
    // tabs expanded themselves), and no fixed road at all under a
    // >>SOURCE FREE directive.
    if (!preprocess::declares_free_format(source) && preprocess::_detect_fixed_format(source)) {
        std::vector<std::string> warnings;
        try {
            normalized = preprocess::normalize_fixed_format(physical, warnings);
            logical = platform::split_lines(normalized);
        } catch (const platform::ValueError&) {
        }
    }

    const lexer::TokenizeResult result = lexer::_tokenize_source(source, "fuzz.cbl", models::DialectType::IBM_ENTERPRISE,
                                                                 free_form, /*keep_comments=*/true);
    check_tokens(result.tokens, physical, free_form ? std::vector<std::string_view>{} : logical);

    try {
        const auto tokens = lexer::tokenize_cobol(source, "fuzz.cbl", models::DialectType::IBM_ENTERPRISE, !free_form,
                                                  /*keep_comments=*/false);
        check_tokens(tokens, physical, free_form ? logical : std::vector<std::string_view>{});
    } catch (const lexer::LexerError&) {
        // A lexical error of the input: the documented outcome.
    }
    return 0;
}
