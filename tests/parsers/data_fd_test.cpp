// FD/SD entries: capture of the clause words from the token stream and the
// structured clause mapping with its key order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsers/data_test_util.h"
#include "parsers/divisions/data_fd_clauses.h"
#include "platform/json.h"

using namespace trellan;
using namespace data_test;
using parsers::divisions::FileDescriptionClauseParser;
using parsers::divisions::RawFdClauses;
using platform::Json;

namespace {

// Clause text is turned into a token stream, run through the FD parser and compared as compact
// JSON, so one string checks both the capture of the words and their structuring. This helper
// carries that path: the host receives the parser's warnings, and next receives the first token
// left behind, which shows where the entry ended. The tests of integer texts, unknown words and
// record starts bypass it and call the parser's static steps with hand-built input.
Json parse_fd(const std::string& source, RecordingHost* host = nullptr, std::string* next = nullptr) {
    ITokenStream s = stream_of(source, false);
    Json out = FileDescriptionClauseParser().parse_fd_clauses(s, host);
    if (next) {
        // Read only after the parse, since what matters is what the parser left in the stream. An
        // empty string means nothing was left.
        const auto left = rest(s);
        *next = left.empty() ? std::string() : left.front();
    }
    return out;
}

// --- structuring: the worked forms ------------------------------------------

struct WorkedForm {
    // Carries no closing period; the test body appends it.
    const char* clause;  // as written after the file name
    // Compared as text, so key order and the difference between a null and an absent key both
    // count.
    const char* json;    // the structured mapping, compact
};

class FdWorkedForms : public testing::TestWithParam<WorkedForm> {};

TEST_P(FdWorkedForms, StructureTheClause) {
    // Copied into a std::string because a const char* cannot be joined to "." with +. The empty
    // form thus becomes a lone period, an entry with no clauses.
    std::string clause = GetParam().clause;
    EXPECT_EQ(platform::write_json_compact(parse_fd(clause + ".")), GetParam().json) << clause;
}

// A single size fills only max, except under VARYING, where 7 gives min 7 and max 7. With surplus
// numbers BLOCK takes the first and last (1 2 3 gives 1 and 3), while RECORD VARYING takes the
// first two (1 and 2). Clause words cut the clause before them: in BLOCK CONTAINS 1 RECORD the
// singular RECORD opens its own clause, leaving unit null and a record without sizes. Missing
// operands drop the key for RECORDING MODE, CODE-SET, DATA and LABEL, but LINAGE and VALUE keep an
// empty string.
INSTANTIATE_TEST_SUITE_P(
    Forms, FdWorkedForms,
    testing::Values(
        WorkedForm{"BLOCK CONTAINS 10 RECORDS", R"({"block_contains":{"min":null,"max":10,"unit":"RECORDS"}})"},
        WorkedForm{"BLOCK CONTAINS 2 TO 20 CHARACTERS",
                   R"({"block_contains":{"min":2,"max":20,"unit":"CHARACTERS"}})"},
        WorkedForm{"RECORD CONTAINS 80 CHARACTERS", R"({"record":{"varying":false,"min":null,"max":80}})"},
        WorkedForm{"RECORD CONTAINS 20 TO 80 CHARACTERS", R"({"record":{"varying":false,"min":20,"max":80}})"},
        WorkedForm{"RECORD IS VARYING IN SIZE FROM 10 TO 200 CHARACTERS DEPENDING ON REC-LEN",
                   R"({"record":{"varying":true,"min":10,"max":200,"depending_on":"REC-LEN"}})"},
        WorkedForm{"RECORD VARYING TO 200", R"({"record":{"varying":true,"min":200,"max":200,"depending_on":null}})"},
        // A qualified object keeps its qualifiers, also on the next line.
        WorkedForm{"RECORD VARYING FROM 10 TO 200 DEPENDING ON REC-LEN OF WS-HDR IN WS-AREA",
                   R"({"record":{"varying":true,"min":10,"max":200,"depending_on":"REC-LEN OF WS-HDR IN WS-AREA"}})"},
        WorkedForm{"RECORD VARYING FROM 10 TO 200 DEPENDING ON REC-LEN\n           of WS-HDR",
                   R"({"record":{"varying":true,"min":10,"max":200,"depending_on":"REC-LEN OF WS-HDR"}})"},
        WorkedForm{"RECORD VARYING FROM 10 TO 200 DEPENDING ON REC-LEN OF\n           WS-HDR",
                   R"({"record":{"varying":true,"min":10,"max":200,"depending_on":"REC-LEN OF WS-HDR"}})"},
        WorkedForm{"LABEL RECORDS ARE STANDARD", R"({"label_records":"STANDARD"})"},
        WorkedForm{"LABEL RECORD IS LBL-1 LBL-2", R"({"label_records":"RECORD IS LBL-1 LBL-2"})"},
        WorkedForm{"LABEL RECORDS ARE OMITTED STANDARD", R"({"label_records":"OMITTED"})"},
        WorkedForm{"RECORDING MODE IS F", R"({"recording_mode":"F"})"},
        WorkedForm{"CODE-SET IS ALPHA-X", R"({"code_set":"ALPHA-X"})"},
        WorkedForm{"DATA RECORDS ARE REC-A REC-B", R"({"data_records":["REC-A","REC-B"]})"},
        WorkedForm{"LINAGE IS 60 LINES WITH FOOTING AT 55", R"({"linage":"IS 60 LINES WITH FOOTING AT 55"})"},
        WorkedForm{"IS GLOBAL", R"({"global":true})"}, WorkedForm{"EXTERNAL", R"({"external":true})"},
        WorkedForm{"VALUE OF LABEL IS WS-LBL", R"({"value_of":"OF","label_records":"IS WS-LBL"})"},
        WorkedForm{"BLOCK CONTAINS 0 RECORDS", R"({"block_contains":{"min":null,"max":0,"unit":"RECORDS"}})"},
        WorkedForm{"BLOCK CONTAINS 1 RECORD",
                   R"({"block_contains":{"min":null,"max":1,"unit":null},"record":{"varying":false,"min":null,"max":null}})"},
        WorkedForm{"BLOCK 1 2 3", R"({"block_contains":{"min":1,"max":3,"unit":null}})"},
        WorkedForm{"RECORD VARYING 1 2 3", R"({"record":{"varying":true,"min":1,"max":2,"depending_on":null}})"},
        WorkedForm{"RECORD VARYING 7", R"({"record":{"varying":true,"min":7,"max":7,"depending_on":null}})"},
        WorkedForm{"RECORD VARYING DEPENDING ON ON X", R"({"record":{"varying":true,"min":null,"max":null,"depending_on":"X"}})"},
        WorkedForm{"RECORD VARYING DEPENDING on", R"({"record":{"varying":true,"min":null,"max":null,"depending_on":null}})"},
        WorkedForm{"RECORDING MODE IS", "{}"}, WorkedForm{"CODE-SET IS", "{}"}, WorkedForm{"DATA RECORDS ARE", "{}"},
        WorkedForm{"LINAGE", R"({"linage":""})"}, WorkedForm{"VALUE", R"({"value_of":""})"},
        WorkedForm{"LABEL", "{}"}, WorkedForm{"RECORD CONTAINS 0080 CHARACTERS", R"({"record":{"varying":false,"min":null,"max":80}})"},
        WorkedForm{"", "{}"}));

TEST(FdClauses, KeysFollowTheOrderOfTheClauses) {
    // RECORDING comes first on purpose: alphabetical order would put block_contains at the front,
    // so sorted keys could not pass. The line breaks between clauses do not end the entry.
    const Json j = parse_fd("RECORDING MODE IS F\n BLOCK CONTAINS 0 RECORDS\n RECORD CONTAINS 80 CHARACTERS\n"
                            " LABEL RECORDS ARE STANDARD.");
    std::vector<std::string> keys;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"recording_mode", "block_contains", "record", "label_records"}));
}

TEST(FdClauses, IntegerTexts) {
    // Signs and leading zeros are accepted, so 007 gives 7. Texts that are not whole integers are
    // skipped rather than cut short: 80K does not yield 80. The last value exceeds the 64-bit
    // range and is dropped too, neither clamped nor thrown on.
    EXPECT_EQ(FileDescriptionClauseParser::_ints({"007", "-3", "+4", "1.5", "1,000", "80K", "REC", "",
                                                  "99999999999999999999"}),
              (std::vector<std::int64_t>{7, -3, 4}));
}

TEST(FdClauses, StructuringLeavesTheInputAndIgnoresUnknownWords) {
    // Raw clauses are pairs of a clause word and its operand words, in order. GLOBAL is a plain
    // flag, so its stray operand X does not alter the result.
    const RawFdClauses raw{{"SOMETHING", {"A"}}, {"GLOBAL", {"X"}}};
    EXPECT_EQ(platform::write_json_compact(FileDescriptionClauseParser::_structure_fd_clauses(raw)),
              R"({"global":true})");
    // No clauses give an empty object, not a null.
    EXPECT_EQ(FileDescriptionClauseParser::_structure_fd_clauses({}), Json::object());
}

// --- capture ------------------------------------------------------------------

TEST(FdCapture, RecordAfterLabelOrDataStaysInThatClause) {
    // Once LABEL or DATA has words of its own, RECORD opens the RECORD
    // clause: its size is not lost.
    EXPECT_EQ(platform::write_json_compact(parse_fd("LABEL RECORDS ARE STANDARD RECORD CONTAINS 80 CHARACTERS.")),
              R"({"label_records":"STANDARD","record":{"varying":false,"min":null,"max":80}})");
    // The first RECORD follows DATA directly and belongs to it; by the second, DATA already holds
    // words, so a new clause starts there.
    EXPECT_EQ(platform::write_json_compact(parse_fd("DATA RECORD IS IN-REC RECORD CONTAINS 80 CHARACTERS.")),
              R"({"data_records":["IN-REC"],"record":{"varying":false,"min":null,"max":80}})");
    EXPECT_EQ(platform::write_json_compact(parse_fd("LABEL RECORD IS STANDARD.")), R"({"label_records":"STANDARD"})");
    // The label text keeps its leading RECORD IS because no STANDARD or OMITTED replaces it. The
    // size is found without CONTAINS.
    EXPECT_EQ(platform::write_json_compact(parse_fd("LABEL RECORD IS LBL-1 RECORD 80.")),
              R"({"label_records":"RECORD IS LBL-1","record":{"varying":false,"min":null,"max":80}})");
    EXPECT_EQ(platform::write_json_compact(parse_fd("RECORD CONTAINS 80 CHARACTERS LABEL RECORDS ARE STANDARD.")),
              R"({"record":{"varying":false,"min":null,"max":80},"label_records":"STANDARD"})");
    // A line break is not a word of the clause, so RECORD still counts as directly following
    // LABEL.
    EXPECT_EQ(platform::write_json_compact(parse_fd("LABEL\n RECORD IS STANDARD.")), R"({"label_records":"STANDARD"})");
    // A repeated clause word appends to its first entry.
    EXPECT_EQ(platform::write_json_compact(parse_fd("RECORD CONTAINS 80 CHARACTERS RECORD VARYING FROM 1 TO 80.")),
              R"({"record":{"varying":true,"min":80,"max":1,"depending_on":null}})");
    // Lower-case clause words; values keep their case.
    EXPECT_EQ(platform::write_json_compact(parse_fd("recording mode is v.")), R"({"recording_mode":"v"})");
}

TEST(FdCapture, RecordContainsSeventySevenIsAnOperand) {
    std::string next;
    // 77 can also be a level number. What follows it is CHARACTERS, not a data name, so it stays
    // an operand and the size survives.
    EXPECT_EQ(platform::write_json_compact(parse_fd("RECORD CONTAINS 77 CHARACTERS.\n 01 IN-REC PIC X.", nullptr, &next)),
              R"({"record":{"varying":false,"min":null,"max":77}})");
    // The period was consumed with the entry, and the record after it is untouched.
    EXPECT_EQ(next, "01");
}

TEST(FdCapture, WithoutItsPeriodTheEntryEndsInFrontOfWhatFollows) {
    struct Case {
        const char* source;
        const char* next;
        const char* warning;  // "" for none
    };
    // A record level or PROCEDURE ends the entry silently, while a section header or another FD or
    // SD adds a warning. The warning spells SD in capitals even for a lower-case sd, whereas the
    // token left in the stream keeps its case.
    const Case cases[] = {
        {"LABEL RECORDS ARE STANDARD\n 01 IN-REC PIC X.", "01", ""},
        {"LABEL RECORDS ARE STANDARD\n 01 FILLER PIC X.", "01", ""},
        {"LABEL RECORDS ARE STANDARD\n 01\n IN-REC PIC X.", "01", ""},
        {"LABEL RECORDS ARE STANDARD\n PROCEDURE DIVISION.", "PROCEDURE", ""},
        {"LABEL RECORDS ARE STANDARD\n WORKING-STORAGE SECTION.\n 01 WS-A PIC X.", "WORKING-STORAGE",
         "File description entry has no terminating period: stopped at the WORKING-STORAGE SECTION header at "
         "line 2"},
        {"LABEL RECORDS ARE STANDARD\n FD OTHER-FILE.", "FD",
         "File description entry has no terminating period: stopped at the next FD entry at line 2"},
        {"LABEL RECORDS ARE STANDARD\n sd SORT-FILE.", "sd",
         "File description entry has no terminating period: stopped at the next SD entry at line 2"},
    };
    for (const Case& c : cases) {
        // A fresh host for each case, so warnings from an earlier one cannot satisfy or spoil the
        // check.
        RecordingHost host;
        std::string next;
        // The mapping is the same in every case: no word past the stopping point leaks into the
        // label clause.
        EXPECT_EQ(platform::write_json_compact(parse_fd(c.source, &host, &next)), R"({"label_records":"STANDARD"})")
            << c.source;
        // The stopping token must remain unread, so whatever parses next still sees its own first
        // word.
        EXPECT_EQ(next, c.next) << c.source;
        if (*c.warning)
            EXPECT_EQ(host.warnings, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(host.warnings.empty()) << c.source;
    }
}

TEST(FdCapture, RecordStartTest) {
    // Tokens are built by hand to fix their types independently of the lexer; the vector is taken
    // by value so it can be moved into the stream.
    const auto starts = [](std::vector<Token> tokens) {
        ITokenStream s(std::move(tokens));
        return FileDescriptionClauseParser::_level_starts_record(s);
    };
    EXPECT_TRUE(starts({tok(TokenType::LEVEL_NUMBER, "01"), tok(TokenType::IDENTIFIER, "IN-REC")}));
    // Line breaks between level and name are looked past, however many there are.
    EXPECT_TRUE(starts({tok(TokenType::LEVEL_NUMBER, "01"), tok(TokenType::NEWLINE, "\n"),
                        tok(TokenType::NEWLINE, "\n"), tok(TokenType::IDENTIFIER, "IN-REC")}));
    // FILLER may arrive with a type other than IDENTIFIER and in lower case, and still names a
    // record.
    EXPECT_TRUE(starts({tok(TokenType::LEVEL_NUMBER, "01"), tok(TokenType::DISPLAY, "filler")}));
    EXPECT_FALSE(starts({tok(TokenType::LEVEL_NUMBER, "77"), tok(TokenType::CHARACTERS, "CHARACTERS")}));
    // A number followed by another number is an operand, even when both have the level-number
    // type.
    EXPECT_FALSE(starts({tok(TokenType::LEVEL_NUMBER, "10"), tok(TokenType::LEVEL_NUMBER, "20")}));
    // With nothing after the number there is no name, so the end of the stream answers false.
    EXPECT_FALSE(starts({tok(TokenType::LEVEL_NUMBER, "10")}));
}

}  // namespace
