/*
 * Turns the statements of a COBOL program into a flat list of I/O records (category, direction,
 * data names, target, line) and reports them as filtered views, counts and JSON. A run works out
 * class bits for each statement once, then passes over the list in a fixed order: calls, entries,
 * SQL, files, console. Records are therefore grouped by category, not by source position. SQL
 * without a known INTO list has its text scanned for one, and a WRITE or REWRITE that names no
 * file is traced to it through the FD records. The passes share one record list, emptied at the
 * start and moved into the report.
 */
#include "analysis/io_inventory.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "analysis/tree_walk.h"
#include "models/exec_sql_scanner.h"
#include "models/exec_sql_statement.h"
#include "models/statements/call.h"
#include "models/statements/data.h"
#include "models/data_item.h"
#include "models/division.h"
#include "models/section.h"
#include "models/statements/io.h"
#include "platform/text.h"

namespace trellan::analysis {

namespace st = models::statements;
namespace sql = models::sql;
using models::StatementList;
using st::CobolStatement;

namespace {

// ---------------------------------------------------------------------------
// Scanning

platform::Utf8Char char_at(std::string_view s, std::size_t pos) {
    // Needs pos < s.size(). ASCII is answered without the decoder. Where the decoder reports
    // length 0, the length becomes 1, because callers advance by it and would otherwise loop
    // forever on the same byte.
    const auto c = static_cast<unsigned char>(s[pos]);
    if (c < 0x80) return {c, 1, true};
    platform::Utf8Char u = platform::decode_utf8(s, pos);
    if (u.len == 0) u.len = 1;
    return u;
}

// Index of the first character at or after `pos` that is not a space, or s.size() when only spaces
// remain. Callers must check the bound before reading there.
std::size_t skip_space(std::string_view s, std::size_t pos) {
    while (pos < s.size()) {
        const auto c = char_at(s, pos);
        if (!platform::is_space(c.cp)) break;
        pos += c.len;
    }
    return pos;
}

// [\w-]
bool is_host_name_char(char32_t cp) {
    // The cast to char loses nothing here, since the code point is below 0x80. Letters and digits
    // beyond ASCII are accepted too, through the Unicode test.
    if (cp < 0x80) return cp == '_' || cp == '-' || platform::ascii_alnum(static_cast<char>(cp));
    return platform::is_alnum(cp);
}

// End of ":" followed by one or more [\w-] at `pos`; npos when there is none.
std::size_t colon_name_end(std::string_view s, std::size_t pos) {
    // The bound is tested first, so `pos` may be the end of the text, as skip_space can return it.
    // For ":WS-ID," at 0 the result is 6, the index of the comma.
    if (pos >= s.size() || s[pos] != ':') return std::string_view::npos;
    std::size_t end = pos + 1;
    while (end < s.size()) {
        const auto c = char_at(s, end);
        if (!is_host_name_char(c.cp)) break;
        end += c.len;
    }
    // A colon with no name character after it leaves `end` at pos + 1 and counts as no match.
    return end == pos + 1 ? std::string_view::npos : end;
}

// Matches the four letters in either case. What follows them is not tested here, so "INTO:A"
// matches as well as "INTO :A".
bool is_into_at(std::string_view s, std::size_t pos) {
    return pos + 4 <= s.size() && platform::ascii_upper(s[pos]) == 'I' && platform::ascii_upper(s[pos + 1]) == 'N' &&
           platform::ascii_upper(s[pos + 2]) == 'T' && platform::ascii_upper(s[pos + 3]) == 'O';
}

// ---------------------------------------------------------------------------
// Statement classes. A statement's classes depend on its dynamic type alone
// (a class derived from one of these counts as it), so they are worked out
// once per type and kept per thread.

enum StatementClass : std::uint32_t {
    // One bit per statement kind. The highest is bit 12, so a whole mask fits the 16-bit elements
    // of Classes; a flag past bit 15 would be cut off by the cast in classify.
    kCall = 1u << 0,
    kEntry = 1u << 1,
    kSql = 1u << 2,
    kRead = 1u << 3,
    kWrite = 1u << 4,
    kOpen = 1u << 5,
    kClose = 1u << 6,
    kRewrite = 1u << 7,
    kDelete = 1u << 8,
    kStart = 1u << 9,
    kUnlock = 1u << 10,
    kAccept = 1u << 11,
    kDisplay = 1u << 12,
};

// The class bits of a statement, found once per dynamic type.
struct ClassesTag {};
std::uint32_t classes_of(const CobolStatement& stmt) {
    using tree_walk::bit_if;
    return tree_walk::kind_of<ClassesTag, std::uint32_t>(stmt, [](const models::ASTNode& node) {
        // The bits are or-ed, so a type derived from several of these classes carries several
        // bits. A new statement kind needs a flag, a term here and a branch in one of the
        // collecting passes.
        return bit_if<st::CallStatement>(node, kCall) | bit_if<st::EntryStatement>(node, kEntry) |
               bit_if<sql::ExecSQLStatement>(node, kSql) | bit_if<st::IOReadStatement>(node, kRead) |
               bit_if<st::IOWriteStatement>(node, kWrite) | bit_if<st::IOOpenStatement>(node, kOpen) |
               bit_if<st::IOCloseStatement>(node, kClose) | bit_if<st::IORewriteStatement>(node, kRewrite) |
               bit_if<st::IODeleteStatement>(node, kDelete) | bit_if<st::IOStartStatement>(node, kStart) |
               bit_if<st::IOUnlockStatement>(node, kUnlock) | bit_if<st::IOAcceptStatement>(node, kAccept) |
               bit_if<st::DisplayStatement>(node, kDisplay);
    });
}

// The classes of each statement of a list, in list order.
using Classes = std::vector<std::uint16_t>;
// The result is parallel to `statements`: the passes read classes[i] for statements[i], so both
// must come from the same list, unchanged in between. List entries must not be null, as each is
// dereferenced.
Classes classify(const StatementList& statements) {
    Classes classes;
    classes.reserve(statements.size());
    for (const CobolStatement* stmt : statements) classes.push_back(static_cast<std::uint16_t>(classes_of(*stmt)));
    return classes;
}

// Casts a statement to the class its bit announced. The reference form of dynamic_cast throws
// std::bad_cast on a mismatch, so test the class bit before calling.
template <class T>
const T& as(const CobolStatement& stmt) {
    return dynamic_cast<const T&>(stmt);
}

// ---------------------------------------------------------------------------
// Field helpers

std::optional<std::int64_t> line_of(const CobolStatement& stmt) {
    // A statement without a location still gets its record; the record then has no line, which
    // to_dict writes as null.
    if (!stmt.location) return std::nullopt;
    return stmt.location->line;
}

// Missing and empty text are treated alike by the passes, which makes an empty name fall back to
// the next choice or to "UNKNOWN".
bool non_empty(const std::optional<std::string>& text) { return text && !text->empty(); }

// Missing text becomes JSON null, while an empty string stays an empty string.
Json json_of(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

std::vector<std::string> one(const std::string& name) { return {name}; }

// An object with room for `members` members: an ordered object copies its
// members each time it grows.
Json object_with_room(std::size_t members) {
    // `members` is a reservation, not a limit: more members may be added at the cost of a
    // regrowth.
    Json object = Json::object();
    object.get_ref<Json::object_t&>().reserve(members);
    return object;
}

Json single_member(std::string key, Json value) {
    Json object = object_with_room(1);
    object.get_ref<Json::object_t&>().emplace(std::move(key), std::move(value));
    return object;
}

// The mode is compared exactly, with no case folding. A missing mode, or one the table does not
// list, counts as bidirectional, since the called program may then both read and change the
// argument.
std::string_view passing_mode_direction(const std::optional<std::string>& mode) {
    if (mode)
        for (const auto& [key, direction] : _PASSING_MODE_DIRECTION)
            if (*mode == key) return direction;
    return DIRECTION_BIDIRECTIONAL;
}

// Used by collect_sql when a statement has no host variables at all; otherwise the variables
// themselves decide the direction. Cursor opening and closing and transaction ends count as
// bidirectional, and types not named here, such as DECLARE_CURSOR, as input.
std::string_view sql_type_direction(std::string_view type) {
    using T = sql::SQLStatementType;
    if (type == T::SELECT || type == T::FETCH) return DIRECTION_OUTPUT;
    if (type == T::OPEN_CURSOR || type == T::CLOSE_CURSOR || type == T::COMMIT || type == T::ROLLBACK)
        return DIRECTION_BIDIRECTIONAL;
    return DIRECTION_INPUT;
}

// INPUT and unlisted modes share the last line, so a file whose mode is "UNKNOWN" is recorded as
// input.
std::string_view open_mode_direction(std::string_view mode) {
    if (mode == "I-O") return DIRECTION_BIDIRECTIONAL;
    if (mode == "OUTPUT" || mode == "EXTEND") return DIRECTION_OUTPUT;
    return DIRECTION_INPUT;
}

// A set of texts for membership tests: a plain scan for a few entries, a
// hash set past that.
class TextSet {
public:
    // Keeps a reference to `texts`, and the hash set keeps views of its strings. The vector must
    // outlive this object and must not change meanwhile: a regrowth would leave the views
    // dangling, and a changed size could switch `contains` to a hash set that was never filled.
    explicit TextSet(const std::vector<std::string>& texts) : texts_(texts) {
        if (texts.size() > kScanLimit) hashed_.insert(texts.begin(), texts.end());
    }
    bool contains(const std::string& text) const {
        // Must use the same test as the constructor: 8 texts are scanned and the hash set stays
        // empty, 9 are looked up in it.
        if (texts_.size() > kScanLimit) return hashed_.contains(text);
        for (const std::string& t : texts_)
            if (t == text) return true;
        return false;
    }

private:
    static constexpr std::size_t kScanLimit = 8;
    const std::vector<std::string>& texts_;
    std::unordered_set<std::string_view> hashed_;
};

// Two JSON values equal as mappings: objects compare by key, whatever the
// order their keys were inserted in. Walked with a stack.
bool json_equal(const Json& a, const Json& b) {
    // An explicit stack instead of recursion, so deeply nested values cannot exhaust the call
    // stack. The order in which pairs are taken does not matter, because the first difference
    // settles the result.
    std::vector<std::pair<const Json*, const Json*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        if (x->is_object() && y->is_object()) {
            // With equal sizes and unique keys, finding each key of `x` in `y` is enough; `y`
            // cannot hold an extra one.
            if (x->size() != y->size()) return false;
            for (auto it = x->begin(); it != x->end(); ++it) {
                const auto found = y->find(it.key());
                if (found == y->end()) return false;
                pending.emplace_back(&it.value(), &found.value());
            }
        } else if (x->is_array() && y->is_array()) {
            // Unlike object members, array elements are compared position by position, so [1,2]
            // and [2,1] differ.
            if (x->size() != y->size()) return false;
            for (std::size_t i = 0; i < x->size(); ++i) pending.emplace_back(&(*x)[i], &(*y)[i]);
        } else if (x->is_structured() || y->is_structured()) {
            return false;
        } else if (*x != *y) {
            return false;
        }
    }
    return true;
}

// Collects pointers to the operations that `keep` accepts, in their original order. The pointers
// refer to elements of the vector passed in, so they are valid only while that vector lives and is
// not regrown.
template <class Keep>
IOLogReport::View view(const std::vector<IOOperation>& operations, Keep keep) {
    IOLogReport::View out;
    for (const IOOperation& op : operations)
        if (keep(op)) out.push_back(&op);
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Patterns

std::optional<std::string_view> _find_into_host_var_run(std::string_view sql) {
    // Returns the first run of ":name" items that follows an INTO, as a view of `sql`. For "INTO
    // :A, :B FROM T" the run starts at 5, is extended to 7 and then to 11, and comes back as ":A,
    // :B".
    for (std::size_t at = 0; at + 4 <= sql.size(); ++at) {
        if (!is_into_at(sql, at)) continue;
        const std::size_t start = skip_space(sql, at + 4);
        std::size_t end = colon_name_end(sql, start);
        if (end == std::string_view::npos) {
            // The blanks after this INTO hold no further INTO: go on after them.
            at = start > at + 4 ? start - 1 : at;
            // The loop's own increment follows. For "INTO   X" at 0, `start` is 7, `at` becomes 6
            // and the search resumes at 7. Skipping the blanks keeps a long stretch of them from
            // being examined twice.
            continue;
        }
        // Further names, each after optional blanks, one optional comma and
        // optional blanks.
        for (;;) {
            // The comma is optional, so an indicator written straight after its variable, as in
            // ":A:IND", belongs to the run too.
            std::size_t p = skip_space(sql, end);
            if (p < sql.size() && sql[p] == ',') p = skip_space(sql, p + 1);
            const std::size_t next = colon_name_end(sql, p);
            // `end` moves forward only after a further name was found, so a trailing comma or
            // blank stays out of the run.
            if (next == std::string_view::npos) break;
            end = next;
        }
        return sql.substr(start, end - start);
    }
    return std::nullopt;
}

// Copies the names out of the text without their colons, in order and with duplicates kept: ":A-B,
// :C:D" gives A-B, C and D. A colon not followed by an ASCII letter is skipped, so ":1" yields
// nothing.
std::vector<std::string> _find_host_var_names(std::string_view text) {
    std::vector<std::string> names;
    for (std::size_t p = 0; p < text.size(); ++p) {
        if (text[p] != ':' || p + 1 >= text.size() || !platform::ascii_alpha(text[p + 1])) continue;
        std::size_t end = p + 2;
        while (end < text.size() && (platform::ascii_alnum(text[end]) || text[end] == '-')) ++end;
        names.emplace_back(text.substr(p + 1, end - p - 1));
        // Steps to the last character of the name; the loop's increment then lands right after it,
        // where the next colon may stand.
        p = end - 1;
    }
    return names;
}

// ---------------------------------------------------------------------------
// Records

IOOperation::IOOperation(std::string category_, std::string operation_, std::string direction_,
                         std::vector<std::string> variables_, std::optional<std::string> target_,
                         std::optional<std::int64_t> line_, Json details_)
    : category(std::move(category_)),
      operation(std::move(operation_)),
      direction(std::move(direction_)),
      variables(std::move(variables_)),
      target(std::move(target_)),
      line(line_),
      details(std::move(details_)) {}

// The details go through json_equal because comparing ordered objects directly would make the
// insertion order of their keys count. The order of `variables` does matter.
bool IOOperation::operator==(const IOOperation& other) const {
    return category == other.category && operation == other.operation && direction == other.direction &&
           variables == other.variables && target == other.target && line == other.line &&
           json_equal(details, other.details);
}

// All seven keys are written for every record, with null for a missing target or line, so readers
// need not test for their presence. Keys keep the order of assignment.
Json IOOperation::to_dict() const {
    Json d = object_with_room(7);
    d["category"] = category;
    d["operation"] = operation;
    d["direction"] = direction;
    d["variables"] = variables;
    d["target"] = json_of(target);
    d["line"] = line ? Json(*line) : Json(nullptr);
    d["details"] = details;
    return d;
}

IOLogReport::IOLogReport(std::optional<std::string> program_name_, std::vector<IOOperation> operations_)
    : program_name(std::move(program_name_)), operations(std::move(operations_)) {}

// The three direction views do not overlap: a bidirectional record is found in bidirectional()
// alone, not in inputs() or outputs(). Like all views here, the result points into `operations`
// and must not outlive this report.
IOLogReport::View IOLogReport::inputs() const {
    return view(operations, [](const IOOperation& op) { return op.direction == DIRECTION_INPUT; });
}
IOLogReport::View IOLogReport::outputs() const {
    return view(operations, [](const IOOperation& op) { return op.direction == DIRECTION_OUTPUT; });
}
IOLogReport::View IOLogReport::bidirectional() const {
    return view(operations, [](const IOOperation& op) { return op.direction == DIRECTION_BIDIRECTIONAL; });
}
// Takes two categories together: the calls the program makes and the ENTRY points where it is
// itself called.
IOLogReport::View IOLogReport::calls() const {
    return view(operations,
                [](const IOOperation& op) { return op.category == CATEGORY_CALL || op.category == CATEGORY_ENTRY; });
}
IOLogReport::View IOLogReport::sql_operations() const {
    return view(operations, [](const IOOperation& op) { return op.category == CATEGORY_SQL; });
}
IOLogReport::View IOLogReport::file_operations() const {
    return view(operations, [](const IOOperation& op) { return op.category == CATEGORY_FILE_IO; });
}
IOLogReport::View IOLogReport::console_operations() const {
    return view(operations, [](const IOOperation& op) { return op.category == CATEGORY_CONSOLE_IO; });
}

// Counts directions and categories in the same loop that writes the records, rather than building
// a view for each count.
Json IOLogReport::to_dict() const {
    std::int64_t inputs_count = 0, outputs_count = 0, bidirectional_count = 0;
    std::array<std::int64_t, CATEGORIES.size()> by_category{};
    Json ops = Json::array();
    for (const IOOperation& op : operations) {
        if (op.direction == DIRECTION_INPUT)
            ++inputs_count;
        else if (op.direction == DIRECTION_OUTPUT)
            ++outputs_count;
        else if (op.direction == DIRECTION_BIDIRECTIONAL)
            ++bidirectional_count;
        // by_category[i] counts CATEGORIES[i]; the two are tied by index alone. A record whose
        // category is not in the table still appears under "operations" and in "total".
        for (std::size_t i = 0; i < CATEGORIES.size(); ++i)
            if (op.category == CATEGORIES[i]) {
                ++by_category[i];
                break;
            }
        ops.push_back(op.to_dict());
    }
    Json categories = object_with_room(CATEGORIES.size());
    // Every category is listed, including those with a count of zero.
    for (std::size_t i = 0; i < CATEGORIES.size(); ++i) categories[std::string(CATEGORIES[i])] = by_category[i];
    Json summary = object_with_room(5);
    summary["total"] = static_cast<std::int64_t>(operations.size());
    summary["inputs"] = inputs_count;
    summary["outputs"] = outputs_count;
    summary["bidirectional"] = bidirectional_count;
    summary["by_category"] = std::move(categories);
    Json d = object_with_room(3);
    d["program_name"] = json_of(program_name);
    d["operations"] = std::move(ops);
    d["summary"] = std::move(summary);
    return d;
}

std::string IOLogReport::to_json(int indent) const { return platform::write_json(to_dict(), indent); }

// ---------------------------------------------------------------------------
// The run

namespace {

// Makes one record per USING parameter, one for RETURNING and one for GIVING. CALL 'X' USING A
// RETURNING B thus gives a record for A, directed by its passing mode, and an output record for B,
// both labelled "CALL X".
void collect_call(const StatementList& statements, const Classes& classes, std::vector<IOOperation>& out) {
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (!(classes[i] & kCall)) continue;
        const CobolStatement* stmt = statements[i];
        const auto& call = as<st::CallStatement>(*stmt);
        const std::optional<std::int64_t> line = line_of(call);
        const std::string program = non_empty(call.called_program) ? *call.called_program : "UNKNOWN";
        const std::string op_label = "CALL " + program;
        // The details of the no-linkage record; the other records add their
        // passing mode.
        const auto details = [&call](std::optional<Json> mode) {
            Json d = object_with_room(3);
            d["is_dynamic"] = call.is_dynamic;
            // A dynamic call's candidate targets are listed only when some are known; the key is
            // left out otherwise.
            if (call.is_dynamic && !call.possible_values.empty()) d["possible_values"] = call.possible_values;
            // An empty optional leaves the key out, while an optional holding JSON null writes the
            // key with null. A USING parameter without a mode takes the second path, which keeps
            // it distinct from a call without parameters.
            if (mode) d["passing_mode"] = std::move(*mode);
            return d;
        };

        bool has_params = false;
        for (const st::CallParameter& param : call.using_parameters) {
            out.emplace_back(std::string(CATEGORY_CALL), op_label,
                             std::string(passing_mode_direction(param.passing_mode)), one(param.name), program, line,
                             details(json_of(param.passing_mode)));
            // Notes that the call already has a record, so the bare record at the end is not
            // added.
            has_params = true;
        }
        if (non_empty(call.returning_parameter)) {
            out.emplace_back(std::string(CATEGORY_CALL), op_label, std::string(DIRECTION_OUTPUT),
                             one(*call.returning_parameter), program, line, details(Json("RETURNING")));
            has_params = true;
        }
        if (non_empty(call.giving_parameter)) {
            out.emplace_back(std::string(CATEGORY_CALL), op_label, std::string(DIRECTION_OUTPUT),
                             one(*call.giving_parameter), program, line, details(Json("GIVING")));
        } else if (!has_params) {
            // A call that passes nothing still gets one record, without variables, so that no CALL
            // is missing from the inventory.
            out.emplace_back(std::string(CATEGORY_CALL), op_label, std::string(DIRECTION_BIDIRECTIONAL),
                             std::vector<std::string>{}, program, line, details(std::nullopt));
        }
    }
}

// Each USING parameter of an ENTRY becomes its own bidirectional record, because the caller's data
// may be both read and changed through it. No passing mode is consulted.
void collect_entry(const StatementList& statements, const Classes& classes, std::vector<IOOperation>& out) {
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (!(classes[i] & kEntry)) continue;
        const CobolStatement* stmt = statements[i];
        const auto& entry = as<st::EntryStatement>(*stmt);
        const std::optional<std::int64_t> line = line_of(entry);
        const std::string name = non_empty(entry.entry_name) ? *entry.entry_name : "UNKNOWN";
        const std::string op_label = "ENTRY " + name;
        // An ENTRY without parameters is kept as a single record with an empty variable list.
        if (entry.using_parameters.empty()) {
            out.emplace_back(std::string(CATEGORY_ENTRY), op_label, std::string(DIRECTION_BIDIRECTIONAL),
                             std::vector<std::string>{}, name, line);
            continue;
        }
        for (const std::string& param : entry.using_parameters)
            out.emplace_back(std::string(CATEGORY_ENTRY), op_label, std::string(DIRECTION_BIDIRECTIONAL), one(param),
                             name, line);
    }
}

// Splits an SQL statement by data flow: an output record for the INTO targets and an input record
// for the remaining host variables. Every statement yields at least one record; one without host
// variables gets a record directed by its SQL type.
void collect_sql(const StatementList& statements, const Classes& classes, std::vector<IOOperation>& out) {
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (!(classes[i] & kSql)) continue;
        const CobolStatement* stmt = statements[i];
        const auto& exec = as<sql::ExecSQLStatement>(*stmt);
        const std::optional<std::int64_t> line = line_of(exec);
        const std::string& sql_type = exec.sql_type();

        Json details = object_with_room(4);
        details["sql_type"] = sql_type;
        details["sql_text"] = exec.sql_text;
        if (!exec.tables.empty()) details["tables"] = exec.tables;
        if (non_empty(exec.cursor_name)) details["cursor_name"] = *exec.cursor_name;
        // The first table stands for the statement, and the cursor name takes over when no table
        // is known. The full table list remains in the details.
        const std::optional<std::string> target =
            !exec.tables.empty() ? std::optional<std::string>(exec.tables.front()) : exec.cursor_name;

        std::vector<std::string> into_vars = exec.into_variables;
        if (into_vars.empty() && !exec.sql_text.empty()) {
            // The model found no INTO list: look for one in the text, with
            // literals and comments blanked so that none inside them counts.
            const std::string scrubbed = sql::_strip_sql_literals_and_comments(exec.sql_text);
            // `run` is a view into `scrubbed`, which must therefore be a named local that outlives
            // it. The names are copied into strings of their own, so they do not depend on it
            // afterwards.
            if (const auto run = _find_into_host_var_run(scrubbed)) into_vars = _find_host_var_names(*run);
        }

        std::vector<std::string> input_vars;
        {
            // The indicators of the INTO targets are written with them.
            std::vector<std::string> written = into_vars;
            // Refers to `into_vars` and not to `written`, which grows in the loop below and may
            // move its strings. `into_set` is built on `written` only once that list is complete.
            const TextSet targets(into_vars);
            for (const sql::SqlIndicatorPair& p : exec.indicator_variables)
                if (targets.contains(p.host_variable)) written.push_back(p.indicator);
            const TextSet into_set(written);
            // Whatever is neither a target nor a target's indicator is input. With target X, its
            // indicator XI and host variables X, XI and K, the input list is K alone. Indicators
            // of input variables stay in the list.
            for (const std::string& name : exec.host_variables)
                if (!into_set.contains(name)) input_vars.push_back(name);
        }
        // Must be worked out before `into_vars` is moved from; afterwards its emptiness would say
        // nothing about the statement.
        const bool no_host_variables = exec.host_variables.empty() && into_vars.empty();
        if (!into_vars.empty()) {
            // The details are copied when an input record is still to come and moved otherwise.
            // The record below takes them last, so no record is built from a moved-from object.
            out.emplace_back(std::string(CATEGORY_SQL), sql_type, std::string(DIRECTION_OUTPUT), std::move(into_vars),
                             target, line, input_vars.empty() ? std::move(details) : details);
        }
        if (!input_vars.empty()) {
            out.emplace_back(std::string(CATEGORY_SQL), sql_type, std::string(DIRECTION_INPUT), std::move(input_vars),
                             target, line, std::move(details));
        }
        if (no_host_variables) {
            out.emplace_back(std::string(CATEGORY_SQL), sql_type, std::string(sql_type_direction(sql_type)),
                             std::vector<std::string>{}, target, line, std::move(details));
        }
    }
}

// The DECLARE CURSOR blocks of the DATA DIVISION (children of their
// sections) of the program and of its contained programs, in program
// order. The division's other blocks (INCLUDE, DECLARE TABLE) declare and
// move no data.
StatementList data_division_sql(const models::CobolProgram& ast) {
    // The result holds plain pointers to blocks the tree owns, so the tree must outlive it.
    // Programs without a DATA DIVISION and empty section entries are passed over.
    StatementList out;
    tree_walk::for_each_program(ast, [&](const models::CobolProgram& program) {
        const models::CobolDivision* data = program.data_division();
        if (!data) return;
        for (const auto& entry : data->section_map()) {
            if (!entry.second) continue;
            for (const auto& child : entry.second->children())
                if (child->node_type == "Statement")
                    if (auto* block = dynamic_cast<sql::ExecSQLStatement*>(child.get()))
                        if (block->sql_type() == sql::SQLStatementType::DECLARE_CURSOR) out.push_back(block);
        }
    });
    return out;
}

// The file of each FD record (level 01 of the FILE SECTION), by the
// record's upper-cased name, over the program and its contained programs;
// the first FD of a name wins. Worked out on the first WRITE or REWRITE
// that names no file, from the program above its statements.
class RecordFiles {
public:
    // A null program is allowed: the root is then found from the first statement that file_of is
    // asked about. One object therefore serves the statements of a single tree.
    explicit RecordFiles(const models::CobolProgram* program) : program_(program) {}

    // The file whose FD holds the record written as `record` ("REC" or
    // "REC OF FILE"); none when no FD holds it.
    std::optional<std::string> file_of(const CobolStatement& stmt, const std::string& record) {
        // The table is built once, on first need, so programs whose WRITE and REWRITE statements
        // all name their file never pay for it.
        if (!built_) build(stmt);
        std::string name = platform::upper(record);
        // Cuts the qualifier off before the look-up: "rec of custfile" becomes "REC OF CUSTFILE"
        // and then "REC". The blanks around OF and IN keep names that merely contain these letters
        // whole.
        for (std::string_view sep : {std::string_view(" OF "), std::string_view(" IN ")})
            if (const std::size_t at = name.find(sep); at != std::string::npos) name.resize(at);
        const auto it = files_.find(std::string(platform::strip(name)));
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }

private:
    void build(const CobolStatement& stmt) {
        // Set before anything can return early, so a statement with no program above it does not
        // repeat the climb at each question; the table just stays empty.
        built_ = true;
        const models::CobolProgram* root = program_;
        if (!root) {
            // The outermost program above the statement.
            for (const models::ASTNode* node = stmt.parent(); node; node = node->parent())
                if (const auto* program = dynamic_cast<const models::CobolProgram*>(node)) root = program;
        }
        // Without a program there is nothing to search, and file_of answers none for every record.
        if (!root) return;
        tree_walk::for_each_program(*root, [&](const models::CobolProgram& program) {
            const models::CobolDivision* data = program.data_division();
            if (!data) return;
            for (const auto& entry : data->section_map()) {
                if (!entry.second) continue;
                for (const models::CobolDataItem* item : entry.second->data_items()) {
                    const Json file = item->get_metadata("fd_file_name");
                    // Items without a string under this key belong to no FD and are skipped.
                    // try_emplace keeps an existing entry, which is what lets the first FD of a
                    // name win; plain assignment would let the last one win.
                    if (file.is_string()) files_.try_emplace(platform::upper(item->name), file.get<std::string>());
                }
            }
        });
    }

    // Not owned; when given, the program must outlive this object's first look-up.
    const models::CobolProgram* program_;
    bool built_ = false;
    std::unordered_map<std::string, std::string> files_;
};

// The file a WRITE or REWRITE writes to: the one it names, else the file
// whose FD holds its record.
std::optional<std::string> written_file(const CobolStatement& stmt, const std::optional<std::string>& file_name,
                                        const std::optional<std::string>& record_name, RecordFiles& files) {
    // A file name that is present is returned as it stands, and so is the missing one when there
    // is no record name to search by. The FD table is not built in either case.
    if (file_name || !non_empty(record_name)) return file_name;
    return files.file_of(stmt, *record_name);
}

// Adds one record per statement, except OPEN and CLOSE, which add one per file. The branches form
// a chain, so a statement with several class bits is recorded under the first that matches.
void collect_file_io(const StatementList& statements, const Classes& classes, std::vector<IOOperation>& out,
                     RecordFiles& files) {
    const std::string category(CATEGORY_FILE_IO);
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const std::uint32_t classes_i = classes[i];
        if (!(classes_i & (kRead | kWrite | kOpen | kClose | kRewrite | kDelete | kStart | kUnlock))) continue;
        const CobolStatement* stmt = statements[i];
        const std::optional<std::int64_t> line = line_of(*stmt);
        if (classes_i & kRead) {
            const auto& read = as<st::IOReadStatement>(*stmt);
            // The INTO item takes precedence because it is where the program receives the data;
            // the record name stands in when there is none.
            std::vector<std::string> variables;
            if (non_empty(read.into_target))
                variables.push_back(*read.into_target);
            else if (non_empty(read.record_name))
                variables.push_back(*read.record_name);
            out.emplace_back(category, "READ", std::string(DIRECTION_INPUT), std::move(variables), read.file_name, line,
                             single_member("access_mode", json_of(read.access_mode)));
        } else if (classes_i & kWrite) {
            const auto& write = as<st::IOWriteStatement>(*stmt);
            // Mirrors READ: the FROM item is the data's source, and the record name is used when
            // no FROM was written. The target is still searched by the record name, not by the
            // FROM item.
            std::vector<std::string> variables;
            if (non_empty(write.from_clause))
                variables.push_back(*write.from_clause);
            else if (non_empty(write.record_name))
                variables.push_back(*write.record_name);
            out.emplace_back(category, "WRITE", std::string(DIRECTION_OUTPUT), std::move(variables),
                             written_file(*stmt, write.file_name, write.record_name, files), line,
                             single_member("from_clause", json_of(write.from_clause)));
        } else if (classes_i & kOpen) {
            const auto& open = as<st::IOOpenStatement>(*stmt);
            if (open.file_names.empty()) continue;
            // Each file takes the mode of its own mode group (OPEN INPUT A
            // OUTPUT B opens B for output); the statement's mode is the one
            // of the first group, for a file whose mode was not recorded.
            const std::string statement_mode = non_empty(open.open_mode) ? *open.open_mode : "UNKNOWN";
            std::unordered_map<std::string_view, const std::string*> modes;
            // The map is filled only for more than 8 recorded modes; a short list is scanned. Its
            // keys are views of the names in `open.file_modes`, which stays in place while the map
            // is used.
            const bool hashed = open.file_modes.size() > 8;
            if (hashed)
                for (const auto& [name, mode] : open.file_modes) modes.emplace(name, &mode);
            // Both ways agree on duplicates: emplace and the scan each keep the first mode
            // recorded for a name. The result is null when the file has none.
            const auto recorded_mode = [&](const std::string& file) -> const std::string* {
                if (hashed) {
                    const auto it = modes.find(file);
                    return it == modes.end() ? nullptr : it->second;
                }
                for (const auto& [name, mode] : open.file_modes)
                    if (name == file) return &mode;
                return nullptr;
            };
            // OPEN INPUT A OUTPUT B gives two records: "OPEN INPUT" on A, directed as input, and
            // "OPEN OUTPUT" on B, directed as output. An empty recorded mode falls back to the
            // statement's mode just like a missing one.
            for (const std::string& file : open.file_names) {
                const std::string* recorded = recorded_mode(file);
                const std::string& mode = recorded && !recorded->empty() ? *recorded : statement_mode;
                out.emplace_back(category, "OPEN " + mode, std::string(open_mode_direction(mode)),
                                 std::vector<std::string>{}, file, line, single_member("open_mode", mode));
            }
        } else if (classes_i & kClose) {
            const auto& close = as<st::IOCloseStatement>(*stmt);
            // CLOSE A B gives two records; a statement with no file names gives none.
            for (const std::string& file : close.file_names)
                out.emplace_back(category, "CLOSE", std::string(DIRECTION_BIDIRECTIONAL), std::vector<std::string>{},
                                 file, line);
        } else if (classes_i & kRewrite) {
            const auto& rewrite = as<st::IORewriteStatement>(*stmt);
            std::vector<std::string> variables;
            if (non_empty(rewrite.record_name)) variables.push_back(*rewrite.record_name);
            out.emplace_back(category, "REWRITE", std::string(DIRECTION_OUTPUT), std::move(variables),
                             written_file(*stmt, rewrite.file_name, rewrite.record_name, files), line);
        } else if (classes_i & kDelete) {
            const auto& del = as<st::IODeleteStatement>(*stmt);
            // Output, because deleting changes the file; no data item is transferred, so the
            // variable list is empty.
            out.emplace_back(category, "DELETE", std::string(DIRECTION_OUTPUT), std::vector<std::string>{},
                             del.file_name, line);
        } else if (classes_i & kStart) {
            const auto& start = as<st::IOStartStatement>(*stmt);
            // The KEY data item is what positions the file.
            std::vector<std::string> variables;
            if (non_empty(start.key_name)) variables.push_back(*start.key_name);
            out.emplace_back(category, "START", std::string(DIRECTION_INPUT), std::move(variables), start.file_name,
                             line, single_member("key_condition", json_of(start.key_condition)));
        } else if (classes_i & kUnlock) {
            const auto& unlock = as<st::IOUnlockStatement>(*stmt);
            out.emplace_back(category, "UNLOCK", std::string(DIRECTION_BIDIRECTIONAL), std::vector<std::string>{},
                             unlock.file_name, line, single_member("record_scope", json_of(unlock.record_scope)));
        }
    }
}

// Records ACCEPT as input into its target item and DISPLAY as output of all its items in one
// record. The source or device serves both as the record's target and as a detail.
void collect_console_io(const StatementList& statements, const Classes& classes, std::vector<IOOperation>& out) {
    const std::string category(CATEGORY_CONSOLE_IO);
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const std::uint32_t classes_i = classes[i];
        if (!(classes_i & (kAccept | kDisplay))) continue;
        const CobolStatement* stmt = statements[i];
        const std::optional<std::int64_t> line = line_of(*stmt);
        if (classes_i & kAccept) {
            const auto& accept = as<st::IOAcceptStatement>(*stmt);
            std::vector<std::string> variables;
            if (non_empty(accept.target)) variables.push_back(*accept.target);
            out.emplace_back(category, "ACCEPT", std::string(DIRECTION_INPUT), std::move(variables), accept.from_source,
                             line, single_member("from_source", json_of(accept.from_source)));
        } else if (classes_i & kDisplay) {
            const auto& display = as<st::DisplayStatement>(*stmt);
            // The display items are copied as they stand in the statement, without a test for
            // whether one is a data name or a literal.
            out.emplace_back(category, "DISPLAY", std::string(DIRECTION_OUTPUT), display.display_items,
                             display.output_device, line,
                             single_member("output_device", json_of(display.output_device)));
        }
    }
}

}  // namespace

IOLogReport IOInventoryAnalyzer::analyze(const models::CobolProgram& ast) {
    // Drops records left by an earlier run or by a separate call of the collecting methods, so the
    // report covers this program alone.
    _operations = {};
    // Held for the whole run, since every pass and `classes` refer to this one list.
    const models::StatementListPtr statements = ast.get_all_statements();
    // The classes of every statement are worked out once for the five
    // passes, each of which then reads a statement only when it collects it.
    const Classes classes = classify(*statements);
    collect_call(*statements, classes, _operations);
    collect_entry(*statements, classes, _operations);
    // The DATA DIVISION's blocks (a DECLARE CURSOR) stand before the
    // PROCEDURE DIVISION's.
    const StatementList declared_sql = data_division_sql(ast);
    // This list has its own classes: those of the main list are matched by index and would not fit
    // it.
    if (!declared_sql.empty()) collect_sql(declared_sql, classify(declared_sql), _operations);
    collect_sql(*statements, classes, _operations);
    // Given the program itself, so no climb from a statement is needed. It is used within this run
    // only.
    RecordFiles files(&ast);
    collect_file_io(*statements, classes, _operations, files);
    collect_console_io(*statements, classes, _operations);
    // The records move into the report, which owns them from then on.
    return IOLogReport(ast.program_name, std::exchange(_operations, {}));
}

// Like the four methods below, it classifies the list it is given and appends to `_operations`
// without emptying it, so repeated calls add up.
void IOInventoryAnalyzer::_collect_call_operations(const StatementList& statements) {
    collect_call(statements, classify(statements), _operations);
}
void IOInventoryAnalyzer::_collect_entry_operations(const StatementList& statements) {
    collect_entry(statements, classify(statements), _operations);
}
// Covers just the statements passed in; the cursor declarations of the DATA DIVISION are gathered
// by analyze.
void IOInventoryAnalyzer::_collect_sql_operations(const StatementList& statements) {
    collect_sql(statements, classify(statements), _operations);
}
void IOInventoryAnalyzer::_collect_file_io_operations(const StatementList& statements) {
    // No program is at hand here, so the FD table is built from the outermost program above the
    // first statement that needs it. Statements without such a parent keep a WRITE or REWRITE
    // target of none unless they name the file.
    RecordFiles files(nullptr);
    collect_file_io(statements, classify(statements), _operations, files);
}
void IOInventoryAnalyzer::_collect_console_io_operations(const StatementList& statements) {
    collect_console_io(statements, classify(statements), _operations);
}

}  // namespace trellan::analysis
