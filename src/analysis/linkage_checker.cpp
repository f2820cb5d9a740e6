/*
 * Checks how a COBOL program's LINKAGE SECTION records get storage and whether its USING lists,
 * RETURNING item and CALL arguments name suitable things. A single-use Check reads the
 * declarations into name tables, then walks the PROCEDURE DIVISION and its header, marking LINKAGE
 * records as addressed and collecting findings on the way. Only after those marks are complete
 * does it spread them across REDEFINES and report the records left without an address. Names are
 * upper-cased before they are stored or looked up, so matching ignores case, while messages keep
 * the spelling of the source. The to_dict methods turn the finished report into JSON.
 */
#include "analysis/linkage_checker.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "analysis/tree_walk.h"
#include "analysis/unused_variables.h"
#include "dialects/exec_statements.h"
#include "records/byte_layout.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/file_description.h"
#include "models/section.h"
#include "models/statements/call.h"
#include "models/statements/data.h"
#include "models/statements/misc.h"
#include "parsers/statements/exec_blocks.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace {

namespace st = models::statements;
using platform::Json;

// The two severities are written into findings and compared again by error_count and
// warning_count, so a finding with any other text would be in neither count.
constexpr std::string_view kError = "error";
constexpr std::string_view kWarning = "warning";

// The registers a CALL may pass without declaring them.
constexpr std::array<std::string_view, 25> kSpecialRegisters = {
    "RETURN-CODE",   "TALLY",          "SORT-RETURN",    "SORT-CONTROL",         "SORT-CORE-SIZE",
    "SORT-FILE-SIZE", "SORT-MESSAGE",  "SORT-MODE-SIZE", "WHEN-COMPILED",        "SHIFT-IN",
    "SHIFT-OUT",     "DEBUG-ITEM",     "LINAGE-COUNTER", "JNIENVPTR",            "XML-CODE",
    "XML-EVENT",     "XML-TEXT",       "XML-NTEXT",      "XML-NAMESPACE",        "XML-NAMESPACE-PREFIX",
    "XML-NNAMESPACE", "XML-NNAMESPACE-PREFIX", "XML-INFORMATION", "JSON-CODE",   "JSON-STATUS",
};

// ALL is here for the form ALL 'x': classify_argument looks at the first word only, so the literal
// after it needs no parsing.
constexpr std::array<std::string_view, 12> kFigurativeConstants = {
    "ZERO",       "ZEROS",     "ZEROES",     "SPACE", "SPACES", "HIGH-VALUE",
    "HIGH-VALUES", "LOW-VALUE", "LOW-VALUES", "QUOTE", "QUOTES", "ALL",
};

// An exact, case-sensitive search, so the caller upper-cases the word first. The array sizes are
// written by hand: a size larger than its list would leave empty entries, and those would match an
// empty word.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view upper_word) {
    return std::find(table.begin(), table.end(), upper_word) != table.end();
}

// These two names are accepted without a declaration, but only together with has_cics(), which the
// callers test after this.
bool is_cics_block_name(std::string_view upper_name) { return upper_name == "DFHCOMMAREA" || upper_name == "DFHEIBLK"; }

// Bytes from 0x80 up count as name characters, so a multi-byte character is not split in the
// middle of a name. The cast matters because a plain char may be signed, and such bytes would then
// compare as negative.
bool name_char(char c) { return platform::ascii_alnum(c) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80; }

// The first name of an operand text ("A OF B ( I )" -> "A"), upper-cased.
std::string base_name(std::string_view text) {
    // Stripping comes first because a leading blank would otherwise end the name at once. "TAB(3)"
    // gives "TAB", and a blank text gives an empty string, which callers must expect.
    text = platform::strip(text);
    std::size_t end = 0;
    while (end < text.size() && text[end] != ' ' && text[end] != '(' && text[end] != '\t' && text[end] != '\n')
        ++end;
    return platform::upper(text.substr(0, end));
}

// The words of a text after its first word, up to the next blank or "(".
std::string_view word_at(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n')) ++pos;
    // The blanks before the word are already skipped, and pos is left on the character that ended
    // it, so repeated calls step through the text. With "ADDRESS OF WS-A" and pos 0 the calls
    // return "ADDRESS", "OF" and "WS-A", leaving pos at 7, 10 and 15. At the end of the text, or
    // on a "(", the result is empty and pos stays there.
    const std::size_t start = pos;
    while (pos < text.size() && text[pos] != ' ' && text[pos] != '(' && text[pos] != '\t' && text[pos] != '\n')
        ++pos;
    return text.substr(start, pos - start);
}

// What a CALL USING operand is.
enum class ArgKind { literal, figurative, address_of, length_of, omitted, function, null, name };

// The kind stays `name` unless classify_argument finds something more specific, and the name is
// filled only for plain names and the two OF forms.
struct Argument {
    ArgKind kind = ArgKind::name;
    std::string name;  // upper-cased: the data name (or the ADDRESS OF / LENGTH OF operand)
};

// Tests run from the most recognisable form to the least: first character, literal prefix,
// reserved first word, and a data name as what is left. The result drives the switch in
// check_call.
Argument classify_argument(std::string_view text) {
    text = platform::strip(text);
    Argument arg;
    // An empty operand is given the null kind, for which check_call reports nothing.
    if (text.empty()) {
        arg.kind = ArgKind::null;
        return arg;
    }
    const char c = text.front();
    if (c == '\'' || c == '"' || platform::ascii_digit(c) || c == '+' || c == '-' || c == '.') {
        arg.kind = ArgKind::literal;
        return arg;
    }
    // X'..', N'..', NX'..', Z'..', G'..'.
    std::size_t prefix = 0;
    while (prefix < text.size() && prefix < 2 && platform::ascii_alpha(text[prefix])) ++prefix;
    // Up to two letters directly before a quote make a prefixed literal. NX'0041' stops with
    // prefix at 2 on the quote and is a literal; a name such as AB-C stops at 2 on the hyphen and
    // goes on to the word tests.
    if (prefix > 0 && prefix < text.size() && (text[prefix] == '\'' || text[prefix] == '"')) {
        arg.kind = ArgKind::literal;
        return arg;
    }
    std::size_t pos = 0;
    const std::string first = platform::upper(word_at(text, pos));
    if (first == "NULL" || first == "NULLS") {
        arg.kind = ArgKind::null;
        return arg;
    }
    if (listed(kFigurativeConstants, first)) {
        arg.kind = ArgKind::figurative;
        return arg;
    }
    if (first == "OMITTED") {
        arg.kind = ArgKind::omitted;
        return arg;
    }
    if (first == "FUNCTION") {
        arg.kind = ArgKind::function;
        return arg;
    }
    // The word alone is not enough: without OF after it, control falls through and the word is
    // taken as an ordinary data name.
    if (first == "ADDRESS" || first == "LENGTH") {
        std::size_t after = pos;
        if (platform::iequals(word_at(text, after), "OF")) {
            arg.kind = first == "ADDRESS" ? ArgKind::address_of : ArgKind::length_of;
            arg.name = platform::upper(word_at(text, after));
            return arg;
        }
    }
    // Any qualifier or subscript is dropped, so "A OF B" and "A(1)" are both looked up as "A".
    arg.name = first;
    return arg;
}

// Each name written ADDRESS OF name in an EXEC CICS text, upper-cased.
template <class Add>
void cics_addressed_names(std::string_view text, Add&& add) {
    // The text is cut into whole words, so a name such as MY-ADDRESS is one word and does not
    // match. In "SET(ADDRESS OF LK-REC)" the words SET, ADDRESS, OF and LK-REC are met in turn and
    // LK-REC is passed to add.
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!name_char(text[pos])) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        while (pos < text.size() && name_char(text[pos])) ++pos;
        if (!platform::iequals(text.substr(start, pos - start), "ADDRESS")) continue;
        // The look ahead uses its own cursor. When OF does not follow, pos still stands just after
        // ADDRESS, so the next words are scanned normally: in "ADDRESS CWA(ADDRESS OF X)" the
        // first ADDRESS fails on CWA and the second one still yields X.
        std::size_t p = pos;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n')) ++p;
        const std::size_t of = p;
        while (p < text.size() && name_char(text[p])) ++p;
        if (!platform::iequals(text.substr(of, p - of), "OF")) continue;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t' || text[p] == '\n')) ++p;
        const std::size_t name = p;
        while (p < text.size() && name_char(text[p])) ++p;
        if (p > name) add(platform::upper(text.substr(name, p - name)));
        // Scanning resumes after the name that was taken, so it is not read again as a possible
        // keyword.
        pos = p;
    }
}

// What the DATA DIVISION declares under one name (the first declaration
// for the messages, and whether every data item of the name is a group).
struct Declaration {
    std::string section;  // upper-cased
    int level = 0;
    bool condition_name = false;
    bool index_name = false;
    // The two counters cover every data item and RENAMES entry of the name, not just the first;
    // condition names and index names are left out. all_groups needs both to tell whether the name
    // can only mean a group.
    std::size_t groups = 0;
    std::size_t elementary = 0;
};

// Where a finding points: its line, and the copybook of a copybook line.
struct Where {
    std::optional<std::int64_t> line;
    std::optional<std::string> file;
};

Where line_of(const std::optional<models::SourceLocation>& location) {
    if (!location) return {};
    return {location->line, location->file ? std::optional<std::string>(*location->file) : std::nullopt};
}

// Gives levels the usual COBOL spelling in messages: 5 becomes "05", 49 stays "49".
std::string two_digits(int level) {
    std::string s = std::to_string(level);
    return s.size() < 2 ? "0" + s : s;
}

// Where a name is declared, for a USING or RETURNING item that is no
// level-01 or level-77 LINKAGE item.
std::string declared_where(const Declaration* d) {
    // The condition-name and index-name tests must come before the LINKAGE test. An index name is
    // stored with level 0, so an index of a LINKAGE table would otherwise be described as a
    // level-00 item.
    if (!d) return "it is not declared";
    if (d->condition_name) return "it is a condition name of the " + d->section + " SECTION";
    if (d->index_name) return "it is an index name of the " + d->section + " SECTION";
    if (d->section == "LINKAGE") return "it is a level-" + two_digits(d->level) + " item of the LINKAGE SECTION";
    return "it is declared in the " + d->section + " SECTION";
}

// Pre-order over the children of `root`, on an explicit stack.
template <class Visit>
void walk(const models::ASTNode& root, Visit&& visit) {
    tree_walk::preorder(root, std::forward<Visit>(visit));
}

// The node kinds walk_procedure acts on; everything else is `other` and is passed over.
enum class NodeKind { other, call, entry, set, allocate, cics_block, cics_statement };
struct KindTag {};

// walk_procedure picks a static_cast from the kind returned here, so a kind may be returned only
// for a node that really has the matching type. The first cast that succeeds decides, so a type
// derived from another in the list would have to be tested before its base.
NodeKind classify(const models::ASTNode& node) {
    if (dynamic_cast<const st::CallStatement*>(&node)) return NodeKind::call;
    if (dynamic_cast<const st::EntryStatement*>(&node)) return NodeKind::entry;
    if (dynamic_cast<const st::SetStatement*>(&node)) return NodeKind::set;
    if (dynamic_cast<const st::AllocateStatement*>(&node)) return NodeKind::allocate;
    if (dynamic_cast<const parsers::statements::ExecCicsStatement*>(&node)) return NodeKind::cics_block;
    if (dynamic_cast<const dialects::ExecCICSStatement*>(&node)) return NodeKind::cics_statement;
    return NodeKind::other;
}

enum class DataKind { other, item, condition, renames, file };
struct DataKindTag {};

// The counterpart of classify for the DATA DIVISION, with the same duty: read_data casts by the
// kind without testing again.
DataKind classify_data(const models::ASTNode& node) {
    if (dynamic_cast<const models::CobolDataItem*>(&node)) return DataKind::item;
    if (dynamic_cast<const models::ConditionNameItem*>(&node)) return DataKind::condition;
    if (dynamic_cast<const models::RenamesItem*>(&node)) return DataKind::renames;
    if (dynamic_cast<const models::CobolFileDescription*>(&node)) return DataKind::file;
    return DataKind::other;
}

// Holds the state of one check over one program. It keeps a reference to the program and pointers
// into its tree, so the tree must stay alive and unchanged until run() returns.
class Check {
public:
    explicit Check(const models::CobolProgram& program) : program_(program) {}

    LinkageReport run() {
        // The order matters. Marking an address works only on records read_data has indexed,
        // check_header uses the lists from read_header, and close_items reports what is still
        // unaddressed, so it must follow every step that can set address_set.
        read_environment();
        read_data();
        read_header();
        walk_procedure();
        check_header();
        close_items();
        // Findings are made in the order of the steps, not of the source, so they are sorted by
        // line here. Those without a line count as 0 and come first; the stable sort keeps
        // discovery order among equal lines.
        std::stable_sort(report_.findings.begin(), report_.findings.end(),
                         [](const LinkageFinding& a, const LinkageFinding& b) {
                             return a.line.value_or(0) < b.line.value_or(0);
                         });
        // The report is moved out of the member, so run() can be called only once on a Check.
        return std::move(report_);
    }

private:
    const models::CobolProgram& program_;
    LinkageReport report_;
    // Filled by close_items, and only if there are LINKAGE records to look up in it.
    NameSet referenced_;
    // Keyed by upper-cased name, for all sections together; the entry describes the first
    // declaration met.
    std::unordered_map<std::string, Declaration> declared_;
    // Upper-cased file names from both SELECT entries and file descriptions, since a CALL may pass
    // a file.
    std::unordered_set<std::string> files_;
    // Upper-cased name -> index into report_.linkage_items of the first
    // and the last item of the name; each item's next of the same name.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::unordered_map<std::string, std::pair<std::size_t, std::size_t>> linkage_index_;
    std::vector<std::size_t> next_same_name_;
    // Runs parallel to report_.linkage_items and next_same_name_: index i means the same record in
    // all three, so they must grow together and none may be reordered.
    std::vector<const models::CobolDataItem*> linkage_records_;
    // Empty until the first question, then holds the answer, so the program is asked at most once.
    std::optional<bool> has_cics_;
    Where header_line_;

    bool has_cics() {
        if (!has_cics_) has_cics_ = program_.has_cics();
        return *has_cics_;
    }

    void add_finding(std::string_view rule, std::string_view severity, std::string name,
                     const Where& where, std::string message) {
        report_.findings.push_back(
            {std::string(rule), std::string(severity), std::move(name), where.line, std::move(message), where.file});
    }

    // Calls `f` with each level-01 or level-77 LINKAGE item of the name (a
    // name declared twice names both); false when there is none.
    template <class F>
    bool each_item(const std::string& upper_name, F&& f) {
        auto it = linkage_index_.find(upper_name);
        if (it == linkage_index_.end()) return false;
        // Follows the chain of equal names by index. The callback gets a reference into
        // report_.linkage_items and must not add items, since growing the vector would leave that
        // reference dangling.
        for (std::size_t i = it->second.first; i != npos; i = next_same_name_[i]) f(report_.linkage_items[i]);
        return true;
    }

    // A name that is no indexed LINKAGE record is ignored, so callers can pass any target without
    // checking it first.
    void address(const std::string& upper_name) {
        each_item(upper_name, [](LinkageItem& item) { item.address_set = true; });
    }

    void read_environment() {
        const models::CobolDivision* env = program_.environment_division();
        if (!env) return;
        walk(*env, [&](const models::ASTNode& node) {
            if (const auto* select = dynamic_cast<const st::SelectStatement*>(&node))
                if (select->file_name) files_.insert(platform::upper(*select->file_name));
        });
    }

    void declare(const std::string& name, const std::string& section, int level, bool group, bool condition,
                 bool index) {
        if (name.empty()) return;
        // A repeated name keeps the description of its first declaration, and only the counters
        // below go on. A group X followed by an elementary X ends with groups 1 and elementary 1,
        // so all_groups("X") is false.
        auto [it, fresh] = declared_.try_emplace(platform::upper(name));
        Declaration& d = it->second;
        if (fresh) {
            d.section = section;
            d.level = level;
            d.condition_name = condition;
            d.index_name = index;
        }
        if (!condition && !index) (group ? d.groups : d.elementary) += 1;
    }

    void read_data() {
        const models::CobolDivision* data = program_.data_division();
        if (!data) return;
        for (const auto& [key, section] : data->section_map()) {
            if (!section) continue;
            const std::string section_name = platform::upper(key);
            const bool linkage = section_name == "LINKAGE";
            walk(*section, [&](const models::ASTNode& node) {
                switch (tree_walk::kind_of<DataKindTag, DataKind>(node, classify_data)) {
                    case DataKind::item: {
                        const auto& item = static_cast<const models::CobolDataItem&>(node);
                        // FILLER is not a name a statement can use, so it is not declared. The
                        // index names of its OCCURS clause are real names and are still recorded
                        // below.
                        if (!item.is_filler)
                            declare(item.name, section_name, item.level, item.is_group_item(), false, false);
                        if (item.occurs_clause)
                            for (const std::string& index : item.occurs_clause->index_names)
                                declare(index, section_name, 0, false, false, true);
                        if (linkage && item.value_clause && item.level != 88)
                            add_finding("LINKAGE_VALUE_IGNORED", kWarning, item.name, line_of(item.location),
                                        item.name + " has a VALUE clause in the LINKAGE SECTION, where VALUE "
                                                    "gives no initial value.");
                        break;
                    }
                    case DataKind::condition:
                        declare(static_cast<const models::ConditionNameItem&>(node).name, section_name, 88, false,
                                true, false);
                        break;
                    // A RENAMES entry counts as elementary, so a name that has one never passes
                    // all_groups.
                    case DataKind::renames:
                        declare(static_cast<const models::RenamesItem&>(node).name, section_name, 66, false, false,
                                false);
                        break;
                    case DataKind::file:
                        files_.insert(platform::upper(static_cast<const models::CobolFileDescription&>(node).file_name));
                        break;
                    case DataKind::other:
                        break;
                }
            });
            if (!linkage) continue;
            // A second pass over the section's own records, because only a level-01 or level-77
            // item can be addressed. Subordinate items were declared by the walk above, which lets
            // messages say where a wrongly used name stands.
            for (const models::CobolDataItem* record : section->data_items()) {
                if (!record || (record->level != 1 && record->level != 77) || record->is_filler) continue;
                LinkageItem item;
                item.name = record->name;
                item.level = record->level;
                item.location = record->location;
                const std::vector<records::LayoutItem> layout =
                    records::compute_record_layout(*record);
                // The first layout entry supplies the length of the record; with an empty layout
                // the item keeps its default length.
                if (!layout.empty()) item.byte_length = layout.front().byte_length;
                const std::size_t index = report_.linkage_items.size();
                // A new name starts a chain with this index as both first and last. For records 0
                // and 2 of one name, the first stores (0, 0); the second sets next_same_name_[0]
                // to 2 and the pair to (0, 2), so each_item visits 0 and then 2.
                auto [it, fresh] = linkage_index_.try_emplace(platform::upper(record->name), index, index);
                if (!fresh) {
                    next_same_name_[it->second.second] = index;
                    it->second.second = index;
                }
                // The new record ends its chain for now. This push comes after the link above,
                // which writes to an earlier slot, and it keeps the vector as long as
                // linkage_items.
                next_same_name_.push_back(npos);
                report_.linkage_items.push_back(std::move(item));
                linkage_records_.push_back(record);
            }
        }
    }

    void read_header() {
        const models::CobolDivision* proc = program_.procedure_division();
        if (!proc) return;
        header_line_ = line_of(proc->location);
        // The typed parameters win, and the metadata is read only when there are none. Names from
        // metadata are given mode REFERENCE, so they cannot raise BY_VALUE_GROUP.
        if (!proc->using_parameters.empty()) {
            for (const models::UsingParameter& p : proc->using_parameters)
                report_.procedure_using.push_back({p.name, p.passing_mode});
        } else if (const Json names = proc->get_metadata("using_parameters"); names.is_array()) {
            // A tree built without the parser: the names alone.
            for (const Json& n : names)
                if (n.is_string()) report_.procedure_using.push_back({n.get<std::string>(), "REFERENCE"});
        }
        if (const Json returning = proc->get_metadata("returning"); returning.is_string())
            report_.procedure_returning = returning.get<std::string>();
    }

    // The checks every USING list shares: each name a level-01 or level-77
    // LINKAGE item, none twice. `where` names the list in the messages.
    void check_using_list(const std::vector<std::string>& names, const std::string& where,
                          const Where& line, const std::string* entry_name) {
        // Holds upper-cased base names, so LK-A and lk-a are duplicates. Each repeat gives its own
        // finding: a name written three times is reported twice.
        std::unordered_set<std::string> seen;
        for (const std::string& name : names) {
            const std::string upper = base_name(name);
            if (upper.empty()) continue;
            if (!seen.insert(upper).second)
                add_finding("DUPLICATE_USING", kError, name, line,
                            name + " is named more than once in " + where + ".");
            // A record in a USING list receives its address from the caller, so it is marked as
            // addressed. A null entry_name means the PROCEDURE DIVISION header; otherwise the
            // ENTRY name is noted on the record, once even if the list repeats the record.
            const bool in_linkage = each_item(upper, [&](LinkageItem& item) {
                item.address_set = true;
                if (!entry_name) {
                    item.in_procedure_using = true;
                } else if (std::find(item.in_entry_using.begin(), item.in_entry_using.end(), *entry_name) ==
                           item.in_entry_using.end()) {
                    item.in_entry_using.push_back(*entry_name);
                }
            });
            if (in_linkage) continue;
            // Reached only when the name is no LINKAGE record: a program that uses CICS may name
            // these blocks without declaring them.
            if (is_cics_block_name(upper) && has_cics()) continue;
            auto it = declared_.find(upper);
            add_finding("USING_NOT_IN_LINKAGE", kError, name, line,
                        name + " in " + where + " is not a level-01 or level-77 item of the LINKAGE SECTION: " +
                            declared_where(it == declared_.end() ? nullptr : &it->second) + ".");
        }
    }

    // True only if the name is declared and every counted declaration is a group. An undeclared or
    // ambiguous name gives false, so BY_VALUE_GROUP is not raised on doubt.
    bool all_groups(const std::string& upper_name) const {
        auto it = declared_.find(upper_name);
        return it != declared_.end() && it->second.groups > 0 && it->second.elementary == 0;
    }

    void check_header() {
        const models::CobolDivision* proc = program_.procedure_division();
        if (!proc) return;
        std::vector<std::string> names;
        names.reserve(report_.procedure_using.size());
        for (const LinkageUsingItem& p : report_.procedure_using) names.push_back(p.name);
        check_using_list(names, "the PROCEDURE DIVISION USING list", header_line_, nullptr);
        for (const LinkageUsingItem& p : report_.procedure_using) {
            if (p.passing_mode != "VALUE") continue;
            if (all_groups(base_name(p.name)))
                add_finding("BY_VALUE_GROUP", kWarning, p.name, header_line_,
                            p.name + " is a group item received BY VALUE in the PROCEDURE DIVISION USING list.");
        }
        if (report_.procedure_returning) {
            const std::string& name = *report_.procedure_returning;
            const std::string upper = base_name(name);
            // A RETURNING item counts as addressed just like a USING item. each_item returns false
            // only when no LINKAGE record has the name, and that is the error case.
            if (!each_item(upper, [](LinkageItem& item) { item.address_set = true; })) {
                auto it = declared_.find(upper);
                add_finding("RETURNING_NOT_IN_LINKAGE", kError, name, header_line_,
                            name + ", the PROCEDURE DIVISION RETURNING item, is not a level-01 or level-77 item "
                                   "of the LINKAGE SECTION: " +
                                declared_where(it == declared_.end() ? nullptr : &it->second) + ".");
            }
        }
    }

    bool declared_for_call(const std::string& upper) {
        // The CICS question is asked last and only for the two block names, so most programs never
        // need it for their arguments.
        if (declared_.count(upper) || files_.count(upper) || listed(kSpecialRegisters, upper)) return true;
        return is_cics_block_name(upper) && has_cics();
    }

    void check_call(const st::CallStatement& call) {
        ++report_.call_count;
        const Where line = line_of(call.location);
        for (const st::CallParameter& param : call.using_parameters) {
            const Argument arg = classify_argument(param.name);
            // BY REFERENCE is what COBOL assumes when no mode is written, so CALL 'P' USING 'ABC'
            // is reported and the same literal BY CONTENT is not.
            const std::string mode = param.passing_mode ? platform::upper(*param.passing_mode) : "REFERENCE";
            switch (arg.kind) {
                case ArgKind::literal:
                case ArgKind::figurative:
                    if (mode == "REFERENCE")
                        add_finding("LITERAL_BY_REFERENCE", kError, param.name, line,
                                    "The literal " + param.name +
                                        " is passed BY REFERENCE, where only a data item may be; pass it BY "
                                        "CONTENT.");
                    break;
                // Passing ADDRESS OF a record lets the called program set that address, so the
                // record counts as addressed whatever the passing mode.
                case ArgKind::address_of:
                    address(arg.name);
                    break;
                case ArgKind::name:
                    // The two findings exclude each other: only a declared name can be tested for
                    // being a group.
                    if (!declared_for_call(arg.name))
                        add_finding("CALL_ARGUMENT_UNDECLARED", kError, param.name, line,
                                    param.name + " is passed by a CALL but is no data item, file or special "
                                                 "register of the program.");
                    else if (mode == "VALUE" && all_groups(arg.name))
                        add_finding("BY_VALUE_GROUP", kWarning, param.name, line,
                                    param.name + " is a group item passed BY VALUE by a CALL.");
                    break;
                // LENGTH OF, OMITTED, FUNCTION and null arguments are accepted in any mode.
                default:
                    break;
            }
        }
    }

    void check_entry(const st::EntryStatement& entry) {
        LinkageEntryPoint point;
        point.name = entry.entry_name.value_or("");
        point.using_names = entry.using_parameters;
        point.location = entry.location;
        // The check borrows a pointer to point.name and copies the text into the records, so it
        // must run before the entry point is moved into the report below.
        check_using_list(point.using_names, "the USING list of ENTRY '" + point.name + "'", line_of(entry.location),
                         &point.name);
        report_.entry_points.push_back(std::move(point));
    }

    void walk_procedure() {
        const models::CobolDivision* proc = program_.procedure_division();
        if (!proc) return;
        walk(*proc, [&](const models::ASTNode& node) {
            switch (tree_walk::kind_of<KindTag, NodeKind>(node, classify)) {
                case NodeKind::call:
                    check_call(static_cast<const st::CallStatement&>(node));
                    break;
                case NodeKind::entry:
                    check_entry(static_cast<const st::EntryStatement&>(node));
                    break;
                case NodeKind::set:
                    for (const std::string& target : static_cast<const st::SetStatement&>(node).targets)
                        address(base_name(target));
                    break;
                case NodeKind::allocate:
                    if (const auto& item = static_cast<const st::AllocateStatement&>(node).data_item)
                        address(base_name(*item));
                    break;
                // A block keeps its command as one text, which is scanned whole. The other CICS
                // form holds separate options, so there each option value is scanned alone.
                case NodeKind::cics_block:
                    cics_addressed_names(static_cast<const parsers::statements::ExecCicsStatement&>(node).cics_text,
                                         [&](const std::string& name) { address(name); });
                    break;
                case NodeKind::cics_statement:
                    for (const auto& [option, value] :
                         static_cast<const dialects::ExecCICSStatement&>(node).cics_options().entries())
                        cics_addressed_names(value, [&](const std::string& name) { address(name); });
                    break;
                case NodeKind::other:
                    break;
            }
        });
    }

    // REDEFINES shares the storage, and so the address, of the item
    // redefined: the items of one chain are addressed together.
    void share_addresses() {
        const std::size_t n = report_.linkage_items.size();
        std::vector<std::size_t> root(n);
        // One forward pass is enough, since a record takes over the root of an earlier one that is
        // already settled. With B redefining A and C redefining B, at indexes 0, 1 and 2, all
        // three roots are 0. A name that is unknown, or first declared at or after this record,
        // leaves it as its own root.
        for (std::size_t i = 0; i < n; ++i) {
            root[i] = i;
            const models::CobolDataItem* record = linkage_records_[i];
            if (!record->redefines) continue;
            auto it = linkage_index_.find(base_name(*record->redefines));
            if (it != linkage_index_.end() && it->second.first < i) root[i] = root[it->second.first];
        }
        // Marks are first gathered at the roots and then handed out, because an address may be set
        // through any member: setting only C marks root 0, and the second loop gives the address
        // to A and B too.
        std::vector<bool> addressed(n, false);
        for (std::size_t i = 0; i < n; ++i)
            if (report_.linkage_items[i].address_set) addressed[root[i]] = true;
        for (std::size_t i = 0; i < n; ++i)
            if (addressed[root[i]]) report_.linkage_items[i].address_set = true;
    }

    void close_items() {
        // Only the LINKAGE items need the program's referenced names.
        if (!report_.linkage_items.empty())
            referenced_ = UnusedVariableAnalyzer()._collect_referenced_names(program_);
        for (std::size_t i = 0; i < report_.linkage_items.size(); ++i) {
            LinkageItem& item = report_.linkage_items[i];
            // CICS supplies these blocks itself. The mark is set before share_addresses so that
            // records redefining DFHCOMMAREA get it as well.
            if (is_cics_block_name(platform::upper(item.name)) && has_cics()) item.address_set = true;
            bool referenced = false;
            walk(*linkage_records_[i], [&](const models::ASTNode& node) {
                // The walk is not cut short; once a reference is found, the remaining nodes are
                // just skipped so they cannot overwrite the result.
                if (referenced) return;
                if (const auto* d = dynamic_cast<const models::CobolDataItem*>(&node))
                    referenced = referenced_.count(platform::upper(d->name)) != 0;
                else if (const auto* c = dynamic_cast<const models::ConditionNameItem*>(&node))
                    referenced = referenced_.count(platform::upper(c->name)) != 0;
            });
            item.referenced = referenced;
        }
        // Must come after all direct marks and before the loop below, or a record that redefines
        // an addressed one would be reported.
        share_addresses();
        for (const LinkageItem& item : report_.linkage_items) {
            if (item.address_set) continue;
            // Using a record without an address is an error; one that is also never referenced is
            // only a warning, since no statement touches it.
            if (item.referenced)
                add_finding("LINKAGE_NOT_ADDRESSED", kError, item.name, line_of(item.location),
                            item.name + " is referenced but never addressed: no USING list, SET, CALL ADDRESS OF, "
                                        "ALLOCATE or EXEC CICS gives it storage.");
            else
                add_finding("LINKAGE_NOT_ADDRESSED", kWarning, item.name, line_of(item.location),
                            item.name + " is never addressed and never referenced.");
        }
    }
};

Json location_json(const std::optional<models::SourceLocation>& location) {
    return location ? location->to_dict() : Json(nullptr);
}

}  // namespace

Json LinkageFinding::to_dict() const {
    Json d = Json::object();
    d["rule"] = rule;
    d["severity"] = severity;
    d["name"] = name;
    d["line"] = line ? Json(*line) : Json(nullptr);
    // The key is left out when the line is not in a copybook, unlike "line", which is always
    // present and null when unknown.
    if (file) d["file"] = *file;
    d["message"] = message;
    return d;
}

Json LinkageUsingItem::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["passing_mode"] = passing_mode;
    return d;
}

Json LinkageEntryPoint::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["using"] = using_names;
    d["location"] = location_json(location);
    return d;
}

Json LinkageItem::to_dict() const {
    Json d = Json::object();
    d["name"] = name;
    d["level"] = level;
    d["location"] = location_json(location);
    d["byte_length"] = byte_length;
    d["in_procedure_using"] = in_procedure_using;
    d["in_entry_using"] = in_entry_using;
    d["address_set"] = address_set;
    d["referenced"] = referenced;
    return d;
}

// Counted afresh from the findings on each call, so it cannot drift from the list.
std::int64_t LinkageReport::error_count() const {
    return std::count_if(findings.begin(), findings.end(), [](const LinkageFinding& f) { return f.severity == kError; });
}

std::int64_t LinkageReport::warning_count() const {
    return std::count_if(findings.begin(), findings.end(),
                         [](const LinkageFinding& f) { return f.severity == kWarning; });
}

Json LinkageReport::to_dict() const {
    Json d = Json::object();
    // Starting from an explicit array makes an empty list come out as [] rather than null; the
    // same holds for the three lists below.
    Json using_list = Json::array();
    for (const LinkageUsingItem& p : procedure_using) using_list.push_back(p.to_dict());
    d["procedure_using"] = std::move(using_list);
    d["procedure_returning"] = procedure_returning ? Json(*procedure_returning) : Json(nullptr);
    Json entries = Json::array();
    for (const LinkageEntryPoint& e : entry_points) entries.push_back(e.to_dict());
    d["entry_points"] = std::move(entries);
    Json items = Json::array();
    for (const LinkageItem& i : linkage_items) items.push_back(i.to_dict());
    d["linkage_items"] = std::move(items);
    Json found = Json::array();
    for (const LinkageFinding& f : findings) found.push_back(f.to_dict());
    d["findings"] = std::move(found);
    // The sizes repeat the lists above, but call_count is the only trace of the CALLs in the
    // output, since the report keeps no list of them.
    Json summary = Json::object();
    summary["linkage_item_count"] = static_cast<std::int64_t>(linkage_items.size());
    summary["using_count"] = static_cast<std::int64_t>(procedure_using.size());
    summary["entry_count"] = static_cast<std::int64_t>(entry_points.size());
    summary["call_count"] = call_count;
    summary["error_count"] = error_count();
    summary["warning_count"] = warning_count();
    d["summary"] = std::move(summary);
    return d;
}

// Each call builds its own Check, so nothing carries over from one program to the next.
LinkageReport LinkageChecker::check(const models::CobolProgram& program) const { return Check(program).run(); }

}  // namespace trellan::analysis
