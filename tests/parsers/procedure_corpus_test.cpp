// Every PROCEDURE DIVISION of the NIST COBOL-85 corpus parses without an
// exception; the test reports how many programs parse without a warning or
// error and which verbs still have no statement parser.
#include <gtest/gtest.h>

#include "corpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "lexer/lexer.h"
#include "platform/text.h"
#include "parsers/divisions/procedure.h"
#include "parsers/parser.h"
#include "parsers/statements/utils.h"
#include "procedure_test_util.h"

namespace trellan {
namespace {

namespace fs = std::filesystem;

// Binary mode hands the lexer the bytes as they are on disk, line endings included. A path that
// cannot be opened gives an empty string, not an exception.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ProcedureCorpus, EveryProcedureDivisionParses) {
    const auto files = trellan_test::corpus_paths();
    // A build without the corpus skips the test, so the check on the division count at the end
    // cannot fail merely because the data is absent.
    if (files.empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    std::size_t clean = 0, divisions = 0, statements = 0;
    std::map<std::string, int> unsupported;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        auto result = lexer::_tokenize_source(read_file(path), path.filename().string());
        std::vector<lexer::Token> tokens;
        // The division parser is driven directly on lexer output here, so comment and continuation
        // tokens are filtered out first.
        for (auto& t : result.tokens)
            if (t.type != lexer::TokenType::COMMENT && t.type != lexer::TokenType::CONTINUATION) tokens.push_back(t);
        parsers::framework::ITokenStream stream(std::move(tokens));
        testing::RecordingHost host;
        bool found = false;
        // The scan goes on after each parsed division, so one file may add several divisions to
        // the total. Tokens outside a PROCEDURE DIVISION are dropped one at a time.
        while (const lexer::Token* t = stream.peek()) {
            if (t->type != lexer::TokenType::PROCEDURE_DIVISION) {
                stream.consume();
                continue;
            }
            found = true;
            // The header is copied out of the stream because the parser advances the stream while
            // still being given this token and its location.
            const lexer::Token header = *stream.consume();
            if (stream.peek() && platform::upper(stream.peek()->value) == "DIVISION") stream.consume();
            parsers::divisions::ProcedureDivisionParser parser(&host);
            std::size_t before = stream.position();
            std::unique_ptr<models::CobolDivision> node;
            // An ASSERT failure returns from the whole test, so the remaining programs and the
            // printed totals are lost. SCOPED_TRACE names the program that caused it.
            ASSERT_NO_THROW(node = parser.parse_division_node(stream, header, header.location));
            ASSERT_NE(node, nullptr);
            ++divisions;
            statements += static_cast<std::size_t>(node->get_metadata("statement_count").get<std::int64_t>());
            // If the parser took no token, one is dropped here, so the scan moves past whatever
            // stopped it.
            if (stream.position() == before && stream.peek()) stream.consume();
        }
        if (!found) continue;  // a program without PROCEDURE DIVISION (fragment)
        if (getenv("TRELLAN_CORPUS_VERBOSE"))
            for (const auto& w : host.warnings) std::cout << path.filename().string() << ": " << w << "\n";
        for (const auto& w : host.warnings) {
            // The verb is the text between the first two quotes. For a warning starting
            // "Unsupported statement 'foo'", a is 22 and b is 26, so three characters from 23 give
            // FOO. Without any quote, a is npos, a + 1 wraps to 0 and b is npos too, so testing b
            // alone is enough.
            auto a = w.find('\''), b = w.find('\'', a + 1);
            if (w.rfind("Unsupported statement", 0) == 0 && b != std::string::npos)
                ++unsupported[platform::upper(w.substr(a + 1, b - a - 1))];
        }
        if (host.warnings.empty() && host.errors.empty()) ++clean;
    }
    std::cout << "[corpus] programs: " << files.size() << ", PROCEDURE divisions: " << divisions
              << ", statements: " << statements << ", programs without warning or error: " << clean << "\n";
    std::cout << "[corpus] verbs without a parser:";
    for (const auto& [verb, n] : unsupported) std::cout << " " << verb << "(" << n << ")";
    std::cout << "\n";
    // This is the guard against an empty success: if no header were recognised, no parse would run
    // and nothing above would fail.
    EXPECT_GT(divisions, 0u);
}

// The same corpus through the whole parse road (text passes, all divisions).
TEST(ProcedureCorpus, EveryProgramParsesThroughTheFacade) {
    const auto files = trellan_test::corpus_paths();
    if (files.empty()) GTEST_SKIP() << "corpus not found at " << TRELLAN_CORPUS_DIR;
    std::size_t no_error = 0, no_warning = 0;
    std::map<std::string, int> unsupported;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        parsers::ParseResult result;
        parsers::ParserOptions options;
        options.filename = path.filename().string();
        ASSERT_NO_THROW(result = parsers::parse_cobol(read_file(path), options));
        EXPECT_NE(result.ast, nullptr);
        // Errors are counted, not asserted, so a program with errors still passes as long as it
        // gives a tree and does not throw.
        if (result.errors.empty()) ++no_error;
        bool verb_warning = false;
        for (const auto& w : result.warnings) {
            auto a = w.find('\''), b = w.find('\'', a + 1);
            if (w.rfind("Unsupported statement", 0) == 0 && b != std::string::npos) {
                ++unsupported[platform::upper(w.substr(a + 1, b - a - 1))];
                verb_warning = true;
            }
        }
        // Other kinds of warning do not matter for this count. A program with several unsupported
        // verbs is left out once, while each of its warnings adds to the tally by verb.
        if (!verb_warning) ++no_warning;
    }
    std::cout << "[corpus/parse_cobol] programs: " << files.size() << ", without error: " << no_error
              << ", without an unsupported-statement warning: " << no_warning << "\n[corpus/parse_cobol] unparsed:";
    for (const auto& [verb, n] : unsupported) std::cout << " " << verb << "(" << n << ")";
    std::cout << "\n";
}

}  // namespace
}  // namespace trellan
