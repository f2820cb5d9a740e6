/*
 * Builds the nodes for COBOL file and console statements and writes them out as JSON. A
 * constructor fixes the statement type and starts the markers at false. Setters then fill fields,
 * add certain names to the operand list, pass nested statement lists to the base class, and raise
 * a marker when the matching phrase is used. The mixins do this through a host reference, because
 * they do not derive from CobolStatement themselves. Clause accessors read the lists back from the
 * base class, and write_members emits the base members first, then the node's own in a fixed
 * order.
 */
#include "models/statements/io.h"

#include <algorithm>
#include <utility>

#include "models/statements/call.h"
#include "platform/text.h"

namespace trellan::models::statements {

namespace {

// True when the list is present and holds at least one non-null node. An absent list, an empty
// list and a list of null pointers all give false, so none of them raises a marker. Callers must
// ask before they move the list away.
bool non_empty(const std::optional<OwnedNodes>& statements) {
    if (!statements) return false;
    return std::any_of(statements->begin(), statements->end(), [](const NodePtr& p) { return p != nullptr; });
}

// The first and the last entry of `entries` with the name of `at`: an
// object's member names are distinct, so a name listed twice is written
// once, at its first place, with its last value (as a built object keeps
// it). Names are normally distinct, and then both are `at` itself.
template <class Entries>
typename Entries::const_iterator first_entry_of(const Entries& entries, typename Entries::const_iterator at) {
    // The search stops before `at`, so when no earlier entry has the name, find_if returns `at`
    // itself. Callers rely on this: a result equal to `at` means this is the first place of the
    // name.
    return std::find_if(entries.begin(), at, [&](const auto& e) { return e.first == at->first; });
}

// `at` must point to a real entry, not to end(), because the scan starts one step after it.
template <class Entries>
typename Entries::const_iterator last_entry_of(const Entries& entries, typename Entries::const_iterator at) {
    auto last = at;
    // The loop runs to the end instead of stopping at the first match, so with three entries of
    // one name the third wins.
    for (auto it = std::next(at); it != entries.end(); ++it)
        if (it->first == at->first) last = it;
    return last;
}

// Replaces the metadata mapping by exactly these markers, each false.
void install_markers(CobolStatement& s, std::initializer_list<const char*> keys) {
    // Assigning a new object drops whatever metadata the node held before, including anything from
    // the base constructor. Call this only while constructing, before a marker is raised, or the
    // raised marker is lost.
    s.metadata() = Json::object();
    for (const char* k : keys) s.set_metadata(k, false);
}

}  // namespace

// Mixins ----------------------------------------------------------------------------

void InvalidKeyClauseMixin::set_invalid_key_clause(std::optional<OwnedNodes> statements) {
    // The check has to come before the move below, since a moved-from list can no longer tell
    // whether it held statements.
    bool mark = non_empty(statements);
    CobolStatement& host = io_host();
    host._set_clause(Clause::invalid_key_clause, std::move(statements));
    // The marker is raised but not lowered here: storing an empty list later replaces the clause
    // and leaves "has_invalid_key" true.
    if (mark) host.set_metadata("has_invalid_key", true);
}

// Stores the list without touching a marker; "has_invalid_key" reflects the INVALID KEY list
// alone.
void InvalidKeyClauseMixin::set_not_invalid_key_clause(std::optional<OwnedNodes> statements) {
    io_host()._set_clause(Clause::not_invalid_key_clause, std::move(statements));
}

// Being const, this picks the const overload of io_host(), so a class using the mixin has to
// override both overloads.
std::optional<StatementList> InvalidKeyClauseMixin::invalid_key_clause() const {
    return optional_clause(io_host(), Clause::invalid_key_clause);
}

std::optional<StatementList> InvalidKeyClauseMixin::not_invalid_key_clause() const {
    return optional_clause(io_host(), Clause::not_invalid_key_clause);
}

// The flag follows the latest call, while the marker remembers that a lock was once requested.
// After set_lock(true) and then set_lock(false), with_lock is false and "uses_lock" is still true.
void LockClauseMixin::set_lock(bool lock) {
    with_lock = lock;
    if (lock) lock_host().set_metadata("uses_lock", true);
}

// READ ------------------------------------------------------------------------------

IOReadStatement::IOReadStatement(Location location_)
    : CobolStatement("READ", std::move(location_)) {
    // Markers are added one by one here, so metadata already present from the base class is kept,
    // unlike with install_markers.
    set_metadata("has_invalid_key", false);
    set_metadata("has_at_end", false);
    set_metadata("uses_lock", false);
}

std::string IOReadStatement::class_name() const { return "IOReadStatement"; }

// A second call replaces the field, but nothing here removes the operand added for the earlier
// name. The same holds for the record and INTO setters.
void IOReadStatement::set_file_name(const std::string& name) {
    file_name = name;
    _add_unique_operand(name);
}

void IOReadStatement::set_record_name(const std::string& name) {
    record_name = name;
    _add_unique_operand(name);
}

void IOReadStatement::set_into(const std::string& target) {
    into_target = target;
    _add_unique_operand(target);
}

void IOReadStatement::set_access_mode(std::string_view mode) { access_mode = platform::upper(mode); }

// Both flags are overwritten on each call, so leaving out `nowait` resets it to false. A call with
// `lock` false clears with_lock but keeps an earlier lock_scope of "record" and the "uses_lock"
// marker. NOWAIT without a lock is stored and raises no marker.
void IOReadStatement::set_lock_mode(bool lock, bool nowait) {
    with_lock = lock;
    with_nowait = nowait;
    if (lock) {
        set_metadata("uses_lock", true);
        lock_scope = "record";
    }
}

void IOReadStatement::set_at_end_clause(std::optional<OwnedNodes> statements) {
    // Taken before the move, for the same reason as in set_invalid_key_clause.
    bool mark = non_empty(statements);
    _set_clause(Clause::at_end_clause, std::move(statements));
    if (mark) set_metadata("has_at_end", true);
}

void IOReadStatement::set_not_at_end_clause(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_at_end_clause, std::move(statements));
}

std::optional<StatementList> IOReadStatement::at_end_clause() const {
    return optional_clause(*this, Clause::at_end_clause);
}

std::optional<StatementList> IOReadStatement::not_at_end_clause() const {
    return optional_clause(*this, Clause::not_at_end_clause);
}

// The order of calls is the order of members in the document, so moving a line changes the output.
// A new field needs its own line here to be written at all.
void IOReadStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    out.member("record_name", record_name);
    out.member("into_target", into_target);
    out.member("key_name", key_name);
    out.member("access_mode", access_mode);
    out.member("lock_scope", lock_scope);
    out.member("with_lock", with_lock);
    out.member("with_nowait", with_nowait);
    _write_clauses(out, {Clause::at_end_clause, Clause::not_at_end_clause, Clause::invalid_key_clause,
                         Clause::not_invalid_key_clause});
    write_optional(out, "retry_count", retry_count);
}

// WRITE -----------------------------------------------------------------------------

Json AdvancingClause::to_dict() const { return built_document(*this); }

void AdvancingClause::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("type", type);
    out.member("value", value);
    out.member("unit", unit);
    out.end_object();
}

IOWriteStatement::IOWriteStatement(Location location_)
    : CobolStatement("WRITE", std::move(location_)) {
    set_metadata("has_invalid_key", false);
    set_metadata("uses_advancing", false);
    set_metadata("uses_lock", false);
}

std::string IOWriteStatement::class_name() const { return "IOWriteStatement"; }

void IOWriteStatement::set_record_name(const std::string& name) {
    record_name = name;
    _add_unique_operand(name);
}

void IOWriteStatement::set_from(const std::string& source) {
    from_clause = source;
    _add_unique_operand(source);
}

// Records the ADVANCING phrase. When several arguments are given, a mnemonic wins over an
// identifier, and an identifier wins over both the line count and the page flag. The phrase is
// built from scratch, so a second call leaves nothing of the first.
void IOWriteStatement::set_advancing(std::string_view mode, std::optional<std::int64_t> lines,
                                     bool page, std::optional<std::string> identifier,
                                     std::optional<std::string> mnemonic) {
    AdvancingClause c;
    c.type = platform::upper(mode);
    const bool has_lines = lines && *lines != 0;
    // Only presence is tested, so an empty mnemonic or identifier string still takes its branch.
    if (mnemonic) {
        c.value = *mnemonic;
        c.unit = "MNEMONIC";
    } else if (identifier) {
        c.value = *identifier;
        c.unit = "LINES";
    } else {
        if (has_lines)
            c.value = *lines;
        else if (page)
            c.value = "PAGE";
        else
            c.value = nullptr;
        if (page)
            c.unit = "CHANNEL";
        else if (has_lines)
            c.unit = "LINES";
    }
    advancing_clause = std::move(c);
    // Raised on every call, even when the value ended up null.
    set_metadata("uses_advancing", true);
}

// WRITE has no marker for END-OF-PAGE, so unlike the AT END setter of READ this one does not
// inspect the list.
void IOWriteStatement::set_at_eop_clause(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::at_eop_clause, std::move(statements));
}

void IOWriteStatement::set_not_at_eop_clause(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_at_eop_clause, std::move(statements));
}

std::optional<StatementList> IOWriteStatement::at_eop_clause() const {
    return optional_clause(*this, Clause::at_eop_clause);
}

std::optional<StatementList> IOWriteStatement::not_at_eop_clause() const {
    return optional_clause(*this, Clause::not_at_eop_clause);
}

// Does what the LockClauseMixin setter does and also records lock_scope, which REWRITE and DELETE
// do not have. Releasing the flag later leaves lock_scope and the marker as they were.
void IOWriteStatement::set_lock(bool lock) {
    with_lock = lock;
    if (lock) {
        set_metadata("uses_lock", true);
        lock_scope = "record";
    }
}

void IOWriteStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    out.member("record_name", record_name);
    out.member("from_clause", from_clause);
    // The key is written first and must be followed by exactly one value, so a missing phrase
    // appears as null and the member is present either way.
    out.key("advancing_clause");
    if (advancing_clause)
        advancing_clause->write_dict(out);
    else
        out.null();
    out.member("advancing_mode", advancing_mode);
    out.member("lock_scope", lock_scope);
    out.member("delete_record", delete_record);
    out.member("with_lock", with_lock);
    _write_clauses(out, {Clause::at_eop_clause, Clause::not_at_eop_clause, Clause::invalid_key_clause,
                         Clause::not_invalid_key_clause});
    write_optional(out, "retry_count", retry_count);
}

// OPEN / CLOSE ----------------------------------------------------------------------

IOOpenStatement::IOOpenStatement(Location location_) : CobolStatement("OPEN", std::move(location_)) {
    install_markers(*this, {"has_reel_unit"});
}

std::string IOOpenStatement::class_name() const { return "IOOpenStatement"; }

void IOOpenStatement::set_open_mode(std::string_view mode) { open_mode = platform::upper(mode); }

// Listing the file and recording its mode are separate steps, so a repeated name can still change
// its mode. add_file("F1", "input") followed by add_file("F1", "extend") leaves one F1 in
// file_names and the mode "EXTEND". The open_mode field is not touched.
void IOOpenStatement::add_file(const std::string& name, std::optional<std::string> mode) {
    // This one test guards both lists, so a file name and its operand are added together or not at
    // all.
    if (std::find(file_names.begin(), file_names.end(), name) == file_names.end()) {
        file_names.push_back(name);
        operands.push_back(name);
    }
    // An absent or empty mode leaves any earlier mode of the file in place.
    if (mode && !mode->empty()) {
        std::string m = platform::upper(*mode);
        // Overwriting the found entry in place keeps the file's original position in the written
        // document.
        auto it = std::find_if(file_modes.begin(), file_modes.end(),
                               [&](const auto& e) { return e.first == name; });
        if (it != file_modes.end())
            it->second = std::move(m);
        else
            file_modes.emplace_back(name, std::move(m));
    }
}

void IOOpenStatement::set_reel_unit_control(std::string_view control) {
    reel_unit_control = platform::upper(control);
    set_metadata("has_reel_unit", true);
}

// The pointer refers into file_modes, so adding another file with a mode may invalidate it. Use it
// at once or copy the string. The name is compared exactly, including case.
const std::string* IOOpenStatement::file_mode(std::string_view name) const {
    for (const auto& e : file_modes)
        if (e.first == name) return &e.second;
    return nullptr;
}

void IOOpenStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("open_mode", open_mode);
    out.member("file_names", file_names);
    out.key("file_modes");
    out.begin_object();
    for (auto it = file_modes.begin(); it != file_modes.end(); ++it) {
        // One member per file name: a name listed twice keeps its first place
        // and its last mode.
        if (first_entry_of(file_modes, it) != it) continue;
        // For entries F1=INPUT, F2=OUTPUT, F1=EXTEND, this writes F1 as EXTEND and then F2 as
        // OUTPUT. add_file does not create such repeats, but file_modes is public and can be
        // filled directly.
        out.member(it->first, last_entry_of(file_modes, it)->second);
    }
    out.end_object();
    out.member("with_reposition", with_reposition);
    out.member("reel_unit_control", reel_unit_control);
}

Json CloseOptions::to_dict() const { return built_document(*this); }

void CloseOptions::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("reel", reel);
    out.member("unit", unit);
    out.member("no_rewind", no_rewind);
    out.member("with_lock", with_lock);
    out.end_object();
}

IOCloseStatement::IOCloseStatement(Location location_)
    : CobolStatement("CLOSE", std::move(location_)) {
    install_markers(*this, {"has_lock", "has_reel_unit"});
}

std::string IOCloseStatement::class_name() const { return "IOCloseStatement"; }

void IOCloseStatement::add_file(const std::string& name, bool reel, bool unit, bool no_rewind,
                                bool lock) {
    // A repeated name ends the whole call, markers included: closing F1 plainly and then again
    // with a lock does not raise "has_lock".
    if (std::find(file_names.begin(), file_names.end(), name) != file_names.end()) return;
    file_names.push_back(name);
    operands.push_back(name);
    // The four flags are matched by position to the fields of CloseOptions. All are bool, so a
    // changed field order would still compile and silently swap their meanings.
    close_options.emplace_back(name, CloseOptions{reel, unit, no_rewind, lock});
    if (lock) set_metadata("has_lock", true);
    if (reel || unit) set_metadata("has_reel_unit", true);
}

// Null means the file is not listed. Like file_mode, this returns a pointer into a vector, which a
// later add_file may invalidate.
const CloseOptions* IOCloseStatement::options_of(std::string_view name) const {
    for (const auto& e : close_options)
        if (e.first == name) return &e.second;
    return nullptr;
}

void IOCloseStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_names", file_names);
    out.key("close_options");
    out.begin_object();
    for (auto it = close_options.begin(); it != close_options.end(); ++it) {
        // A repeated name was already written at its first place, so it is skipped here to keep
        // member names distinct.
        if (first_entry_of(close_options, it) != it) continue;
        out.key(it->first);
        last_entry_of(close_options, it)->second.write_dict(out);
    }
    out.end_object();
}

// REWRITE / DELETE / START / UNLOCK --------------------------------------------------

IORewriteStatement::IORewriteStatement(Location location_)
    : CobolStatement("REWRITE_STATEMENT", std::move(location_)) {
    // REWRITE starts with both clauses present but empty, whereas READ and WRITE start with none.
    // Passing none to a clause setter later therefore differs from never calling it.
    _set_clause(Clause::invalid_key_clause, OwnedNodes{});
    _set_clause(Clause::not_invalid_key_clause, OwnedNodes{});
    // Must stay ahead of any marker change, as it replaces the whole metadata mapping.
    install_markers(*this, {"has_invalid_key", "uses_lock"});
}

std::string IORewriteStatement::class_name() const { return "IORewriteStatement"; }

void IORewriteStatement::set_record_name(const std::string& name) {
    record_name = name;
    _add_unique_operand(name);
}

void IORewriteStatement::set_from(const std::string& source) {
    from_clause = source;
    _add_unique_operand(source);
}

void IORewriteStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    out.member("record_name", record_name);
    out.member("from_clause", from_clause);
    _write_clauses(out, {Clause::invalid_key_clause, Clause::not_invalid_key_clause});
    out.member("with_lock", with_lock);
}

IODeleteStatement::IODeleteStatement(Location location_)
    : CobolStatement("DELETE_STATEMENT", std::move(location_)) {
    // As with REWRITE, both clauses begin as empty lists rather than as none.
    _set_clause(Clause::invalid_key_clause, OwnedNodes{});
    _set_clause(Clause::not_invalid_key_clause, OwnedNodes{});
    install_markers(*this, {"has_invalid_key", "uses_lock"});
}

std::string IODeleteStatement::class_name() const { return "IODeleteStatement"; }

void IODeleteStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    _write_clauses(out, {Clause::invalid_key_clause, Clause::not_invalid_key_clause});
    out.member("with_lock", with_lock);
}

IOStartStatement::IOStartStatement(Location location_)
    : CobolStatement("START_STATEMENT", std::move(location_)) {
    // Same empty starting lists as REWRITE and DELETE, but START has no lock marker because it
    // does not use the lock mixin.
    _set_clause(Clause::invalid_key_clause, OwnedNodes{});
    _set_clause(Clause::not_invalid_key_clause, OwnedNodes{});
    install_markers(*this, {"has_invalid_key"});
}

std::string IOStartStatement::class_name() const { return "IOStartStatement"; }

void IOStartStatement::set_key_condition(std::string_view condition) {
    key_condition = platform::upper(condition);
}

// The key becomes an operand here, while set_key of READ stores its key in the field alone.
void IOStartStatement::set_key_name(const std::string& name) {
    key_name = name;
    _add_unique_operand(name);
}

void IOStartStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    out.member("key_condition", key_condition);
    out.member("key_name", key_name);
    _write_clauses(out, {Clause::invalid_key_clause, Clause::not_invalid_key_clause});
}

IOUnlockStatement::IOUnlockStatement(Location location_)
    : CobolStatement("UNLOCK_STATEMENT", std::move(location_)) {
    install_markers(*this, {"has_record_scope"});
}

std::string IOUnlockStatement::class_name() const { return "IOUnlockStatement"; }

void IOUnlockStatement::set_record_scope(std::string_view scope) {
    record_scope = platform::upper(scope);
    set_metadata("has_record_scope", true);
}

void IOUnlockStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    out.member("record_scope", record_scope);
}

// ACCEPT ------------------------------------------------------------------------------

IOAcceptStatement::IOAcceptStatement(Location location_)
    : CobolStatement("ACCEPT", std::move(location_)) {
    install_markers(*this, {"has_environment_name", "has_position"});
}

std::string IOAcceptStatement::class_name() const { return "IOAcceptStatement"; }

void IOAcceptStatement::set_target(const std::string& name) {
    target = name;
    _add_unique_operand(name);
}

// The platform:: prefix is needed: this class has a bool member named upper, which would hide a
// function called without it. The source is not added to the operands.
void IOAcceptStatement::set_from(std::string_view source) { from_source = platform::upper(source); }

void IOAcceptStatement::set_environment_name(std::string name) {
    environment_name = std::move(name);
    set_metadata("has_environment_name", true);
}

// Both fields are replaced together, so set_position(5) followed by a call giving only column 10
// leaves at_line empty and at_column 10.
void IOAcceptStatement::set_position(std::optional<std::int64_t> line,
                                     std::optional<std::int64_t> column) {
    at_line = line;
    at_column = column;
    if (line || column) set_metadata("has_position", true);
}

void IOAcceptStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("target", target);
    out.member("from_source", from_source);
    out.member("environment_name", environment_name);
    write_optional(out, "at_line", at_line);
    write_optional(out, "at_column", at_column);
    out.member("with_cursor", with_cursor);
    out.member("color_attribute", color_attribute);
    out.member("with_beep", with_beep);
    out.member("with_no_echo", with_no_echo);
    out.member("secure", secure);
    write_optional(out, "timeout_value", timeout_value);
    out.member("auto_skip", auto_skip);
    out.member("upper", upper);
    // The extra true argument is what sets ACCEPT apart from the other statements here: its two
    // clauses are left out when they hold no statements.
    _write_clauses(out, {Clause::on_exception, Clause::not_on_exception}, true);
}

}  // namespace trellan::models::statements
