/*
 * Turns the SEARCH, INSPECT, STRING, UNSTRING and INITIALIZE verbs into statement nodes. Each
 * parser consumes its verb for the source location, gathers the words that follow into a flat
 * VerbWords list, and then walks that list by index, so most of the grammar work is done on the
 * list and not on the token stream. Parts that hold nested statements, such as AT END, WHEN and
 * the overflow phrases, are read from the stream afterwards, which makes the order of
 * collect_verb_words and parse_verb_phrases matter. The parsers keep no state between calls, and
 * words that fit no expected place are mostly skipped without an error.
 */
#include "parsers/statements/data_statements.h"

#include <memory>

#include "models/statements/control.h"
#include "models/statements/data.h"
#include "parsers/statements/verb_words.h"

namespace trellan::parsers::statements {

using namespace models::statements;

namespace {

// Consumes one token unconditionally, so the stream must stand on the verb when a parser starts.
// Running inside the node's constructor call, it also moves the stream on before any operand is
// collected.
SourceLocation take_verb(ITokenStream& stream) { return token_location(stream.consume()); }

// The comparison is exact, so callers pass the upper-cased form of a word and upper-case
// candidates.
bool is_phrase_word(const std::string& u, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (u == w) return true;
    return false;
}

// The condition of a SEARCH WHEN: its token texts up to the first statement
// (a verb, NEXT SENTENCE), a period, WHEN or a terminator.
std::string search_condition(ITokenStream& stream) {
    std::string text;
    while (true) {
        skip_whitespace(stream);
        const Token* t = stream.peek();
        // None of these ending tokens is consumed; a period in particular stays in the stream for
        // the caller, since it ends the enclosing scopes too.
        if (!t || t->type == TokenType::PERIOD || t->type == TokenType::EOF_ || is_division_header(*t)) break;
        std::string w = token_value_upper(*t);
        // Literals skip the keyword tests, so a quoted value that happens to spell a verb or WHEN
        // remains part of the condition.
        if (t->type != TokenType::STRING_LITERAL && t->type != TokenType::NUMERIC_LITERAL) {
            if (STATEMENT_KEYWORDS().count(w) || SCOPE_TERMINATORS().count(w) || w == "WHEN") break;
            // NEXT alone does not end the condition, only NEXT followed by SENTENCE. The lookahead
            // steps over layout tokens and consumes nothing, so both words are still there for the
            // statement block.
            if (w == "NEXT") {
                std::size_t j = 1;
                const Token* n = stream.peek(j);
                while (n && is_layout_token(*n)) n = stream.peek(++j);
                if (n && token_value_upper(*n) == "SENTENCE") break;
            }
            if (stops_at_paragraph_header(stream)) break;
        }
        // Tokens are joined by exactly one space whatever the source layout was, so a condition
        // spread over several lines gives the same text as one written on a single line.
        if (!text.empty()) text.push_back(' ');
        text += operand_token_text(*t);
        stream.consume();
    }
    return text;
}

// SEARCH [ALL] table [VARYING index] [AT END ...] WHEN condition ...
// [WHEN ...]... [END-SEARCH]
models::NodePtr parse_search(ITokenStream& stream) {
    // The order follows the grammar: ALL, the table and VARYING words, AT END, then the WHEN
    // branches. ALL has to be taken off the stream first, or it would become w[0] and be stored as
    // the table name.
    auto node = std::make_unique<SearchStatement>(take_verb(stream));
    skip_whitespace(stream);
    if (peek_value_upper(stream) == "ALL") {
        stream.consume();
        node->set_search_all(true);
    }
    VerbWords w = collect_verb_words(stream);
    if (!w.empty()) node->set_table_name(w[0].text);
    // The search starts at 1 because w[0] is already the table, and VARYING as the last word, with
    // no index behind it, sets nothing.
    if (std::size_t v = find_word(w, {"VARYING"}, 1); v != std::string::npos && v + 1 < w.size())
        node->set_varying_variable(w[v + 1].text);
    static const std::vector<HandlerPhrase> at_end = {{{"?AT", "END"}, Clause::at_end_clause}};
    // The clause argument is ignored because the table holds a single phrase, so the statements
    // can only belong to AT END.
    parse_verb_phrases(stream, at_end, "", [&node](Clause, OwnedNodes n) { node->set_at_end_clause(std::move(n)); });
    static const WordSet when_stop{"WHEN"};
    while (true) {
        skip_whitespace(stream);
        if (peek_value_upper(stream) != "WHEN") break;
        stream.consume();
        // The condition is read in a statement of its own because C++ does not fix the order in
        // which call arguments are evaluated; reading both from the stream inside add_when could
        // parse the block before its condition.
        std::string condition = search_condition(stream);
        node->add_when(std::move(condition), parse_statement_block(stream, when_stop));
    }
    skip_whitespace(stream);
    // END-SEARCH is optional and is taken here, after the last WHEN; any other token is left for
    // the caller.
    if (peek_value_upper(stream) == "END-SEARCH") stream.consume();
    return node;
}

// BEFORE / AFTER [INITIAL] x at w[i]; i ends on the value. True when read.
bool before_after(const VerbWords& w, std::size_t& i, std::optional<std::string>& before,
                  std::optional<std::string>& after) {
    // On false, i and both optionals are unchanged, so the caller can try another reading of the
    // same word. On true, i rests on the value and the caller's loop increment moves past it: for
    // BEFORE INITIAL X at index 6, i becomes 8.
    if (w[i].upper != "BEFORE" && w[i].upper != "AFTER") return false;
    bool is_before = w[i].upper == "BEFORE";
    std::size_t j = i + 1;
    if (word_is(w, j, "INITIAL")) ++j;
    if (j >= w.size()) return false;
    (is_before ? before : after) = w[j].text;
    i = j;
    return true;
}

// INSPECT item TALLYING ... | REPLACING ... | TALLYING ... REPLACING ... |
// CONVERTING x TO y [BEFORE | AFTER [INITIAL] z]
models::NodePtr parse_inspect(ITokenStream& stream) {
    // A small state machine: TALLYING, REPLACING and CONVERTING switch the section, and later
    // words are read by that section's rules. With TALLYING C FOR ALL X BEFORE Y, C becomes the
    // counter, ALL the mode, "ALL X" a tally entry, and Y the `before` of that entry. Words ahead
    // of the first section word are ignored.
    auto node = std::make_unique<InspectStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    if (w.empty()) return node;
    node->set_inspected_item(w[0].text);
    enum { None, Tallying, Replacing, Converting } section = None;
    // Entries are collected locally because a BEFORE or AFTER phrase comes after the entry it
    // limits and is written into the last one; they move to the node only once all words are read.
    std::vector<InspectTallying> tallies;
    std::vector<InspectReplacing> replacements;
    std::string counter, mode;
    std::optional<std::string> conv_from, conv_to, conv_before, conv_after;
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "TALLYING") {
            section = Tallying;
            mode.clear();
            continue;
        }
        if (u == "REPLACING") {
            section = Replacing;
            mode.clear();
            continue;
        }
        if (u == "CONVERTING") {
            section = Converting;
            if (i + 1 < w.size()) conv_from = w[++i].text;
            if (word_is(w, i + 1, "TO") && i + 2 < w.size()) {
                conv_to = w[i + 2].text;
                i += 2;
            }
            continue;
        }
        if (u == ",") continue;
        if (section == Tallying) {
            // A counter is recognised by the FOR behind it, not by its position, so one TALLYING
            // can hold several counters. This test comes first, otherwise a second counter would
            // be stored as an operand of the previous one.
            if (word_is(w, i + 1, "FOR")) {
                counter = w[i].text;
                mode.clear();
                ++i;
            } else if (u == "CHARACTERS") {
                tallies.push_back({counter, "CHARACTERS", std::nullopt, std::nullopt});
                mode.clear();
            } else if (u == "ALL" || u == "LEADING") {
                mode = u;
            } else if (!tallies.empty() && before_after(w, i, tallies.back().before, tallies.back().after)) {
                continue;
            } else {
                // The mode is kept after an entry, so in ALL X Y both operands are recorded with
                // ALL.
                tallies.push_back({counter, mode.empty() ? w[i].text : mode + " " + w[i].text, std::nullopt,
                                   std::nullopt});
            }
        } else if (section == Replacing) {
            if (u == "CHARACTERS" && word_is(w, i + 1, "BY") && i + 2 < w.size()) {
                replacements.push_back({"CHARACTERS", w[i + 2].text, std::nullopt, std::nullopt});
                i += 2;
            } else if (u == "ALL" || u == "LEADING" || u == "FIRST") {
                mode = u;
            } else if (!replacements.empty() &&
                       before_after(w, i, replacements.back().before, replacements.back().after)) {
                continue;
            } else if (word_is(w, i + 1, "BY") && i + 2 < w.size()) {
                // One replacement spans three words, x BY y, so i ends on y. ALL X BY Y is stored
                // as the pair "ALL X" and "Y"; a word without BY and a value behind it adds
                // nothing.
                replacements.push_back({mode.empty() ? w[i].text : mode + " " + w[i].text, w[i + 2].text,
                                        std::nullopt, std::nullopt});
                i += 2;
            }
        } else if (section == Converting) {
            // The result is not needed: words other than a complete BEFORE or AFTER phrase are
            // simply passed over.
            before_after(w, i, conv_before, conv_after);
        }
    }
    for (auto& t : tallies) node->add_tallying(std::move(t));
    for (auto& r : replacements) node->add_replacing(std::move(r));
    // If just one of the two operands was found, the other is passed as an empty string; with
    // neither, the node is not marked as converting.
    if (conv_from || conv_to) node->set_converting(conv_from.value_or(""), conv_to.value_or(""));
    node->converting_before = std::move(conv_before);
    node->converting_after = std::move(conv_after);
    return node;
}

// STRING {source... DELIMITED BY {SIZE | delimiter}}... INTO target [WITH
// POINTER p] [ON OVERFLOW ...] [END-STRING]
models::NodePtr parse_string(ITokenStream& stream) {
    auto node = std::make_unique<StringStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    // Sources and delimiters go through the same operand call, in source order. For A B DELIMITED
    // BY SIZE INTO C, A and B become operands and C the target.
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "INTO" && i + 1 < w.size()) {
            node->set_into_target(w[++i].text);
        } else if (u == "POINTER" && i + 1 < w.size()) {
            node->set_pointer_variable(w[++i].text);
        } else if (u == "DELIMITED") {
            if (word_is(w, i + 1, "BY")) ++i;
            // SIZE is a keyword here and not a data item, so it is left out of the operands; the
            // increment below steps over it or over the delimiter just stored.
            if (i + 1 < w.size() && w[i + 1].upper != "SIZE") node->_add_unique_operand(w[i + 1].text);
            ++i;
        } else if (u != "WITH" && u != ",") {
            node->_add_unique_operand(w[i].text);
        }
    }
    parse_verb_phrases(stream, overflow_phrases(), "END-STRING", [&node](Clause c, OwnedNodes n) {
        if (c == Clause::on_overflow) node->set_on_overflow(std::move(n));
        else node->set_not_on_overflow(std::move(n));
    });
    return node;
}

// UNSTRING source [DELIMITED BY [ALL] d [OR [ALL] d]...] INTO target
// [DELIMITER IN d] [COUNT IN c]... [WITH POINTER p] [TALLYING IN t]
// [ON OVERFLOW ...] [END-UNSTRING]
models::NodePtr parse_unstring(ITokenStream& stream) {
    auto node = std::make_unique<UnstringStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    if (w.empty()) return node;
    node->set_source_operand(w[0].text);
    // Tells the two lists of plain words apart: before INTO a word is a delimiter, after it a
    // receiving field. In S DELIMITED BY X INTO A COUNT IN N B, X is a delimiter, A gets N as its
    // count variable, and B starts a second target.
    bool into = false;
    std::vector<UnstringInto> targets;
    for (std::size_t i = 1; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "DELIMITED") {
            if (word_is(w, i + 1, "BY")) ++i;
            continue;
        }
        if (u == "OR" || u == "ALL" || u == "," || u == "WITH" || u == "IN") continue;
        if (u == "INTO") {
            // DELIMITER and COUNT attach to the most recent target, hence the check that one
            // exists. Targets are moved to the node after the loop so that these additions are not
            // lost.
            into = true;
        } else if (u == "DELIMITER" && !targets.empty()) {
            std::size_t j = i + 1;
            if (word_is(w, j, "IN")) ++j;
            if (j < w.size()) targets.back().delimiter_var = w[j].text;
            // If the phrase is cut short, j equals the list size and this assignment ends the
            // loop.
            i = j;
        } else if (u == "COUNT" && !targets.empty()) {
            std::size_t j = i + 1;
            if (word_is(w, j, "IN")) ++j;
            if (j < w.size()) targets.back().count_var = w[j].text;
            i = j;
        } else if (u == "POINTER" && i + 1 < w.size()) {
            node->set_pointer_variable(w[++i].text);
            into = false;
        } else if (u == "TALLYING") {
            std::size_t j = i + 1;
            if (word_is(w, j, "IN")) ++j;
            if (j < w.size()) node->set_tallying_variable(w[j].text);
            i = j;
            into = false;
        } else if (into) {
            targets.push_back({w[i].text, std::nullopt, std::nullopt});
        } else {
            node->_add_unique_operand(w[i].text);  // a delimiter
        }
    }
    for (auto& t : targets) node->add_into_target(std::move(t));
    parse_verb_phrases(stream, overflow_phrases(), "END-UNSTRING", [&node](Clause c, OwnedNodes n) {
        if (c == Clause::on_overflow) node->set_on_overflow(std::move(n));
        else node->set_not_on_overflow(std::move(n));
    });
    return node;
}

// Used both to find where the INITIALIZE targets end and to read the categories after REPLACING.
bool is_category(const std::string& u) {
    return is_phrase_word(u, {"ALPHABETIC", "ALPHANUMERIC", "NUMERIC", "ALPHANUMERIC-EDITED", "NUMERIC-EDITED",
                              "NATIONAL", "NATIONAL-EDITED", "DBCS", "EGCS"});
}

// INITIALIZE target... [WITH FILLER] [{ALL | category} TO VALUE] [THEN]
// [REPLACING category [DATA] BY value...] [THEN TO DEFAULT]
models::NodePtr parse_initialize(ITokenStream& stream) {
    auto node = std::make_unique<InitializeStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::size_t i = 0;
    for (; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == ",") continue;
        // ALL or a category ends the targets only when TO follows. The break leaves i on the word,
        // so the second loop reads it again as the start of a phrase.
        if (u == "WITH" || u == "REPLACING" || u == "THEN" || u == "FILLER" ||
            ((u == "ALL" || is_category(u)) && word_is(w, i + 1, "TO")))
            break;
        node->add_target(w[i].text);
    }
    bool replacing = false;
    for (; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "FILLER") node->set_with_filler(true);
        else if (u == "REPLACING") replacing = true;
        else if ((u == "ALL" || is_category(u)) && word_is(w, i + 1, "TO") && !replacing) {
            node->set_to_value(w[i].text);
            // Steps over TO, and over VALUE when present: with ALL at index 3, i becomes 5 for ALL
            // TO VALUE.
            i += word_is(w, i + 2, "VALUE") ? 2 : 1;
        } else if (u == "DEFAULT") {
            node->set_metadata("to_default", true);
        } else if (replacing && is_category(u)) {
            // DATA is optional, so NUMERIC DATA BY X and NUMERIC BY X give the same pair. Without
            // BY and a value, i stays put and the category is dropped.
            std::size_t j = i + 1;
            if (word_is(w, j, "DATA")) ++j;
            if (word_is(w, j, "BY") && j + 1 < w.size()) {
                node->add_replacing(w[i].text, w[j + 1].text);
                i = j + 1;
            }
        }
    }
    return node;
}

}  // namespace

// The parse functions have internal linkage, so this registration is how the rest of the program
// reaches them, each under its verb.
void register_data_parsers(parsers::framework::StatementParserRegistry& registry) {
    register_function_parser(registry, {"SEARCH"}, "SearchStatementParser", parse_search);
    register_function_parser(registry, {"INSPECT"}, "InspectStatementParser", parse_inspect);
    register_function_parser(registry, {"STRING"}, "StringStatementParser", parse_string);
    register_function_parser(registry, {"UNSTRING"}, "UnstringStatementParser", parse_unstring);
    register_function_parser(registry, {"INITIALIZE"}, "InitializeStatementParser", parse_initialize);
}

}  // namespace trellan::parsers::statements
