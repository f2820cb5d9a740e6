/*
 * Exercises three parts of the parser framework on their own: looking ahead in a token stream,
 * reporting errors through a parse context, and picking a statement parser from the registry. Most
 * streams are built by hand from plain words, so lexer behaviour enters only where a test calls
 * the lexer. A recording host keeps the messages it is handed and supplies the recovery mode. Word
 * parsers count, through a pointer into the test's own variables, how often the registry asks
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "parsers/framework/registry.h"
#include "lexer/lexer.h"

using namespace trellan;
using parsers::framework::ITokenStream;
using lexer::Token;
using lexer::TokenType;

namespace {

std::vector<Token> words(std::initializer_list<const char*> values) {
    std::vector<Token> out;
    // Columns start at 8 and advance by the word's length plus one space, so MOVE, A, TO get 8, 13
    // and 15.
    long col = 8;
    for (const char* v : values) {
        out.emplace_back(TokenType::IDENTIFIER, v, models::SourceLocation(1, col));
        col += 1 + static_cast<long>(std::string(v).size());
    }
    return out;
}

struct RecordingHost : parsers::framework::ParserHost {
    models::ErrorRecoveryMode mode = models::ErrorRecoveryMode::COLLECT_ALL;
    std::vector<std::string> warnings, errors;
    void add_warning(std::string m) override { warnings.push_back(std::move(m)); }
    void add_error(const models::ParseError& e) override { errors.push_back(e.what()); }
    models::ErrorRecoveryMode error_recovery() const override { return mode; }
};

// Accepts a statement starting with `word` and consumes that word.
struct WordParser : parsers::framework::IStatementParser {
    std::string word;
    // Held as a pointer so that the const matches() can count, and the test can read the count
    // after the registry owns the parser.
    int* asked;
    WordParser(std::string w, int* a) : word(std::move(w)), asked(a) {}
    bool matches(const ITokenStream& s) const override {
        ++*asked;
        // An exhausted stream gives null here, which counts as no match. The comparison is
        // case-sensitive.
        const Token* t = s.peek();
        return t && t->value == word;
    }
    models::NodePtr parse(ITokenStream& s, parsers::framework::ParseContext*) const override {
        s.consume();
        return nullptr;
    }
    std::string_view name() const override { return "WordParser"; }
};

}  // namespace

TEST(TokenStream, PeekNeverThrowsAndConsumeMovesOne) {
    ITokenStream s(words({"MOVE", "A", "TO", "B"}));
    EXPECT_EQ(s.peek()->value, "MOVE");
    EXPECT_EQ(s.peek(3)->value, "B");
    EXPECT_EQ(s.peek(4), nullptr);
    EXPECT_EQ(s.peek(1000000), nullptr);
    EXPECT_EQ(s.consume()->value, "MOVE");
    EXPECT_EQ(s.peek()->value, "A");
    while (!s.is_empty()) s.consume();
    EXPECT_EQ(s.peek(), nullptr);
    EXPECT_EQ(s.consume(), nullptr);
    EXPECT_TRUE(s.is_empty());
}

TEST(TokenStream, WorksOnLexerOutput) {
    auto tokens = lexer::tokenize_cobol("MOVE WS-A TO WS-B.", "<string>", models::DialectType::IBM_ENTERPRISE, true);
    ITokenStream s(std::move(tokens));
    ASSERT_NE(s.peek(), nullptr);
    EXPECT_EQ(s.peek()->type, TokenType::MOVE);
}

TEST(ParseContext, ReportCollectsOrThrowsByMode) {
    RecordingHost host;
    parsers::framework::ParseContext ctx(&host, nullptr);
    ctx.report("bad operand", models::SourceLocation(3, 12));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "bad operand");
    // The context already exists, so this takes effect only if report() asks the host for its mode
    // on every call.
    host.mode = models::ErrorRecoveryMode::FAIL_FAST;
    try {
        ctx.report("stop here", models::SourceLocation(4, 8));
        FAIL() << "FAIL_FAST must throw";
    } catch (const models::ParseError& e) {
        EXPECT_EQ(std::string(e.what()), "stop here");
        EXPECT_EQ(e.line_number(), 4);
        EXPECT_EQ(e.column(), 8);
    }
    // Still one: the error that was thrown was not recorded as well.
    EXPECT_EQ(host.errors.size(), 1u);
    parsers::framework::ParseContext hostless(nullptr, nullptr);
    EXPECT_NO_THROW(hostless.report("nowhere to go", std::nullopt));
    EXPECT_TRUE(hostless.known_data_names().empty());
}

TEST(Registry, KeyedAndUnkeyedParsersKeepPriorityOrder) {
    int asked_a = 0, asked_b = 0, asked_c = 0;
    parsers::framework::StatementParserRegistry reg;
    // The key is given in lower case, yet the word MOVE must reach this parser.
    auto* a = reg.register_parser(std::make_unique<WordParser>("MOVE", &asked_a), {"move"});
    auto* b = reg.register_parser(std::make_unique<WordParser>("ADD", &asked_b));  // asked for every word
    auto* c = reg.register_parser(std::make_unique<WordParser>("ADD", &asked_c), {"ADD"});

    ITokenStream move(words({"Move"}));
    EXPECT_EQ(reg.find_parser(move), nullptr);  // keyed by upper case, matches() is exact here
    ITokenStream move_upper(words({"MOVE"}));
    EXPECT_EQ(reg.find_parser(move_upper), a);
    ITokenStream add(words({"ADD"}));
    EXPECT_EQ(reg.find_parser(add), b);  // b precedes c
    // The search stops at the first match, so c is not even asked although its key fits.
    EXPECT_EQ(asked_c, 0);
    ITokenStream other(words({"DISPLAY"}));
    EXPECT_EQ(reg.find_parser(other), nullptr);
    // A failed search leaves the stream where it was.
    EXPECT_EQ(other.position(), 0u);
    ITokenStream empty;
    EXPECT_EQ(reg.find_parser(empty), nullptr);
    (void)c;
}
