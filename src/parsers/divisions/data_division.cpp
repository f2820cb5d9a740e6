/*
 * Turns the token stream of a DATA DIVISION into a division node. The division loop hands each
 * section header to a section loop, which collects a flat list of entries and then nests them by
 * level number; the results are filed by section key, repeated sections being merged. Checks that
 * need finished entries, namely record layout and OCCURS DEPENDING ON objects, run after the
 * nesting and only add warnings. Last, the filed sections are moved into section nodes, so the
 * intermediate content is used up by that step.
 */
#include "parsers/divisions/data_division.h"

#include <algorithm>
#include <unordered_map>

#include "models/section.h"
#include "platform/text.h"
#include "profiling/scope.h"

namespace trellan::parsers::divisions {

using models::CobolDataItem;
using models::CobolDivision;
using models::CobolSection;
using models::ConditionNameItem;
using models::NodePtr;
using models::RenamesItem;
using models::SourceLocation;
using platform::Json;

namespace {

struct SectionRow {
    const char* key;
    const char* name;
    const char* flag;
};

// Ties the key a section is filed under to its node name and its metadata flag. The row order is
// the order of the sections in the division node, whatever their order in the source. Content
// filed under a key that has no row here does not reach the node.
constexpr SectionRow kSectionMap[] = {
    {"file", "FILE", "has_file"},
    {"working_storage", "WORKING-STORAGE", "has_working_storage"},
    {"local_storage", "LOCAL-STORAGE", "has_local_storage"},
    {"linkage", "LINKAGE", "has_linkage"},
    {"screen", "SCREEN", "has_screen"},
    {"report", "REPORT", "has_report"},
    {"communication", "COMMUNICATION", "has_communication"},
};

// EXEC and SQL are accepted both as their own token kinds and as plain identifiers with that
// spelling. A token of some other kind, such as a literal, does not match even if its text is the
// same.
bool is_exec_word(const Token* t) {
    return t && (t->type == TokenType::EXEC || (t->type == TokenType::IDENTIFIER && is_word(t, "EXEC")));
}

bool is_sql_word(const Token* t) {
    return t && (t->type == TokenType::SQL || (t->type == TokenType::IDENTIFIER && is_word(t, "SQL")));
}

// Section name, optional SECTION, optional period. Returns the location of
// the section-name token.
std::optional<SourceLocation> consume_section_header(ITokenStream& s) {
    // Stays empty when the stream is already at its end; _create_ast_node then uses the start of
    // the division instead.
    std::optional<SourceLocation> location;
    if (const Token* t = s.peek(0)) location = t->location;
    s.consume();
    if (const Token* t = s.peek(); t && !t->value.empty() && is_word(t, "SECTION")) s.consume();
    if (const Token* t = s.peek(); t && t->type == TokenType::PERIOD) s.consume();
    return location;
}

// Gives the lower-case form with underscores, so "WORKING-STORAGE" becomes "working_storage", the
// same spelling as the keys in kSectionMap.
std::string section_type(const std::string& section_name) {
    std::string type = platform::lower(section_name);
    std::replace(type.begin(), type.end(), '-', '_');
    return type;
}

}  // namespace

// The clause parser is handed this parser itself, while the FD and special-entry helpers get the
// host with each call, so those two see a host that was set after construction.
DataDivisionParser::DataDivisionParser() : _clause_parser(this) {
    division_name = "DATA";
}

// ---------------------------------------------------------------------------
// Delegates

std::unique_ptr<CobolDataItem> DataDivisionParser::_parse_data_item(ITokenStream& s) {
    return _clause_parser.parse_data_item(s);
}
std::optional<std::string> DataDivisionParser::_parse_picture_clause(ITokenStream& s) {
    return _clause_parser.parse_picture_clause(s);
}
std::optional<std::string> DataDivisionParser::_parse_value_clause(ITokenStream& s) {
    return _clause_parser.parse_value_clause(s);
}
std::optional<std::string> DataDivisionParser::_parse_usage_clause(ITokenStream& s) {
    return _clause_parser.parse_usage_clause(s);
}
Json DataDivisionParser::_parse_fd_clauses(ITokenStream& s) { return _fd_parser.parse_fd_clauses(s, host); }
std::unique_ptr<ConditionNameItem> DataDivisionParser::_parse_condition_name_item(ITokenStream& s) {
    return _special_entries.parse_condition_name_item(s, host);
}
std::unique_ptr<RenamesItem> DataDivisionParser::_parse_renames_item(ITokenStream& s) {
    return _special_entries.parse_renames_item(s, host);
}
std::unique_ptr<models::sql::ExecSQLStatement> DataDivisionParser::_parse_exec_sql_in_data(ITokenStream& s) {
    return _special_entries.parse_exec_sql_in_data(s, host);
}

// ---------------------------------------------------------------------------
// Division loop

bool DataDivisionParser::_next_is_section_keyword(const ITokenStream& s) {
    const Token* t = s.peek(1);
    return t && !t->value.empty() && is_word(t, "SECTION");
}

// Returns the sections as key and content pairs in the order of their first appearance. Each pass
// either stops or consumes at least one token, since the section functions always consume the
// header they are called on; that is what ends the loop.
DataDivisionContent DataDivisionParser::parse_division(ITokenStream& s) {
    TRELLAN_PROFILE_SCOPE("parsers.data_division");
    DataDivisionContent content;
    // Files one parsed section. For a repeated key the first section keeps its type and location
    // and only the entries are appended: 3 top-level entries followed by 2 give one section with
    // 5. Each part was nested on its own, so a level 05 that opens the second part does not become
    // a child of the last group of the first.
    auto file = [&](const std::string& key, const std::string& name, DataSection section) {
        auto it = std::find_if(content.begin(), content.end(), [&](const auto& e) { return e.first == key; });
        if (it == content.end()) {
            content.emplace_back(key, std::move(section));
            return;
        }
        // A repeated section: its entries follow the earlier ones'.
        add_warning(name + " SECTION" + (section.location ? at_line(*section.location) : std::string()) +
                    " repeats an earlier " + name + " SECTION; its entries are added after the earlier ones");
        DataSection& earlier = it->second;
        for (auto& e : section.data_items) earlier.data_items.push_back(std::move(e));
        for (auto& e : section.exec_sql_items) earlier.exec_sql_items.push_back(std::move(e));
    };
    while (!s.is_empty()) {
        const Token* t = s.peek(0);
        if (!t) break;
        if (DIVISION_TOKEN_TYPES.contains(t->type) || at_end_program(s)) break;
        const std::string v = keyword_text(t);
        // Between sections the stop name alone ends the division; inside a section
        // at_division_boundary must also confirm it, because there the same word may turn up among
        // the entries.
        if (is_division_stop_name(v)) break;
        if (const auto blank = v.find(' ');
            blank != std::string::npos && is_division_stop_name(v.substr(0, blank)) && v.substr(blank) == " DIVISION")
            break;
        // The four names handled here need no SECTION after them, as consume_section_header treats
        // that word as optional. The unsupported names are taken as headers only when SECTION
        // follows.
        if (v == "FILE") {
            file("file", "FILE", _parse_section(s, "FILE"));
        } else if (v == "WORKING-STORAGE") {
            file("working_storage", "WORKING-STORAGE", _parse_section(s, "WORKING-STORAGE"));
        } else if (v == "LOCAL-STORAGE") {
            file("local_storage", "LOCAL-STORAGE", _parse_section(s, "LOCAL-STORAGE"));
        } else if (v == "LINKAGE") {
            file("linkage", "LINKAGE", _parse_section(s, "LINKAGE"));
        } else if (UNSUPPORTED_SECTION_HEADERS().count(v) && _next_is_section_keyword(s)) {
            // The lower-cased name serves as the key, so it has to agree with a key in kSectionMap
            // for the section to show up in the node.
            file(platform::lower(v), v, _skip_section(s, v));
        } else {
            // A token outside any section is dropped without a warning.
            s.consume();
        }
    }
    // This waits until all sections are filed, because a table may depend on an item declared
    // later or in another section.
    if (_clause_parser.saw_depending_on()) check_depending_on_objects(content);
    return content;
}

// Works in two passes: the first indexes every reachable data item by name and gathers the tables,
// the second looks up each table's object. The index holds plain pointers into the content, which
// must therefore stay unchanged during the call.
void DataDivisionParser::check_depending_on_objects(const DataDivisionContent& division_content) {
    // Every data item of the division by upper-cased name, and the tables
    // that depend on an object.
    std::unordered_map<std::string, std::vector<const CobolDataItem*>> by_name;
    std::vector<const CobolDataItem*> tables;
    std::vector<const models::ASTNode*> stack;
    for (const auto& [key, section] : division_content)
        for (const NodePtr& entry : section.data_items) stack.push_back(entry.get());
    while (!stack.empty()) {
        const models::ASTNode* node = stack.back();
        stack.pop_back();
        const auto* item = dynamic_cast<const CobolDataItem*>(node);
        // Entries that are not data items, such as level-88 and level-66 ones, are neither indexed
        // nor descended into.
        if (!item) continue;
        by_name[platform::upper(item->name)].push_back(item);
        if (item->occurs_clause && item->occurs_clause->depending_on) tables.push_back(item);
        for (const NodePtr& c : item->children()) stack.push_back(c.get());
    }
    // An integer item here is an elementary item whose picture has at least one digit, no decimal
    // digits and no editing. A group fails, and so does a picture with two decimal digits.
    auto is_integer_item = [](const CobolDataItem& d) {
        const models::PictureClause* p = d.picture_clause;
        return p && !d.has_subordinate_items() && p->total_digits && *p->total_digits > 0 &&
               (!p->decimal_digits || *p->decimal_digits == 0) && !p->is_edited;
    };
    for (const CobolDataItem* table : tables) {
        const std::string& object = *table->occurs_clause->depending_on;
        // A qualified object (N OF G1 IN G2) names the items N that lie,
        // in this order, in a G1 and a G2.
        std::vector<std::string> words;
        // Splits at blanks, and repeated blanks give no empty words. "N OF G1" yields N, OF and
        // G1, so the item name is at index 0 and the qualifiers at 2, 4 and so on.
        for (std::size_t at = 0; at < object.size();) {
            const std::size_t end = std::min(object.find(' ', at), object.size());
            if (end > at) words.push_back(platform::upper(std::string_view(object).substr(at, end - at)));
            at = end + 1;
        }
        if (words.empty()) continue;
        const auto it = by_name.find(words.front());
        if (it == by_name.end()) continue;  // declared elsewhere, or not at all
        // Climbs from the item through its parents and moves on by one qualifier at each match;
        // groups in between may go unnamed. For "N OF G1 IN G2" there are 5 words and next runs 2,
        // 4, 6, which is a full match. A bare name has 1 word, so it matches at once without
        // climbing.
        auto named = [&](const CobolDataItem& d) {
            std::size_t next = 2;  // the qualifier after "N OF"
            for (const models::ASTNode* up = d.parent(); up && next < words.size(); up = up->parent()) {
                const auto* group = dynamic_cast<const CobolDataItem*>(up);
                if (group && platform::upper(group->name) == words[next]) next += 2;
            }
            return next >= words.size();
        };
        bool found = false, integer = false;
        for (const CobolDataItem* d : it->second) {
            if (!named(*d)) continue;
            found = true;
            integer = integer || is_integer_item(*d);
        }
        // One integer item among several of the same name is enough to stay silent. An object
        // whose qualifiers match no enclosing data item also counts as not found and gives no
        // warning.
        if (!found || integer) continue;
        add_warning("OCCURS DEPENDING ON object '" + object + "' of data item '" + table->name + "'" +
                    (table->location ? at_line(*table->location) : std::string()) +
                    " is not an integer data item; the table is sized at its maximum");
    }
}

// ---------------------------------------------------------------------------
// Section loop

DataSection DataDivisionParser::_parse_section(ITokenStream& s, const std::string& section_name) {
    // Gathers the entries in source order without regard to nesting and leaves the header that
    // ends the section unconsumed for parse_division. The nesting is done in one go after the
    // loop.
    DataSection result;
    result.type = section_type(section_name);
    result.location = consume_section_header(s);
    const bool file_section = section_name == "FILE";

    std::vector<NodePtr> entries;
    // Counts parentheses met directly by this loop. FD, EXEC SQL and level numbers are recognised
    // only at depth 0, so a number inside parentheses is not taken for the start of an entry.
    std::int64_t paren_depth = 0;
    // The current FD or SD stays in force until the next one, so several level-01 records under
    // one file description all receive its name, clauses and type.
    std::optional<std::string> current_fd_name;
    Json current_fd_clauses = Json::object();
    std::optional<std::string> current_fd_record_type;

    // When a collaborator consumed nothing at `t`, drop `t` with a warning.
    auto ensure_progress = [&](std::size_t before, const Token& t) {
        // An unchanged position means that the helper refused the token. Without the forced
        // consume below, the section loop would meet the same token again and never end.
        if (s.position() != before) return;
        const std::string text(platform::strip(t.value));
        if (t.type == TokenType::LEVEL_NUMBER && !read_integer_text(t.value))
            add_warning("Level number '" + text + "'" + at_line(t.location) +
                        " is not an integer; the token is skipped");
        else
            add_warning("Token '" + text + "'" + at_line(t.location) +
                        " does not begin a data description entry; the token is skipped");
        s.consume();
    };

    while (!s.is_empty()) {
        // Done before the peek, while no token pointer of this pass exists yet; t, and the
        // references made from it, are still read until the end of the pass.
        s.release_consumed();
        const Token* t = s.peek();
        if (!t) break;
        const TokenType type = t->type;
        if (DIVISION_TOKEN_TYPES.contains(type)) break;
        if (t->value == "(") {
            ++paren_depth;
            s.consume();
            continue;
        }
        if (t->value == ")") {
            --paren_depth;
            s.consume();
            continue;
        }
        const std::string upper = keyword_text(t);
        if ((SECTION_BREAK_HEADERS().count(upper) || UNSUPPORTED_SECTION_HEADERS().count(upper)) &&
            is_word(s.peek(1), "SECTION"))
            break;
        // A section keyword without SECTION after it ends the section only if the lexer gave it a
        // kind of its own. As an IDENTIFIER it may be a data name and is left to the code below.
        if (SECTION_KEYWORDS().count(upper) && type != TokenType::IDENTIFIER) break;
        if (is_division_stop_name(upper) && at_division_boundary(s)) break;
        if (at_end_program(s)) break;

        if (file_section && paren_depth == 0 &&
            (type == TokenType::FD || type == TokenType::SD ||
             (type == TokenType::IDENTIFIER && (upper == "FD" || upper == "SD")))) {
            current_fd_record_type = upper == "SD" ? "SD" : "FD";
            s.consume();
            if (const Token* n = s.peek(); n && n->type == TokenType::IDENTIFIER) {
                current_fd_name = n->value;
                s.consume();
            }
            // Replaces the clauses of the preceding file description, so they do not carry over to
            // the records of this one.
            current_fd_clauses = _parse_fd_clauses(s);
            continue;
        }
        if (is_exec_word(t) && paren_depth == 0 && is_sql_word(s.peek(1))) {
            const std::size_t before = s.position();
            const Token& exec = *t;
            // SQL statements are kept in a list of their own, so their position relative to the
            // data items is not recorded; the section node gets them after the data items.
            if (auto sql = _parse_exec_sql_in_data(s)) result.exec_sql_items.push_back(std::move(sql));
            ensure_progress(before, exec);
            continue;
        }
        if (type == TokenType::LEVEL_NUMBER && paren_depth == 0) {
            // An unreadable level number becomes -1, which is neither 88 nor 66 and so goes to the
            // data item parser. If that consumes nothing, ensure_progress reports the bad number
            // and skips it.
            const std::int64_t level = read_integer_text(t->value).value_or(-1);
            const std::size_t before = s.position();
            const Token& head = *t;
            if (level == 88) {
                if (auto item = _parse_condition_name_item(s)) entries.push_back(std::move(item));
            } else if (level == 66) {
                if (auto item = _parse_renames_item(s)) entries.push_back(std::move(item));
            } else if (auto item = _parse_data_item(s)) {
                // Only level-01 records carry the file description; items below them have to reach
                // it through their record.
                if (file_section && item->level == 1 && current_fd_name) {
                    item->set_metadata("fd_file_name", *current_fd_name);
                    if (!current_fd_clauses.empty()) item->set_metadata("fd_clauses", current_fd_clauses);
                    if (current_fd_record_type) item->set_metadata("fd_record_type", *current_fd_record_type);
                }
                entries.push_back(std::move(item));
            }
            ensure_progress(before, head);
            continue;
        }
        // Whatever starts no entry is passed over silently, including the contents of parentheses.
        s.consume();
    }
    result.data_items = _build_data_hierarchy(std::move(entries));
    // What the layout of each record finds wrong (a USAGE that disagrees
    // with its group's, a REDEFINES larger than what it redefines).
    for (const NodePtr& entry : result.data_items)
        if (const auto* record = dynamic_cast<const CobolDataItem*>(entry.get())) {
            // The layout covers a whole record, so it can only be computed once the children are
            // attached. Top-level entries that are not data items are left out by the cast.
            const models::RecordLayout layout = models::layout_record(*record);
            for (const std::string& message : layout.messages()) add_warning(message);
        }
    return result;
}

// ---------------------------------------------------------------------------
// Unsupported sections

DataSection DataDivisionParser::_skip_section(ITokenStream& s, const std::string& section_name) {
    // The result has a type and a location but no entries. Since it is filed like any other
    // section, one whose key is in kSectionMap still sets its flag and gets an empty section node.
    DataSection result;
    result.type = platform::lower(section_name);
    const Token* head = s.peek(0);
    if (head) result.location = head->location;
    add_warning(section_name + " SECTION" + (head ? at_line(head->location) : std::string()) +
                " is not supported; its content (including any data item declared under it) is skipped and not "
                "represented in the AST");
    // The location and the warning are taken from the header token first, because this call moves
    // the stream past it.
    consume_section_header(s);
    while (!s.is_empty()) {
        const Token* t = s.peek();
        if (!t) break;
        if (DIVISION_TOKEN_TYPES.contains(t->type)) break;
        const std::string upper = keyword_text(t);
        // Skipping ends at the same headers as _parse_section, except that a section keyword
        // without SECTION after it does not end it here.
        if ((SECTION_BREAK_HEADERS().count(upper) || UNSUPPORTED_SECTION_HEADERS().count(upper)) &&
            is_word(s.peek(1), "SECTION"))
            break;
        if (is_division_stop_name(upper) && at_division_boundary(s)) break;
        if (at_end_program(s)) break;
        s.consume();
    }
    return result;
}

// ---------------------------------------------------------------------------
// Hierarchy and the division node

std::vector<NodePtr> DataDivisionParser::_build_data_hierarchy(std::vector<NodePtr> entries) const {
    // Keeps a stack of the open items, outermost first, with strictly rising levels. For levels
    // 01, 05, 10, 05 the 10 goes under the first 05; the second 05 then pops both the 10 and the
    // first 05 and becomes another child of the 01.
    std::vector<NodePtr> top;
    std::vector<std::pair<int, CobolDataItem*>> stack;
    for (NodePtr& entry : entries) {
        // A condition name belongs to the data item just before it and is not pushed itself, so
        // several in a row all attach to the same item. With no open item it stays at the top.
        if (dynamic_cast<ConditionNameItem*>(entry.get())) {
            if (!stack.empty())
                stack.back().second->add_child(std::move(entry));
            else
                top.push_back(std::move(entry));
        } else if (auto* item = dynamic_cast<CobolDataItem*>(entry.get())) {
            const int level = item->level;
            // A level-77 item is never subordinate: it closes every open group.
            if (level == 77) stack.clear();
            while (!stack.empty() && stack.back().first >= level) stack.pop_back();
            if (stack.empty())
                top.push_back(std::move(entry));
            else
                stack.back().second->add_child(std::move(entry));
            // The node has already been moved to its owner, but the move passes on the pointer and
            // not the object, so item still points at it. A level-77 item is pushed too, so that
            // condition names after it find their owner.
            stack.emplace_back(level, item);
        } else {
            // Other entries, such as RENAMES, go to the top level and leave the stack alone, so
            // the open groups stay open for the entries that follow.
            top.push_back(std::move(entry));
        }
    }
    return top;
}

// Takes the content by value because the entries are moved out of it into the nodes. Sections
// found in the source get a node, while the flags also cover the absent ones.
std::unique_ptr<CobolDivision> DataDivisionParser::_create_ast_node(const Token* /*division_token*/,
                                                                    DataDivisionContent division_content,
                                                                    const SourceLocation& start_location) const {
    auto division = std::make_unique<CobolDivision>("DATA", start_location);
    Json flags = Json::object();
    for (const SectionRow& row : kSectionMap) {
        auto it = std::find_if(division_content.begin(), division_content.end(),
                               [&](const auto& e) { return e.first == row.key; });
        // Set for every row, so a reader of the metadata finds false for an absent section and not
        // a missing key.
        flags[row.flag] = it != division_content.end();
        if (it == division_content.end()) continue;
        DataSection& v = it->second;
        auto section = std::make_unique<CobolSection>(row.name, v.location.value_or(start_location));
        for (NodePtr& entry : v.data_items) {
            if (dynamic_cast<CobolDataItem*>(entry.get())) {
                // Ownership passes from the base pointer to a pointer of the derived type; the
                // cast just above has proved the type, so the static_cast is valid.
                section->add_data_item(std::unique_ptr<CobolDataItem>(static_cast<CobolDataItem*>(entry.release())));
            } else if (dynamic_cast<RenamesItem*>(entry.get())) {
                section->add_child(std::move(entry));
            }
            // A level-88 entry without an owner stays out of the tree.
        }
        for (auto& sql : v.exec_sql_items) section->add_child(std::move(sql));
        division->add_section(std::move(section));
    }
    for (auto& [key, value] : flags.items()) division->metadata()[key] = value;
    return division;
}

// An empty division still yields a node: it has no sections and all seven flags are false. The
// content has to be parsed completely first, as the node is built from it in a single step.
std::unique_ptr<CobolDivision> DataDivisionParser::parse_division_node(ITokenStream& stream,
                                                                       const Token& division_token,
                                                                       const SourceLocation& start_location) {
    DataDivisionContent content = parse_division(stream);
    return _create_ast_node(&division_token, std::move(content), start_location);
}

}  // namespace trellan::parsers::divisions
