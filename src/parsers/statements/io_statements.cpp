/*
 * Parses the file verbs and ACCEPT, one function per verb, and fills a node of the verb's own
 * class. Each function consumes the verb, collects the words after it into a list and walks that
 * list by index, calling setters for the words it knows and passing over the others. Verbs with
 * handler phrases then read them from the stream through phrases, which must come last because the
 * collected words stand before them. Nothing is kept between statements except the constant phrase
 * tables.
 */
#include "parsers/statements/io_statements.h"

#include <charconv>
#include <memory>
#include <type_traits>

#include "models/statements/io.h"
#include "parsers/statements/verb_words.h"

namespace trellan::parsers::statements {

using namespace models::statements;

namespace {

// Accepts a number only when it uses up the whole text. "12" gives 12 and "007" gives 7, while
// "12A", "+5", an empty text and a value too large for 64 bits give none.
std::optional<std::int64_t> small_integer(const std::string& text) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

// Must be each parser's first step, since it takes the next token as the verb without testing it.
SourceLocation take_verb(ITokenStream& stream) { return token_location(stream.consume()); }

// Stores a phrase through the node's own setter wherever it has one (the
// setters keep the markers: has_invalid_key, has_at_end), and the clause
// store otherwise.
template <class Node>
void store_clause(Node& node, Clause c, OwnedNodes nodes) {
    // The checks are made at compile time because a node without these setters would not compile
    // with the calls in place.
    if constexpr (std::is_base_of_v<InvalidKeyClauseMixin, Node>) {
        if (c == Clause::invalid_key_clause) return node.set_invalid_key_clause(std::move(nodes));
        if (c == Clause::not_invalid_key_clause) return node.set_not_invalid_key_clause(std::move(nodes));
    }
    // These setters are tied to one exact class, unlike the mixin test above, which covers every
    // node derived from the mixin.
    if constexpr (std::is_same_v<IOReadStatement, Node>) {
        if (c == Clause::at_end_clause) return node.set_at_end_clause(std::move(nodes));
        if (c == Clause::not_at_end_clause) return node.set_not_at_end_clause(std::move(nodes));
    }
    if constexpr (std::is_same_v<IOWriteStatement, Node>) {
        if (c == Clause::at_eop_clause) return node.set_at_eop_clause(std::move(nodes));
        if (c == Clause::not_at_eop_clause) return node.set_not_at_eop_clause(std::move(nodes));
    }
    // Reached for the clauses not handled above, for example the exception phrases of ACCEPT.
    node._set_clause(c, std::move(nodes));
}

template <class Node>
void phrases(ITokenStream& stream, Node& node, const std::vector<HandlerPhrase>& table, std::string_view end) {
    // The callback sends each clause found through store_clause, so the markers stay in step with
    // the clauses.
    parse_verb_phrases(stream, table, end, [&node](Clause c, OwnedNodes n) { store_clause(node, c, std::move(n)); });
}

// READ file [NEXT | PREVIOUS] [RECORD] [INTO x] [WITH [NO] LOCK | KEPT LOCK
// | WAIT] [KEY IS k] [AT END ...] [INVALID KEY ...] [END-READ]
models::NodePtr parse_read(ITokenStream& stream) {
    auto node = std::make_unique<IOReadStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::size_t i = 0;
    // The first word is taken as the file name whatever it is; keywords are looked for only after
    // it.
    if (i < w.size()) node->set_file_name(w[i++].text);
    // A LOCK directly after NO sets lock to false, so WITH NO LOCK ends like a READ without a lock
    // phrase.
    bool lock = false, nowait = false;
    for (; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "NEXT" || u == "PREVIOUS" || u == "FIRST" || u == "LAST") node->set_access_mode(u);
        else if (u == "INTO" && i + 1 < w.size()) node->set_into(w[++i].text);
        else if (u == "KEY") {
            // IS is optional: "KEY IS K" and "KEY K" both store K.
            if (word_is(w, i + 1, "IS")) ++i;
            if (i + 1 < w.size()) node->set_key(w[++i].text);
        } else if (u == "LOCK") lock = !(i > 0 && w[i - 1].upper == "NO");
        else if (u == "NOWAIT" || u == "NO-WAIT") nowait = true;
    }
    // Called only when a lock or no-wait word took effect, so otherwise the node keeps its initial
    // lock state.
    if (lock || nowait) node->set_lock_mode(lock, nowait);
    static const auto table = phrases_of({&at_end_phrases(), &invalid_key_phrases()});
    phrases(stream, *node, table, "END-READ");
    return node;
}

// WRITE record [FROM x] [BEFORE | AFTER [ADVANCING] {n [LINE(S)] | name
// [LINE(S)] | PAGE | mnemonic}] [WITH LOCK] [AT END-OF-PAGE ...]
// [INVALID KEY ...] [END-WRITE]
models::NodePtr parse_write(ITokenStream& stream) {
    auto node = std::make_unique<IOWriteStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::size_t i = 0;
    if (i < w.size()) node->set_record_name(w[i++].text);
    for (; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "FROM" && i + 1 < w.size()) {
            node->set_from(w[++i].text);
        } else if (u == "BEFORE" || u == "AFTER") {
            std::string mode = u;
            // Steps over the optional word so that the next one is the operand in both spellings.
            if (word_is(w, i + 1, "ADVANCING") || word_is(w, i + 1, "POSITIONING")) ++i;
            // No operand follows, so only BEFORE or AFTER is recorded.
            if (i + 1 >= w.size()) {
                node->set_advancing(mode);
                continue;
            }
            const VerbWord& v = w[++i];
            // The index already stands on the operand, so this looks at the word behind it. In
            // "AFTER 2 LINES" the operand is 2 and unit is true.
            bool unit = word_is(w, i + 1, "LINE") || word_is(w, i + 1, "LINES");
            if (v.upper == "PAGE") {
                node->set_advancing(mode, std::nullopt, true);
            } else if (auto n = small_integer(v.text); n && !v.is_name()) {
                // A plain number is a line count with or without LINES.
                node->set_advancing(mode, n);
            } else if (unit) {
                // LINE or LINES after a name shows that the name holds the count, as in "AFTER
                // WS-N LINES".
                node->set_advancing(mode, std::nullopt, false, v.text);
            } else {
                // Without the unit word a name is stored as a mnemonic, as in "AFTER TOP-OF-FORM".
                node->set_advancing(mode, std::nullopt, false, std::nullopt, v.text);
            }
            // Steps over LINE or LINES, which has been used with its operand.
            if (unit) ++i;
        } else if (u == "LOCK") {
            node->set_lock(true);
        }
    }
    static const auto table = phrases_of({&end_of_page_phrases(), &invalid_key_phrases()});
    phrases(stream, *node, table, "END-WRITE");
    return node;
}

bool is_open_mode(const std::string& u) { return u == "INPUT" || u == "OUTPUT" || u == "I-O" || u == "EXTEND"; }

// OPEN {INPUT | OUTPUT | I-O | EXTEND} file [REVERSED | WITH NO REWIND]...
models::NodePtr parse_open(ITokenStream& stream) {
    auto node = std::make_unique<IOOpenStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::optional<std::string> mode;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        // A mode holds for the files after it until the next one, while the node itself keeps the
        // first. "OPEN INPUT A B OUTPUT C" has the open mode INPUT, with A and B under INPUT and C
        // under OUTPUT.
        if (is_open_mode(u)) {
            if (!mode) node->set_open_mode(u);
            mode = u;
        } else if (u == "REVERSED" || u == "WITH" || u == "NO" || u == "REWIND" || u == ",") {
            if (u == "REWIND") node->set_reel_unit_control("NO REWIND");
        } else if (u == "REPOSITION") {
            node->set_reposition(true);
        } else if (w[i].is_name()) {
            // Phrase words are tested before this branch, so they are not added as files. A file
            // ahead of the first mode word gets no mode.
            node->add_file(w[i].text, mode);
        }
    }
    return node;
}

// CLOSE file [REEL | UNIT] [FOR REMOVAL] [WITH NO REWIND | WITH LOCK]...
models::NodePtr parse_close(ITokenStream& stream) {
    auto node = std::make_unique<IOCloseStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::string file;  // empty: none yet
    CloseOptions opts;
    // Options follow their file, so a file is held back until the next name or the end shows that
    // its options are complete. "CLOSE A REEL B WITH LOCK" adds A with reel, then B with lock.
    auto flush = [&] {
        if (!file.empty()) node->add_file(file, opts.reel, opts.unit, opts.no_rewind, opts.with_lock);
        file.clear();
        // Cleared even when no file was held, so options never carry over to the next file.
        opts = CloseOptions{};
    };
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "REEL") opts.reel = true;
        else if (u == "UNIT") opts.unit = true;
        else if (u == "REWIND") opts.no_rewind = true;
        else if (u == "LOCK") opts.with_lock = true;
        else if (u == "FOR" || u == "REMOVAL" || u == "WITH" || u == "NO" || u == ",") continue;
        else if (w[i].is_name()) {
            // The previous file must be added before its name is overwritten.
            flush();
            file = w[i].text;
        }
    }
    // The last file has no name after it to trigger the flush.
    flush();
    return node;
}

// REWRITE record [FROM x] [WITH LOCK] [INVALID KEY ...] [END-REWRITE]
models::NodePtr parse_rewrite(ITokenStream& stream) {
    auto node = std::make_unique<IORewriteStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::size_t i = 0;
    if (i < w.size()) node->set_record_name(w[i++].text);
    for (; i < w.size(); ++i) {
        // A FROM at the very end has no operand and is passed over.
        if (w[i].upper == "FROM" && i + 1 < w.size()) node->set_from(w[++i].text);
        else if (w[i].upper == "LOCK") node->set_lock(true);
    }
    phrases(stream, *node, invalid_key_phrases(), "END-REWRITE");
    return node;
}

// DELETE file [RECORD] [INVALID KEY ...] [END-DELETE]
models::NodePtr parse_delete(ITokenStream& stream) {
    auto node = std::make_unique<IODeleteStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    if (!w.empty()) node->set_file_name(w[0].text);
    if (find_word(w, {"LOCK"}) != std::string::npos) node->set_lock(true);
    phrases(stream, *node, invalid_key_phrases(), "END-DELETE");
    return node;
}

// The relation words from..to joined by blanks, the two-character
// operators written apart ("> =", "< =", "< >") folded as conditions fold
// them (">=", "<=", "<>").
std::string folded_relation(const VerbWords& w, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        const std::string& text = w[i].text;
        // Only "=" after ">" or "<", and ">" after "<", can complete an operator.
        const bool glue = !out.empty() && ((text == "=" && (out.back() == '>' || out.back() == '<')) ||
                                           (text == ">" && out.back() == '<'));
        // The sign at the end of out must be a word of its own, alone or after a blank. NOT, > and
        // = give "NOT >=", but <, > and = give "<> =", because the sign before the "=" is already
        // part of "<>".
        const bool operator_end = out.size() == 1 || (out.size() >= 2 && out[out.size() - 2] == ' ');
        if (glue && operator_end) {
            out += text;
            continue;
        }
        if (!out.empty()) out.push_back(' ');
        out += text;
    }
    return out;
}

// START file [KEY [IS] condition name] [INVALID KEY ...] [END-START]
models::NodePtr parse_start(ITokenStream& stream) {
    auto node = std::make_unique<IOStartStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    if (!w.empty()) node->set_file_name(w[0].text);
    // The search starts at 1, which leaves out the file name at index 0.
    std::size_t k = find_word(w, {"KEY"}, 1);
    if (k != std::string::npos && k + 1 < w.size()) {
        std::size_t from = k + 1;
        if (word_is(w, from, "IS")) ++from;
        // The last word is the key and those between from and last are the relation. "START F KEY
        // IS > = K" has from 3 and last 5, giving ">=" and K.
        std::size_t last = w.size() - 1;
        // "KEY K" has from equal to last, so only the name is set; "KEY IS" with nothing after it
        // sets neither.
        if (last > from) node->set_key_condition(folded_relation(w, from, last));
        if (last >= from) node->set_key_name(w[last].text);
    }
    phrases(stream, *node, invalid_key_phrases(), "END-START");
    return node;
}

// UNLOCK file [RECORD | RECORDS]
models::NodePtr parse_unlock(ITokenStream& stream) {
    auto node = std::make_unique<IOUnlockStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    if (!w.empty()) node->set_file_name(w[0].text);
    // The second word is stored upper-cased as the scope, without a check that it is RECORD or
    // RECORDS.
    if (w.size() > 1) node->set_record_scope(w[1].upper);
    return node;
}

// ACCEPT target [FROM source] | ACCEPT target [AT position] [WITH options]
// [ON EXCEPTION ...] [END-ACCEPT]
models::NodePtr parse_accept(ITokenStream& stream) {
    auto node = std::make_unique<IOAcceptStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::size_t i = 0;
    if (i < w.size()) node->set_target(w[i++].text);
    for (; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "FROM" && i + 1 < w.size()) {
            ++i;
            // Needs a word after it for the variable's name; without one, ENVIRONMENT is stored
            // below as an ordinary source.
            if ((w[i].upper == "ENVIRONMENT" || w[i].upper == "ENVIRONMENT-VALUE") && i + 1 < w.size()) {
                node->set_from(w[i].upper);
                node->set_environment_name(w[++i].text);
                continue;
            }
            std::string source = w[i].upper;
            // DATE YYYYMMDD, DAY YYYYDDD
            if (i + 1 < w.size() && (w[i + 1].upper == "YYYYMMDD" || w[i + 1].upper == "YYYYDDD"))
                source += " " + w[++i].upper;
            // A date format has been joined to its source by now, so "DATE YYYYMMDD" is one value.
            node->set_from(source);
        } else if (u == "LINE" && i + 1 < w.size()) {
            // Passes the column already stored, and the COLUMN branch passes the line, so the two
            // can come in either order without erasing each other. A position given by a data name
            // is not recorded.
            if (auto n = small_integer(w[i + 1].text)) node->set_position(n, node->at_column);
        } else if ((u == "COLUMN" || u == "COL" || u == "POSITION") && i + 1 < w.size()) {
            if (auto n = small_integer(w[i + 1].text)) node->set_position(node->at_line, n);
        } else if (u == "AT" && i + 1 < w.size() && w[i + 1].text.size() == 4) {
            auto l = small_integer(w[i + 1].text.substr(0, 2));
            auto c = small_integer(w[i + 1].text.substr(2));
            if (l && c) node->set_position(l, c);
        } else if (u == "BEEP" || u == "BELL") node->set_beep(true);
        else if (u == "NO-ECHO") node->set_no_echo(true);
        else if (u == "SECURE") node->set_secure(true);
        else if (u == "AUTO" || u == "AUTO-SKIP") node->set_auto_skip(true);
        else if (u == "UPPER") node->set_upper(true);
        else if (u == "CURSOR") node->set_cursor(true);
        else if ((u == "TIMEOUT" || u == "TIME-OUT") && i + 1 < w.size()) {
            std::size_t j = i + 1;
            // AFTER is optional, so "TIMEOUT 30" and "TIMEOUT AFTER 30" both give 30; a timeout
            // that is not a number is left out.
            if (word_is(w, j, "AFTER")) ++j;
            if (j < w.size())
                if (auto n = small_integer(w[j].text)) node->set_timeout(*n);
        }
    }
    phrases(stream, *node, exception_phrases(), "END-ACCEPT");
    return node;
}

}  // namespace

void register_io_parsers(parsers::framework::StatementParserRegistry& registry) {
    // Each function is tied to its own verb here, which is why it can consume the first token
    // unchecked.
    register_function_parser(registry, {"READ"}, "ReadStatementParser", parse_read);
    register_function_parser(registry, {"WRITE"}, "WriteStatementParser", parse_write);
    register_function_parser(registry, {"OPEN"}, "OpenStatementParser", parse_open);
    register_function_parser(registry, {"CLOSE"}, "CloseStatementParser", parse_close);
    register_function_parser(registry, {"REWRITE"}, "RewriteStatementParser", parse_rewrite);
    register_function_parser(registry, {"DELETE"}, "DeleteStatementParser", parse_delete);
    register_function_parser(registry, {"START"}, "StartStatementParser", parse_start);
    register_function_parser(registry, {"UNLOCK"}, "UnlockStatementParser", parse_unlock);
    register_function_parser(registry, {"ACCEPT"}, "AcceptStatementParser", parse_accept);
}

}  // namespace trellan::parsers::statements
