// The token stream read from a source a batch at a time: the same answers as
// over the whole list, and only the tokens still needed held after a release.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "corpus.h"
#include "lexer/lexer.h"
#include "parsers/framework/interfaces.h"
#include "parsers/parser.h"
#include "platform/files.h"
#include "profiling/profiler.h"

using namespace trellan;
using lexer::Token;
using lexer::TokenType;
using parsers::framework::ITokenStream;

namespace {

// Hands a list on `batch` tokens at a time, with an empty batch now and then.
class BatchSource : public parsers::framework::TokenSource {
public:
    BatchSource(std::vector<Token> tokens, std::size_t batch) : tokens_(std::move(tokens)), batch_(batch) {}
    bool pull(std::vector<Token>& out) override {
        if (next_ >= tokens_.size()) return false;
        if (++calls_ % 3 == 0) return true;  // nothing this time
        const std::size_t end = std::min(tokens_.size(), next_ + batch_);
        for (; next_ < end; ++next_) out.push_back(tokens_[next_]);
        return true;
    }

private:
    std::vector<Token> tokens_;
    std::size_t batch_;
    std::size_t next_ = 0;
    int calls_ = 0;
};

Token tok(TokenType type, std::string value, long line = 1) {
    return Token(type, std::move(value), models::SourceLocation(line, 8));
}

// WORD-0 NEWLINE WORD-1 NEWLINE ...
std::vector<Token> numbered(std::size_t n) {
    std::vector<Token> out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(tok(TokenType::IDENTIFIER, "W-" + std::to_string(i), static_cast<long>(i) + 1));
        out.push_back(tok(TokenType::NEWLINE, "\n", static_cast<long>(i) + 1));
    }
    out.push_back(tok(TokenType::EOF_, "", static_cast<long>(n) + 1));
    return out;
}

}  // namespace

TEST(TokenStreamWindow, ReadsLikeTheWholeListForEveryBatchSize) {
    const std::vector<Token> list = numbered(50);
    for (std::size_t batch : {1u, 2u, 7u, 1000u}) {
        SCOPED_TRACE(batch);
        BatchSource source(list, batch);
        ITokenStream streamed(source);
        ITokenStream whole(list);
        std::size_t released_at = 0;
        for (std::size_t step = 0; !whole.is_empty(); ++step) {
            ASSERT_FALSE(streamed.is_empty());
            for (std::size_t k : {0u, 1u, 5u, 200u}) {
                const Token* a = whole.peek(k);
                const Token* b = streamed.peek(k);
                ASSERT_EQ(a == nullptr, b == nullptr) << step << " +" << k;
                if (a) {
                    EXPECT_EQ(*a, *b);
                }
            }
            // Going back a little, as the statement parsers do, never past
            // the last release.
            if (step % 5 == 4) {
                const std::size_t back = std::min<std::size_t>(3, whole.position() - released_at);
                whole.set_position(whole.position() - back);
                streamed.set_position(streamed.position() - back);
            }
            EXPECT_EQ(*whole.consume(), *streamed.consume());
            EXPECT_EQ(whole.position(), streamed.position());
            if (step % 4 == 0) {
                streamed.release_consumed();
                released_at = streamed.position();
            }
        }
        EXPECT_TRUE(streamed.is_empty());
        EXPECT_EQ(streamed.consume(), nullptr);
        EXPECT_EQ(streamed.token_count(), list.size());
        streamed.set_position(list.size() + 10);
        EXPECT_EQ(streamed.position(), list.size());
    }
}

TEST(TokenStreamWindow, ACopyReadsItsOwnTokens) {
    ITokenStream copy;
    {
        ITokenStream s(numbered(10));
        s.consume();
        ASSERT_EQ(s.peek()->type, TokenType::NEWLINE);
        copy = s;
    }
    ASSERT_NE(copy.peek(), nullptr);
    EXPECT_EQ(copy.peek()->type, TokenType::NEWLINE);
    EXPECT_EQ(copy.peek(1)->value, "W-1");
}

TEST(TokenStreamWindow, EndProgramAnywhereInTheList) {
    struct Case {
        std::vector<Token> tokens;
        bool expected;
    } cases[] = {
        {{tok(TokenType::IDENTIFIER, "END"), tok(TokenType::IDENTIFIER, "PROGRAM")}, true},
        {{tok(TokenType::IDENTIFIER, "end"), tok(TokenType::NEWLINE, "\n"), tok(TokenType::NEWLINE, "\n"),
          tok(TokenType::IDENTIFIER, "Program")},
         true},
        {{tok(TokenType::IDENTIFIER, "END"), tok(TokenType::IDENTIFIER, "END"), tok(TokenType::IDENTIFIER, "PROGRAM")},
         true},
        {{tok(TokenType::IDENTIFIER, "END"), tok(TokenType::PERIOD, "."), tok(TokenType::IDENTIFIER, "PROGRAM")}, false},
        {{tok(TokenType::IDENTIFIER, "PROGRAM"), tok(TokenType::IDENTIFIER, "END")}, false},
        {{tok(TokenType::IDENTIFIER, "END")}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        // After a long stretch, so that the pair lies past what was read.
        std::vector<Token> list = numbered(300);
        list.pop_back();
        list.insert(list.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(ITokenStream(list).contains_end_program(), c.expected);
        BatchSource source(list, 16);
        ITokenStream streamed(source);
        ASSERT_EQ(streamed.peek()->value, "W-0");
        EXPECT_EQ(streamed.contains_end_program(), c.expected);
        // Reading ahead to find out moved nothing.
        EXPECT_EQ(streamed.position(), 0u);
        EXPECT_EQ(streamed.consume()->value, "W-0");
    }
}

TEST(TokenStreamWindow, ReleaseDropsWhatIsBehindAndKeepsAddresses) {
    const std::vector<Token> list = numbered(5000);
    BatchSource source(list, 100);
    ITokenStream s(source);
    for (int i = 0; i < 6001; ++i) s.consume();  // at W-3000's NEWLINE
    const Token* here = s.peek();
    const Token* ahead = s.peek(150);
    ASSERT_EQ(here->type, TokenType::NEWLINE);
    s.release_consumed();
    EXPECT_EQ(s.peek(), here);
    EXPECT_EQ(s.peek(150), ahead);
    // The token before the cursor stays; the start of the list is gone.
    ASSERT_NE(s.behind(6000), nullptr);
    EXPECT_EQ(s.behind(6000)->value, "W-3000");
    EXPECT_EQ(s.behind(0), nullptr);
    EXPECT_EQ(s.behind(5000), nullptr);
    // Going back is bounded by what is held.
    s.set_position(10);
    EXPECT_GE(s.position(), 5000u);
    s.drain();
    EXPECT_TRUE(s.is_empty());
    EXPECT_EQ(s.token_count(), list.size());
}

TEST(TokenStreamWindow, LayoutTokensBeforeTheCursorAndTheTokenBeforeThemStay) {
    std::vector<Token> list = numbered(400);
    list.pop_back();
    list.push_back(tok(TokenType::IDENTIFIER, "LAST-WORD", 401));
    for (int i = 0; i < 500; ++i) list.push_back(tok(TokenType::WHITESPACE, " ", 401));
    list.push_back(tok(TokenType::IDENTIFIER, "HEADER", 402));
    BatchSource source(list, 10);
    ITokenStream s(source);
    while (s.peek()->value != "HEADER") s.consume();
    s.release_consumed();
    const std::size_t at = s.position();
    ASSERT_NE(s.behind(at - 501), nullptr);
    EXPECT_EQ(s.behind(at - 501)->value, "LAST-WORD");
    EXPECT_EQ(s.behind(0), nullptr);
}

TEST(TokenStreamWindow, AWarnedHeaderDroppedByARelease) {
    const std::vector<Token> list = numbered(3000);
    BatchSource source(list, 100);
    ITokenStream s(source);
    const Token* first = s.peek();
    s.warned_header = first;
    for (int i = 0; i < 10; ++i) s.consume();
    s.release_consumed();
    EXPECT_EQ(s.warned_header, first);  // still held
    for (int i = 0; i < 3000; ++i) s.consume();
    const Token* near = s.peek();
    s.warned_header = first;
    s.release_consumed();
    EXPECT_EQ(s.warned_header, nullptr);
    s.warned_header = near;
    s.release_consumed();
    EXPECT_EQ(s.warned_header, near);
}

// The lexer's batches join into the list tokenize() makes, whatever their
// size: an EXEC block's text token is handed on only once complete.
TEST(TokenStreamWindow, LexerBatchesJoinIntoTheTokenizedList) {
    const std::vector<std::string> texts = {
        "IDENTIFICATION DIVISION.\nPROGRAM-ID. P.\nPROCEDURE DIVISION.\n    EXEC SQL\n      SELECT A\n"
        "        INTO :B\n      FROM T\n    END-EXEC\n    DISPLAY 'X'.\n    EXEC CICS RETURN END-EXEC.\n",
        "PROCEDURE DIVISION.\n    EXEC SQL SELECT 1\nDATA DIVISION.\n",
        "PROCEDURE DIVISION.\n    DISPLAY \"open\n",
        "",
    };
    for (const std::string& text : texts)
        for (std::size_t batch : {1u, 2u, 5u, 1024u}) {
            SCOPED_TRACE(text + " / " + std::to_string(batch));
            lexer::CobolLexer whole(text, "<string>", models::DialectType::IBM_ENTERPRISE, true);
            whole.tokenize();
            lexer::CobolLexer streamed(text, "<string>", models::DialectType::IBM_ENTERPRISE, true);
            streamed.begin_stream();
            std::vector<Token> joined, part;
            while (streamed.lex_next(part, batch)) {
                joined.insert(joined.end(), part.begin(), part.end());
                part.clear();
            }
            EXPECT_EQ(joined, whole.get_tokens());
            ASSERT_EQ(streamed.get_errors().size(), whole.get_errors().size());
            for (std::size_t i = 0; i < whole.get_errors().size(); ++i)
                EXPECT_EQ(std::string(streamed.get_errors()[i].what()), whole.get_errors()[i].what());
            EXPECT_EQ(streamed.get_warnings(), whole.get_warnings());
        }
}

// The streamed parse gives what the parse over the whole token list gives
// (a profiled parse still takes that road): the tree, every message in its
// order, the token count.
static void expect_same_roads(const std::string& text, const parsers::ParserOptions& options) {
    const parsers::ParseResult streamed = parsers::parse_cobol(text, options);
    profiling::Recorder recorder;
    recorder.enable();
    const parsers::ParseResult whole = parsers::parse_cobol(text, options);
    recorder.disable();
    ASSERT_EQ(streamed.ast != nullptr, whole.ast != nullptr);
    if (whole.ast) {
        EXPECT_EQ(streamed.ast->to_dict().dump(), whole.ast->to_dict().dump());
    }
    EXPECT_EQ(streamed.errors_text(), whole.errors_text());
    EXPECT_EQ(streamed.warnings, whole.warnings);
    EXPECT_EQ(streamed.success, whole.success);
    EXPECT_EQ(streamed.statistics->tokens_processed, whole.statistics->tokens_processed);
}

TEST(TokenStreamWindow, StreamedParseMatchesTheWholeList) {
    // Long enough that the lexer hands its tokens on in many batches.
    std::string filler;
    for (int i = 0; i < 400; ++i) filler += "    MOVE A TO B\n    DISPLAY 'LINE' A.\n";
    const std::string head = "IDENTIFICATION DIVISION.\nPROGRAM-ID. ONE.\nDATA DIVISION.\nWORKING-STORAGE SECTION.\n"
                             "01 A PIC X.\n01 B PIC X.\nPROCEDURE DIVISION.\nMAIN-PARA.\n";
    const std::vector<std::string> texts = {
        // Consecutive programs, no END PROGRAM: each IDENTIFICATION DIVISION starts one.
        head + filler + "IDENTIFICATION DIVISION.\nPROGRAM-ID. TWO.\nPROCEDURE DIVISION.\n    STOP RUN.\n",
        // An END PROGRAM far past the second program's header nests it.
        head + "IDENTIFICATION DIVISION.\nPROGRAM-ID. TWO.\nPROCEDURE DIVISION.\nP2.\n" + filler +
            "END PROGRAM TWO.\nEND PROGRAM ONE.\n",
        // A lexer error late in the text, parser warnings before it.
        head + "    FROB A.\n" + filler + "    DISPLAY \"open\n",
        // An unterminated statement ended by a paragraph header, and an
        // EXEC block that spans lines.
        head + "    IF A = B\n        MOVE A TO B\nNEXT-PARA.\n" + filler +
            "    EXEC SQL\n      SELECT X\n      INTO :A\n      FROM T\n    END-EXEC.\n",
        // A parser error.
        head + "    MOVE TO.\n" + filler + "    ADD.\n",
    };
    for (const std::string& text : texts)
        for (auto mode : {models::ErrorRecoveryMode::COLLECT_ALL, models::ErrorRecoveryMode::FAIL_FAST}) {
            SCOPED_TRACE(text.substr(0, 200));
            parsers::ParserOptions options;
            options.free_form = true;
            options.error_recovery = mode;
            expect_same_roads(text, options);
        }
}

TEST(TokenStreamWindow, StreamedParseMatchesTheWholeListOverTheCorpus) {
    const auto files = trellan_test::corpus_files();
    TRELLAN_REQUIRE_CORPUS(files);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        parsers::ParserOptions options;
        options.filename = f;
        expect_same_roads(parsers::read_cobol_source(f), options);
    }
}
