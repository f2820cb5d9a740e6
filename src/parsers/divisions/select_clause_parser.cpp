/*
 * Reads one SELECT entry from the token stream into a JSON object and, in a second step, builds
 * the syntax tree node from that object. The entry parser takes the file name, then hands the
 * stream to one clause method after another, chosen by the next word, until a period or the start
 * of something else. Each clause method stores what it finds under fixed keys, and the node
 * builder looks up the same keys, so a key renamed on one side silently loses its clause. A
 * repeated clause overwrites the earlier value, except that alternate keys are gathered in a list.
 */
#include "parsers/divisions/select_clause_parser.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "parsers/divisions/base.h"
#include "platform/text.h"

namespace trellan::parsers::divisions {

using parsers::framework::ITokenStream;
using lexer::Token;
using lexer::TokenType;
using models::SourceLocation;
using models::statements::SelectStatement;
using platform::Json;

namespace {

// The words that begin a clause (FILE, ORGANIZATION and IS may be left
// out: STATUS IS X, a bare SEQUENTIAL or INDEXED), and those that end the
// entry.
constexpr std::array<std::string_view, 20> kClauseKeywords = {
    "ASSIGN",   "ORGANIZATION", "ACCESS",     "RECORD",  "RELATIVE", "FILE",          "ALTERNATE",
    "PADDING",  "RESERVE",      "SHARING",    "LOCK",    "PASSWORD", "STATUS",        "SEQUENTIAL",
    "INDEXED",  "SELECT",       "CONFIGURATION", "DATA", "PROCEDURE", "I-O-CONTROL"};

// Device names that may open an ASSIGN clause; such a first word is stored as the device as well
// as in the assignment text.
constexpr std::array<std::string_view, 10> kDeviceWords = {"DISK",  "TAPE",  "PRINTER", "DISPLAY",  "KEYBOARD",
                                                           "CONSOLE", "SYSIN", "SYSOUT", "SYSPRINT", "SYSPUNCH"};

// Exact comparison, so the word must already be upper-cased.
template <std::size_t N>
bool in(const std::array<std::string_view, N>& set, std::string_view w) {
    for (std::string_view s : set)
        if (s == w) return true;
    return false;
}

std::string upper_value(const Token& t) { return platform::upper(t.value); }

bool is_blank(const Token& t) { return platform::strip(t.value).empty(); }

bool is_period(const Token& t) { return t.value == "."; }

// A token no clause may take as its operand: the period that ends the entry,
// or a word that starts the next entry, a paragraph, a section or a division.
bool is_entry_end(const ITokenStream& stream) {
    // Running out of tokens counts as the end too, so callers need no separate test before they
    // refuse an operand.
    const Token* t = stream.peek(0);
    if (!t) return true;
    if (is_period(*t)) return true;
    if (is_division_header_token(*t)) return true;
    // The stop words end an entry by their text alone, wherever they stand; the two look-ahead
    // tests cover the other division headers and the end of the program.
    return is_select_entry_stop_word(upper_value(*t)) || at_division_boundary(stream) || at_end_program(stream);
}

// "Test for a word": consumes the next token when it is `word`; no blanks
// skipped.
bool test_word(ITokenStream& stream, std::string_view word) {
    // The word must stand directly at the front: a blank token before it makes the test fail and
    // stays in the stream. _try_consume_word is the variant that skips blanks first.
    const Token* t = stream.peek(0);
    if (t && upper_value(*t) == word) {
        stream.consume();
        return true;
    }
    return false;
}

void skip_one_blank(ITokenStream& stream) {
    const Token* t = stream.peek(0);
    if (t && is_blank(*t)) stream.consume();
}

// The next token as an operand, when it is one a clause may take (present,
// not blank, not the entry's end).
const Token* operand(const ITokenStream& stream) {
    // Does not refuse clause words such as ACCESS; a caller that must stop at them tests for that
    // itself, as the file status clause does for its second name.
    const Token* t = stream.peek(0);
    if (!t || is_blank(*t) || is_entry_end(stream)) return nullptr;
    return t;
}

// True when the first word after the next token (blanks skipped) is `word`.
bool next_word_is(const ITokenStream& stream, std::string_view word) {
    // Starts at 1 because the token at the front is the one being decided on. Nothing is consumed,
    // so the chosen clause method still finds its first word in place.
    for (std::size_t i = 1;; ++i) {
        const Token* t = stream.peek(i);
        if (!t) return false;
        if (is_blank(*t)) continue;
        return upper_value(*t) == word;
    }
}

bool is_set_text(const Json& v) { return v.is_string() && !v.get_ref<const std::string&>().empty(); }

}  // namespace

bool is_select_clause_keyword(std::string_view upper_word) { return in(kClauseKeywords, upper_word); }

// These words are in kClauseKeywords as well, so a word added here belongs there too if
// is_select_clause_keyword is to know it. Expects an upper-cased word.
bool is_select_entry_stop_word(std::string_view w) {
    return w == "SELECT" || w == "CONFIGURATION" || w == "DATA" || w == "PROCEDURE" || w == "I-O-CONTROL";
}

bool is_assign_device_word(std::string_view upper_word) { return in(kDeviceWords, upper_word); }

// Without a parser to report to, the message is dropped and parsing goes on as usual.
void SelectClauseParser::warn(std::string message) const {
    if (_parser) _parser->add_warning(std::move(message));
}

void SelectClauseParser::_skip_select_blanks(ITokenStream& stream) {
    while (!stream.is_empty()) {
        const Token* t = stream.peek(0);
        if (!t || !is_blank(*t)) return;
        stream.consume();
    }
}

// Takes at most one token, whichever of `words` it equals. Blanks at the front are consumed even
// when the result is false, so after a failed call the stream stands at the next real token.
bool SelectClauseParser::_try_consume_word(ITokenStream& stream, std::initializer_list<std::string_view> words) {
    _skip_select_blanks(stream);
    const Token* t = stream.peek(0);
    if (!t || t->value.empty()) return false;
    const std::string v = upper_value(*t);
    for (std::string_view w : words) {
        if (v == w) {
            stream.consume();
            return true;
        }
    }
    return false;
}

// Blank tokens and a null token give no warning. The file name comes from the entry read so far,
// with "?" in its place when none is stored.
void SelectClauseParser::_warn_dropped_select_token(const Token* token, const SelectEntry& select_data) const {
    if (!token) return;
    const std::string_view value = platform::strip(token->value);
    if (value.empty()) return;
    std::string where;
    if (token->location.line != 0) where = " at line " + token->location.line_text();
    std::string file_name = "?";
    if (auto it = select_data.data.find("file_name"); it != select_data.data.end() && it->is_string())
        file_name = it->get<std::string>();
    warn("Unparsed token '" + std::string(value) + "'" + where + " in SELECT " + file_name +
         " skipped: clause not fully supported; content dropped from the AST");
}

// When the first word is not accepted, nothing is consumed. Once it is accepted it stays consumed,
// so an empty result for a missing file name leaves the stream after SELECT and OPTIONAL, not
// where it began.
std::optional<SelectEntry> SelectClauseParser::parse_select_statement(ITokenStream& stream) const {
    const Token* head = stream.peek(0);
    if (!head) return std::nullopt;
    const std::string word = upper_value(*head);
    if (word != "SELECT" && !word.ends_with("ECT")) return std::nullopt;
    const SourceLocation location = head->location;
    stream.consume();
    _skip_select_blanks(stream);
    bool is_optional = false;
    if (const Token* t = stream.peek(0); t && upper_value(*t) == "OPTIONAL") {
        is_optional = true;
        stream.consume();
        _skip_select_blanks(stream);
    }
    // OPTIONAL is taken before this point, so SELECT OPTIONAL followed by a period also counts as
    // having no file name.
    const Token* name = stream.peek(0);
    if (!name) return std::nullopt;
    if (is_entry_end(stream)) {
        // SELECT with no file name: leave the period or the next header in
        // place rather than taking it as the name.
        warn("SELECT without a file name" +
             (location.line ? " at line " + location.line_text() : std::string()) + " skipped");
        return std::nullopt;
    }
    SelectEntry entry;
    entry.location = location;
    entry.data["type"] = "SELECT";
    entry.data["file_name"] = name->value;
    entry.data["is_optional"] = is_optional;
    entry.data["location"] = location.to_dict();
    // `name` points to a token of the stream, so its text is stored before the token is consumed.
    stream.consume();

    // Each pass consumes at least one token or leaves the loop, which is what makes it end. A new
    // clause method must therefore consume its leading word even when the rest of the clause is
    // unusable.
    while (!stream.is_empty()) {
        const Token* t = stream.peek(0);
        if (!t) break;
        if (is_blank(*t)) {
            stream.consume();
            continue;
        }
        // Tested before is_entry_end, which is true for a period as well: the closing period
        // belongs to this entry and is consumed, while any other end is left for the caller.
        if (is_period(*t)) {
            stream.consume();
            break;
        }
        if (is_entry_end(stream)) {
            // The period is missing: end the entry here so that the next
            // entry, paragraph, section or division is read as such.
            warn("SELECT " + entry.data["file_name"].get<std::string>() + " has no closing period before '" +
                 t->value + "'" + (t->location.line ? " at line " + t->location.line_text() : std::string()) +
                 "; entry ended there");
            break;
        }
        // The stream still stands at this word when a clause method is called, so each method
        // consumes it itself. Words a method leaves behind come back here and are either read as
        // another clause or reported as dropped.
        const std::string v = upper_value(*t);
        if (v == "ASSIGN") _parse_assign_clause(stream, entry);
        else if (v == "ORGANIZATION" || v == "SEQUENTIAL" || v == "INDEXED") _parse_organization_clause(stream, entry);
        else if (v == "LINE" && next_word_is(stream, "SEQUENTIAL")) _parse_organization_clause(stream, entry);
        else if (v == "ACCESS") _parse_access_mode_clause(stream, entry);
        else if (v == "RECORD") _parse_record_key_clause(stream, entry);
        // RELATIVE KEY IS k, or a bare RELATIVE (ORGANIZATION IS left out).
        else if (v == "RELATIVE" && !next_word_is(stream, "KEY") && !next_word_is(stream, "IS"))
            _parse_organization_clause(stream, entry);
        else if (v == "RELATIVE") _parse_relative_key_clause(stream, entry);
        else if (v == "FILE" || v == "STATUS") _parse_file_status_clause(stream, entry);
        else if (v == "ALTERNATE") _parse_alternate_key_clause(stream, entry);
        else if (v == "PADDING") _parse_padding_clause(stream, entry);
        else if (v == "RESERVE") _parse_reserve_clause(stream, entry);
        else if (v == "SHARING") _parse_sharing_clause(stream, entry);
        else if (v == "LOCK") _parse_lock_mode_clause(stream, entry);
        else if (v == "PASSWORD") _parse_password_clause(stream, entry);
        else {
            _warn_dropped_select_token(t, entry);
            stream.consume();
        }
    }
    return entry;
}

// ---------------------------------------------------------------------------
// Assignment, organisation, access and keys

void SelectClauseParser::_parse_assign_clause(ITokenStream& stream, SelectEntry& select_data) const {
    // Operands are collected up to the next clause word or the end of the entry and joined with
    // single blanks. For ASSIGN TO DISK "A.DAT" the parts are DISK and the quoted A.DAT, so
    // assign_to is DISK "A.DAT" and assign_device is DISK.
    stream.consume();
    test_word(stream, "TO");
    skip_one_blank(stream);
    std::vector<std::string> parts;
    while (!stream.is_empty()) {
        const Token* t = stream.peek(0);
        if (!t) break;
        if (is_blank(*t)) {
            stream.consume();
            continue;
        }
        const std::string u = upper_value(*t);
        if (u == "." || is_select_clause_keyword(u) || is_entry_end(stream)) break;
        // The quotes are put round the value of a literal so that the joined text still tells it
        // from a name.
        if (t->type == TokenType::STRING_LITERAL)
            parts.push_back("\"" + t->value + "\"");
        else
            parts.push_back(t->value);
        stream.consume();
    }
    // ASSIGN with no operand stores nothing, and parts.front() below needs at least one part.
    if (parts.empty()) return;
    select_data.data["assign_to"] = platform::join(parts, " ");
    const std::string first = platform::upper(parts.front());
    if (is_assign_device_word(first)) {
        select_data.data["assign_device"] = first;
        return;
    }
    // Names with a device prefix: UT-S-MASTER splits into UT, S and MASTER and gives the device
    // UT-S. With two pieces only, as in UT-MASTER, no device is stored and the name is found in
    // assign_to alone.
    const std::vector<std::string_view> pieces = platform::split(first, "-");
    if (pieces.size() >= 3 && (pieces[0] == "UT" || pieces[0] == "UR" || pieces[0] == "DA"))
        select_data.data["assign_device"] = std::string(pieces[0]) + "-" + std::string(pieces[1]);
}

void SelectClauseParser::_parse_organization_clause(ITokenStream& stream, SelectEntry& select_data) const {
    // ORGANIZATION [IS] is optional: the clause may begin with its value.
    if (test_word(stream, "ORGANIZATION")) {
        test_word(stream, "IS");
        skip_one_blank(stream);
    }
    // When the clause began with its value, the front token is still that value, so both forms
    // meet here: ORGANIZATION IS INDEXED and a bare INDEXED both store INDEXED.
    const Token* t = operand(stream);
    if (!t) return;
    const std::string org = upper_value(*t);
    // Consumed before it is checked, so an unknown organization is passed over without a value and
    // without a warning.
    stream.consume();
    if (org == "LINE") {
        if (test_word(stream, "SEQUENTIAL"))
            select_data.data["organization"] = "LINE SEQUENTIAL";
        else
            select_data.data["organization"] = "LINE";
    } else if (org == "SEQUENTIAL" || org == "INDEXED" || org == "RELATIVE") {
        select_data.data["organization"] = org;
    }
}

void SelectClauseParser::_parse_access_mode_clause(ITokenStream& stream, SelectEntry& select_data) const {
    stream.consume();
    test_word(stream, "MODE");
    test_word(stream, "IS");
    skip_one_blank(stream);
    const Token* t = stream.peek(0);
    if (!t) return;
    const std::string v = upper_value(*t);
    // Only a known mode is consumed. Any other word stays in the stream, and the entry loop then
    // reads it as a clause or reports it as dropped.
    if (v == "SEQUENTIAL" || v == "RANDOM" || v == "DYNAMIC") {
        select_data.data["access_mode"] = v;
        stream.consume();
    }
}

void SelectClauseParser::_parse_record_key_clause(ITokenStream& stream, SelectEntry& select_data) const {
    stream.consume();
    // RECORD begins two clauses, so DELIMITER is looked for first. Otherwise it would be taken as
    // the name of the record key.
    if (_try_consume_word(stream, {"DELIMITER"})) {
        _try_consume_word(stream, {"IS"});
        _skip_select_blanks(stream);
        if (const Token* t = operand(stream)) {
            select_data.data["record_delimiter"] = t->value;
            stream.consume();
        }
        return;
    }
    test_word(stream, "KEY");
    test_word(stream, "IS");
    skip_one_blank(stream);
    if (const Token* t = operand(stream)) {
        select_data.data["record_key"] = t->value;
        stream.consume();
    }
}

void SelectClauseParser::_parse_relative_key_clause(ITokenStream& stream, SelectEntry& select_data) const {
    stream.consume();
    test_word(stream, "KEY");
    test_word(stream, "IS");
    skip_one_blank(stream);
    if (const Token* t = operand(stream)) {
        select_data.data["relative_key"] = t->value;
        stream.consume();
    }
}

// The entry loop comes here for FILE as well as for STATUS, so neither word can be consumed
// blindly; at least one of them is at the front.
void SelectClauseParser::_parse_file_status_clause(ITokenStream& stream, SelectEntry& select_data) const {
    // [FILE] STATUS [IS]
    test_word(stream, "FILE");
    _skip_select_blanks(stream);
    test_word(stream, "STATUS");
    test_word(stream, "IS");
    skip_one_blank(stream);
    if (const Token* t = operand(stream)) {
        select_data.data["file_status"] = t->value;
        stream.consume();
    }
    _skip_select_blanks(stream);
    const Token* t = stream.peek(0);
    // A second name directly after the first is the VSAM status item: FILE STATUS IS FS-1 FS-2
    // stores FS-1 in file_status and FS-2 in file_status_vsam. The clause word test keeps the
    // ACCESS of a following ACCESS MODE from being taken as that name.
    if (t && !is_blank(*t) && !is_period(*t) && !is_select_clause_keyword(upper_value(*t)) && !is_entry_end(stream)) {
        select_data.data["file_status_vsam"] = t->value;
        stream.consume();
    }
}

void SelectClauseParser::_parse_alternate_key_clause(ITokenStream& stream, SelectEntry& select_data) const {
    stream.consume();
    _try_consume_word(stream, {"RECORD"});
    _try_consume_word(stream, {"KEY"});
    _try_consume_word(stream, {"IS"});
    _skip_select_blanks(stream);
    const Token* t = operand(stream);
    // Without a key name no list element is made, so an element always has its name.
    if (!t) return;
    std::string key_name = t->value;
    // The name was copied above because the token is no longer used once it is consumed.
    stream.consume();
    _try_consume_word(stream, {"WITH"});
    const bool duplicates = _try_consume_word(stream, {"DUPLICATES"});
    // Looking up a key that is not there yet creates a null value, which the next line turns into
    // an array. Later clauses append to it, so the keys keep their source order. ALTERNATE RECORD
    // KEY IS K-NAME WITH DUPLICATES adds K-NAME with duplicates_allowed true.
    Json& list = select_data.data["alternate_keys"];
    if (!list.is_array()) list = Json::array();
    Json key = Json::object();
    key["key"] = std::move(key_name);
    key["duplicates_allowed"] = duplicates;
    key["password"] = nullptr;
    list.push_back(std::move(key));
}

// ---------------------------------------------------------------------------
// Padding, reserve, sharing, locking and password

void SelectClauseParser::_parse_padding_clause(ITokenStream& stream, SelectEntry& select_data) const {
    stream.consume();
    _try_consume_word(stream, {"CHARACTER"});
    _try_consume_word(stream, {"IS"});
    _skip_select_blanks(stream);
    if (const Token* t = operand(stream)) {
        select_data.data["padding_character"] = t->value;
        stream.consume();
    }
}

void SelectClauseParser::_parse_reserve_clause(ITokenStream& stream, SelectEntry& select_data) const {
    stream.consume();
    _skip_select_blanks(stream);
    if (const Token* t = operand(stream)) {
        std::int64_t n = 0;
        // RESERVE 2 AREAS stores the integer 2; an operand that is not a number is stored as text.
        // The node builder tells the two apart by the JSON type.
        if (platform::parse_int64(t->value, n))
            select_data.data["reserve_areas"] = n;
        else
            select_data.data["reserve_areas"] = t->value;
        stream.consume();
    }
    // Tried even when no operand was found, so the word AREA is not reported as dropped.
    _try_consume_word(stream, {"AREA", "AREAS"});
}

void SelectClauseParser::_parse_sharing_clause(ITokenStream& stream, SelectEntry& select_data) const {
    stream.consume();
    _try_consume_word(stream, {"WITH"});
    _skip_select_blanks(stream);
    const Token* t = stream.peek(0);
    if (!t || is_blank(*t)) return;
    // The stored text is a fixed form, whether or not the optional second word is written: NO and
    // NO OTHER both give NO OTHER, READ and READ ONLY both give READ ONLY. Any other word is left
    // for the entry loop.
    const std::string first = upper_value(*t);
    if (first == "ALL") {
        stream.consume();
        _try_consume_word(stream, {"OTHER"});
        select_data.data["sharing_mode"] = "ALL";
    } else if (first == "NO") {
        stream.consume();
        _try_consume_word(stream, {"OTHER"});
        select_data.data["sharing_mode"] = "NO OTHER";
    } else if (first == "READ") {
        stream.consume();
        _try_consume_word(stream, {"ONLY"});
        select_data.data["sharing_mode"] = "READ ONLY";
    }
}

void SelectClauseParser::_parse_lock_mode_clause(ITokenStream& stream, SelectEntry& select_data) const {
    stream.consume();
    _try_consume_word(stream, {"MODE"});
    _try_consume_word(stream, {"IS"});
    _skip_select_blanks(stream);
    const Token* t = stream.peek(0);
    if (!t || t->value.empty()) return;
    const std::string mode = upper_value(*t);
    // An unknown mode ends the clause unconsumed, and no WITH phrase is read for it.
    if (mode != "MANUAL" && mode != "AUTOMATIC" && mode != "EXCLUSIVE") return;
    stream.consume();
    select_data.data["lock_mode"] = mode;
    // Takes the WITH phrases in either order and any number. LOCK MODE IS MANUAL WITH LOCK ON
    // MULTIPLE RECORDS WITH ROLLBACK stores lock_mode MANUAL, lock_on MULTIPLE RECORDS and
    // lock_with_rollback true.
    while (_try_consume_word(stream, {"WITH"})) {
        if (_try_consume_word(stream, {"LOCK"})) {
            _try_consume_word(stream, {"ON"});
            std::vector<std::string> parts;
            if (_try_consume_word(stream, {"MULTIPLE"})) parts.emplace_back("MULTIPLE");
            _skip_select_blanks(stream);
            if (const Token* r = stream.peek(0); r && !r->value.empty()) {
                const std::string u = upper_value(*r);
                if (u == "RECORD" || u == "RECORDS") {
                    parts.push_back(u);
                    stream.consume();
                }
            }
            // WITH LOCK alone names nothing to lock on, so lock_on stays absent instead of
            // becoming an empty string.
            if (!parts.empty()) select_data.data["lock_on"] = platform::join(parts, " ");
        } else if (_try_consume_word(stream, {"ROLLBACK"})) {
            select_data.data["lock_with_rollback"] = true;
        } else {
            // WITH is already consumed here; the word after it goes back to the entry loop.
            return;
        }
    }
}

void SelectClauseParser::_parse_password_clause(ITokenStream& stream, SelectEntry& select_data) const {
    stream.consume();
    _try_consume_word(stream, {"IS"});
    _skip_select_blanks(stream);
    // The operand is stored as written, not upper-cased, unlike the fixed words of the locking and
    // sharing clauses.
    if (const Token* t = operand(stream)) {
        select_data.data["password"] = t->value;
        stream.consume();
    }
}

// ---------------------------------------------------------------------------
// Node builder

std::unique_ptr<SelectStatement> SelectClauseParser::create_select_statement_node(const SelectEntry& select_data) const {
    const Json& d = select_data.data;
    // A missing key and a null value both come back as a null pointer, so a clause that was not
    // written needs no special case below.
    auto get = [&](const char* key) -> const Json* {
        auto it = d.find(key);
        if (it == d.end() || it->is_null()) return nullptr;
        return &*it;
    };
    // Anything but a string gives no value, but an empty string does pass; is_set_text is the
    // stricter test that refuses it.
    auto text = [](const Json* v) -> std::optional<std::string> {
        if (!v || !v->is_string()) return std::nullopt;
        return v->get<std::string>();
    };
    auto node = std::make_unique<SelectStatement>(select_data.location.value_or(SourceLocation(0, 0)));
    if (const Json* v = get("file_name"); v && is_set_text(*v)) {
        // The flag counts only when it is a JSON boolean, so a missing or oddly typed value means
        // not optional.
        const Json* opt = get("is_optional");
        node->set_file_name(v->get<std::string>(), opt && opt->is_boolean() && opt->get<bool>());
    }
    // The device travels with the assignment text: without a usable assign_to, assign_device is
    // not looked at. The second status item depends on file_status in the same way.
    if (const Json* v = get("assign_to"); v && is_set_text(*v))
        node->set_assign_to(v->get<std::string>(), text(get("assign_device")));
    if (const Json* v = get("organization"); v && is_set_text(*v))
        node->set_organization(v->get_ref<const std::string&>());
    if (const Json* v = get("access_mode"); v && is_set_text(*v))
        node->set_access_mode(v->get_ref<const std::string&>());
    if (const Json* v = get("record_key"); v && is_set_text(*v)) node->set_record_key(v->get<std::string>());
    if (const Json* v = get("relative_key"); v && is_set_text(*v)) node->relative_key = v->get<std::string>();
    if (const Json* v = get("file_status"); v && is_set_text(*v))
        node->set_file_status(v->get<std::string>(), text(get("file_status_vsam")));
    if (const Json* v = get("alternate_keys"); v && v->is_array()) {
        for (const Json& k : *v) {
            // An element without a text key is passed over and the rest of the list is still read.
            if (!k.is_object() || !k.contains("key") || !k["key"].is_string()) continue;
            const bool dup = k.contains("duplicates_allowed") && k["duplicates_allowed"].is_boolean() &&
                             k["duplicates_allowed"].get<bool>();
            std::optional<std::string> pw;
            if (k.contains("password") && k["password"].is_string()) pw = k["password"].get<std::string>();
            node->add_alternate_key(k["key"].get<std::string>(), dup, pw);
        }
    }
    // A count goes through the setter, while text is put straight into the field, matching the two
    // forms the RESERVE clause stores.
    if (const Json* v = get("reserve_areas")) {
        if (v->is_number_integer())
            node->set_reserve_areas(v->get<std::int64_t>());
        else if (v->is_string())
            node->reserve_areas = v->get<std::string>();
    }
    // From here on an empty string is handed to the setters too, since only the type is checked.
    if (auto v = text(get("padding_character"))) node->set_padding_character(*v);
    if (auto v = text(get("record_delimiter"))) node->set_record_delimiter(*v);
    if (auto v = text(get("sharing_mode"))) node->set_sharing_mode(*v);
    // Lock target and rollback are passed only together with a mode. The clause method keeps to
    // this by storing lock_mode before it reads any WITH phrase.
    if (auto v = text(get("lock_mode"))) {
        const Json* rb = get("lock_with_rollback");
        node->set_lock_mode(*v, text(get("lock_on")), rb && rb->is_boolean() && rb->get<bool>());
    }
    if (auto v = text(get("password"))) node->set_password(*v);
    return node;
}

}  // namespace trellan::parsers::divisions
