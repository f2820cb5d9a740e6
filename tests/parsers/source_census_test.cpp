// A census of the source against the tree. For each program (fixed
// reference format), a scan of its own, sharing nothing with the text
// passes, the lexer or the parsers, counts in the source text, outside
// comments, comment-entries, literals and pseudo-text:
//   - the EXEC ... END-EXEC blocks of each division;
//   - the paragraph and section headers in area A of the PROCEDURE DIVISION;
//   - the statements that begin with each common verb, and the SELECT
//     entries of the ENVIRONMENT DIVISION;
// and compares every count with the nodes linked in the program tree (what
// the statement walk and the analyses read) and with the program document
// (what a user of the document reads). A count that differs is a statement,
// paragraph or EXEC block the parse lost or made up without a word, so the
// comparison is exact; the failure names the lines where the sides differ.
//
// Only where the scan itself cannot be exact (a verb word used where no
// statement begins, a text pass that changes what the scan reads) is the
// program and kind listed in kInexact, with the reason.
#include <gtest/gtest.h>

#include "corpus.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "models/ast_node.h"
#include "models/division.h"
#include "models/exec_sql_statement.h"
#include "models/section.h"
#include "models/statements/base.h"
#include "platform/json.h"
#include "parsers/parser.h"

namespace trellan {
namespace {

namespace fs = std::filesystem;

// The verbs whose statements are counted. A verb is a reserved word: it never
// names a paragraph or a data item, so in the PROCEDURE DIVISION (outside
// comments, literals, pseudo-text, EXEC blocks, COPY and REPLACE) each
// occurrence begins one statement.
constexpr std::array<std::string_view, 38> kVerbs = {
    "ACCEPT",   "ADD",     "ALTER",   "CALL",    "CANCEL",  "CLOSE",    "COMPUTE", "CONTINUE",
    "DELETE",   "DISPLAY", "DIVIDE",  "ENTRY",   "EVALUATE", "EXIT",    "GO",      "GOBACK",
    "IF",       "INITIALIZE", "INSPECT", "MERGE", "MOVE",    "MULTIPLY", "OPEN",    "PERFORM",
    "READ",     "RELEASE", "RETURN",  "REWRITE", "SEARCH",  "SET",      "SORT",    "START",
    "STOP",     "STRING",  "SUBTRACT", "UNSTRING", "USE",   "WRITE"};

bool is_verb(std::string_view word) { return std::find(kVerbs.begin(), kVerbs.end(), word) != kVerbs.end(); }

// The kinds a census counts, as the failure messages name them.
std::string exec_kind(std::string_view division) { return "EXEC blocks in " + std::string(division) + " DIVISION"; }
const std::string kParagraphs = "paragraph headers";
const std::string kSections = "section headers";
std::string verb_kind(std::string_view verb) { return std::string(verb) + " statements"; }

using Census = std::map<std::string, int>;

// The counts, and per kind the lines where the counted things begin (a
// mismatch names the lines where the two sides differ).
struct Tally {
    Census counts;
    std::map<std::string, std::map<int, int>> lines;
    void add(const std::string& kind, int line) {
        ++counts[kind];
        ++lines[kind][line];
    }
};

// ---------------------------------------------------------------------------
// The source side: fixed reference format, read column by column.

struct SourceToken {
    enum Kind { word, period, literal, other } kind;
    std::string text;  // upper-cased word
    int line = 0;
    bool area_a = false;  // begins in columns 8 to 11
};

bool is_word_char(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '-' || c == '_' || c == '#' || c == '@' || c == '$' || u >= 0x80;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The tokens of the program text: columns 8 to 72 of every line that is not
// a comment or debugging line, without floating comments, literals (one
// token each, continuation lines included) and pseudo-text (nothing).
std::vector<SourceToken> scan_source(std::string_view source) {
    std::vector<SourceToken> out;
    bool in_literal = false, in_pseudo = false;
    char quote = 0;
    int line_no = 0;
    std::size_t pos = 0;
    while (pos <= source.size()) {
        std::size_t end = source.find('\n', pos);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const char indicator = line.size() > 6 ? line[6] : ' ';
        if (indicator == '*' || indicator == '/' || indicator == 'D' || indicator == 'd') continue;
        const bool continuation = indicator == '-';
        // A literal left open runs to column 72 and goes on only on a
        // continuation line.
        if (in_literal && !continuation) in_literal = false;
        std::string_view text = line.size() > 7 ? line.substr(7, 65) : std::string_view();
        std::size_t i = 0;
        bool glue = continuation && !in_literal;  // a continued word
        if (continuation && in_literal) {
            std::size_t q = text.find(quote);
            i = q == std::string_view::npos ? text.size() : q + 1;
        }
        while (i < text.size()) {
            const char c = text[i];
            if (in_pseudo) {
                std::size_t close = text.find("==", i);
                if (close == std::string_view::npos) {
                    i = text.size();
                } else {
                    i = close + 2;
                    in_pseudo = false;
                }
                continue;
            }
            if (in_literal) {
                std::size_t close = text.find(quote, i);
                if (close == std::string_view::npos) {
                    i = text.size();
                } else if (close + 1 < text.size() && text[close + 1] == quote) {
                    i = close + 2;  // a doubled quote stands for one
                } else {
                    i = close + 1;
                    in_literal = false;
                }
                continue;
            }
            if (c == ' ' || c == ',' || c == ';' || c == '\t') {
                // The blanks before the first character of a continuation
                // line do not end the continued word.
                if (i > 0 && text[i - 1] != ' ') glue = false;
                ++i;
                continue;
            }
            if (c == '*' && i + 1 < text.size() && text[i + 1] == '>') break;
            const bool a = i < 4;
            if (c == '"' || c == '\'') {
                in_literal = true;
                quote = c;
                out.push_back({SourceToken::literal, "", line_no, a});
                glue = false;
                ++i;
                continue;
            }
            if (c == '=' && i + 1 < text.size() && text[i + 1] == '=') {
                in_pseudo = true;
                glue = false;
                i += 2;
                continue;
            }
            if (c == '.' && (i + 1 >= text.size() || text[i + 1] == ' ')) {
                out.push_back({SourceToken::period, ".", line_no, a});
                glue = false;
                ++i;
                continue;
            }
            if (is_word_char(c)) {
                std::size_t j = i;
                // A period between two digits is a decimal point; any other
                // period ends the word (PRINT-REC.PERFORM is two words).
                auto digit = [&](std::size_t k) {
                    return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
                };
                while (j < text.size() && (is_word_char(text[j]) || (text[j] == '.' && digit(j - 1) && digit(j + 1))))
                    ++j;
                std::string word = upper(text.substr(i, j - i));
                if (glue && !out.empty() && out.back().kind == SourceToken::word)
                    out.back().text += word;
                else
                    out.push_back({SourceToken::word, std::move(word), line_no, a});
                glue = false;
                i = j;
                continue;
            }
            out.push_back({SourceToken::other, std::string(1, c), line_no, a});
            glue = false;
            ++i;
        }
    }
    return out;
}

// The IDENTIFICATION DIVISION paragraphs whose content is a comment-entry.
bool is_comment_entry_paragraph(std::string_view w) {
    return w == "AUTHOR" || w == "INSTALLATION" || w == "DATE-WRITTEN" || w == "DATE-COMPILED" || w == "SECURITY";
}

bool is_word(const std::vector<SourceToken>& t, std::size_t i, std::string_view w) {
    return i < t.size() && t[i].kind == SourceToken::word && t[i].text == w;
}

Tally source_tally(std::string_view source) {
    const std::vector<SourceToken> t = scan_source(source);
    Tally census;
    std::string division;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const SourceToken& tok = t[i];
        if (tok.kind != SourceToken::word) continue;
        const std::string& w = tok.text;
        if (division == "IDENTIFICATION" && tok.area_a && is_comment_entry_paragraph(w) && i + 1 < t.size() &&
            t[i + 1].kind == SourceToken::period) {
            // Free text up to the next header in area A.
            ++i;
            while (i + 1 < t.size() && !t[i + 1].area_a) ++i;
            continue;
        }
        if (w == "COPY" || w == "REPLACE") {
            // A text-manipulation statement: none of its words is code.
            while (i + 1 < t.size() && t[i + 1].kind != SourceToken::period) ++i;
            ++i;
            continue;
        }
        if ((w == "IDENTIFICATION" || w == "ID" || w == "ENVIRONMENT" || w == "DATA" || w == "PROCEDURE") &&
            is_word(t, i + 1, "DIVISION")) {
            division = w == "ID" ? "IDENTIFICATION" : w;
            ++i;
            continue;
        }
        if (w == "EXEC" || w == "EXECUTE") {
            census.add(exec_kind(division), tok.line);
            while (i + 1 < t.size() && !is_word(t, i + 1, "END-EXEC")) ++i;
            ++i;
            continue;
        }
        if (division == "ENVIRONMENT" && w == "SELECT") {
            census.add(verb_kind(w), tok.line);
            continue;
        }
        if (division != "PROCEDURE") continue;
        if (is_verb(w)) {
            census.add(verb_kind(w), tok.line);
            continue;
        }
        if (!tok.area_a) continue;
        if (is_word(t, i + 1, "SECTION")) {
            census.add(kSections, tok.line);
            ++i;
        } else if (i + 1 < t.size() && t[i + 1].kind == SourceToken::period && w != "DECLARATIVES") {
            census.add(kParagraphs, tok.line);
            ++i;
        }
    }
    return census;
}

Census source_census(std::string_view source) { return source_tally(source).counts; }

// ---------------------------------------------------------------------------
// The tree side.

std::string enclosing_division(const models::ASTNode& node) {
    for (const models::ASTNode* n = &node; n; n = n->parent())
        if (auto* d = dynamic_cast<const models::CobolDivision*>(n)) return d->name();
    return "";
}

bool is_exec_node(const models::ASTNode& node) {
    if (dynamic_cast<const models::sql::ExecSQLStatement*>(&node)) return true;
    if (node.node_type.rfind("EXEC", 0) == 0) return true;
    auto* s = dynamic_cast<const models::statements::CobolStatement*>(&node);
    return s && s->statement_type.rfind("EXEC", 0) == 0;
}

// The verb of a statement type: "START_STATEMENT" -> START, "GO" -> GO,
// "XML GENERATE" -> XML.
std::string verb_of(const std::string& statement_type) {
    std::size_t end = statement_type.find_first_of(" _");
    return upper(statement_type.substr(0, end));
}

int line_of(const models::ASTNode& node) { return node.location ? static_cast<int>(node.location->line) : 0; }

// The nodes linked as children, from the program down (contained programs
// included): what the statement walk and the analyses read.
void tree_census(const models::ASTNode& node, Tally& census) {
    if (is_exec_node(node)) {
        census.add(exec_kind(enclosing_division(node)), line_of(node));
        return;
    }
    if (auto* p = dynamic_cast<const models::CobolParagraph*>(&node)) {
        // The implicit paragraph of statements before the first header has
        // no name and no header.
        if (!p->paragraph_name.empty() && enclosing_division(node) == "PROCEDURE")
            census.add(kParagraphs, line_of(node));
    } else if (dynamic_cast<const models::CobolSection*>(&node)) {
        if (enclosing_division(node) == "PROCEDURE") census.add(kSections, line_of(node));
    } else if (auto* s = dynamic_cast<const models::statements::CobolStatement*>(&node)) {
        const std::string verb = verb_of(s->statement_type);
        if (is_verb(verb) || verb == "SELECT") census.add(verb_kind(verb), line_of(node));
    }
    for (const models::NodePtr& child : node.children()) tree_census(*child, census);
}

Census tree_census(const models::ASTNode& root) {
    Tally t;
    tree_census(root, t);
    return t.counts;
}

// The same over the program document: what a user of the document reads.
void document_census(const platform::Json& value, const std::string& division, Tally& census) {
    if (value.is_array()) {
        for (const platform::Json& v : value) document_census(v, division, census);
        return;
    }
    if (!value.is_object()) return;
    const std::string type = value.value("node_type", std::string());
    int line = 0;
    if (auto it = value.find("location"); it != value.end() && it->is_object())
        line = it->value("line", 0);
    std::string inner = division;
    if (type == "Division") inner = value.value("division_name", std::string());
    if (type.rfind("EXEC", 0) == 0 || (type == "Statement" && value.contains("sql_text")) ||
        (type == "Statement" && value.value("statement_type", std::string()).rfind("EXEC", 0) == 0)) {
        census.add(exec_kind(division), line);
        return;
    }
    if (type == "Paragraph" && division == "PROCEDURE" && !value.value("paragraph_name", std::string()).empty())
        census.add(kParagraphs, line);
    else if (type == "Section" && division == "PROCEDURE")
        census.add(kSections, line);
    else if (type == "Statement") {
        const std::string verb = verb_of(value.value("statement_type", std::string()));
        if (is_verb(verb) || verb == "SELECT") census.add(verb_kind(verb), line);
    }
    for (const auto& [key, v] : value.items()) document_census(v, inner, census);
}

// ---------------------------------------------------------------------------

// Where the scan cannot be exact, with the reason.
struct Inexact {
    std::string_view file;
    std::string_view kind;
    std::string_view reason;
};
const std::vector<Inexact> kInexact = {
    {"SM208A.CBL", "IF statements",
     "REPLACE ==IE== BY ==IF== makes statements of the words IE at lines 342 and 479; the census reads the text "
     "before REPLACE"},
};

const Inexact* inexact(std::string_view file, std::string_view kind) {
    for (const Inexact& e : kInexact)
        if (e.file == file && e.kind == kind) return &e;
    return nullptr;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The lines (at most a few) where the two sides count differently.
std::string differing_lines(const std::map<int, int>& a, const std::map<int, int>& b) {
    std::set<int> all;
    for (const auto& [l, n] : a) all.insert(l);
    for (const auto& [l, n] : b) all.insert(l);
    std::string out;
    int shown = 0;
    for (int l : all) {
        const int x = a.count(l) ? a.at(l) : 0, y = b.count(l) ? b.at(l) : 0;
        if (x == y) continue;
        if (shown++ == 6) {
            out += " ...";
            break;
        }
        out += " " + std::to_string(l) + " (" + std::to_string(x) + "/" + std::to_string(y) + ")";
    }
    return out;
}

// Compares the source census of one file with the tree's and the document's,
// over every kind that any side counts.
void check_file(const fs::path& path, std::set<std::string>* agreeing_inexact = nullptr) {
    const std::string name = path.filename().string();
    const std::string text = read_file(path);
    const Tally source = source_tally(text);
    auto result = parsers::parse_cobol(text, parsers::ParserOptions{.filename = name, .line_map = nullptr, .reading = {}});
    ASSERT_NE(result.ast, nullptr) << name << ": no program tree";
    Tally tree, document;
    tree_census(*result.ast, tree);
    document_census(result.ast->to_dict(), "", document);
    const std::map<int, int> none;
    auto count = [](const Tally& t, const std::string& kind) { return t.counts.count(kind) ? t.counts.at(kind) : 0; };
    auto lines = [&none](const Tally& t, const std::string& kind) -> const std::map<int, int>& {
        return t.lines.count(kind) ? t.lines.at(kind) : none;
    };
    std::set<std::string> kinds;
    for (const Tally* t : std::initializer_list<const Tally*>{&source, &tree, &document})
        for (const auto& [k, n] : t->counts) kinds.insert(k);
    for (const std::string& kind : kinds) {
        const int in_source = count(source, kind), in_tree = count(tree, kind), in_document = count(document, kind);
        if (inexact(name, kind)) {
            if (in_source == in_tree && in_source == in_document && agreeing_inexact)
                agreeing_inexact->insert(name + ": " + kind);
            continue;
        }
        if (in_source != in_tree)
            ADD_FAILURE() << name << ": " << kind << ": " << in_source << " in the source, " << in_tree
                          << " in the tree; lines (source/tree):" << differing_lines(lines(source, kind), lines(tree, kind));
        else if (in_source != in_document)
            ADD_FAILURE() << name << ": " << kind << ": " << in_source << " in the source, " << in_document
                          << " in the document; lines (source/document):"
                          << differing_lines(lines(source, kind), lines(document, kind));
    }
}

// ---------------------------------------------------------------------------
// The scan itself, on small texts.

// Fixed-format lines from program text: six blanks, the indicator, the text.
std::string fixed(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view l : lines) {
        out += "      ";
        out += l;
        out += '\n';
    }
    return out;
}

struct ScanCase {
    std::string name;
    std::string source;
    Census expected;
};

TEST(SourceCensusScan, CountsOnlyProgramText) {
    const std::string head = fixed({" IDENTIFICATION DIVISION.", " PROGRAM-ID. T.", " PROCEDURE DIVISION."});
    const std::vector<ScanCase> cases = {
        {"verbs and a paragraph", head + fixed({" P1.", "     MOVE A TO B", "     IF A = 1 PERFORM P1."}),
         {{kParagraphs, 1}, {verb_kind("MOVE"), 1}, {verb_kind("IF"), 1}, {verb_kind("PERFORM"), 1}}},
        {"comment and debugging lines", head + fixed({" P1.", "*    MOVE A TO B", "/    MOVE A TO B",
                                                      "D    MOVE A TO B", "     DISPLAY 'X' *> MOVE A TO B"}),
         {{kParagraphs, 1}, {verb_kind("DISPLAY"), 1}}},
        {"literals, doubled quotes and continued literals",
         head + fixed({" P1.", "     DISPLAY 'MOVE IT''S ''ADD'' NOW' \"IF\"",
                       "     DISPLAY \"MOVE A TO B                                           ",
                       "-    \"ADD 1 TO C\""}),
         {{kParagraphs, 1}, {verb_kind("DISPLAY"), 2}}},
        {"text past column 72 is not read",
         head + fixed({" P1.", "     DISPLAY 'X'                                                  MOVE"}),
         {{kParagraphs, 1}, {verb_kind("DISPLAY"), 1}}},
        {"pseudo-text, COPY and REPLACE",
         head + fixed({" P1.", "     COPY ABC REPLACING ==MOVE A== BY ==ADD 1 TO B==.", "     REPLACE ==IF==",
                       "        BY ==PERFORM==.", "     REPLACE OFF.", "     STOP RUN."}),
         {{kParagraphs, 1}, {verb_kind("STOP"), 1}}},
        {"EXEC blocks per division",
         fixed({" IDENTIFICATION DIVISION.", " PROGRAM-ID. T.", " DATA DIVISION.", " WORKING-STORAGE SECTION.",
                "     EXEC SQL INCLUDE SQLCA END-EXEC.", "     EXEC SQL DECLARE C1 CURSOR FOR",
                "       SELECT A FROM T WHERE B = 'MOVE' END-EXEC.", " PROCEDURE DIVISION.",
                "     EXEC CICS RETURN END-EXEC", "     EXEC SQL", "       OPEN C1", "     END-EXEC."}),
         {{exec_kind("DATA"), 2}, {exec_kind("PROCEDURE"), 2}}},
        {"sections, headers only in area A, a period on the next line",
         head + fixed({" MAIN SECTION.", " P1.", "     PERFORM P2.", " 00 SECTION 00.", " P2", "     .",
                       "     P3.", " DECLARATIVES.", " END DECLARATIVES.", " EXIT."}),
         {{kSections, 2}, {kParagraphs, 2}, {verb_kind("PERFORM"), 1}, {verb_kind("EXIT"), 1}}},
        {"a word continued on the next line",
         head + fixed({" P1.", "     MOVE A TO BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
                       "-    BBB"}),
         {{kParagraphs, 1}, {verb_kind("MOVE"), 1}}},
        {"a verb cut over continuation lines", head + fixed({" P1.", "     DIV", "-       ID", "-         E A INTO B",
                                                             "     ADD 1 TO A", "     PERFOR", "-          M P1"}),
         {{kParagraphs, 1}, {verb_kind("DIVIDE"), 1}, {verb_kind("ADD"), 1}, {verb_kind("PERFORM"), 1}}},
        {"a period right before the next word, a decimal point",
         head + fixed({" P1.", "     MOVE 1.5 TO A.PERFORM P1 2 TIMES.", " P2. MOVE 0.5 TO A."}),
         {{kParagraphs, 2}, {verb_kind("MOVE"), 2}, {verb_kind("PERFORM"), 1}}},
        {"comment-entries run to the next header in area A",
         fixed({" IDENTIFICATION DIVISION.", " PROGRAM-ID. T.", " AUTHOR. J. O'BRIEN.", " SECURITY.",
                "     PROCEDURE DIVISION.", "     P9.", "         MOVE A TO B.", " INSTALLATION. COPY CENTRE.",
                " PROCEDURE DIVISION.", " P1.", "     STOP RUN."}),
         {{kParagraphs, 1}, {verb_kind("STOP"), 1}}},
        {"SELECT entries, verbs outside the PROCEDURE DIVISION",
         fixed({" IDENTIFICATION DIVISION.", " PROGRAM-ID. T.", " AUTHOR. MOVE AND ADD.", " ENVIRONMENT DIVISION.",
                " INPUT-OUTPUT SECTION.", " FILE-CONTROL.", "     SELECT F1 ASSIGN TO D1.",
                "     SELECT F2 ASSIGN TO D2.", " DATA DIVISION.", " PROCEDURE DIVISION.", "     GOBACK."}),
         {{verb_kind("SELECT"), 2}, {verb_kind("GOBACK"), 1}}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(source_census(c.source), c.expected);
    }
}

// The tree side on a small parse: nested bodies count, the implicit paragraph
// does not, and an EXEC block counts in its division.
TEST(SourceCensusScan, TreeCountsNestedStatements) {
    const std::string text = fixed({" IDENTIFICATION DIVISION.", " PROGRAM-ID. T.", " DATA DIVISION.",
                                    " WORKING-STORAGE SECTION.", " 01 A PIC 9.", " PROCEDURE DIVISION.",
                                    "     DISPLAY 'FIRST'.", " P1.", "     IF A = 1", "        MOVE 1 TO A",
                                    "     ELSE", "        PERFORM UNTIL A = 2", "           ADD 1 TO A",
                                    "        END-PERFORM", "     END-IF.", "     EXEC CICS RETURN END-EXEC."});
    auto result = parsers::parse_cobol(text, parsers::ParserOptions{.filename = "T.cbl", .line_map = nullptr, .reading = {}});
    ASSERT_NE(result.ast, nullptr);
    const Census tree = tree_census(*result.ast);
    const Census expected = {{kParagraphs, 1},        {verb_kind("DISPLAY"), 1}, {verb_kind("IF"), 1},
                             {verb_kind("MOVE"), 1},  {verb_kind("PERFORM"), 1}, {verb_kind("ADD"), 1},
                             {exec_kind("PROCEDURE"), 1}};
    EXPECT_EQ(tree, expected);
    EXPECT_EQ(source_census(text), expected);
    Tally document;
    document_census(result.ast->to_dict(), "", document);
    EXPECT_EQ(document.counts, expected);
}

// ---------------------------------------------------------------------------

TEST(SourceCensus, NistCorpus) {
    const auto files = trellan_test::corpus_paths();
    TRELLAN_REQUIRE_CORPUS(files);
    std::set<std::string> agreeing;
    for (const fs::path& path : files) check_file(path, &agreeing);
    for (const std::string& s : agreeing)
        ADD_FAILURE() << s << ": listed as a place the census cannot count exactly, but both counts agree; "
                      << "remove the entry";
}

TEST(SourceCensus, CicsDb2Fixture) {
    for (const char* name : {"census_cics_db2.cbl"})
        check_file(fs::path(TRELLAN_TEST_DATA_DIR) / "parsers" / name);
}

}  // namespace
}  // namespace trellan
