/*
 * Builds syntax-tree nodes for the sort verbs, INVOKE, ALLOCATE and a set of smaller COBOL
 * statements. Most parsers follow one path: consume the verb token for its location, gather the
 * statement's words into a VerbWords list, then pick operands from it by position or keyword.
 * RETURN, INVOKE and XML / JSON go back to the stream afterwards for their conditional phrases and
 * END- terminator, so the word list has to be collected first. The functions here raise no error
 * themselves: a missing operand is simply not set on the node.
 */
#include "parsers/statements/misc_statements.h"

#include <memory>

#include "models/statements/misc.h"
#include "parsers/statements/verb_words.h"

namespace trellan::parsers::statements {

using namespace models::statements;

namespace {

// Consumes the current token without checking it, so the stream must stand on the verb and this
// must run once, before the operands are read.
SourceLocation take_verb(ITokenStream& stream) { return token_location(stream.consume()); }

bool is_thru(const std::string& u) { return u == "THRU" || u == "THROUGH"; }

// Reads "[IS] name [THRU name]" at w[i]; i ends on the last word read.
std::pair<std::string, std::optional<std::string>> procedure_range(const VerbWords& w, std::size_t& i) {
    // With INPUT PROCEDURE IS P1 THRU P2 the caller passes index 2; IS moves it to 3, P1 is the
    // name, and THRU at 4 makes P2 the end of the range, with i left at 5. If no word is left the
    // name is empty.
    if (word_is(w, i, "IS")) ++i;
    std::string first = i < w.size() ? w[i].text : std::string();
    std::optional<std::string> thru;
    if (i + 2 < w.size() + 1 && i + 1 < w.size() && is_thru(w[i + 1].upper) && i + 2 < w.size()) {
        thru = w[i + 2].text;
        i += 2;
    }
    return {first, thru};
}

// SORT / MERGE file ON {ASCENDING | DESCENDING} KEY k... [WITH DUPLICATES
// IN ORDER] [COLLATING SEQUENCE IS a] {INPUT PROCEDURE IS p [THRU q] | USING
// f...} {OUTPUT PROCEDURE IS p [THRU q] | GIVING f...}
template <class Node>
models::NodePtr parse_sort_like(ITokenStream& stream) {
    // The parts that only SORT takes sit behind if constexpr, which keeps those member accesses
    // out of the MERGE instantiation.
    auto node = std::make_unique<Node>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::size_t i = 0;
    if (i < w.size()) node->set_file_name(w[i++].text);
    std::string order = "ASCENDING";
    // Tells which list a plain word belongs to. While it is None, a word that matches no keyword
    // is dropped.
    enum { None, Keys, Using, Giving } list = None;
    for (; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "ON" || u == "KEY" || u == "IS" || u == "," || u == "WITH" || u == "IN" || u == "ORDER") continue;
        if (u == "ASCENDING" || u == "DESCENDING") {
            // The direction holds until the next one is read: ON ASCENDING KEY A B DESCENDING KEY
            // C gives A and B ASCENDING and C DESCENDING.
            order = u;
            list = Keys;
        } else if (u == "DUPLICATES") {
            if constexpr (std::is_same_v<Node, SortStatement>) node->duplicates_in_order = true;
        } else if (u == "COLLATING") {
            if (word_is(w, i + 1, "SEQUENCE")) ++i;
            if (word_is(w, i + 1, "IS")) ++i;
            if (i + 1 < w.size()) node->collating_sequence = w[++i].text;
            list = None;
        } else if ((u == "INPUT" || u == "OUTPUT") && word_is(w, i + 1, "PROCEDURE")) {
            // Steps over INPUT PROCEDURE or OUTPUT PROCEDURE. The reference u still names the
            // first of these words after i has moved, which the test below depends on.
            i += 2;
            auto [name, thru] = procedure_range(w, i);
            if (u == "INPUT") {
                if constexpr (std::is_same_v<Node, SortStatement>) node->set_input_procedure(name, thru);
            } else {
                node->set_output_procedure(name, thru);
            }
            list = None;
        } else if (u == "USING") {
            list = Using;
        } else if (u == "GIVING") {
            list = Giving;
        } else if (list == Keys) {
            node->add_key(w[i].text, order);
        } else if (list == Using) {
            node->add_using_file(w[i].text);
        } else if (list == Giving) {
            node->add_giving_file(w[i].text);
        }
    }
    return node;
}

// RELEASE record [FROM x]
models::NodePtr parse_release(ITokenStream& stream) {
    auto node = std::make_unique<ReleaseStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    if (!w.empty()) node->set_record_name(w[0].text);
    // The search starts at 1 because word 0 is the record name. The npos test must come first, as
    // npos + 1 wraps to 0 and would pass the size test.
    if (std::size_t f = find_word(w, {"FROM"}, 1); f != std::string::npos && f + 1 < w.size())
        node->set_from_source(w[f + 1].text);
    return node;
}

// RETURN file [RECORD] [INTO x] AT END ... [NOT AT END ...] [END-RETURN]
models::NodePtr parse_return(ITokenStream& stream) {
    auto node = std::make_unique<ReturnStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    if (!w.empty()) node->set_file_name(w[0].text);
    if (std::size_t f = find_word(w, {"INTO"}, 1); f != std::string::npos && f + 1 < w.size())
        node->set_into_target(w[f + 1].text);
    // A clause other than at_end_clause is stored as NOT AT END, so at_end_phrases must yield just
    // these two kinds.
    parse_verb_phrases(stream, at_end_phrases(), "END-RETURN", [&node](Clause c, OwnedNodes n) {
        if (c == Clause::at_end_clause) node->set_at_end_clause(std::move(n));
        else node->set_not_at_end_clause(std::move(n));
    });
    return node;
}

// INVOKE object method [USING [BY REFERENCE | CONTENT | VALUE] x...]
// [RETURNING y] [ON EXCEPTION ...] [END-INVOKE]
models::NodePtr parse_invoke(ITokenStream& stream) {
    auto node = std::make_unique<InvokeStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::size_t i = 0;
    if (i < w.size()) node->set_object_name(w[i++].text);
    if (i < w.size() && w[i].upper != "USING" && w[i].upper != "RETURNING") {
        // The flag is kept beside the name because the quotes are removed, so a quoted method and
        // an identifier could not be told apart later.
        bool literal = w[i].type == TokenType::STRING_LITERAL;
        node->set_method_name(literal ? unquoted(w[i].text) : w[i].text, literal);
        ++i;
    }
    bool using_list = false;
    // The passing mode sticks until another is named: USING A BY VALUE B C gives A by REFERENCE,
    // and B and C by VALUE.
    std::string mode = "REFERENCE";
    for (; i < w.size(); ++i) {
        const std::string& u = w[i].upper;
        if (u == "USING") using_list = true;
        else if (u == "RETURNING" && i + 1 < w.size()) {
            node->set_returning_target(w[++i].text);
            using_list = false;
        } else if (u == "BY" || u == ",") continue;
        else if (using_list && (u == "REFERENCE" || u == "CONTENT" || u == "VALUE")) mode = u;
        else if (using_list) node->add_using_parameter(w[i].text, mode);
    }
    parse_verb_phrases(stream, exception_phrases(), "END-INVOKE", *node);
    return node;
}

// ALLOCATE {n CHARACTERS | item} [INITIALIZED] [RETURNING pointer]
models::NodePtr parse_allocate(ITokenStream& stream) {
    auto node = std::make_unique<AllocateStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    std::size_t chars = find_word(w, {"CHARACTERS"});
    std::size_t ret = find_word(w, {"RETURNING"});
    std::size_t init = find_word(w, {"INITIALIZED"});
    // An absent word yields npos, the largest size_t, so it cannot win the minimum. ALLOCATE REC
    // INITIALIZED RETURNING P has init 1, ret 2 and four words, so the subject is word 0, REC.
    std::size_t end_of_subject = std::min({chars, ret, init, w.size()});
    if (chars != std::string::npos) node->set_size_expr(join_words(w, 0, chars));
    else if (end_of_subject > 0) node->set_data_item(join_words(w, 0, end_of_subject));
    if (init != std::string::npos) node->set_initialized(true);
    if (ret != std::string::npos && ret + 1 < w.size()) node->set_returning_target(w[ret + 1].text);
    return node;
}

// FREE pointer...
models::NodePtr parse_free(ITokenStream& stream) {
    auto node = std::make_unique<FreeStatement>(take_verb(stream));
    for (const VerbWord& v : collect_verb_words(stream))
        if (v.upper != ",") node->add_pointer_name(v.text);
    return node;
}

// ALTER p1 TO [PROCEED TO] p2 [, p3 TO [PROCEED TO] p4]...
models::NodePtr parse_alter(ITokenStream& stream) {
    auto node = std::make_unique<AlterStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i].upper == "," || w[i].upper == "TO" || w[i].upper == "PROCEED") continue;
        std::size_t j = i + 1;
        if (!word_is(w, j, "TO")) continue;
        ++j;
        if (word_is(w, j, "PROCEED")) ++j;
        if (word_is(w, j, "TO")) ++j;
        if (j < w.size()) {
            node->add_alteration(w[i].text, w[j].text);
            // Resumes after the target, so it is not tried as the source of the next pair. P1 TO
            // PROCEED TO P2 leaves i at 4, on P2.
            i = j;
        }
    }
    return node;
}

// CANCEL program...
models::NodePtr parse_cancel(ITokenStream& stream) {
    auto node = std::make_unique<CancelStatement>(take_verb(stream));
    for (const VerbWord& v : collect_verb_words(stream))
        if (v.upper != ",") node->add_program_name(v.text);
    return node;
}

models::NodePtr parse_generate(ITokenStream& stream) {
    auto node = std::make_unique<GenerateStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    if (!w.empty()) node->set_report_name(w[0].text);
    return node;
}

models::NodePtr parse_commit(ITokenStream& stream) {
    auto node = std::make_unique<CommitStatement>(take_verb(stream));
    for (const VerbWord& v : collect_verb_words(stream)) node->operands.push_back(v.text);
    return node;
}

// Records only whether WORK appears; other words are consumed and not kept.
models::NodePtr parse_rollback(ITokenStream& stream) {
    auto node = std::make_unique<RollbackStatement>(take_verb(stream));
    VerbWords w = collect_verb_words(stream);
    if (find_word(w, {"WORK"}) != std::string::npos) node->set_rollback_work(true);
    return node;
}

// Consumes the word alone, so whatever follows it stays in the stream for the next statement.
models::NodePtr parse_eject(ITokenStream& stream) { return std::make_unique<EjectStatement>(take_verb(stream)); }

// The other listing directives: SKIP1, SKIP2, SKIP3 and TITLE 'text'. Like
// EJECT they only shape the listing; each is a generic statement whose type
// is the word, TITLE with its literal as operand.
models::NodePtr parse_listing_directive(ITokenStream& stream) {
    const Token* verb = stream.consume();
    auto node = std::make_unique<CobolStatement>(token_value_upper(verb), token_location(verb));
    if (node->statement_type == "TITLE") {
        // Looks past layout tokens without moving, so a TITLE with no literal leaves the stream
        // just after the word.
        if (const Token* t = peek_significant(stream); t && t->type == TokenType::STRING_LITERAL) {
            skip_whitespace(stream);
            node->operands.push_back(operand_token_text(*stream.consume()));
        }
    }
    return node;
}

// XML / JSON {GENERATE | PARSE} operand ... [ON EXCEPTION ...]
// [END-XML | END-JSON]
models::NodePtr parse_xml_json(ITokenStream& stream) {
    const Token* verb_token = stream.consume();
    std::string verb = token_value_upper(verb_token);
    SourceLocation loc = token_location(verb_token);
    skip_whitespace(stream);
    std::string action;
    // The action is read before the operand words are gathered, or it would land at index 0 as the
    // primary operand. It stays empty when neither word follows.
    if (std::string a = peek_value_upper(stream); a == "GENERATE" || a == "PARSE") {
        action = a;
        stream.consume();
    }
    auto node = std::make_unique<XmlJsonStatement>(verb, action, loc);
    VerbWords w = collect_verb_words(stream);
    std::size_t i = 0;
    if (i < w.size()) node->set_primary_operand(w[i++].text);
    // PARSE names its second item with INTO, GENERATE with FROM. Both go through set_from_item, so
    // a reader of the node needs the action to tell source from destination.
    std::size_t from = find_word(w, {action == "PARSE" ? "INTO" : "FROM"}, i);
    if (from != std::string::npos && from + 1 < w.size()) node->set_from_item(w[from + 1].text);
    // The clause text repeats what was picked out: JSON GENERATE OUT FROM REC stores OUT, then
    // REC, and the text still holds FROM REC.
    if (i < w.size()) node->set_clause_text(join_words(w, i));
    parse_verb_phrases(stream, exception_phrases(), verb == "XML" ? "END-XML" : "END-JSON", *node);
    return node;
}

}  // namespace

// The listing words share one function, as do XML and JSON, because those functions read the word
// back from the token. The others rely on being registered under the right verb.
void register_misc_parsers(parsers::framework::StatementParserRegistry& registry) {
    register_function_parser(registry, {"SORT"}, "SortStatementParser", parse_sort_like<SortStatement>);
    register_function_parser(registry, {"MERGE"}, "MergeStatementParser", parse_sort_like<MergeStatement>);
    register_function_parser(registry, {"RELEASE"}, "ReleaseStatementParser", parse_release);
    register_function_parser(registry, {"RETURN"}, "ReturnStatementParser", parse_return);
    register_function_parser(registry, {"INVOKE"}, "InvokeStatementParser", parse_invoke);
    register_function_parser(registry, {"ALLOCATE"}, "AllocateStatementParser", parse_allocate);
    register_function_parser(registry, {"FREE"}, "FreeStatementParser", parse_free);
    register_function_parser(registry, {"ALTER"}, "AlterStatementParser", parse_alter);
    register_function_parser(registry, {"CANCEL"}, "CancelStatementParser", parse_cancel);
    register_function_parser(registry, {"GENERATE"}, "GenerateStatementParser", parse_generate);
    register_function_parser(registry, {"COMMIT"}, "CommitStatementParser", parse_commit);
    register_function_parser(registry, {"ROLLBACK"}, "RollbackStatementParser", parse_rollback);
    register_function_parser(registry, {"EJECT"}, "EjectStatementParser", parse_eject);
    register_function_parser(registry, {"SKIP1", "SKIP2", "SKIP3", "TITLE"}, "ListingDirectiveParser",
                             parse_listing_directive);
    register_function_parser(registry, {"XML", "JSON"}, "XmlJsonStatementParser", parse_xml_json);
}

}  // namespace trellan::parsers::statements
