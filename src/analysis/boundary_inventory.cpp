/*
 * Lists where a COBOL program exchanges data with the outside: files, calls, SQL, CICS, DL/I,
 * terminal items and LINKAGE parameters, each with its direction, the records involved and what
 * stayed unresolved. The PROCEDURE DIVISION is walked twice by one run. The first walk gathers how
 * LINKAGE records are read and written and which table each cursor belongs to; the second turns
 * nodes into boundaries and relies on those facts, so the order must stay. For a CALL or LINK to a
 * named program, the same use analysis runs over the callee's tree, and what the callee does with
 * a parameter decides the argument's direction. Both walks dispatch on a node kind that is worked
 * out by class, and the static casts are valid for that kind alone.
 */
#include "analysis/boundary_inventory.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_set>
#include <utility>

#include "analysis/ims_dli.h"
#include "analysis/tree_walk.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/exec_sql_cursor_statements.h"
#include "models/exec_sql_dynamic_statements.h"
#include "models/exec_sql_statement.h"
#include "models/section.h"
#include "models/statements/arithmetic.h"
#include "models/statements/call.h"
#include "models/statements/control.h"
#include "models/statements/data.h"
#include "models/statements/io.h"
#include "models/statements/misc.h"
#include "parsers/statements/exec_blocks.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;
using models::ASTNode;
using parsers::statements::ExecCicsStatement;
using parsers::statements::ExecImsStatement;
using records::ProgramLayoutIndex;

// --- records -----------------------------------------------------------------------

Json BoundaryRef::to_dict() const {
    // The paragraph and line are those of the first statement that led to the boundary, because
    // Inventory::boundary folds later repeats into the existing entry.
    Json d = Json::object();
    d["category"] = category;
    d["key"] = key;
    d["paragraph"] = paragraph;
    d["line"] = line;
    return d;
}

Json CallArg::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["direction"] = direction;
    d["provenance"] = provenance;
    return d;
}

Json Boundary::to_dict() const {
    Json d = Json::object();
    d["ref"] = ref.to_dict();
    d["direction"] = direction;
    d["record_names"] = record_names;
    d["handlers"] = handlers;
    // A boundary without a status field still writes the key, with null as its value, so a reader
    // can count on the key being there.
    d["status_field"] = status_field ? Json(*status_field) : Json(nullptr);
    d["unresolved"] = unresolved;
    Json args = Json::array();
    for (const CallArg& a : call_args) args.push_back(a.to_dict());
    d["call_args"] = std::move(args);
    return d;
}

Json BoundaryReport::to_dict() const {
    Json d = Json::object();
    Json list = Json::array();
    for (const Boundary& b : boundaries) list.push_back(b.to_dict());
    d["boundaries"] = std::move(list);
    // These are problems that belong to no boundary, such as a dynamic SQL statement; problems
    // tied to one boundary sit in that boundary's own list.
    d["unresolved"] = unresolved;
    return d;
}

namespace {

// --- texts -------------------------------------------------------------------------

bool is_word_char(char c) {
    // Bytes from 0x80 up count as word characters, so a name with UTF-8 letters stays in one
    // piece. The cast is needed because char may be signed, and a negative value would fail the
    // comparison.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

// Takes OF and IN in any mix of cases; the length test comes first, so both index reads are in
// range.
bool is_qualifier_word(std::string_view w) {
    return w.size() == 2 && (((w[0] == 'O' || w[0] == 'o') && (w[1] == 'F' || w[1] == 'f')) ||
                             ((w[0] == 'I' || w[0] == 'i') && (w[1] == 'N' || w[1] == 'n')));
}

// An empty view gives true. In for_each_name the word starts on a word character and so has at
// least one byte.
bool all_digits(std::string_view w) {
    for (char c : w)
        if (c < '0' || c > '9') return false;
    return true;
}

// The name without subscripts or reference modification: the text before
// its first "(", trimmed.
std::string_view head_of(std::string_view text) {
    // For example " WS-TAB (I)" gives "WS-TAB": the outer strip removes the leading blank, the
    // second one the blank before the parenthesis. A text that starts with "(" gives an empty
    // view.
    text = platform::strip(text);
    if (std::size_t p = text.find('('); p != std::string_view::npos) text = platform::strip(text.substr(0, p));
    return text;
}

// The key of a name: upper-cased, one pair of quotes stripped.
std::string key_of(std::string_view text) { return platform::upper(platform::strip_literal_quotes(text)); }

// Tells whether the text starts with the word `first` and goes on after a blank or tab. `first`
// has to be upper case, as the text alone is folded. "length of X" matches LENGTH, while
// "LENGTH-1" and a bare "LENGTH" do not.
bool starts_with_words(std::string_view text, std::string_view first) {
    std::string_view t = platform::strip(text);
    // A text no longer than the word has nothing after it, and this test also keeps the index
    // t[first.size()] at the end in range.
    if (t.size() <= first.size()) return false;
    for (std::size_t i = 0; i < first.size(); ++i)
        if (platform::ascii_upper(t[i]) != first[i]) return false;
    return t[first.size()] == ' ' || t[first.size()] == '\t';
}

// An exact comparison, so the word has to arrive in upper case; names_no_item folds it first.
bool is_figurative_word(std::string_view upper) {
    static const std::array<std::string_view, 16> words = {
        "ZERO",  "ZEROS", "ZEROES", "SPACE",  "SPACES", "HIGH-VALUE", "HIGH-VALUES", "LOW-VALUE",
        "LOW-VALUES", "QUOTE", "QUOTES", "NULL", "NULLS", "OMITTED", "TRUE", "FALSE"};
    return std::find(words.begin(), words.end(), upper) != words.end();
}

// A literal, a figurative constant, OMITTED, ADDRESS OF x or LENGTH OF x:
// an argument that names no data item of its own.
bool names_no_item(std::string_view text) {
    // The cheap tests on the first characters come first, and the table of words is searched last,
    // for short texts that could still be a data name.
    std::string_view t = platform::strip(text);
    if (t.empty()) return true;
    const char c = t.front();
    // A quote opens a literal; a sign or a point opens a number. None of these can start a data
    // name.
    if (c == '\'' || c == '"' || c == '+' || c == '-' || c == '.') return true;
    // "100" holds no letter and names no item; "1ST-REC" holds letters and is taken as a data
    // name.
    if (c >= '0' && c <= '9')  // a number; a data name may start with a digit too, but holds a letter
        return std::none_of(t.begin(), t.end(), [](char d) { return (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z'); });
    if (t.size() > 1 && (t[1] == '\'' || t[1] == '"')) return true;  // X'..', N'..', G'..'
    // ALL is followed by a literal or a figurative constant, so it is handled like the other two.
    // Each word needs a blank after it, which lets a data name such as ALL-TOTALS through as an
    // item.
    if (starts_with_words(t, "ADDRESS") || starts_with_words(t, "LENGTH") || starts_with_words(t, "ALL")) return true;
    if (t.size() > 11) return false;  // longer than HIGH-VALUES
    // The length test above leaves at most 11 characters, so the loop stays inside the 12 bytes of
    // the buffer and no string has to be allocated.
    char upper[12] = {};
    for (std::size_t i = 0; i < t.size(); ++i) upper[i] = platform::ascii_upper(t[i]);
    return is_figurative_word(std::string_view(upper, t.size()));
}

// Calls visit(name, first) for each data name of `text`: a run of word
// characters (with "." between two of them, a dotted name), "A OF B IN C"
// taken as one name; quoted literals, numbers and lone OF / IN skipped.
// `first` is true for the first name outside parentheses.
template <class Visit>
void for_each_name(std::string_view text, Visit&& visit) {
    // Scans from left to right and copies nothing: the views given to visit point into `text` and
    // are valid as long as it is.
    const std::size_t n = text.size();
    std::size_t i = 0;
    // The nesting depth of parentheses. Names at depth above zero are subscripts or parts of a
    // reference modification and can't be the first name.
    int depth = 0;
    bool first_seen = false;
    // Returns the position just after the word that starts at `at`, or `at` itself when no word
    // starts there; the callers use that equality as the test for "no word". A period joins two
    // words but doesn't end one: "REC.FLD." gives "REC.FLD".
    auto word_end = [&](std::size_t at) {
        while (at < n && (is_word_char(text[at]) ||
                          (text[at] == '.' && at + 1 < n && is_word_char(text[at + 1]) && at > 0 &&
                           is_word_char(text[at - 1]))))
            ++at;
        return at;
    };
    while (i < n) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            // Jumps over the whole literal, so that words inside quotes are not reported as data
            // names.
            i = parsers::statements::_skip_quoted(text, i);
            continue;
        }
        if (c == '(') {
            ++depth;
            ++i;
            continue;
        }
        if (c == ')') {
            // A closing parenthesis without a partner leaves the depth at zero. A negative depth
            // would make the test for depth zero fail for the names that follow.
            if (depth > 0) --depth;
            ++i;
            continue;
        }
        if (!is_word_char(c)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t end = word_end(i);
        std::string_view word = text.substr(start, end - start);
        i = end;
        // Skipped words leave first_seen as it is, so in "5 TO-FLD" the name TO-FLD still counts
        // as the first.
        if (all_digits(word) || is_qualifier_word(word)) continue;
        // Qualifiers: blanks, OF or IN, blanks, a word.
        for (;;) {
            // The look ahead uses its own positions and moves i forward only once a full qualifier
            // is found. A following word that is no qualifier is thus left for the next turn of
            // the outer loop.
            std::size_t j = i;
            while (j < n && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) ++j;
            std::size_t k = word_end(j);
            if (k == j || !is_qualifier_word(text.substr(j, k - j))) break;
            std::size_t m = k;
            while (m < n && (text[m] == ' ' || text[m] == '\t' || text[m] == '\n' || text[m] == '\r')) ++m;
            std::size_t e = word_end(m);
            // An OF or IN with no word after it isn't joined to the name. The outer loop meets it
            // again and skips it as a lone qualifier.
            if (e == m || k == m) break;
            // Stretches the name over the qualifier and tries again. For "A OF B IN C" the loop
            // extends the end twice, and visit gets the whole text as one name.
            end = e;
            i = e;
        }
        // In "TAB(IDX) OTHER" the name TAB is first, IDX is not because the depth is 1, and OTHER
        // is not because first_seen is already set.
        const bool first = depth == 0 && !first_seen;
        if (depth == 0) first_seen = true;
        visit(text.substr(start, end - start), first);
    }
}

// --- node kinds --------------------------------------------------------------------

// What the inventory and the use analysis tell apart, worked out once per
// node class (a subclass counts as its base); the walks then cast statically.
enum class Kind : std::uint8_t {
    other,      // no statement and no EXEC block
    statement,  // a statement of no kind below
    move, set, add_subtract, multiply, divide, compute, read, return_file, accept, sql, string, unstring,
    inspect, initialize, call, entry, write, rewrite, open, delete_file, start, display, sort, merge,
    if_statement, perform, evaluate, search, cics, ims,
};

// Picks the kind by trying the classes in turn, so the order of the tests decides for a class that
// would pass more than one of them. A class missing from the list ends as a plain statement, which
// the walk still enters through its clauses.
Kind classify(const ASTNode& node) {
    // EXEC CICS and EXEC IMS blocks are tested before the statement check below, so they get their
    // own kind whether or not they count as a CobolStatement.
    if (dynamic_cast<const ExecCicsStatement*>(&node)) return Kind::cics;
    if (dynamic_cast<const ExecImsStatement*>(&node)) return Kind::ims;
    // Leaves early for nodes that are no statement, which spares them the long row of casts.
    if (!dynamic_cast<const st::CobolStatement*>(&node)) return Kind::other;
    if (dynamic_cast<const st::MoveStatement*>(&node)) return Kind::move;
    if (dynamic_cast<const st::SetStatement*>(&node)) return Kind::set;
    if (dynamic_cast<const st::AddSubtractBase*>(&node)) return Kind::add_subtract;
    // DIVIDE has to be tested before the shared arithmetic base. collect_receiving reads a divide
    // node through that base too, so with the tests swapped it would come out as multiply and its
    // REMAINDER item would be lost.
    if (dynamic_cast<const st::DivideStatement*>(&node)) return Kind::divide;
    if (dynamic_cast<const st::BinaryArithmeticBase*>(&node)) return Kind::multiply;
    if (dynamic_cast<const st::ComputeStatement*>(&node)) return Kind::compute;
    if (dynamic_cast<const st::IOReadStatement*>(&node)) return Kind::read;
    if (dynamic_cast<const st::ReturnStatement*>(&node)) return Kind::return_file;
    if (dynamic_cast<const st::IOAcceptStatement*>(&node)) return Kind::accept;
    if (dynamic_cast<const models::sql::ExecSQLStatement*>(&node)) return Kind::sql;
    if (dynamic_cast<const st::StringStatement*>(&node)) return Kind::string;
    if (dynamic_cast<const st::UnstringStatement*>(&node)) return Kind::unstring;
    if (dynamic_cast<const st::InspectStatement*>(&node)) return Kind::inspect;
    if (dynamic_cast<const st::InitializeStatement*>(&node)) return Kind::initialize;
    if (dynamic_cast<const st::CallStatement*>(&node)) return Kind::call;
    if (dynamic_cast<const st::EntryStatement*>(&node)) return Kind::entry;
    if (dynamic_cast<const st::IOWriteStatement*>(&node)) return Kind::write;
    if (dynamic_cast<const st::IORewriteStatement*>(&node)) return Kind::rewrite;
    if (dynamic_cast<const st::IOOpenStatement*>(&node)) return Kind::open;
    if (dynamic_cast<const st::IODeleteStatement*>(&node)) return Kind::delete_file;
    if (dynamic_cast<const st::IOStartStatement*>(&node)) return Kind::start;
    if (dynamic_cast<const st::DisplayStatement*>(&node)) return Kind::display;
    if (dynamic_cast<const st::SortStatement*>(&node)) return Kind::sort;
    if (dynamic_cast<const st::MergeStatement*>(&node)) return Kind::merge;
    if (dynamic_cast<const st::IfStatement*>(&node)) return Kind::if_statement;
    if (dynamic_cast<const st::PerformStatement*>(&node)) return Kind::perform;
    if (dynamic_cast<const st::EvaluateStatement*>(&node)) return Kind::evaluate;
    if (dynamic_cast<const st::SearchStatement*>(&node)) return Kind::search;
    return Kind::statement;
}

// An empty tag without data; it serves as a template argument beside Kind in the call to
// tree_walk::kind_of.
struct KindTable {};
Kind kind_of(const ASTNode& node) { return tree_walk::kind_of<KindTable, Kind>(node, classify); }
// True for the kinds whose node may be cast to CobolStatement. EXEC SQL is among them; CICS and
// IMS blocks are kept out.
bool is_statement(Kind kind) { return kind != Kind::other && kind != Kind::cics && kind != Kind::ims; }

// The node as the class its kind names.
template <class T>
const T& as(const ASTNode& node) {
    // The cast isn't checked. The kind must have been tested before, since a node of another class
    // here is undefined behaviour.
    return static_cast<const T&>(node);
}

// --- the statement walk ------------------------------------------------------------

// The nested statement lists, in the order the walk enters them.
constexpr std::array<st::Clause, 15> kWalkClauses = {
    st::Clause::then_statements,    st::Clause::else_statements,   st::Clause::inline_statements,
    st::Clause::at_end_clause,      st::Clause::not_at_end_clause, st::Clause::invalid_key_clause,
    st::Clause::not_invalid_key_clause, st::Clause::at_eop_clause, st::Clause::not_at_eop_clause,
    st::Clause::on_exception,       st::Clause::not_on_exception,  st::Clause::on_overflow,
    st::Clause::not_on_overflow,    st::Clause::on_size_error,     st::Clause::not_on_size_error,
};

// Stands in as the paragraph name for statements that have neither a named paragraph nor a named
// section, and for the boundaries made from the division's own USING items.
inline constexpr std::string_view kDivisionHead = "PROCEDURE DIVISION";

// Calls visit(paragraph, node, kind) for every statement and EXEC block of the
// division: the paragraphs outside sections, then each section's; within a
// paragraph each node before the nodes nested in it. An explicit stack.
template <class Visit>
void walk_procedure(const models::CobolDivision& division, Visit&& visit) {
    // Both vectors are shared by all paragraphs to reuse their memory. The stack is empty again at
    // the end of each paragraph, and `nested` is cleared before each use.
    std::vector<const ASTNode*> stack;
    std::vector<const ASTNode*> nested;
    // Walks one paragraph to its end. `section` is null for a paragraph outside sections.
    auto walk_paragraph = [&](const models::CobolParagraph& para, const models::CobolSection* section) {
        // The name falls back from the paragraph to its section and then to the division head, so
        // a visitor gets a non-empty name to report.
        std::string name = para.paragraph_name;
        if (name.empty()) name = section ? section->procedure_name() : std::string(kDivisionHead);
        if (name.empty()) name = std::string(kDivisionHead);
        // The list is pushed from back to front because the stack hands out the last entry first:
        // A, B, C goes in as C, B, A and comes out in source order. Null entries are left out
        // here, so a popped node can be dereferenced.
        const auto& top = para.statements();
        for (auto it = top.rbegin(); it != top.rend(); ++it)
            if (*it) stack.push_back(*it);
        while (!stack.empty()) {
            const ASTNode* node = stack.back();
            stack.pop_back();
            const Kind kind = kind_of(*node);
            // The visitor sees the node before its nested nodes. The name is a local string of
            // this paragraph, so a visitor that wants to keep it must copy it.
            visit(static_cast<const std::string&>(name), *node, kind);
            // Nested statements are children: a node without any has none.
            if (!is_statement(kind) || node->children().empty()) continue;
            const auto& s = as<st::CobolStatement>(*node);
            // Collected first in walk order and then pushed in reverse. For an IF that holds X and
            // Y and is followed by Z, the visits are IF, X, Y, Z.
            nested.clear();
            for (st::Clause c : kWalkClauses)
                if (s.has_clause(c))
                    for (ASTNode* child : s.clause(c)) nested.push_back(child);
            // The bodies of WHEN branches are held apart from the clause lists, so EVALUATE and
            // SEARCH need their own loops. Without them the statements in a WHEN would be missed.
            if (kind == Kind::evaluate) {
                const auto& ev = as<st::EvaluateStatement>(s);
                for (const st::WhenClause* w : ev.when_clauses())
                    for (ASTNode* child : w->body()) nested.push_back(child);
                // The default branch is optional and goes after the other WHEN branches.
                if (const st::WhenClause* other = ev.default_when())
                    for (ASTNode* child : other->body()) nested.push_back(child);
            } else if (kind == Kind::search) {
                for (const st::SearchWhen& w : as<st::SearchStatement>(s).when_clauses())
                    for (ASTNode* child : w.body) nested.push_back(child);
            }
            for (auto it = nested.rbegin(); it != nested.rend(); ++it)
                if (*it) stack.push_back(*it);
        }
    };
    // Paragraphs outside sections go first and carry no section, so an unnamed one is reported
    // under the division head.
    for (const models::CobolParagraph* para : division.paragraphs())
        if (para) walk_paragraph(*para, nullptr);
    for (const auto& [key, section] : division.section_map()) {
        if (!section) continue;
        for (const models::CobolParagraph* para : section->paragraphs())
            if (para) walk_paragraph(*para, section);
    }
}

// Zero stands for a node without a location.
std::int64_t line_of(const ASTNode& node) { return node.location ? node.location->line : 0; }

// A missing mode counts as BY REFERENCE, the COBOL default, and so does a mode that is neither
// CONTENT nor VALUE. The comparison is exact, so modes are expected in upper case.
bool by_reference(const st::CallParameter& p) {
    return !p.passing_mode || *p.passing_mode == "REFERENCE" ||
           (*p.passing_mode != "CONTENT" && *p.passing_mode != "VALUE");
}

// The value of a CICS option; null for a flag or a missing option.
const std::string* cics_option(const ExecCicsStatement& cics, std::string_view keyword) {
    // There are two levels here: a null pointer means that the option isn't there, an empty
    // optional that it was written without a value. The result points into the statement and lives
    // no longer than it.
    const std::optional<std::string>* value = cics.option(keyword);
    return value && *value ? &**value : nullptr;
}

// The inside of an IMS argument KEYWORD(value); empty when it is not one.
std::string_view ims_argument(std::string_view argument, std::string_view keyword) {
    // For "INTO(WS-SEG)" and INTO, the text has 12 characters and the parenthesis is at position
    // 4, so the cut starts at 5, is 12 - 4 - 2 = 6 long and yields "WS-SEG". The keyword must be
    // in upper case; the argument may be in any case.
    std::string_view a = platform::strip(argument);
    // The text needs room for the keyword and both parentheses. This keeps the comparison loop
    // below within the text.
    if (a.size() < keyword.size() + 2 || a.back() != ')') return {};
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (platform::ascii_upper(a[i]) != keyword[i]) return {};
    std::size_t p = keyword.size();
    while (p < a.size() && a[p] == ' ') ++p;
    // Refuses a longer word that merely starts with the keyword, such as "INTOX(A)". Blanks
    // between the keyword and the parenthesis are allowed.
    if (p >= a.size() || a[p] != '(') return {};
    return platform::strip(a.substr(p + 1, a.size() - p - 2));
}

// Gives the first argument with a non-empty value for the keyword. An argument with empty
// parentheses looks the same to the caller as a missing one. The view points into the statement's
// argument list.
std::string_view ims_option(const ExecImsStatement& ims, std::string_view keyword) {
    for (const std::string& a : ims.arguments)
        if (std::string_view v = ims_argument(a, keyword); !v.empty()) return v;
    return {};
}

}  // namespace

// --- receiving operands --------------------------------------------------------------

namespace {

// Appends the items that the statement stores into; the caller clears `out` if it wants a fresh
// list. also_read is true where the statement uses the old value as well, as with B in ADD A TO B,
// and false where the value is just replaced, as with the target of a MOVE.
void collect_receiving(const ASTNode& node, Kind kind, std::vector<ReceivingOperand>& out) {
    auto add = [&](const std::string& text, bool also_read) { out.push_back({text, also_read}); };
    auto add_opt = [&](const std::optional<std::string>& text, bool also_read) {
        if (text) add(*text, also_read);
    };
    switch (kind) {
        case Kind::move:
            for (const std::string& t : as<st::MoveStatement>(node).targets) add(t, false);
            break;
        case Kind::set:
            for (const std::string& t : as<st::SetStatement>(node).targets) add(t, false);
            break;
        case Kind::add_subtract: {
            // With GIVING the items after TO or FROM are sending items.
            const auto& s = as<st::AddSubtractBase>(node);
            // ADD A TO B gives B as read and written. ADD A TO B GIVING C gives C alone, as
            // written.
            if (s.givings.empty())
                for (const std::string& t : s.targets) add(t, true);
            for (const std::string& t : s.givings) add(t, false);
            break;
        }
        case Kind::multiply:
        case Kind::divide: {
            const auto& s = as<st::BinaryArithmeticBase>(node);
            // The same rule as for ADD and SUBTRACT: without GIVING the targets hold an operand
            // and take the result, with GIVING just the items after it receive.
            if (s.givings.empty())
                for (const std::string& t : s.targets) add(t, true);
            for (const std::string& t : s.givings) add(t, false);
            // REMAINDER exists on the DIVIDE class alone, so multiply nodes must not reach this
            // cast.
            if (kind == Kind::divide) add_opt(as<st::DivideStatement>(node).remainder, false);
            break;
        }
        case Kind::compute:
            for (const std::string& t : as<st::ComputeStatement>(node).targets) add(t, false);
            break;
        case Kind::read: add_opt(as<st::IOReadStatement>(node).into_target, false); break;
        case Kind::return_file: add_opt(as<st::ReturnStatement>(node).into_target, false); break;
        case Kind::accept: add_opt(as<st::IOAcceptStatement>(node).target, false); break;
        case Kind::sql:
            for (const std::string& t : as<models::sql::ExecSQLStatement>(node).into_variables) add(t, false);
            break;
        case Kind::string: {
            const auto& s = as<st::StringStatement>(node);
            add_opt(s.into_target, false);
            // The statement starts at the position held in the pointer item and moves it on, so
            // the item is both read and written.
            add_opt(s.pointer_variable, true);
            break;
        }
        case Kind::unstring: {
            const auto& s = as<st::UnstringStatement>(node);
            // One INTO entry can fill up to three items: the field, the delimiter that ended it
            // and the count of characters. All of them are overwritten.
            for (const st::UnstringInto& into : s.into_targets) {
                add(into.target, false);
                add_opt(into.delimiter_var, false);
                add_opt(into.count_var, false);
            }
            add_opt(s.pointer_variable, true);
            // UNSTRING adds to the TALLYING item without resetting it, so the old value counts as
            // read.
            add_opt(s.tallying_variable, true);
            break;
        }
        case Kind::inspect: {
            const auto& s = as<st::InspectStatement>(node);
            // The counter is increased from the value it already has, hence both read and written.
            for (const st::InspectTallying& t : s.tallying_clauses) add(t.counter, true);
            // An INSPECT that merely tallies leaves the inspected item alone. REPLACING or
            // CONVERTING changes it in place, so it is then also a receiving item.
            if (!s.replacing_clauses.empty() || s.converting_from) add_opt(s.inspected_item, true);
            break;
        }
        case Kind::initialize:
            for (const std::string& t : as<st::InitializeStatement>(node).targets) add(t, false);
            break;
        case Kind::call: {
            const auto& s = as<st::CallStatement>(node);
            // An argument BY REFERENCE shares its storage with the callee, which may read and
            // change it, so both uses are assumed. BY CONTENT and BY VALUE arguments can't be
            // changed by the callee, and literals have no item to receive anything.
            for (const st::CallParameter& p : s.using_parameters)
                if (by_reference(p) && !names_no_item(p.name)) add(p.name, true);
            // The result item is filled when the call returns; its earlier value plays no part.
            add_opt(s.returning_parameter, false);
            add_opt(s.giving_parameter, false);
            break;
        }
        case Kind::cics:
            // INTO is the one CICS option treated as receiving. LinkageUses::note skips the same
            // option when it marks the rest as read, so the two places have to agree.
            if (const std::string* into = cics_option(as<ExecCicsStatement>(node), "INTO")) add(*into, false);
            break;
        case Kind::ims:
            // The same pairing holds for IMS: the INTO argument is taken here and left out by
            // LinkageUses::note.
            if (std::string_view into = ims_option(as<ExecImsStatement>(node), "INTO"); !into.empty())
                out.push_back({into, false});
            break;
        // Kinds without a case add nothing to the list.
        default: break;
    }
}

}  // namespace

// The entry point for callers that don't know the node's kind. Results are appended to what `out`
// already holds.
void receiving_operands(const ASTNode& node, std::vector<ReceivingOperand>& out) {
    collect_receiving(node, kind_of(node), out);
}

// --- the use of LINKAGE items ----------------------------------------------------------

void LinkageUses::add_candidate(std::string_view upper_name) {
    // Fills a small filter that may_be_candidate asks before the maps are searched. An empty name
    // has no first byte and is left out.
    if (upper_name.empty()) return;
    // One bit per length: a name of 8 characters sets bit 8. Lengths of 63 and more share bit 63,
    // which keeps the shift below the width of the integer.
    name_lengths_ |= std::uint64_t{1} << std::min<std::size_t>(upper_name.size(), 63);
    const auto first = static_cast<unsigned char>(upper_name.front());
    // The upper two bits of the byte choose the 64-bit word, the lower six the bit in it. 'W' is
    // 87, so it sets bit 23 of word 1.
    first_bytes_[first >> 6] |= std::uint64_t{1} << (first & 63);
}

// False means that no candidate has this length, or none has this first byte, so the maps needn't
// be searched. True is merely a maybe, and note_name still looks the word up.
bool LinkageUses::may_be_candidate(std::string_view word) const {
    if (word.empty() || !(name_lengths_ >> std::min<std::size_t>(word.size(), 63) & 1)) return false;
    // Candidates were entered in upper case, so the first byte is folded before the test;
    // otherwise names in lower case would be turned away.
    const auto first = static_cast<unsigned char>(platform::ascii_upper(word.front()));
    return first_bytes_[first >> 6] >> (first & 63) & 1;
}

// Collects the LINKAGE records and the names beneath them. A record's id is its position in
// records_ and in uses_, so the two vectors have to grow together, and a null record takes no id.
LinkageUses::LinkageUses(ProgramLayoutIndex& index) : index_(&index) {
    for (const models::CobolDataItem* record : index.linkage_records()) {
        if (!record) continue;
        const auto id = static_cast<std::uint32_t>(records_.size());
        records_.push_back(record);
        uses_.emplace_back();
        // emplace keeps an existing entry, so of two records with the same name the first one owns
        // it in the map. The key comes back from the map either way and feeds the filter.
        add_candidate(record_ids_.emplace(platform::upper(record->name), id).first->first);
        // The names under the record: its data items and condition names.
        std::vector<const ASTNode*> stack{record};
        while (!stack.empty()) {
            const ASTNode* node = stack.back();
            stack.pop_back();
            std::string_view name;
            if (const auto* item = dynamic_cast<const models::CobolDataItem*>(node)) {
                // The record's own name is held in record_ids_ and is left out here, so that
                // names_ has just the names below it.
                if (item != record) name = item->name;
            } else if (const auto* cond = dynamic_cast<const models::ConditionNameItem*>(node)) {
                name = cond->name;
            }
            if (!name.empty()) {
                // One name can occur under several records, so it maps to a list of ids.
                auto [entry, added] = names_.try_emplace(platform::upper(name));
                if (added) add_candidate(entry->first);
                // Looking at the last id is enough to avoid repeats: records are handled one after
                // another, so equal ids for one name come in a row.
                if (entry->second.empty() || entry->second.back() != id) entry->second.push_back(id);
            }
            for (const auto& child : node->children())
                if (child) stack.push_back(child.get());
        }
    }
}

// Takes the name of a whole record, not of a field in it. No value means that no LINKAGE record
// has this name; a value with both flags false means that the record exists but no use was seen.
std::optional<NameUse> LinkageUses::use_of(std::string_view record_name) const {
    auto it = record_ids_.find(platform::upper(platform::strip(record_name)));
    if (it == record_ids_.end()) return std::nullopt;
    return uses_[it->second];
}

// Calls visit(word) for each word of a name: the pieces between blanks and
// the periods of a dotted name.
template <class Visit>
void for_each_word(std::string_view name, Visit&& visit) {
    std::size_t i = 0;
    while (i < name.size()) {
        std::size_t j = i;
        while (j < name.size() && name[j] != ' ' && name[j] != '\t' && name[j] != '.' && name[j] != '\n' &&
               name[j] != '\r')
            ++j;
        // Two separators in a row make an empty piece, which is not reported.
        if (j > i) visit(name.substr(i, j - i));
        // Steps over the separator as well. "A OF B" gives A, OF and B; "REC.FLD" gives REC and
        // FLD.
        i = j + 1;
    }
}

// Finds the LINKAGE records that a name can refer to and sets their flags. A quick look at the
// words comes first because it can rule out names that have nothing to do with LINKAGE before the
// layout index is asked. Flags are set and not cleared, so the order of the notes doesn't matter.
void LinkageUses::note_name(std::string_view name, bool written, bool read) {
    // A program without LINKAGE records has nothing to mark.
    if (records_.empty()) return;
    // Only a name with a word under some LINKAGE record is looked up.
    bool hit = false;
    bool qualified = false;
    // The loop goes on after a hit because a later word may be OF or IN, and the choice of the
    // lookup below depends on that; just the map searches stop.
    for_each_word(name, [&](std::string_view word) {
        if (is_qualifier_word(word)) {
            qualified = true;
            return;
        }
        if (hit || !may_be_candidate(word)) return;
        // scratch_ is a buffer shared by the calls to spare an allocation for each word. Its
        // content is valid until the next clear.
        scratch_.clear();
        platform::append_upper(scratch_, word);
        if (record_ids_.count(scratch_) || names_.count(scratch_)) hit = true;
    });
    if (!hit) return;
    // A dotted name such as REC.FLD is as qualified as FLD OF REC.
    qualified = qualified || name.find('.') != std::string_view::npos;
    auto mark = [&](std::uint32_t id) {
        if (written) uses_[id].written = true;
        if (read) uses_[id].read = true;
    };
    scratch_.clear();
    platform::append_upper(scratch_, name);
    // A plain name that equals a record's name means that record and needs no lookup in the index.
    // A qualified name has to be resolved as a whole.
    if (!qualified) {
        if (auto it = record_ids_.find(scratch_); it != record_ids_.end()) {
            mark(it->second);
            return;
        }
    }
    // The result is kept under the upper-cased full name, so repeated uses of a name ask the index
    // once. An empty list is kept too and means that the name lies in no LINKAGE record.
    auto found = resolved_.find(scratch_);
    if (found == resolved_.end()) {
        std::vector<std::uint32_t> ids;
        if (const records::ResolvedField* field = index_->resolve(name)) {
            // Records are compared by address. A field that resolves to a record outside LINKAGE
            // matches none, the list stays empty and nothing is marked, even if a LINKAGE record
            // holds a field of the same name.
            for (std::uint32_t id = 0; id < records_.size(); ++id)
                if (records_[id] == &field->record()) ids.push_back(id);
        } else {
            // Not resolved (a group, or an ambiguous name): every LINKAGE
            // record that holds one of its words.
            for_each_word(name, [&](std::string_view word) {
                if (is_qualifier_word(word)) return;
                // Uses a string of its own, because scratch_ still holds the full name that
                // becomes the key of the cache entry below.
                std::string upper = platform::upper(word);
                if (auto r = record_ids_.find(upper); r != record_ids_.end()) ids.push_back(r->second);
                // An id can get into the list twice, once for each word that fits. That does no
                // harm, as marking sets the same flags again.
                if (auto n = names_.find(upper); n != names_.end()) ids.insert(ids.end(), n->second.begin(), n->second.end());
            });
        }
        found = resolved_.emplace(scratch_, std::move(ids)).first;
    }
    for (std::uint32_t id : found->second) mark(id);
}

// Just the first name outside parentheses can be the receiving item. Noting "WS-TAB(IDX)" as
// written marks WS-TAB as written and IDX as read. `read` matters for that first written name
// alone; the other names are marked as read whatever it says.
void LinkageUses::note_text(std::string_view text, bool written, bool read) {
    for_each_name(text, [&](std::string_view name, bool first) {
        if (first && written)
            note_name(name, true, read);
        else
            note_name(name, false, true);
    });
}

// Marks the data names of a condition or an arithmetic expression as read. It uses an explicit
// stack instead of recursion, so deeply nested expressions don't use up the call stack.
void LinkageUses::note_expression(const ASTNode* expression) {
    std::vector<const ASTNode*> stack{expression};
    // An operand is either plain text, whose names are noted at once, or another expression, which
    // goes on the stack for later.
    auto cell = [&](const st::ExprOperand& operand) {
        if (const std::string* text = st::operand_text(operand))
            note_text(*text, false, true);
        else if (const st::CobolExpression* node = st::operand_node(operand))
            stack.push_back(node);
    };
    while (!stack.empty()) {
        const ASTNode* node = stack.back();
        stack.pop_back();
        // Either side of an expression may be null and is dropped here, so the pushes needn't test
        // it.
        if (!node) continue;
        if (const auto* e = dynamic_cast<const st::LogicalExpression*>(node)) {
            stack.push_back(e->right_condition());
            stack.push_back(e->left_condition());
        } else if (const auto* e = dynamic_cast<const st::ConditionalExpression*>(node)) {
            cell(e->left_operand());
            cell(e->right_operand());
        } else if (const auto* e = dynamic_cast<const st::ArithmeticExpression*>(node)) {
            cell(e->left_operand());
            cell(e->right_operand());
        } else if (const auto* e = dynamic_cast<const st::FunctionCall*>(node)) {
            for (const st::ExprOperand& a : e->arguments()) cell(a);
        } else if (const auto* e = dynamic_cast<const st::CobolExpression*>(node)) {
            // Reached when no class above matched. A condition tree is followed if there is one;
            // otherwise the flat operand texts are used, so one expression isn't noted from both.
            if (e->condition_tree())
                stack.push_back(e->condition_tree());
            else
                for (const std::string& t : e->operands) note_text(t, false, true);
        }
    }
}

// Marks the uses of one node without going into nested statements, which the walk delivers as
// nodes of their own. Receiving items are noted first, and the rest is then noted as read with
// those items left out.
void LinkageUses::note(const ASTNode& node) {
    if (records_.empty()) return;
    const Kind kind = kind_of(node);
    // The buffer is kept between calls, and collect_receiving appends, so it has to be cleared for
    // each node.
    receiving_.clear();
    collect_receiving(node, kind, receiving_);
    for (const ReceivingOperand& r : receiving_) note_text(r.text, true, r.also_read);
    // Tells whether an operand was already noted as receiving; it must be written exactly the
    // same. Without this test a B listed among the operands of MOVE A TO B would be marked as read
    // as well, and a parameter that is just filled would look bidirectional.
    auto receiving = [&](std::string_view text) {
        for (const ReceivingOperand& r : receiving_)
            if (r.text == text) return true;
        return false;
    };
    // All option values but INTO count as read. Options without a value name nothing, and literals
    // such as a quoted program name are skipped by for_each_name.
    if (kind == Kind::cics) {
        for (const auto& [keyword, value] : as<ExecCicsStatement>(node).options)
            if (value && keyword != "INTO") note_text(*value, false, true);
        return;
    }
    if (kind == Kind::ims) {
        for (const std::string& a : as<ExecImsStatement>(node).arguments)
            if (ims_argument(a, "INTO").empty()) note_text(a, false, true);
        return;
    }
    // Nodes of other kinds must not reach the cast to CobolStatement below.
    if (!is_statement(kind)) return;
    const auto& s = as<st::CobolStatement>(node);
    for (const std::string& operand : s.operands)
        if (!receiving(operand)) note_text(operand, false, true);
    switch (kind) {
        case Kind::sql: {
            const auto& sql = as<models::sql::ExecSQLStatement>(s);
            // Variables that are also INTO targets were noted as written, so they are left out to
            // keep them from counting as read.
            for (const std::string& v : sql.host_variables)
                if (!receiving(v)) note_text(v, false, true);
            for (const std::string& v : sql.null_indicators) note_text(v, false, true);
            break;
        }
        case Kind::if_statement:
            if (const auto& condition = as<st::IfStatement>(s).condition) note_expression(condition.get());
            break;
        case Kind::perform: {
            const auto& p = as<st::PerformStatement>(s);
            if (p.until_condition) note_expression(p.until_condition.get());
            for (const st::PerformAfter& a : p.after_clauses) {
                if (a.until_condition) note_expression(a.until_condition.get());
                note_text(a.variable, false, true);
                note_text(a.from_value, false, true);
                note_text(a.by_value, false, true);
            }
            break;
        }
        case Kind::evaluate: {
            const auto& ev = as<st::EvaluateStatement>(s);
            // Subjects that are held as an expression tree are walked here; the other forms of the
            // variant are passed over in this loop.
            for (const st::EvaluateSubject& subject : ev.subjects)
                if (const auto* tree = std::get_if<std::unique_ptr<st::CobolExpression>>(&subject))
                    note_expression(tree->get());
            // Accepts null because the default branch may be missing. A selector has four optional
            // texts, for a single value, the two ends of a range and free text, and those present
            // are noted as read.
            auto selectors = [&](const st::WhenClause* w) {
                if (!w) return;
                for (const st::WhenSelector& sel : w->selectors)
                    for (const auto* text : {&sel.value, &sel.start, &sel.end, &sel.text})
                        if (*text) note_text(**text, false, true);
            };
            for (const st::WhenClause* w : ev.when_clauses()) selectors(w);
            selectors(ev.default_when());
            break;
        }
        case Kind::search:
            for (const st::SearchWhen& w : as<st::SearchStatement>(s).when_clauses())
                note_text(w.condition, false, true);
            break;
        case Kind::compute: {
            const auto& c = as<st::ComputeStatement>(s);
            // The tree is preferred, and the plain text serves when the expression has none.
            if (c.expression_tree)
                note_expression(c.expression_tree.get());
            else
                note_text(c.expression, false, true);
            break;
        }
        case Kind::set:
            if (const auto& value = as<st::SetStatement>(s).value) note_text(*value, false, true);
            break;
        case Kind::inspect: {
            const auto& inspect = as<st::InspectStatement>(s);
            for (const st::InspectTallying& t : inspect.tallying_clauses) note_text(t.value, false, true);
            // Both sides of a REPLACING pair are sending items: one says what to look for, the
            // other what to put there.
            for (const st::InspectReplacing& r : inspect.replacing_clauses) {
                note_text(r.from_value, false, true);
                note_text(r.to_value, false, true);
            }
            if (inspect.converting_from) note_text(*inspect.converting_from, false, true);
            if (inspect.converting_to) note_text(*inspect.converting_to, false, true);
            break;
        }
        default: break;
    }
}

// Runs note over a whole program. Inventory::callee uses it for a called program; for the program
// under analysis, Inventory::run calls note itself, since its first walk also gathers cursors.
void LinkageUses::note_program(const models::CobolProgram& program) {
    if (records_.empty()) return;
    if (const models::CobolDivision* procedure = program.procedure_division())
        walk_procedure(*procedure, [&](const std::string&, const ASTNode& node, Kind) { note(node); });
}

// --- the inventory ---------------------------------------------------------------------

namespace {

// A CALL of one of these names is handled as a DL/I request instead of a call to a program. Just
// literal targets are compared, since a dynamic target gives the name of a data item.
constexpr std::array<std::string_view, 3> kDliInterfaces = {"CBLTDLI", "AIBTDLI", "CEETDLI"};
// Function codes that retrieve a segment, so data flows into the program.
constexpr std::array<std::string_view, 6> kDliInCodes = {"GU", "GN", "GNP", "GHU", "GHN", "GHNP"};
// Function codes that send a change to the database. A code in neither table makes dli_boundary
// report a problem.
constexpr std::array<std::string_view, 3> kDliOutCodes = {"ISRT", "REPL", "DLET"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& words, std::string_view w) {
    // An exact comparison; the words must come in upper case.
    return std::find(words.begin(), words.end(), w) != words.end();
}

// Supplies the verb for an argument's provenance, as in "callee SUB1 reads and writes LK-REC".
std::string use_text(const NameUse& use) {
    if (use.written && use.read) return "reads and writes";
    if (use.written) return "writes";
    if (use.read) return "reads";
    return "does not use";
}

// The callee's use of a BY REFERENCE argument, seen from the caller.
std::string_view use_direction(const NameUse& use) {
    // The view is turned round: what the callee writes comes in to the caller. A parameter that
    // the callee just reads goes out, and so does one that it doesn't touch.
    if (use.written && use.read) return kDirectionBidirectional;
    if (use.written) return kDirectionIn;
    return kDirectionOut;
}

// Builds the report for one program. The constructor's arguments are kept by reference, so they
// must outlive the object. Boundaries are addressed by their index, which is the same in
// report_.boundaries and extras_, because the vectors may move their elements when they grow. One
// object serves one run, since run moves the report out.
class Inventory {
public:
    Inventory(const models::CobolProgram& ast, ProgramLayoutIndex& index,
              const BoundaryInventoryAnalyzer::CalleeIndexes& callee_indexes,
              const BoundaryInventoryAnalyzer::CalleeAsts& callee_asts)
        : ast_(ast), index_(index), callee_indexes_(callee_indexes), callee_asts_(callee_asts), uses_(index) {}

    BoundaryReport run();

private:
    // What a name resolves to in the layout index.
    struct Resolution {
        // The names to report. If resolving failed, this is the name as written, without its
        // subscripts.
        std::vector<std::string> names;
        std::string problem;  // empty when resolved
    };
    // The facts kept beside a boundary while the walk runs.
    struct Extra {
        // This set and the next one repeat what the boundary's lists hold. They make the test for
        // duplicates quick, while the lists keep the order of first appearance.
        std::unordered_set<std::string> names;
        std::unordered_set<std::string> problems;
        std::string file;              // READ: the upper-cased file name
        bool every_read_into = true;   // READ: every READ of the file has INTO
    };
    // A callee's PROCEDURE DIVISION USING items and their use.
    struct CalleeUses {
        // Parameters in the order of the callee's USING phrase, so argument n of a call belongs to
        // entry n - 1.
        std::vector<std::string> params;
        // Has one entry for each parameter; an entry without a value is a parameter that matches
        // no LINKAGE record.
        std::vector<std::optional<NameUse>> uses;
        std::string commarea;                // the LINKAGE record a CICS LINK fills
        std::optional<NameUse> commarea_use;
    };

    // Gives the index of the boundary with this identity and makes the boundary if it is new. The
    // signature sets apart calls to one program with different arguments.
    std::size_t boundary(std::string_view category, std::string key, std::string_view direction,
                         const std::string& paragraph, std::int64_t line, std::string_view signature = {});
    // With only_resolving, a name that the layout index doesn't resolve is dropped without a word;
    // otherwise it is reported as a problem and still listed.
    void add_names(std::size_t b, std::string_view text, bool only_resolving = false);
    void add_record(std::size_t b, const std::string& name);
    void add_problem(std::size_t b, std::string_view problem);
    void add_handler(std::size_t b, std::string_view handler);
    void set_status(std::size_t b, const std::string& file);
    // The reference points into resolutions_ and stays valid when later names are added, since an
    // unordered_map doesn't move its elements.
    const Resolution& resolve(std::string_view text);
    // Null means that no syntax tree was supplied for this program name.
    const CalleeUses* callee(const std::string& key);

    void visit(const std::string& paragraph, const ASTNode& node, Kind kind);
    void linkage(const std::string& name, const std::string& paragraph, std::int64_t line);
    void call(const st::CallStatement& call, const std::string& paragraph);
    // evidence_missing says that the callee as a whole is unknown; `gaps` holds the messages about
    // single parameters that a known callee doesn't have.
    void call_boundary(std::string_view category, const std::string& key, std::vector<CallArg> args,
                       std::string_view signature, bool evidence_missing, std::vector<std::string> gaps,
                       bool on_exception, const std::string& paragraph, std::int64_t line);
    void dli_call(const st::CallStatement& call, const std::string& interface, const std::string& paragraph);
    void dli_boundary(const std::string& key, std::optional<std::string> code, std::string_view io_area,
                      const std::string& paragraph, std::int64_t line);
    void sql(const models::sql::ExecSQLStatement& sql, const std::string& paragraph);
    void cics(const ExecCicsStatement& cics, const std::string& paragraph);
    // DELETE and START of a file.
    void file_status_only(std::string_view category, const std::optional<std::string>& name,
                          const std::optional<st::StatementList>& invalid_key, const std::string& paragraph,
                          std::int64_t line);
    // WRITE and REWRITE of a record: keyed by the record's file.
    void record_output(std::string_view category, const std::optional<std::string>& record,
                       const std::optional<st::StatementList>& invalid_key, const std::string& paragraph,
                       std::int64_t line);
    void note_cursor(const ASTNode& node);
    // For statements that get no boundary: the message goes to the report's own list.
    void report_problem(const ASTNode& node, std::string_view statement, std::string_view problem);
    void finish();

    const models::CobolProgram& ast_;
    ProgramLayoutIndex& index_;
    const BoundaryInventoryAnalyzer::CalleeIndexes& callee_indexes_;
    const BoundaryInventoryAnalyzer::CalleeAsts& callee_asts_;
    // Must be filled by the first walk before linkage asks it for a direction.
    LinkageUses uses_;

    BoundaryReport report_;
    // Parallel to report_.boundaries; `boundary` is the place where both grow.
    std::vector<Extra> extras_;
    // Maps the identity of a boundary to its index.
    std::unordered_map<std::string, std::size_t> ids_;
    // A buffer for building identities, kept as a member to reuse its memory.
    std::string id_;
    std::unordered_map<std::string, Resolution> resolutions_;
    std::unordered_map<std::string, std::string> record_files_;  // upper-cased FD record -> file
    // A cursor that was declared without a table is present with an empty text, which `sql` tells
    // apart from a cursor that was not declared.
    std::unordered_map<std::string, std::string> cursor_tables_;  // upper-cased cursor -> table
    // A null entry records that a program was looked for and has no tree.
    std::unordered_map<std::string, std::unique_ptr<CalleeUses>> callees_;
    // Owns the indexes that `callee` has to build itself; those handed in stay with their owner.
    std::vector<std::unique_ptr<ProgramLayoutIndex>> built_indexes_;
    // Has no value until the first DL/I call needs it, so programs without such calls skip the
    // analysis.
    std::optional<std::unordered_map<std::uint64_t, IMSDLICall>> dli_calls_;
};

// Two statements with the same category, key, direction and signature share one boundary. A file
// read in two paragraphs therefore appears once, with the paragraph and line of the first READ.
std::size_t Inventory::boundary(std::string_view category, std::string key, std::string_view direction,
                                const std::string& paragraph, std::int64_t line, std::string_view signature) {
    id_.clear();
    // The separator keeps the parts apart; without it, category "AB" with key "C" would look like
    // "A" with "BC".
    id_.append(category).push_back('\x1f');
    id_.append(key).push_back('\x1f');
    id_.append(direction).push_back('\x1f');
    id_.append(signature);
    // The current size is the index that the new boundary will get, so it must be taken before the
    // push below.
    auto [it, added] = ids_.try_emplace(id_, report_.boundaries.size());
    if (!added) return it->second;
    Boundary b;
    // The key is moved away here, which is possible because the identity was already built from
    // it.
    b.ref = BoundaryRef{std::string(category), std::move(key), paragraph, line};
    b.direction = std::string(direction);
    report_.boundaries.push_back(std::move(b));
    // Keeps extras_ as long as the list of boundaries. Without it the index returned would point
    // past its end.
    extras_.emplace_back();
    return it->second;
}

// The message starts with the category and key, as in "SQL UNKNOWN: no table named", so it can be
// read outside its boundary. A repeated message is added once.
void Inventory::add_problem(std::size_t b, std::string_view problem) {
    Boundary& boundary = report_.boundaries[b];
    std::string text = boundary.ref.category + " " + boundary.ref.key + ": " + std::string(problem);
    if (extras_[b].problems.insert(text).second) boundary.unresolved.push_back(std::move(text));
}

void Inventory::add_handler(std::size_t b, std::string_view handler) {
    auto& handlers = report_.boundaries[b].handlers;
    // The handler lists hold a few words at most, so a linear search is enough to keep out
    // duplicates.
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) handlers.emplace_back(handler);
}

void Inventory::add_record(std::size_t b, const std::string& name) {
    if (extras_[b].names.insert(name).second) report_.boundaries[b].record_names.push_back(name);
}

// Called again for each statement on the file; the first status field found stays. An empty field
// name counts as none.
void Inventory::set_status(std::size_t b, const std::string& file) {
    Boundary& boundary = report_.boundaries[b];
    if (boundary.status_field) return;
    if (const records::FileFacts* facts = index_.file_facts(file))
        if (facts->file_status_field && !facts->file_status_field->empty())
            boundary.status_field = facts->file_status_field;
}

// Turns an operand into the names to report. The outcome is one qualified field, one whole record,
// the distinct fields under a group, or the text itself with a problem. Results are kept by name,
// failures included.
const Inventory::Resolution& Inventory::resolve(std::string_view text) {
    // Subscripts are cut off before the lookup, so WS-TAB(1) and WS-TAB(2) share one entry.
    const std::string_view head = head_of(text);
    std::string key = platform::upper(head);
    auto it = resolutions_.find(key);
    if (it != resolutions_.end()) return it->second;
    Resolution r;
    const std::optional<records::SplitName> split = records::_split_name(head);
    std::vector<const records::ResolvedField*> fields;
    if (split) fields = index_.fields_under(head);
    // The list of ambiguous names is asked only if the index gave no field. A plain name is looked
    // up by its base, a qualified one by its full text.
    const std::vector<std::string>* candidates =
        fields.empty() && split
            ? index_.ambiguities.find(split->qualifiers.empty() ? split->base : std::string(split->text))
            : nullptr;
    if (candidates && candidates->size() == 1) {
        // The occurrences of one table field: one path, one qualified name.
        r.names.push_back(candidates->front());
    } else if (fields.empty()) {
        // The name is kept as written, so the boundary still shows which operand was meant, and
        // the problem tells whether it was ambiguous or unknown.
        r.names.emplace_back(head);
        r.problem = std::string(head) + (candidates ? " is ambiguous in the layout index" : " not found in the layout index");
    } else {
        const models::CobolDataItem* record = &fields.front()->record();
        // Fields from more than one record rule out the short answer with the record's name
        // further down.
        bool one_record = true;
        for (const records::ResolvedField* f : fields) one_record = one_record && &f->record() == record;
        // A single field under the name isn't proof enough, as a group may hold just one field.
        // The field's own name has to match too.
        if (fields.size() == 1 && platform::upper(fields.front()->description().name) == split->base) {
            r.names.push_back(fields.front()->description().qualified_name());
        } else if (one_record && split->qualifiers.empty() && platform::upper(record->name) == split->base) {
            // The name is that of the record itself, so the record stands for all its fields.
            // Asking for CUST-REC gives CUST-REC and not a list of what it contains.
            r.names.push_back(record->name);
        } else {
            // A group inside a record, or a name that covers several records, is spelled out field
            // by field. Names that turn up twice are listed once, in the order in which the index
            // gave the fields.
            std::unordered_set<std::string> seen;
            for (const records::ResolvedField* f : fields) {
                std::string q = f->description().qualified_name();
                if (seen.insert(q).second) r.names.push_back(std::move(q));
            }
        }
    }
    return resolutions_.emplace(std::move(key), std::move(r)).first->second;
}

void Inventory::add_names(std::size_t b, std::string_view text, bool only_resolving) {
    // Blank text names nothing and must not turn into a "not found" problem.
    if (platform::strip(text).empty()) return;
    const Resolution& r = resolve(text);
    if (!r.problem.empty()) {
        if (only_resolving) return;
        // There is no return after this: the unresolved name is also added to the records, in the
        // form in which it was written.
        add_problem(b, r.problem);
    }
    for (const std::string& name : r.names) add_record(b, name);
}

// Works out what a called program does with its parameters. The result is kept for each program
// name, so a program called from many places is analysed once. The pointer stays valid because the
// map holds the result on the heap.
const Inventory::CalleeUses* Inventory::callee(const std::string& key) {
    if (auto it = callees_.find(key); it != callees_.end()) return it->second.get();
    const CalleeUses* found = nullptr;
    auto tree = callee_asts_.find(key);
    if (tree != callee_asts_.end() && tree->second) {
        const models::CobolProgram& program = *tree->second;
        ProgramLayoutIndex* index = nullptr;
        if (auto i = callee_indexes_.find(key); i != callee_indexes_.end()) index = i->second;
        // The caller may have passed no index, or a null one. An index is then built from the
        // callee's tree and owned by this object.
        if (!index) {
            built_indexes_.push_back(std::make_unique<ProgramLayoutIndex>(ProgramLayoutIndex::build(program)));
            index = built_indexes_.back().get();
        }
        // The callee gets the same analysis as the program itself, but over its own LINKAGE
        // records.
        LinkageUses uses(*index);
        uses.note_program(program);
        auto c = std::make_unique<CalleeUses>();
        if (const models::CobolDivision* procedure = program.procedure_division())
            for (const models::UsingParameter& p : procedure->using_parameters) {
                // Name and use are pushed as a pair, which keeps the two vectors the same length;
                // `call` indexes both with one position.
                c->params.push_back(p.name);
                c->uses.push_back(uses.use_of(p.name));
            }
        // CICS hands the passed area to a program under the name DFHCOMMAREA. If the callee has no
        // such LINKAGE record, its first USING item takes the role, and the use of that item may
        // itself be unknown.
        c->commarea_use = uses.use_of("DFHCOMMAREA");
        if (c->commarea_use) {
            c->commarea = "DFHCOMMAREA";
        } else if (!c->params.empty()) {
            c->commarea = c->params.front();
            c->commarea_use = c->uses.front();
        }
        found = c.get();
        callees_.emplace(key, std::move(c));
        return found;
    }
    // Remembers the failure as a null entry, so that the next call to this program needs no new
    // search.
    callees_.emplace(key, nullptr);
    return nullptr;
}

void Inventory::report_problem(const ASTNode& node, std::string_view statement, std::string_view problem) {
    report_.unresolved.push_back(std::string(statement) + " at line " + std::to_string(line_of(node)) + ": " +
                                 std::string(problem));
}

// Makes the boundary for one USING item of the division or of an ENTRY. The direction is that of
// this program, so it is the mirror of use_direction: an item it writes goes out to the caller.
void Inventory::linkage(const std::string& name, const std::string& paragraph, std::int64_t line) {
    const std::optional<NameUse> use = uses_.use_of(name);
    // In is also the answer for an item that isn't used, or that matches no LINKAGE record.
    std::string_view direction = kDirectionIn;
    if (use && use->written) direction = use->read ? kDirectionBidirectional : kDirectionOut;
    const std::size_t b = boundary("LINKAGE", key_of(name), direction, paragraph, line);
    add_names(b, name);
}

void Inventory::call_boundary(std::string_view category, const std::string& key, std::vector<CallArg> args,
                              std::string_view signature, bool evidence_missing, std::vector<std::string> gaps,
                              bool on_exception, const std::string& paragraph, std::int64_t line) {
    // all_in starts as false without arguments, and all_out stays true, so a call that passes
    // nothing gets the direction out. One argument in and one out make neither true and give
    // bidirectional.
    bool all_in = !args.empty(), all_out = true;
    for (const CallArg& a : args) {
        all_in = all_in && a.direction == kDirectionIn;
        all_out = all_out && a.direction == kDirectionOut;
    }
    const std::string_view direction = all_in ? kDirectionIn : all_out ? kDirectionOut : kDirectionBidirectional;
    const std::size_t b = boundary(category, key, direction, paragraph, line, signature);
    // The arguments are stored by the first call with this signature. A repeated call lands on the
    // same boundary and leaves them alone.
    if (report_.boundaries[b].call_args.empty()) {
        // Just the arguments that can bring data back add their records; data that merely goes out
        // shows in the argument list. This must come before the move below, which empties `args`.
        for (const CallArg& a : args)
            if (a.direction != kDirectionOut) add_names(b, a.name);
        report_.boundaries[b].call_args = std::move(args);
    }
    if (on_exception) add_handler(b, "ON_EXCEPTION");
    // Reported once for the boundary, however many arguments are affected.
    if (evidence_missing)
        add_problem(b, category == "DYNCALL"
                           ? "dynamic target; argument directions inferred from passing modes"
                           : "callee source not found; argument directions inferred from passing modes");
    for (const std::string& gap : gaps) add_problem(b, gap);
}

// Finds a direction for each argument of a CALL. BY CONTENT and BY VALUE settle it on their own;
// BY REFERENCE needs the callee's code, and where that is missing the argument is taken as
// bidirectional.
void Inventory::call(const st::CallStatement& call, const std::string& paragraph) {
    if (!call.called_program) return;
    const std::string key = key_of(*call.called_program);
    // Calls to a DL/I interface move segments and not parameters, so they are handled apart.
    if (!call.is_dynamic && among(kDliInterfaces, key)) {
        dli_call(call, key, paragraph);
        return;
    }
    const std::string_view category = call.is_dynamic ? "DYNCALL" : "CALL";
    // A dynamic target is the name of a data item that holds the program name, so there is no
    // callee to look up.
    const CalleeUses* evidence = call.is_dynamic ? nullptr : callee(key);
    std::vector<CallArg> args;
    std::vector<std::string> gaps;
    std::string signature;
    bool evidence_missing = false;
    // Counts the literals too, since they take up a place in the callee's parameter list. It must
    // therefore go up before names_no_item skips an argument.
    std::size_t position = 0;
    for (const st::CallParameter& p : call.using_parameters) {
        ++position;
        const std::string mode = p.passing_mode ? *p.passing_mode : "REFERENCE";
        // Literals go into the signature as well, so CALL 'SUB1' USING 'A' REC and the same call
        // with 'B' stay two boundaries. The control characters keep names and modes apart.
        signature += platform::upper(p.name);
        signature += '\x1e';
        signature += mode;
        signature += '\x1d';
        if (names_no_item(p.name)) continue;
        CallArg arg{std::string(platform::strip(p.name)), "", ""};
        if (!by_reference(p)) {
            arg.direction = kDirectionOut;
            arg.provenance = "BY " + mode;
        } else if (!evidence) {
            arg.direction = kDirectionBidirectional;
            arg.provenance = "BY REFERENCE; no callee source";
            evidence_missing = true;
        } else if (position > evidence->params.size() || !evidence->uses[position - 1]) {
            arg.direction = kDirectionBidirectional;
            arg.provenance = "BY REFERENCE; callee " + key + " has no parameter " + std::to_string(position);
            // Cuts off the 14 characters of "BY REFERENCE; ". What remains reads, for example,
            // "callee SUB1 has no parameter 3; argument direction inferred from its passing mode".
            gaps.push_back(arg.provenance.substr(14) + "; argument direction inferred from its passing mode");
        } else {
            const NameUse& use = *evidence->uses[position - 1];
            arg.direction = std::string(use_direction(use));
            arg.provenance = "BY REFERENCE; callee " + key + " " + use_text(use) + " " + evidence->params[position - 1];
        }
        args.push_back(std::move(arg));
    }
    // RETURNING is preferred, and GIVING is used when it is absent. The item receives the result,
    // so its direction is in.
    const std::optional<std::string>& returning = call.returning_parameter ? call.returning_parameter
                                                                           : call.giving_parameter;
    if (returning && !names_no_item(*returning)) {
        args.push_back({std::string(platform::strip(*returning)), std::string(kDirectionIn), "RETURNING"});
        signature += "\x1cRETURNING\x1e" + platform::upper(*returning);
    }
    // A clause that is present but holds no statements isn't counted as a handler.
    auto has = [&](st::Clause c) { return call.has_clause(c) && !call.clause(c).empty(); };
    // ON EXCEPTION and ON OVERFLOW both end up as the one handler name ON_EXCEPTION.
    const bool on_exception = has(st::Clause::on_exception) || has(st::Clause::on_overflow);
    call_boundary(category, key, std::move(args), signature, evidence_missing, std::move(gaps), on_exception,
                  paragraph, line_of(call));
}

// Used by CALLs to a DL/I interface and by EXEC IMS blocks alike. Out is the starting direction,
// and a problem explains it where the code doesn't settle the matter.
void Inventory::dli_boundary(const std::string& key, std::optional<std::string> code, std::string_view io_area,
                             const std::string& paragraph, std::int64_t line) {
    std::string_view direction = kDirectionOut;
    std::string problem;
    if (!code || code->empty()) {
        problem = "function code unknown; treated as output";
    } else if (code->find('/') != std::string::npos) {
        problem = "function code one of " + *code + "; treated as output";
    } else if (among(kDliInCodes, *code)) {
        direction = kDirectionIn;
    } else if (!among(kDliOutCodes, *code)) {
        problem = "function code " + *code + " moves no segment; treated as output";
    }
    const std::size_t b = boundary("DLI", key, direction, paragraph, line);
    // The I/O area's records are added for both directions; an empty area names nothing.
    if (!io_area.empty()) add_names(b, io_area);
    if (!problem.empty()) add_problem(b, problem);
}

void Inventory::dli_call(const st::CallStatement& call, const std::string& interface, const std::string& paragraph) {
    // The DL/I analysis covers the whole program, so it runs once, at the first such call, and its
    // results are kept by location.
    if (!dli_calls_) {
        dli_calls_.emplace();
        IMSSegmentAnalyzer analyzer;
        for (IMSDLICall& c : analyzer.analyze(ast_))
            if (c.location)
                dli_calls_->emplace(static_cast<std::uint64_t>(c.location->line) << 20 |
                                        static_cast<std::uint64_t>(c.location->column & 0xFFFFF),
                                    std::move(c));
    }
    const IMSDLICall* record = nullptr;
    // Looks up this call with a key built in the same way as above. If the two formulas differed,
    // the lookup would fail and the fallback below would be used.
    if (call.location)
        if (auto it = dli_calls_->find(static_cast<std::uint64_t>(call.location->line) << 20 |
                                       static_cast<std::uint64_t>(call.location->column & 0xFFFFF));
            it != dli_calls_->end())
            record = &it->second;
    std::optional<std::string> code;
    std::string pcb, io_area;
    if (record) {
        code = record->function_code;
        if (record->pcb_name) pcb = *record->pcb_name;
        if (record->io_area_name) io_area = *record->io_area_name;
    } else {
        // Without a result from the analysis, the positions of the arguments are used: the second
        // is the PCB and the third the I/O area. The code stays empty, so the boundary gets the
        // problem "function code unknown".
        const auto& using_items = call.using_parameters;
        if (using_items.size() > 1) pcb = using_items[1].name;
        if (using_items.size() > 2) io_area = using_items[2].name;
    }
    // The PCB is the key if it is known; otherwise the name of the interface is.
    dli_boundary(pcb.empty() ? interface : key_of(pcb), code, io_area, paragraph, line_of(call));
}

// Static statements that move data between the program and a table get a boundary. FETCH and
// SELECT INTO count as in; INSERT, UPDATE and DELETE as out. Dynamic SQL is reported as a problem.
void Inventory::sql(const models::sql::ExecSQLStatement& sql, const std::string& paragraph) {
    namespace sq = models::sql;
    // Declaring a cursor moves no data. Its table was already stored by note_cursor in the first
    // walk.
    if (dynamic_cast<const sq::DeclareCursorStatement*>(&sql)) return;
    const std::string& type = sql.sql_type();
    if (dynamic_cast<const sq::DynamicSQLStatement*>(&sql) || type == sq::SQLStatementType::PREPARE ||
        type == sq::SQLStatementType::EXECUTE) {
        std::string_view verb = platform::strip(sql.sql_text);
        // Keeps the first word of the statement. A text of one word has no blank, and the min
        // turns "not found" into the full length.
        verb = verb.substr(0, std::min(verb.find_first_of(" \t\r\n"), verb.size()));
        report_problem(sql, "EXEC SQL " + platform::upper(verb), "dynamic SQL not inventoried");
        return;
    }
    const std::int64_t line = line_of(sql);
    if (type == sq::SQLStatementType::FETCH || dynamic_cast<const sq::FetchStatement*>(&sql)) {
        if (sql.into_variables.empty()) return;
        // A FETCH names a cursor and no table, so the table comes from the cursor's declaration.
        // Both sides fold the name to upper case.
        const std::string cursor = sql.cursor_name ? platform::upper(*sql.cursor_name) : std::string();
        auto it = cursor_tables_.find(cursor);
        // Three cases: a declared cursor with a table gives the table as key; a declared one
        // without a table and an undeclared one both use the cursor's name, each with its own
        // problem text.
        const bool known = it != cursor_tables_.end() && !it->second.empty();
        const std::size_t b = boundary("SQL", known ? it->second : cursor, kDirectionIn, paragraph, line);
        if (it == cursor_tables_.end())
            add_problem(b, "cursor has no DECLARE CURSOR; table unknown");
        else if (!known)
            add_problem(b, "cursor's SELECT names no table");
        for (const std::string& v : sql.into_variables) add_names(b, v);
        return;
    }
    const bool select = type == sq::SQLStatementType::SELECT;
    const bool change = type == sq::SQLStatementType::INSERT || type == sq::SQLStatementType::UPDATE ||
                        type == sq::SQLStatementType::DELETE;
    // A SELECT without INTO hands nothing to the program, and other statement types such as COMMIT
    // move no data.
    if ((!select || sql.into_variables.empty()) && !change) return;
    // The first table named is the key, also when the statement names several.
    const std::string table = sql.tables.empty() ? std::string("UNKNOWN") : platform::upper(sql.tables.front());
    const std::size_t b = boundary("SQL", table, select ? kDirectionIn : kDirectionOut, paragraph, line);
    if (sql.tables.empty()) add_problem(b, "no table named");
    if (select) {
        for (const std::string& v : sql.into_variables) add_names(b, v);
        return;
    }
    // Null indicators tell whether a value is null and carry no record data, so they are kept out
    // of the record names.
    for (const std::string& v : sql.host_variables)
        if (std::find(sql.null_indicators.begin(), sql.null_indicators.end(), v) == sql.null_indicators.end())
            add_names(b, v);
}

// File and terminal commands give a CICS boundary. LINK and XCTL are treated like a CALL with the
// COMMAREA as the one argument, and the remaining commands are reported as not inventoried.
void Inventory::cics(const ExecCicsStatement& cics, const std::string& paragraph) {
    const std::string& command = cics.cics_command;
    const std::int64_t line = line_of(cics);
    // The first keyword with a value wins, so FILE goes before DATASET.
    auto key_from = [&](std::initializer_list<std::string_view> keywords, std::string_view fallback) {
        for (std::string_view k : keywords)
            if (const std::string* v = cics_option(cics, k)) return key_of(*v);
        return std::string(fallback);
    };
    const bool file_in = command == "READ" || command == "READNEXT" || command == "READPREV";
    const bool file_out = command == "WRITE" || command == "REWRITE";
    if (file_in || file_out || command == "RECEIVE" || command == "SEND") {
        const bool in = file_in || command == "RECEIVE";
        // File commands are keyed by the file, RECEIVE and SEND by the map. One without a MAP
        // option is keyed as TERMINAL, which is a normal case and no problem.
        const std::string key = (file_in || file_out) ? key_from({"FILE", "DATASET"}, "UNKNOWN")
                                                      : key_from({"MAP"}, "TERMINAL");
        const std::size_t b = boundary("CICS", key, in ? kDirectionIn : kDirectionOut, paragraph, line);
        if (key == "UNKNOWN") add_problem(b, "no FILE or DATASET named");
        // INTO names the area that is filled, FROM the one that is sent.
        if (const std::string* item = cics_option(cics, in ? "INTO" : "FROM")) add_names(b, *item);
        return;
    }
    if (command == "LINK" || command == "XCTL") {
        const std::string* program = cics_option(cics, "PROGRAM");
        // Without a program name there is no key for a boundary, so the problem goes to the
        // report.
        if (!program) {
            report_problem(cics, "EXEC CICS " + command, "no PROGRAM named");
            return;
        }
        const std::string_view written = platform::strip(*program);
        // A quoted PROGRAM value is a fixed target; anything else is taken as a data item whose
        // content isn't known here.
        const bool literal = !written.empty() && (written.front() == '\'' || written.front() == '"');
        const std::string_view category = literal ? "CALL" : "DYNCALL";
        const std::string key = key_of(written);
        std::vector<CallArg> args;
        std::vector<std::string> gaps;
        std::string signature = "COMMAREA";
        bool evidence_missing = false;
        if (const std::string* commarea = cics_option(cics, "COMMAREA")) {
            CallArg arg{std::string(platform::strip(*commarea)), "", ""};
            signature += '\x1e' + platform::upper(arg.name);
            // Evidence is sought for a LINK to a fixed target alone. For XCTL the callee's code
            // doesn't matter, because control doesn't come back and neither can data.
            const CalleeUses* evidence = literal && command == "LINK" ? callee(key) : nullptr;
            if (command == "XCTL") {
                arg.direction = kDirectionOut;
                arg.provenance = "XCTL; control does not return";
            } else if (!evidence) {
                arg.direction = kDirectionBidirectional;
                arg.provenance = "BY REFERENCE; no callee source";
                // Not set for XCTL, so a transfer to a dynamic target draws no problem about
                // inferred directions.
                evidence_missing = true;
            } else if (!evidence->commarea_use) {
                arg.direction = kDirectionBidirectional;
                arg.provenance = "BY REFERENCE; callee " + key + " has no parameter 1";
                // Drops the 14 characters of "BY REFERENCE; " from the provenance, as for the
                // arguments of a CALL.
                gaps.push_back(arg.provenance.substr(14) + "; argument direction inferred from its passing mode");
            } else {
                arg.direction = std::string(use_direction(*evidence->commarea_use));
                arg.provenance =
                    "BY REFERENCE; callee " + key + " " + use_text(*evidence->commarea_use) + " " + evidence->commarea;
            }
            args.push_back(std::move(arg));
        }
        call_boundary(category, key, std::move(args), signature, evidence_missing, std::move(gaps), false,
                      paragraph, line);
        return;
    }
    report_problem(cics, "EXEC CICS " + command, "not inventoried");
}

// May be given any node; one that declares no named cursor is ignored. The first declaration of a
// name is kept, and a cursor whose SELECT names no table is stored with an empty text.
void Inventory::note_cursor(const ASTNode& node) {
    const auto* declare = dynamic_cast<const models::sql::DeclareCursorStatement*>(&node);
    if (!declare || !declare->cursor_name) return;
    cursor_tables_.try_emplace(platform::upper(*declare->cursor_name),
                               declare->tables.empty() ? std::string() : platform::upper(declare->tables.front()));
}

// Turns one node into boundaries in the second walk. Kinds without a case add nothing to the
// report.
void Inventory::visit(const std::string& paragraph, const ASTNode& node, Kind kind) {
    const std::int64_t line = line_of(node);
    switch (kind) {
        case Kind::cics: cics(as<ExecCicsStatement>(node), paragraph); break;
        case Kind::ims: {
            const auto& ims = as<ExecImsStatement>(node);
            const std::string& code = ims.ims_call_type;
            // Decides which option holds the I/O area: INTO for codes that retrieve, FROM for the
            // others.
            const bool in = among(kDliInCodes, code);
            // The key falls back from the segment to the PCB and then to the word DLI. An UNKNOWN
            // call type is replaced by the command text, which lets the problem message name the
            // command.
            std::string_view key = ims_option(ims, "SEGMENT");
            if (key.empty()) key = ims_option(ims, "PCB");
            dli_boundary(key.empty() ? std::string("DLI") : key_of(key),
                         code == "UNKNOWN" ? std::optional<std::string>(ims.ims_command) : code,
                         ims_option(ims, in ? "INTO" : "FROM"), paragraph, line);
            break;
        }
        case Kind::read: {
            const auto& s = as<st::IOReadStatement>(node);
            if (!s.file_name) return;
            std::string file = key_of(*s.file_name);
            const std::size_t b = boundary("READ", file, kDirectionIn, paragraph, line);
            // Kept for `finish`, which looks up the records of the file after the walk.
            extras_[b].file = file;
            if (s.into_target)
                add_names(b, *s.into_target);
            else
                extras_[b].every_read_into = false;
            if (auto at_end = s.at_end_clause(); at_end && !at_end->empty()) add_handler(b, "AT_END");
            if (auto invalid = s.invalid_key_clause(); invalid && !invalid->empty()) add_handler(b, "INVALID_KEY");
            set_status(b, file);
            break;
        }
        case Kind::write: {
            const auto& s = as<st::IOWriteStatement>(node);
            record_output("WRITE", s.record_name, s.invalid_key_clause(), paragraph, line);
            break;
        }
        case Kind::rewrite: {
            const auto& s = as<st::IORewriteStatement>(node);
            record_output("REWRITE", s.record_name, s.invalid_key_clause(), paragraph, line);
            break;
        }
        case Kind::open:
            for (const std::string& f : as<st::IOOpenStatement>(node).file_names) {
                std::string file = key_of(f);
                // Each file of the OPEN gets its own boundary. It moves no data, so its direction
                // is status only.
                set_status(boundary("OPEN", file, kDirectionStatusOnly, paragraph, line), file);
            }
            break;
        case Kind::delete_file: {
            const auto& s = as<st::IODeleteStatement>(node);
            file_status_only("DELETE", s.file_name, s.invalid_key_clause(), paragraph, line);
            break;
        }
        case Kind::start: {
            const auto& s = as<st::IOStartStatement>(node);
            file_status_only("START", s.file_name, s.invalid_key_clause(), paragraph, line);
            break;
        }
        case Kind::accept: {
            const auto& s = as<st::IOAcceptStatement>(node);
            if (!s.target) return;
            // The key leaves out subscripts, so ACCEPT TAB(1) and ACCEPT TAB(2) share one
            // boundary.
            add_names(boundary("ACCEPT", key_of(head_of(*s.target)), kDirectionIn, paragraph, line), *s.target);
            break;
        }
        case Kind::display: {
            const auto& s = as<st::DisplayStatement>(node);
            // Without an UPON device the output goes under the key SYSOUT, so all such DISPLAY
            // statements form one boundary.
            const std::size_t b = boundary("DISPLAY", s.output_device ? key_of(*s.output_device) : std::string("SYSOUT"),
                                           kDirectionOut, paragraph, line);
            for (const std::string& item : s.display_items)
                if (!names_no_item(item)) add_names(b, item, true);
            break;
        }
        case Kind::sql: sql(as<models::sql::ExecSQLStatement>(node), paragraph); break;
        case Kind::call: call(as<st::CallStatement>(node), paragraph); break;
        case Kind::entry:
            // An item that the division's USING phrase already gave with the same direction keeps
            // that boundary, since those are made before the walk.
            for (const std::string& p : as<st::EntryStatement>(node).using_parameters) linkage(p, paragraph, line);
            break;
        case Kind::sort: {
            const auto& s = as<st::SortStatement>(node);
            // A SORT with neither USING nor GIVING files gets no message here; its input and
            // output run through procedures, whose statements the walk visits.
            if (!s.using_files.empty() || !s.giving_files.empty())
                report_problem(node, "SORT", "USING and GIVING files not inventoried");
            break;
        }
        case Kind::merge: {
            const auto& s = as<st::MergeStatement>(node);
            if (!s.using_files.empty() || !s.giving_files.empty())
                report_problem(node, "MERGE", "USING and GIVING files not inventoried");
            break;
        }
        default: break;
    }
}

// These statements pass no record to or from the program, so just the handler and the status field
// are noted.
void Inventory::file_status_only(std::string_view category, const std::optional<std::string>& name,
                                 const std::optional<st::StatementList>& invalid_key, const std::string& paragraph,
                                 std::int64_t line) {
    if (!name) return;
    std::string file = key_of(*name);
    const std::size_t b = boundary(category, file, kDirectionStatusOnly, paragraph, line);
    if (invalid_key && !invalid_key->empty()) add_handler(b, "INVALID_KEY");
    set_status(b, file);
}

// WRITE names a record and not a file, so the file has to be found from the record: first through
// a qualifier, then through the map that `run` filled. If neither helps, the record name is the
// key and a problem is added.
void Inventory::record_output(std::string_view category, const std::optional<std::string>& record,
                              const std::optional<st::StatementList>& invalid_key, const std::string& paragraph,
                              std::int64_t line) {
    if (!record) return;
    const std::string_view head = head_of(*record);
    const std::optional<records::SplitName> split = records::_split_name(head);
    if (!split) return;
    // REC OF FILE names the file itself.
    std::string file;
    const models::CobolDataItem* fd_record = nullptr;
    // The single qualifier counts as a file only if the index knows it as one and it holds a
    // record of this name; otherwise the search goes on below.
    if (split->qualifiers.size() == 1 && index_.file_facts(split->qualifiers.front()))
        for (const models::CobolDataItem* r : index_.records_for_file(split->qualifiers.front()))
            if (r && platform::upper(r->name) == split->base) {
                file = split->qualifiers.front();
                fd_record = r;
                break;
            }
    if (file.empty())
        if (auto it = record_files_.find(platform::upper(head)); it != record_files_.end()) file = it->second;
    const std::size_t b = boundary(category, file.empty() ? key_of(head) : file, kDirectionOut, paragraph, line);
    if (file.empty()) add_problem(b, "record belongs to no FD");
    // The record was already found under its file, so its name is added directly and the layout
    // index isn't asked.
    if (fd_record)
        add_record(b, fd_record->name);
    else
        add_names(b, *record);
    if (invalid_key && !invalid_key->empty()) add_handler(b, "INVALID_KEY");
    if (!file.empty()) set_status(b, file);
}

// Adds the FD records for files with at least one READ without INTO, since the data then stays in
// the file's record area. It must run after the second walk, as a later READ can still change the
// flag.
void Inventory::finish() {
    for (std::size_t b = 0; b < report_.boundaries.size(); ++b) {
        if (report_.boundaries[b].ref.category != "READ" || extras_[b].every_read_into) continue;
        const auto records = index_.records_for_file(extras_[b].file);
        // The loop below then adds nothing, so the problem explains why the boundary lacks the
        // file's own record.
        if (records.empty()) add_problem(b, "no FD record for the file");
        for (const models::CobolDataItem* r : records)
            if (r) add_record(b, r->name);
    }
}

// Fills the lookup tables, takes the facts walk, then the walk that makes the boundaries, and ends
// with `finish`. The report lists the USING items of the division first and the rest in walk
// order.
BoundaryReport Inventory::run() {
    const models::CobolDivision* procedure = ast_.procedure_division();
    // Without a PROCEDURE DIVISION there are no statements, and the report is empty.
    if (!procedure) return {};
    // If two files have a record of the same name, the first one met keeps it; a WRITE can still
    // choose the other by qualifying the record with its file.
    for (const auto& [file, facts] : index_._file_facts())
        for (const std::string& record : facts.record_names) record_files_.try_emplace(platform::upper(record), file);
    // Cursors can also be declared in the DATA DIVISION. Just the direct children of its sections
    // are looked at.
    if (const models::CobolDivision* data = ast_.data_division())
        for (const auto& [name, section] : data->section_map())
            if (section)
                for (const auto& child : section->children())
                    if (child) note_cursor(*child);
    // This walk must be finished before the next one starts. A FETCH can stand before the text
    // that declares its cursor, and the direction of a USING item depends on all the statements of
    // the program.
    walk_procedure(*procedure, [&](const std::string&, const ASTNode& node, Kind kind) {
        uses_.note(node);
        if (kind == Kind::sql) note_cursor(node);
    });
    const std::string head(kDivisionHead);
    // The items are placed under the division head and its line, as they belong to no paragraph.
    for (const models::UsingParameter& p : procedure->using_parameters) linkage(p.name, head, line_of(*procedure));
    walk_procedure(*procedure,
                   [&](const std::string& paragraph, const ASTNode& node, Kind kind) { visit(paragraph, node, kind); });
    finish();
    // The report is a member, so without std::move it would be copied. The object is spent after
    // this.
    return std::move(report_);
}

}  // namespace

// Uses a fresh Inventory for each program, so no cache or boundary carries over from one analysis
// to the next. The arguments need to live just for the length of this call.
BoundaryReport BoundaryInventoryAnalyzer::analyze(const models::CobolProgram& ast, ProgramLayoutIndex& index,
                                                  const CalleeIndexes& callee_indexes, const CalleeAsts& callee_asts) {
    return Inventory(ast, index, callee_indexes, callee_asts).run();
}

}  // namespace trellan::analysis
