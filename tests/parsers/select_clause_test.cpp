/*
 * Checks how the text of a SELECT entry becomes a JSON record and how that record becomes a
 * statement node. The text is lexed into a token stream, parse_select_statement takes one entry
 * off its front, and create_select_statement_node builds the node from the record alone, so the
 * two steps are tested apart. Warnings travel from the clause parser through its owner to a
 * recording host, where the tests count them or compare their text. Since parsing consumes the
 * stream, the tests also look at what is left in it to prove where an entry ended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parsers/framework/interfaces.h"
#include "lexer/lexer.h"
#include "parsers/divisions/environment.h"
#include "parsers/divisions/select_clause_parser.h"

using namespace trellan;
using parsers::framework::ITokenStream;
using parsers::divisions::EnvironmentDivisionParser;
using parsers::divisions::SelectClauseParser;
using parsers::divisions::SelectEntry;
using platform::Json;

namespace {

// Keeps the warnings and discards the errors, so the tests here judge the parser by its record,
// its warnings and the stream position. The recovery mode is fixed to COLLECT_ALL.
struct RecordingHost : parsers::framework::ParserHost {
    std::vector<std::string> warnings;
    void add_warning(std::string m) override { warnings.push_back(std::move(m)); }
    void add_error(const models::ParseError&) override {}
    models::ErrorRecoveryMode error_recovery() const override { return models::ErrorRecoveryMode::COLLECT_ALL; }
};

// Hands over the lexer's tokens unfiltered. Line ends therefore stay in the stream as NEWLINE
// tokens, which the tests on entry ends rely on. Free form lets the text start in column 1.
ITokenStream lexed(const std::string& text) {
    auto r = lexer::_tokenize_source(text, "<t>", models::DialectType::IBM_ENTERPRISE, /*free_form=*/true, false);
    return ITokenStream(std::move(r.tokens));
}

// Wires a clause parser to a host through its owner. The order of the members matters: host and
// owner are built before select receives the owner's address, and they are destroyed after it.
// owner.host points at the member beside it, so a copied Fixture would still report to the host of
// the original.
struct Fixture {
    RecordingHost host;
    EnvironmentDivisionParser owner;
    SelectClauseParser select{&owner};
    Fixture() { owner.host = &host; }
};

// Takes the record by value and erases from that copy, so the caller can still dump the full
// record when a comparison fails. The location has a test of its own, which spares the table a
// position in each row.
Json without_location(Json data) {
    data.erase("location");
    return data;
}

struct SelectCase {
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters, digits or underscores.
    const char* name;
    const char* text;
    // Keys are written in the order in which their clauses first appear in the text. LockFull and
    // LockRollbackFirst hold the same two lock phrases in opposite order, and their expected keys
    // are swapped accordingly.
    const char* expected;  // the record without "location"
    // An exact count, not a minimum. For example, RECORD KEY IS K1 WITH DUPLICATES gives 2,
    // because WITH and DUPLICATES are both left over after the key and each is reported.
    std::size_t warnings;
};

class SelectEntryTable : public ::testing::TestWithParam<SelectCase> {};

// The count of warnings is compared along with the record, so a clause that is dropped in silence
// and one that is dropped with a report are told apart.
TEST_P(SelectEntryTable, RecordKeysValuesAndOrder) {
    const SelectCase& c = GetParam();
    Fixture f;
    ITokenStream s = lexed(c.text);
    auto entry = f.select.parse_select_statement(s);
    ASSERT_TRUE(entry) << c.text;
    EXPECT_EQ(without_location(entry->data), Json::parse(c.expected)) << c.text << "\n" << entry->data.dump();
    EXPECT_EQ(f.host.warnings.size(), c.warnings) << c.text;
}

// Builds the common start of an expected record by joining adjacent string literals, so both
// arguments must be literals themselves. opt is spliced in without quotes and becomes a JSON
// boolean. The object is left open: HEAD("F1", "true") "}" gives
// {"type":"SELECT","file_name":"F1","is_optional":true}, and rows with more keys put them before
// the brace.
#define HEAD(name, opt) "{\"type\":\"SELECT\",\"file_name\":\"" name "\",\"is_optional\":" opt

// The rows fix rules that are easy to upset. UT-S-INFILE has a device class, UT-S, but UT-INFILE
// has too few parts and XX-S-FILE another class, so neither gets assign_device. A quoted ASSIGN
// literal keeps its quotes, always as double quotes, and 'DISK' in quotes is no device. Unknown
// values of ACCESS, SHARING and LOCK are left out with a warning, an unknown ORGANIZATION without
// one. RELATIVE alone is an organization, but before KEY or IS it starts the relative key. RESERVE
// 2 is stored as a number, while 99999999999999999999 exceeds 64 bits and stays text.
INSTANTIATE_TEST_SUITE_P(
    Entries, SelectEntryTable,
    ::testing::Values(
        SelectCase{"Disk", "SELECT MASTER-FILE ASSIGN TO DISK.",
                   HEAD("MASTER-FILE", "false") ",\"assign_to\":\"DISK\",\"assign_device\":\"DISK\"}", 0},
        SelectCase{"OptionalOverLines", "SELECT\nOPTIONAL\nF1.", HEAD("F1", "true") "}", 0},
        SelectCase{"LowerCase", "select optional f1 assign disk.",
                   HEAD("f1", "true") ",\"assign_to\":\"disk\",\"assign_device\":\"DISK\"}", 0},
        SelectCase{"AnyWordEndingInEct", "ECT F1.", HEAD("F1", "false") "}", 0},
        SelectCase{"UtClass", "SELECT F ASSIGN TO UT-S-INFILE.",
                   HEAD("F", "false") ",\"assign_to\":\"UT-S-INFILE\",\"assign_device\":\"UT-S\"}", 0},
        SelectCase{"TwoPartsNoDevice", "SELECT F ASSIGN TO UT-INFILE.",
                   HEAD("F", "false") ",\"assign_to\":\"UT-INFILE\"}", 0},
        SelectCase{"OtherClassNoDevice", "SELECT F ASSIGN TO XX-S-FILE.",
                   HEAD("F", "false") ",\"assign_to\":\"XX-S-FILE\"}", 0},
        SelectCase{"LiteralInDoubleQuotes", "SELECT F ASSIGN TO 'in.dat'.",
                   HEAD("F", "false") ",\"assign_to\":\"\\\"in.dat\\\"\"}", 0},
        SelectCase{"LiteralDiskIsNoDevice", "SELECT F ASSIGN TO 'DISK'.",
                   HEAD("F", "false") ",\"assign_to\":\"\\\"DISK\\\"\"}", 0},
        SelectCase{"TwoOperands", "SELECT F ASSIGN TO PRINTER PRTFILE.",
                   HEAD("F", "false") ",\"assign_to\":\"PRINTER PRTFILE\",\"assign_device\":\"PRINTER\"}", 0},
        SelectCase{"AssignStopsAtClause", "SELECT F ASSIGN TO A ORGANIZATION IS INDEXED.",
                   HEAD("F", "false") ",\"assign_to\":\"A\",\"organization\":\"INDEXED\"}", 0},
        SelectCase{"AssignAtPeriod", "SELECT F ASSIGN.", HEAD("F", "false") "}", 0},
        SelectCase{"LineSequential", "SELECT F ORGANIZATION IS LINE SEQUENTIAL.",
                   HEAD("F", "false") ",\"organization\":\"LINE SEQUENTIAL\"}", 0},
        SelectCase{"LineThenAccess", "SELECT F ORGANIZATION LINE ACCESS DYNAMIC.",
                   HEAD("F", "false") ",\"organization\":\"LINE\",\"access_mode\":\"DYNAMIC\"}", 0},
        SelectCase{"UnknownOrganizationSilent", "SELECT F ORGANIZATION IS XYZ.", HEAD("F", "false") "}", 0},
        SelectCase{"UnknownAccessReported", "SELECT F ACCESS MODE IS XYZ.", HEAD("F", "false") "}", 1},
        SelectCase{"AccessIs", "SELECT F ACCESS IS DYNAMIC.", HEAD("F", "false") ",\"access_mode\":\"DYNAMIC\"}", 0},
        SelectCase{"AccessModeRandom", "SELECT F ACCESS MODE RANDOM.",
                   HEAD("F", "false") ",\"access_mode\":\"RANDOM\"}", 0},
        SelectCase{"Delimiter", "SELECT F RECORD DELIMITER IS STANDARD-1.",
                   HEAD("F", "false") ",\"record_delimiter\":\"STANDARD-1\"}", 0},
        SelectCase{"RecordKeyIs", "SELECT F RECORD KEY IS K1.", HEAD("F", "false") ",\"record_key\":\"K1\"}", 0},
        SelectCase{"RecordIs", "SELECT F RECORD IS K1.", HEAD("F", "false") ",\"record_key\":\"K1\"}", 0},
        SelectCase{"RecordBare", "SELECT F RECORD K1.", HEAD("F", "false") ",\"record_key\":\"K1\"}", 0},
        SelectCase{"RecordKeyDuplicatesLeftToLoop", "SELECT F RECORD KEY IS K1 WITH DUPLICATES.",
                   HEAD("F", "false") ",\"record_key\":\"K1\"}", 2},
        SelectCase{"FileStatusTwoNames", "SELECT F FILE STATUS IS WS-FS WS-VSAM.",
                   HEAD("F", "false") ",\"file_status\":\"WS-FS\",\"file_status_vsam\":\"WS-VSAM\"}", 0},
        SelectCase{"FileStatusThenClause", "SELECT F FILE STATUS IS WS-FS RECORD KEY K.",
                   HEAD("F", "false") ",\"file_status\":\"WS-FS\",\"record_key\":\"K\"}", 0},
        // FILE, ORGANIZATION and IS are optional words.
        SelectCase{"StatusWithoutFile", "SELECT F STATUS IS WS-FS.", HEAD("F", "false") ",\"file_status\":\"WS-FS\"}",
                   0},
        SelectCase{"StatusWithoutFileOrIs",
                   "SELECT RL-FS2 ASSIGN TO \"XXXXX021\" ORGANIZATION IS RELATIVE ACCESS IS SEQUENTIAL "
                   "STATUS RL-FS2-STATUS.",
                   HEAD("RL-FS2", "false") ",\"assign_to\":\"\\\"XXXXX021\\\"\",\"organization\":\"RELATIVE\","
                                           "\"access_mode\":\"SEQUENTIAL\",\"file_status\":\"RL-FS2-STATUS\"}",
                   0},
        SelectCase{"AssignStopsAtStatus", "SELECT F ASSIGN TO DISK STATUS FS.",
                   HEAD("F", "false") ",\"assign_to\":\"DISK\",\"assign_device\":\"DISK\",\"file_status\":\"FS\"}",
                   0},
        SelectCase{"BareSequential", "SELECT SQ-FS1 ACCESS MODE IS SEQUENTIAL SEQUENTIAL ASSIGN TO \"XXXXX001\" .",
                   HEAD("SQ-FS1", "false") ",\"access_mode\":\"SEQUENTIAL\",\"organization\":\"SEQUENTIAL\","
                                           "\"assign_to\":\"\\\"XXXXX001\\\"\"}",
                   0},
        SelectCase{"BareIndexedThenKey", "SELECT F ASSIGN TO D INDEXED RECORD KEY K.",
                   HEAD("F", "false") ",\"assign_to\":\"D\",\"organization\":\"INDEXED\",\"record_key\":\"K\"}",
                   0},
        SelectCase{"BareLineSequential", "SELECT F LINE SEQUENTIAL.",
                   HEAD("F", "false") ",\"organization\":\"LINE SEQUENTIAL\"}", 0},
        SelectCase{"BareRelativeThenRelativeKey", "SELECT F RELATIVE ACCESS RANDOM RELATIVE KEY IS RK.",
                   HEAD("F", "false") ",\"organization\":\"RELATIVE\",\"access_mode\":\"RANDOM\","
                                      "\"relative_key\":\"RK\"}",
                   0},
        SelectCase{"RelativeIsKey", "SELECT F RELATIVE IS RK.", HEAD("F", "false") ",\"relative_key\":\"RK\"}", 0},
        SelectCase{"AlternateWithDuplicates", "SELECT F ALTERNATE RECORD KEY IS K2 WITH DUPLICATES.",
                   HEAD("F", "false") ",\"alternate_keys\":[{\"key\":\"K2\",\"duplicates_allowed\":true,"
                                      "\"password\":null}]}",
                   0},
        SelectCase{"TwoAlternatesInOrder", "SELECT F ALTERNATE KEY K3 DUPLICATES ALTERNATE RECORD KEY IS K4.",
                   HEAD("F", "false") ",\"alternate_keys\":[{\"key\":\"K3\",\"duplicates_allowed\":true,"
                                      "\"password\":null},{\"key\":\"K4\",\"duplicates_allowed\":false,"
                                      "\"password\":null}]}",
                   0},
        SelectCase{"AlternatePasswordIsEntryLevel", "SELECT F ALTERNATE RECORD KEY IS K2 PASSWORD IS PW.",
                   HEAD("F", "false") ",\"alternate_keys\":[{\"key\":\"K2\",\"duplicates_allowed\":false,"
                                      "\"password\":null}],\"password\":\"PW\"}",
                   0},
        SelectCase{"AlternateAtEnd", "SELECT F ALTERNATE", HEAD("F", "false") "}", 0},
        SelectCase{"PaddingLiteral", "SELECT F PADDING CHARACTER IS 'X'.",
                   HEAD("F", "false") ",\"padding_character\":\"X\"}", 0},
        SelectCase{"PaddingName", "SELECT F PADDING WS-PAD.", HEAD("F", "false") ",\"padding_character\":\"WS-PAD\"}",
                   0},
        SelectCase{"Reserve2Areas", "SELECT F RESERVE 2 AREAS.", HEAD("F", "false") ",\"reserve_areas\":2}", 0},
        SelectCase{"Reserve2Area", "SELECT F RESERVE 2 AREA.", HEAD("F", "false") ",\"reserve_areas\":2}", 0},
        SelectCase{"ReserveText", "SELECT F RESERVE ABC.", HEAD("F", "false") ",\"reserve_areas\":\"ABC\"}", 0},
        SelectCase{"ReserveAreasAsOperand", "SELECT F RESERVE AREAS.",
                   HEAD("F", "false") ",\"reserve_areas\":\"AREAS\"}", 0},
        SelectCase{"ReserveOverflowKeepsText", "SELECT F RESERVE 99999999999999999999.",
                   HEAD("F", "false") ",\"reserve_areas\":\"99999999999999999999\"}", 0},
        SelectCase{"SharingAllOther", "SELECT F SHARING WITH ALL OTHER.",
                   HEAD("F", "false") ",\"sharing_mode\":\"ALL\"}", 0},
        SelectCase{"SharingNo", "SELECT F SHARING NO.", HEAD("F", "false") ",\"sharing_mode\":\"NO OTHER\"}", 0},
        SelectCase{"SharingRead", "SELECT F SHARING READ.", HEAD("F", "false") ",\"sharing_mode\":\"READ ONLY\"}",
                   0},
        SelectCase{"SharingNone", "SELECT F SHARING WITH NONE.", HEAD("F", "false") "}", 1},
        SelectCase{"LockFull", "SELECT F LOCK MODE IS AUTOMATIC WITH LOCK ON MULTIPLE RECORDS WITH ROLLBACK.",
                   HEAD("F", "false") ",\"lock_mode\":\"AUTOMATIC\",\"lock_on\":\"MULTIPLE RECORDS\","
                                      "\"lock_with_rollback\":true}",
                   0},
        SelectCase{"LockRollbackFirst", "SELECT F LOCK AUTOMATIC WITH ROLLBACK WITH LOCK ON RECORD.",
                   HEAD("F", "false") ",\"lock_mode\":\"AUTOMATIC\",\"lock_with_rollback\":true,"
                                      "\"lock_on\":\"RECORD\"}",
                   0},
        SelectCase{"LockEmptyOnPhrase", "SELECT F LOCK MODE MANUAL WITH LOCK ON.",
                   HEAD("F", "false") ",\"lock_mode\":\"MANUAL\"}", 0},
        SelectCase{"LockExclusive", "SELECT F LOCK EXCLUSIVE.", HEAD("F", "false") ",\"lock_mode\":\"EXCLUSIVE\"}",
                   0},
        SelectCase{"LockUnknown", "SELECT F LOCK MODE IS XYZ.", HEAD("F", "false") "}", 1},
        SelectCase{"LockWithKeyLosesWith", "SELECT F LOCK MODE IS MANUAL WITH KEY.",
                   HEAD("F", "false") ",\"lock_mode\":\"MANUAL\"}", 1},
        SelectCase{"PasswordIs", "SELECT F PASSWORD IS PW-FIELD.", HEAD("F", "false") ",\"password\":\"PW-FIELD\"}",
                   0},
        SelectCase{"CommaReported", "SELECT F ORGANIZATION SEQUENTIAL, ACCESS RANDOM.",
                   HEAD("F", "false") ",\"organization\":\"SEQUENTIAL\",\"access_mode\":\"RANDOM\"}", 1},
        SelectCase{"BareIndexed", "SELECT F INDEXED.", HEAD("F", "false") ",\"organization\":\"INDEXED\"}", 0},
        SelectCase{"RepeatedClauseOverwrites", "SELECT F ASSIGN TO DISK ORGANIZATION RELATIVE ASSIGN TO X.",
                   HEAD("F", "false") ",\"assign_to\":\"X\",\"assign_device\":\"DISK\","
                                      "\"organization\":\"RELATIVE\"}",
                   0},
        SelectCase{"NoPeriodAtEnd", "SELECT F ASSIGN TO DISK",
                   HEAD("F", "false") ",\"assign_to\":\"DISK\",\"assign_device\":\"DISK\"}", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the place of "location", which the table strips: after the three head keys and before the
// first clause key. The two leading blanks put SELECT in column 3, so the position must come from
// that word and count from 1.
TEST(SelectEntry, KeyOrderStartsWithTheHeadAndLocationOfTheSelectWord) {
    Fixture f;
    ITokenStream s = lexed("  SELECT MASTER-FILE ASSIGN TO DISK.\nNEXT");
    auto entry = f.select.parse_select_statement(s);
    ASSERT_TRUE(entry);
    std::vector<std::string> keys;
    // Walks the record with iterators because the keys are needed, in the order in which the
    // record holds them.
    for (auto it = entry->data.begin(); it != entry->data.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "file_name", "is_optional", "location", "assign_to",
                                              "assign_device"}));
    ASSERT_TRUE(entry->location);
    EXPECT_EQ(entry->location->line, 1);
    EXPECT_EQ(entry->location->column, 3);
    // The period is consumed, nothing after it.
    ASSERT_TRUE(s.peek());
    EXPECT_EQ(s.peek()->type, lexer::TokenType::NEWLINE);
}

// A stream that does not start with SELECT gives no entry and stays at position 0, so a caller can
// offer the same tokens to another parser.
TEST(SelectEntry, NoneWithoutConsumingWhenTheHeadIsNotSelect) {
    Fixture f;
    ITokenStream fd = lexed("FD F1.");
    EXPECT_FALSE(f.select.parse_select_statement(fd));
    EXPECT_EQ(fd.position(), 0u);
    // Built by hand so that a line end comes first. The parser does not skip it, although line
    // ends after SELECT are passed over, as the OptionalOverLines row shows. Callers must
    // therefore bring the stream to the SELECT word themselves.
    ITokenStream newline_first({lexer::Token(lexer::TokenType::NEWLINE, "\n", models::SourceLocation(1, 1)),
                                lexer::Token(lexer::TokenType::SELECT, "SELECT", models::SourceLocation(2, 8)),
                                lexer::Token(lexer::TokenType::IDENTIFIER, "F1", models::SourceLocation(2, 15))});
    EXPECT_FALSE(f.select.parse_select_statement(newline_first));
    EXPECT_EQ(newline_first.position(), 0u);
    ITokenStream empty;
    EXPECT_FALSE(f.select.parse_select_statement(empty));
    // The exception to the test's name: a SELECT with nothing behind it gives no entry, but the
    // word itself is consumed and the stream ends up empty.
    ITokenStream last({lexer::Token(lexer::TokenType::SELECT, "SELECT", models::SourceLocation(1, 8))});
    EXPECT_FALSE(f.select.parse_select_statement(last));
    EXPECT_TRUE(last.is_empty());
}

// A missing period must not let one entry swallow the next: A keeps its own
// ASSIGN and B is read as an entry of its own.
TEST(SelectEntry, MissingPeriodEndsTheEntryAtTheNextSelect) {
    // Both entries are read from one stream by two calls in a row. The second call can succeed
    // only if the first stops in front of the second SELECT without taking it.
    Fixture f;
    ITokenStream s = lexed("SELECT A ASSIGN TO X\nSELECT B ASSIGN TO Y.");
    auto a = f.select.parse_select_statement(s);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->data["file_name"], "A");
    EXPECT_EQ(a->data["assign_to"], "X");
    ASSERT_EQ(f.host.warnings.size(), 1u);
    EXPECT_EQ(f.host.warnings[0], "SELECT A has no closing period before 'SELECT' at line 2; entry ended there");
    auto b = f.select.parse_select_statement(s);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->data["file_name"], "B");
    EXPECT_EQ(b->data["assign_to"], "Y");
}

// Pairs a text whose last clause has no operand with the record key that this clause would have
// set. The key must be missing altogether, since an empty value would still count as present.
struct StopCase {
    const char* text;
    const char* absent_key;
};

class EntryEndIsNoOperand : public ::testing::TestWithParam<StopCase> {};

// No clause takes the period or a paragraph, section or division word as
// its operand, so the entry ends where it should.
TEST_P(EntryEndIsNoOperand, OperandLeftAndEntryEnds) {
    Fixture f;
    ITokenStream s = lexed(GetParam().text);
    auto entry = f.select.parse_select_statement(s);
    ASSERT_TRUE(entry);
    // Fails if the clause took the period or the following word as its value. For "SELECT F
    // PADDING\nSELECT G." that would be a padding_character of SELECT.
    EXPECT_FALSE(entry->data.contains(GetParam().absent_key)) << entry->data.dump();
    // The stream stands at the next entry or header, or after the period.
    const lexer::Token* next = s.peek();
    // Where the stream stands depends on the row. After a period the next token is the NEWLINE
    // behind it; without a period it is the word that ended the entry, such as SELECT, I-O-CONTROL
    // or DATA.
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->value == "SELECT" || next->value == "I-O-CONTROL" || next->value == "DATA" ||
                next->type == lexer::TokenType::NEWLINE)
        << next->value;
}

// Covers three ways to end an entry: a period, a header or SELECT on the next line, and a SELECT
// on the same line. Without a name function the cases are numbered from 0 in this order, so a row
// put in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Operands, EntryEndIsNoOperand,
    ::testing::Values(StopCase{"SELECT F PASSWORD.\nSELECT G.", "password"},
                      StopCase{"SELECT F ORGANIZATION IS.\nSELECT G.", "organization"},
                      StopCase{"SELECT F PADDING\nSELECT G.", "padding_character"},
                      StopCase{"SELECT F RESERVE\nI-O-CONTROL.", "reserve_areas"},
                      StopCase{"SELECT F RECORD KEY IS\nDATA DIVISION.", "record_key"},
                      StopCase{"SELECT F RELATIVE KEY.\nSELECT G.", "relative_key"},
                      StopCase{"SELECT F FILE STATUS SELECT G.", "file_status"},
                      StopCase{"SELECT F ALTERNATE RECORD KEY SELECT G.", "alternate_keys"}));

// Calls the warning helper directly with hand-made tokens, because some of these inputs, such as a
// null token or one without a line, are hard to bring about through the lexer.
TEST(SelectEntry, DroppedTokenWarningText) {
    Fixture f;
    SelectEntry rec;
    rec.data["file_name"] = "F1";
    lexer::Token with(lexer::TokenType::WITH, "WITH", models::SourceLocation(12, 20));
    f.select._warn_dropped_select_token(&with, rec);
    lexer::Token no_line(lexer::TokenType::WITH, " WITH ", models::SourceLocation(0, 0));
    f.select._warn_dropped_select_token(&no_line, SelectEntry{});
    // A token that is only white space and a null pointer both add no warning, which is why four
    // calls leave just two messages.
    lexer::Token blank(lexer::TokenType::NEWLINE, "\n", models::SourceLocation(3, 1));
    f.select._warn_dropped_select_token(&blank, rec);
    f.select._warn_dropped_select_token(nullptr, rec);
    ASSERT_EQ(f.host.warnings.size(), 2u);
    EXPECT_EQ(f.host.warnings[0],
              "Unparsed token 'WITH' at line 12 in SELECT F1 skipped: clause not fully supported; content dropped "
              "from the AST");
    EXPECT_EQ(f.host.warnings[1],
              "Unparsed token 'WITH' in SELECT ? skipped: clause not fully supported; content dropped from the AST");
}

// A parser without an owner must skip unknown words as usual and merely have nowhere to report
// them. COMMA-WORD belongs to no clause, so it forces the warning path in both parsers.
TEST(SelectEntry, WithoutHostTheRecordIsTheSameAndSilent) {
    SelectClauseParser alone(nullptr);
    Fixture f;
    // Each parser needs a stream of its own, since the first parse would use up a shared one.
    ITokenStream s1 = lexed("SELECT F COMMA-WORD ASSIGN TO DISK.");
    ITokenStream s2 = lexed("SELECT F COMMA-WORD ASSIGN TO DISK.");
    auto a = alone.parse_select_statement(s1);
    auto b = f.select.parse_select_statement(s2);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->data, b->data);
    // Shows that the word really caused a report where a host exists. Without this check the
    // comparison could pass on a text that never reaches the warning path.
    EXPECT_EQ(f.host.warnings.size(), 1u);
}

// ---------------------------------------------------------------------------
// Node builder

TEST(SelectNode, FromTheRecordOfAParsedEntry) {
    // Uses nearly every clause at once, so that each value has to pass through the record into its
    // own field. The operands differ from one another, so a mix-up of two fields would show.
    Fixture f;
    ITokenStream s = lexed(
        "SELECT OPTIONAL MASTER ASSIGN TO UT-S-MAST ORGANIZATION INDEXED ACCESS DYNAMIC RECORD KEY K1 "
        "RELATIVE KEY RK FILE STATUS FS1 FS2 ALTERNATE KEY K2 DUPLICATES RESERVE 3 PADDING 'P' "
        "RECORD DELIMITER STANDARD-1 SHARING NO LOCK MANUAL WITH ROLLBACK PASSWORD PW.");
    auto entry = f.select.parse_select_statement(s);
    ASSERT_TRUE(entry);
    auto node = f.select.create_select_statement_node(*entry);
    EXPECT_EQ(node->file_name, "MASTER");
    EXPECT_TRUE(node->is_optional);
    // The operands list holds the file name first and then the ASSIGN target in full, while the
    // device class UT-S is kept in a field of its own.
    EXPECT_EQ(node->operands, (std::vector<std::string>{"MASTER", "UT-S-MAST"}));
    EXPECT_EQ(node->assign_device_type, "UT-S");
    EXPECT_FALSE(node->assign_external_name);
    EXPECT_EQ(node->organization, "INDEXED");
    EXPECT_EQ(node->access_mode, "DYNAMIC");
    EXPECT_EQ(node->record_key, "K1");
    EXPECT_EQ(node->relative_key, "RK");
    EXPECT_EQ(node->file_status, "FS1");
    EXPECT_EQ(node->file_status_vsam, "FS2");
    ASSERT_EQ(node->alternate_keys.size(), 1u);
    EXPECT_TRUE(node->alternate_keys[0].duplicates_allowed);
    // reserve_areas is a variant of number and text. std::get throws when the other alternative is
    // held, so this line checks the kind as well as the value.
    EXPECT_EQ(std::get<std::int64_t>(node->reserve_areas), 3);
    EXPECT_EQ(node->padding_character, "P");
    EXPECT_EQ(node->record_delimiter, "STANDARD-1");
    EXPECT_EQ(node->sharing_mode, "NO OTHER");
    EXPECT_EQ(node->lock_mode, "MANUAL");
    EXPECT_TRUE(node->lock_with_rollback);
    EXPECT_EQ(node->password, "PW");
    EXPECT_EQ(node->location->line, 1);
}

// Feeds hand-made records to the builder to separate three states of a key: absent, present but
// empty, and set. It needs no host, as nothing is parsed.
TEST(SelectNode, PresentAgainstSetValues) {
    SelectClauseParser p(nullptr);
    SelectEntry empty;
    auto bare = p.create_select_statement_node(empty);
    ASSERT_TRUE(bare->location);
    EXPECT_EQ(bare->location->line, 0);
    EXPECT_EQ(bare->location->column, 0);
    EXPECT_FALSE(bare->file_name);
    EXPECT_TRUE(bare->operands.empty());

    SelectEntry r;
    r.data["is_optional"] = true;  // no file name: stays false
    r.data["assign_device"] = "DISK";  // no assign_to: no device
    // Stored without a file_status beside it, and the node then leaves the second status name out
    // too.
    r.data["file_status_vsam"] = "V";
    r.data["record_key"] = "";           // set values only
    r.data["padding_character"] = "";    // present values pass
    r.data["reserve_areas"] = "TWO";
    r.data["lock_on"] = "RECORD";        // no lock mode
    auto node = p.create_select_statement_node(r);
    EXPECT_FALSE(node->is_optional);
    EXPECT_FALSE(node->assign_device_type);
    EXPECT_FALSE(node->file_status_vsam);
    EXPECT_FALSE(node->record_key);
    EXPECT_EQ(node->padding_character, "");
    EXPECT_EQ(std::get<std::string>(node->reserve_areas), "TWO");
    EXPECT_FALSE(node->lock_on);
    EXPECT_FALSE(node->lock_mode);

    SelectEntry zero;
    // Zero is a real value and must reach the node as a number. A builder that tested the value
    // for truth would treat it like a missing clause.
    zero.data["reserve_areas"] = 0;
    EXPECT_EQ(std::get<std::int64_t>(p.create_select_statement_node(zero)->reserve_areas), 0);
    // The builder leaves the record alone; two calls give two equal nodes.
    auto n1 = p.create_select_statement_node(r);
    auto n2 = p.create_select_statement_node(r);
    EXPECT_NE(n1.get(), n2.get());
    // The addresses differ but the contents agree, which would fail if the first call had changed
    // the record or both calls shared a node.
    EXPECT_EQ(n1->to_dict(), n2->to_dict());
}

}  // namespace
