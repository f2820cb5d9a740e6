// Every program of the NIST COBOL-85 corpus tokenizes through the pipeline.
#include <gtest/gtest.h>

#include "corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lexer/lexer.h"
#include "platform/text.h"
#include "preprocess/fixed_format.h"

namespace trellan::lexer {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Corpus, EveryProgramTokenizes) {
    const auto files = trellan_test::corpus_paths();
    if (files.empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    std::size_t total_tokens = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        const std::string text = read_file(path);
        const auto physical = platform::split_lines(text);
        TokenizeResult r;
        ASSERT_NO_THROW(r = _tokenize_source(text, path.filename().string()));
        ASSERT_FALSE(r.tokens.empty());
        EXPECT_EQ(r.tokens.back().type, TokenType::EOF_);
        EXPECT_EQ(r.tokens.back().location.line, static_cast<std::int64_t>(physical.size()) + 1);
        for (std::size_t i = 0; i + 1 < r.tokens.size(); ++i) {
            const Token& t = r.tokens[i];
            ASSERT_GE(t.location.line, 1);
            ASSERT_LE(t.location.line, static_cast<std::int64_t>(physical.size()));
            ASSERT_GE(t.location.column, 1);
            if (t.type == TokenType::NEWLINE) continue;
            // Every token starts inside its physical line (tabs expanded).
            const auto line = physical[static_cast<std::size_t>(t.location.line - 1)];
            const std::string expanded = preprocess::expand_tabs(line);
            ASSERT_LE(t.location.column, static_cast<std::int64_t>(platform::count_code_points(expanded)))
                << t.repr();
        }
        // Kinds that no rule of the lexer gives.
        static constexpr TokenTypeSet kNever{
            TokenType::BOOLEAN_LITERAL, TokenType::QUALIFIED_IDENTIFIER, TokenType::FILE_STATUS,
            TokenType::RECORD_DELIMITER, TokenType::ALL, TokenType::READ_ONLY, TokenType::END_SET,
            TokenType::OTHERWISE, TokenType::DISPLAY_STMT, TokenType::AT_EOL, TokenType::VARYING_REC,
            TokenType::NEXT_REC, TokenType::FIRST_REC, TokenType::LAST_REC, TokenType::PREV_REC,
            TokenType::CURRENT_REC, TokenType::NULL_TERM, TokenType::RETRY, TokenType::KEY_IS,
            TokenType::WITH_LOCK, TokenType::BEFORE_ADV, TokenType::AFTER_ADV, TokenType::NO_ADVANCING,
            TokenType::END_OF_FILE, TokenType::POWER, TokenType::QUOTATION_MARK, TokenType::APOSTROPHE,
            TokenType::WHITESPACE, TokenType::FUNCTION, TokenType::INVALID_TOKEN};
        for (const Token& t : r.tokens) ASSERT_FALSE(kNever.contains(t.type)) << t.repr();
        total_tokens += r.tokens.size();
    }
    EXPECT_GT(total_tokens, files.size() * 100);
}

TEST(Corpus, DirectFixedFormPathAgreesOnProgramText) {
    // The fixed-column lexer and the normalisation path see the same words
    // in the same places on an ordinary program.
    const auto files = trellan_test::corpus_paths();
    if (files.empty()) GTEST_SKIP();
    for (std::size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(files[k].filename().string());
        const std::string text = read_file(files[k]);
        const auto pipeline = _tokenize_source(text);
        CobolLexer direct(text);
        // A program that declares DECIMAL-POINT IS COMMA is read so on both paths.
        direct.set_decimal_point_comma(declares_decimal_point_comma(text));
        const auto& tokens = direct.tokenize();
        // The two paths differ by design on debug lines (comments once
        // normalised), on continued words (joined once normalised) and on
        // the IS after a continued VALUE literal: leave those lines out.
        const auto& lines = direct.lines();
        std::vector<bool> skip(lines.size() + 2, false);
        std::size_t last_code = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const char ind = lines[i].size() > 6 ? lines[i][6] : ' ';
            if (ind == 'D' || ind == 'd') skip[i + 1] = true;
            if (ind == '-') skip[i + 1] = skip[last_code + 1] = true;
            if (ind != '*' && ind != '/' && lines[i].size() > 6) last_code = i;
        }
        auto words = [&skip](const std::vector<Token>& ts) {
            std::vector<std::string> out;
            for (const auto& t : ts)
                if (t.type != TokenType::NEWLINE && t.type != TokenType::CONTINUATION && t.type != TokenType::EOF_ &&
                    t.type != TokenType::COMMENT && t.type != TokenType::STRING_LITERAL &&
                    !skip[static_cast<std::size_t>(t.location.line)])
                    out.push_back(t.value + "@" + std::to_string(t.location.line) + ":" +
                                  std::to_string(t.location.column));
            return out;
        };
        EXPECT_EQ(words(pipeline.tokens), words(tokens));
    }
}

}  // namespace
}  // namespace trellan::lexer
