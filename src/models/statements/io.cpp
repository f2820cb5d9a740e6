#include "models/statements/io.h"

#include <algorithm>
#include <utility>

#include "models/statements/call.h"
#include "platform/text.h"

namespace trellan::models::statements {

namespace {

bool non_empty(const std::optional<OwnedNodes>& statements) {
    if (!statements) return false;
    return std::any_of(statements->begin(), statements->end(), [](const NodePtr& p) { return p != nullptr; });
}

// Replaces the metadata mapping by exactly these markers, each false.
void install_markers(CobolStatement& s, std::initializer_list<const char*> keys) {
    s.metadata() = Json::object();
    for (const char* k : keys) s.set_metadata(k, false);
}

}  // namespace

// Mixins ----------------------------------------------------------------------------

void InvalidKeyClauseMixin::set_invalid_key_clause(std::optional<OwnedNodes> statements) {
    bool mark = non_empty(statements);
    CobolStatement& host = io_host();
    host._set_clause(Clause::invalid_key_clause, std::move(statements));
    if (mark) host.set_metadata("has_invalid_key", true);
}

void InvalidKeyClauseMixin::set_not_invalid_key_clause(std::optional<OwnedNodes> statements) {
    io_host()._set_clause(Clause::not_invalid_key_clause, std::move(statements));
}

std::optional<StatementList> InvalidKeyClauseMixin::invalid_key_clause() const {
    return optional_clause(io_host(), Clause::invalid_key_clause);
}

std::optional<StatementList> InvalidKeyClauseMixin::not_invalid_key_clause() const {
    return optional_clause(io_host(), Clause::not_invalid_key_clause);
}

void LockClauseMixin::set_lock(bool lock) {
    with_lock = lock;
    if (lock) lock_host().set_metadata("uses_lock", true);
}

// READ ------------------------------------------------------------------------------

IOReadStatement::IOReadStatement(Location location_)
    : CobolStatement("READ", std::move(location_)) {
    set_metadata("has_invalid_key", false);
    set_metadata("has_at_end", false);
    set_metadata("uses_lock", false);
}

std::string IOReadStatement::class_name() const { return "IOReadStatement"; }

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

void IOReadStatement::set_lock_mode(bool lock, bool nowait) {
    with_lock = lock;
    with_nowait = nowait;
    if (lock) {
        set_metadata("uses_lock", true);
        lock_scope = "record";
    }
}

void IOReadStatement::set_at_end_clause(std::optional<OwnedNodes> statements) {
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

Json IOReadStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 13);
    d["file_name"] = json_or_null(file_name);
    d["record_name"] = json_or_null(record_name);
    d["into_target"] = json_or_null(into_target);
    d["key_name"] = json_or_null(key_name);
    d["access_mode"] = json_or_null(access_mode);
    d["lock_scope"] = json_or_null(lock_scope);
    d["with_lock"] = with_lock;
    d["with_nowait"] = with_nowait;
    merge_into(d, _serialize_clauses({Clause::at_end_clause, Clause::not_at_end_clause,
                                 Clause::invalid_key_clause, Clause::not_invalid_key_clause}));
    d["retry_count"] = json_or_null(retry_count);
    return d;
}

// WRITE -----------------------------------------------------------------------------

Json AdvancingClause::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 3);
    d["type"] = type;
    d["value"] = value;
    d["unit"] = json_or_null(unit);
    return d;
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

void IOWriteStatement::set_advancing(std::string_view mode, std::optional<std::int64_t> lines,
                                     bool page, std::optional<std::string> identifier,
                                     std::optional<std::string> mnemonic) {
    AdvancingClause c;
    c.type = platform::upper(mode);
    const bool has_lines = lines && *lines != 0;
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
    set_metadata("uses_advancing", true);
}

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

void IOWriteStatement::set_lock(bool lock) {
    with_lock = lock;
    if (lock) {
        set_metadata("uses_lock", true);
        lock_scope = "record";
    }
}

Json IOWriteStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 13);
    d["file_name"] = json_or_null(file_name);
    d["record_name"] = json_or_null(record_name);
    d["from_clause"] = json_or_null(from_clause);
    d["advancing_clause"] = advancing_clause ? advancing_clause->to_dict() : Json(nullptr);
    d["advancing_mode"] = json_or_null(advancing_mode);
    d["lock_scope"] = json_or_null(lock_scope);
    d["delete_record"] = delete_record;
    d["with_lock"] = with_lock;
    merge_into(d, _serialize_clauses({Clause::at_eop_clause, Clause::not_at_eop_clause,
                                 Clause::invalid_key_clause, Clause::not_invalid_key_clause}));
    d["retry_count"] = json_or_null(retry_count);
    return d;
}

// OPEN / CLOSE ----------------------------------------------------------------------

IOOpenStatement::IOOpenStatement(Location location_) : CobolStatement("OPEN", std::move(location_)) {
    install_markers(*this, {"has_reel_unit"});
}

std::string IOOpenStatement::class_name() const { return "IOOpenStatement"; }

void IOOpenStatement::set_open_mode(std::string_view mode) { open_mode = platform::upper(mode); }

void IOOpenStatement::add_file(const std::string& name, std::optional<std::string> mode) {
    if (std::find(file_names.begin(), file_names.end(), name) == file_names.end()) {
        file_names.push_back(name);
        operands.push_back(name);
    }
    if (mode && !mode->empty()) {
        std::string m = platform::upper(*mode);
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

const std::string* IOOpenStatement::file_mode(std::string_view name) const {
    for (const auto& e : file_modes)
        if (e.first == name) return &e.second;
    return nullptr;
}

Json IOOpenStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 5);
    d["open_mode"] = json_or_null(open_mode);
    d["file_names"] = file_names;
    Json modes = Json::object();
    for (const auto& [file, mode] : file_modes) modes[file] = mode;
    d["file_modes"] = std::move(modes);
    d["with_reposition"] = with_reposition;
    d["reel_unit_control"] = json_or_null(reel_unit_control);
    return d;
}

Json CloseOptions::to_dict() const {
    Json d = Json::object();
    reserve_keys(d, 4);
    d["reel"] = reel;
    d["unit"] = unit;
    d["no_rewind"] = no_rewind;
    d["with_lock"] = with_lock;
    return d;
}

IOCloseStatement::IOCloseStatement(Location location_)
    : CobolStatement("CLOSE", std::move(location_)) {
    install_markers(*this, {"has_lock", "has_reel_unit"});
}

std::string IOCloseStatement::class_name() const { return "IOCloseStatement"; }

void IOCloseStatement::add_file(const std::string& name, bool reel, bool unit, bool no_rewind,
                                bool lock) {
    if (std::find(file_names.begin(), file_names.end(), name) != file_names.end()) return;
    file_names.push_back(name);
    operands.push_back(name);
    close_options.emplace_back(name, CloseOptions{reel, unit, no_rewind, lock});
    if (lock) set_metadata("has_lock", true);
    if (reel || unit) set_metadata("has_reel_unit", true);
}

const CloseOptions* IOCloseStatement::options_of(std::string_view name) const {
    for (const auto& e : close_options)
        if (e.first == name) return &e.second;
    return nullptr;
}

Json IOCloseStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 2);
    d["file_names"] = file_names;
    Json opts = Json::object();
    for (const auto& [file, o] : close_options) opts[file] = o.to_dict();
    d["close_options"] = std::move(opts);
    return d;
}

// REWRITE / DELETE / START / UNLOCK --------------------------------------------------

IORewriteStatement::IORewriteStatement(Location location_)
    : CobolStatement("REWRITE_STATEMENT", std::move(location_)) {
    _set_clause(Clause::invalid_key_clause, OwnedNodes{});
    _set_clause(Clause::not_invalid_key_clause, OwnedNodes{});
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

Json IORewriteStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 6);
    d["file_name"] = json_or_null(file_name);
    d["record_name"] = json_or_null(record_name);
    d["from_clause"] = json_or_null(from_clause);
    merge_into(d, _serialize_clauses({Clause::invalid_key_clause, Clause::not_invalid_key_clause}));
    d["with_lock"] = with_lock;
    return d;
}

IODeleteStatement::IODeleteStatement(Location location_)
    : CobolStatement("DELETE_STATEMENT", std::move(location_)) {
    _set_clause(Clause::invalid_key_clause, OwnedNodes{});
    _set_clause(Clause::not_invalid_key_clause, OwnedNodes{});
    install_markers(*this, {"has_invalid_key", "uses_lock"});
}

std::string IODeleteStatement::class_name() const { return "IODeleteStatement"; }

Json IODeleteStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 4);
    d["file_name"] = json_or_null(file_name);
    merge_into(d, _serialize_clauses({Clause::invalid_key_clause, Clause::not_invalid_key_clause}));
    d["with_lock"] = with_lock;
    return d;
}

IOStartStatement::IOStartStatement(Location location_)
    : CobolStatement("START_STATEMENT", std::move(location_)) {
    _set_clause(Clause::invalid_key_clause, OwnedNodes{});
    _set_clause(Clause::not_invalid_key_clause, OwnedNodes{});
    install_markers(*this, {"has_invalid_key"});
}

std::string IOStartStatement::class_name() const { return "IOStartStatement"; }

void IOStartStatement::set_key_condition(std::string_view condition) {
    key_condition = platform::upper(condition);
}

void IOStartStatement::set_key_name(const std::string& name) {
    key_name = name;
    _add_unique_operand(name);
}

Json IOStartStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 5);
    d["file_name"] = json_or_null(file_name);
    d["key_condition"] = json_or_null(key_condition);
    d["key_name"] = json_or_null(key_name);
    merge_into(d, _serialize_clauses({Clause::invalid_key_clause, Clause::not_invalid_key_clause}));
    return d;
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

Json IOUnlockStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 2);
    d["file_name"] = json_or_null(file_name);
    d["record_scope"] = json_or_null(record_scope);
    return d;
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

void IOAcceptStatement::set_from(std::string_view source) { from_source = platform::upper(source); }

void IOAcceptStatement::set_environment_name(std::string name) {
    environment_name = std::move(name);
    set_metadata("has_environment_name", true);
}

void IOAcceptStatement::set_position(std::optional<std::int64_t> line,
                                     std::optional<std::int64_t> column) {
    at_line = line;
    at_column = column;
    if (line || column) set_metadata("has_position", true);
}

Json IOAcceptStatement::to_dict() const {
    Json d = CobolStatement::to_dict();
    reserve_keys(d, 13);
    d["target"] = json_or_null(target);
    d["from_source"] = json_or_null(from_source);
    d["environment_name"] = json_or_null(environment_name);
    d["at_line"] = json_or_null(at_line);
    d["at_column"] = json_or_null(at_column);
    d["with_cursor"] = with_cursor;
    d["color_attribute"] = json_or_null(color_attribute);
    d["with_beep"] = with_beep;
    d["with_no_echo"] = with_no_echo;
    d["secure"] = secure;
    d["timeout_value"] = json_or_null(timeout_value);
    d["auto_skip"] = auto_skip;
    d["upper"] = upper;
    return d;
}

}  // namespace trellan::models::statements
