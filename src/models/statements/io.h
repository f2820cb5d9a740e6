// File and console I/O statement nodes: READ, WRITE, OPEN, CLOSE, ACCEPT,
// REWRITE, DELETE, START and UNLOCK, with the clause setters they share.
//
// Nested statements of the AT END, INVALID KEY and END-OF-PAGE phrases are
// children of the node; a clause field refers to them (none when the phrase
// was never set). Boolean markers live in the metadata mapping and only ever
// go from false to true.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "models/statements/base.h"

namespace trellan::models::statements {

// INVALID KEY / NOT INVALID KEY lists (READ, WRITE, REWRITE, DELETE, START).
class InvalidKeyClauseMixin {
public:
    // Stores the list (none stays none), makes each statement a child in
    // order; a non-empty list sets the marker "has_invalid_key".
    void set_invalid_key_clause(std::optional<OwnedNodes> statements);
    void set_not_invalid_key_clause(std::optional<OwnedNodes> statements);
    // The clause statements, or none when the clause has no value.
    std::optional<StatementList> invalid_key_clause() const;
    std::optional<StatementList> not_invalid_key_clause() const;

protected:
    ~InvalidKeyClauseMixin() = default;

private:
    virtual CobolStatement& io_host() = 0;
    virtual const CobolStatement& io_host() const = 0;
};

// WITH LOCK flag (REWRITE, DELETE).
class LockClauseMixin {
public:
    bool with_lock = false;
    // A true flag also sets the marker "uses_lock".
    void set_lock(bool lock = true);

protected:
    ~LockClauseMixin() = default;

private:
    virtual CobolStatement& lock_host() = 0;
};

// RETRY count (READ, WRITE).
class RetryClauseMixin {
public:
    std::optional<std::int64_t> retry_count;
    void set_retry(std::int64_t count) { retry_count = count; }

protected:
    ~RetryClauseMixin() = default;
};

// ---------------------------------------------------------------------------
// READ. statement_type "READ". Markers: has_invalid_key, has_at_end, uses_lock.
class IOReadStatement : public CobolStatement, public RetryClauseMixin, public InvalidKeyClauseMixin {
public:
    explicit IOReadStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;
    std::optional<std::string> record_name;
    std::optional<std::string> into_target;
    std::optional<std::string> key_name;
    std::optional<std::string> access_mode;  // upper-cased
    std::optional<std::string> lock_scope;   // "record" once a lock was asked for
    bool with_lock = false;
    bool with_nowait = false;

    // File, record and INTO names are appended to the operands (once).
    void set_file_name(const std::string& name);
    void set_record_name(const std::string& name);
    void set_into(const std::string& target);
    void set_key(std::string value) { key_name = std::move(value); }
    void set_access_mode(std::string_view mode);
    void set_lock_mode(bool lock = false, bool nowait = false);
    // A non-empty list sets "has_at_end".
    void set_at_end_clause(std::optional<OwnedNodes> statements);
    void set_not_at_end_clause(std::optional<OwnedNodes> statements);
    std::optional<StatementList> at_end_clause() const;
    std::optional<StatementList> not_at_end_clause() const;

protected:
    // base keys, "file_name", "record_name", "into_target", "key_name",
    // "access_mode", "lock_scope", "with_lock", "with_nowait",
    // "at_end_clause", "not_at_end_clause", "invalid_key_clause",
    // "not_invalid_key_clause", "retry_count"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }

private:
    CobolStatement& io_host() override { return *this; }
    const CobolStatement& io_host() const override { return *this; }
};

// ADVANCING phrase of WRITE.
struct AdvancingClause {
    std::string type;            // upper-cased mode ("AFTER", "BEFORE")
    Json value;                  // line count, name, "PAGE", or null
    std::optional<std::string> unit;  // "LINES", "CHANNEL", "MNEMONIC"
    // {"type", "value", "unit"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// WRITE. statement_type "WRITE". Markers: has_invalid_key, uses_advancing,
// uses_lock.
class IOWriteStatement : public CobolStatement, public RetryClauseMixin, public InvalidKeyClauseMixin {
public:
    explicit IOWriteStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;  // no setter
    std::optional<std::string> record_name;
    std::optional<std::string> from_clause;
    std::optional<AdvancingClause> advancing_clause;
    bool delete_record = false;
    bool with_lock = false;
    std::optional<std::string> lock_scope;
    std::optional<std::string> advancing_mode;  // no setter

    // Record and FROM names are appended to the operands (once).
    void set_record_name(const std::string& name);
    void set_from(const std::string& source);
    void set_advancing(std::string_view mode, std::optional<std::int64_t> lines = std::nullopt,
                       bool page = false, std::optional<std::string> identifier = std::nullopt,
                       std::optional<std::string> mnemonic = std::nullopt);
    void set_delete(bool value = true) { delete_record = value; }
    void set_at_eop_clause(std::optional<OwnedNodes> statements);
    void set_not_at_eop_clause(std::optional<OwnedNodes> statements);
    std::optional<StatementList> at_eop_clause() const;
    std::optional<StatementList> not_at_eop_clause() const;
    // A true flag sets "uses_lock" and lock_scope "record".
    void set_lock(bool lock = true);

protected:
    // base keys, "file_name", "record_name", "from_clause",
    // "advancing_clause", "advancing_mode", "lock_scope", "delete_record",
    // "with_lock", "at_eop_clause", "not_at_eop_clause",
    // "invalid_key_clause", "not_invalid_key_clause", "retry_count"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }

private:
    CobolStatement& io_host() override { return *this; }
    const CobolStatement& io_host() const override { return *this; }
};

// Insertion-ordered text map (file name -> value).
template <class V>
using OrderedEntries = std::vector<std::pair<std::string, V>>;

// OPEN. statement_type "OPEN". Marker: has_reel_unit.
class IOOpenStatement : public CobolStatement {
public:
    explicit IOOpenStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> open_mode;  // first mode group, upper-cased
    std::vector<std::string> file_names;
    OrderedEntries<std::string> file_modes;  // upper-cased
    bool with_reposition = false;
    std::optional<std::string> reel_unit_control;  // upper-cased

    void set_open_mode(std::string_view mode);
    // Lists the file once (also as an operand); a non-empty mode is stored
    // (a later mode replaces an earlier one).
    void add_file(const std::string& file_name, std::optional<std::string> mode = std::nullopt);
    void set_reposition(bool value = true) { with_reposition = value; }
    void set_reel_unit_control(std::string_view control);
    // The mode recorded for a file; null when none.
    const std::string* file_mode(std::string_view file_name) const;

protected:
    // base keys, "open_mode", "file_names", "file_modes", "with_reposition",
    // "reel_unit_control"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

struct CloseOptions {
    bool reel = false;
    bool unit = false;
    bool no_rewind = false;
    bool with_lock = false;
    bool operator==(const CloseOptions&) const = default;
    // {"reel", "unit", "no_rewind", "with_lock"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// CLOSE. statement_type "CLOSE". Markers: has_lock, has_reel_unit.
class IOCloseStatement : public CobolStatement {
public:
    explicit IOCloseStatement(Location location);
    std::string class_name() const override;

    std::vector<std::string> file_names;
    OrderedEntries<CloseOptions> close_options;

    // A file already listed is ignored (its first options stay).
    void add_file(const std::string& file_name, bool reel = false, bool unit = false,
                  bool no_rewind = false, bool with_lock = false);
    const CloseOptions* options_of(std::string_view file_name) const;

protected:
    // base keys, "file_names", "close_options"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// REWRITE. statement_type "REWRITE_STATEMENT". Markers: has_invalid_key,
// uses_lock.
class IORewriteStatement : public CobolStatement, public InvalidKeyClauseMixin, public LockClauseMixin {
public:
    explicit IORewriteStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;  // not an operand
    std::optional<std::string> record_name;
    std::optional<std::string> from_clause;

    void set_file_name(std::string name) { file_name = std::move(name); }
    void set_record_name(const std::string& name);
    void set_from(const std::string& source);

protected:
    // base keys, "file_name", "record_name", "from_clause",
    // "invalid_key_clause", "not_invalid_key_clause", "with_lock"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }

private:
    CobolStatement& io_host() override { return *this; }
    const CobolStatement& io_host() const override { return *this; }
    CobolStatement& lock_host() override { return *this; }
};

// DELETE. statement_type "DELETE_STATEMENT". Markers: has_invalid_key,
// uses_lock.
class IODeleteStatement : public CobolStatement, public InvalidKeyClauseMixin, public LockClauseMixin {
public:
    explicit IODeleteStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;  // not an operand
    void set_file_name(std::string name) { file_name = std::move(name); }

protected:
    // base keys, "file_name", "invalid_key_clause", "not_invalid_key_clause",
    // "with_lock"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }

private:
    CobolStatement& io_host() override { return *this; }
    const CobolStatement& io_host() const override { return *this; }
    CobolStatement& lock_host() override { return *this; }
};

// START. statement_type "START_STATEMENT". Marker: has_invalid_key.
class IOStartStatement : public CobolStatement, public InvalidKeyClauseMixin {
public:
    explicit IOStartStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;  // not an operand
    std::optional<std::string> key_condition;  // upper-cased
    std::optional<std::string> key_name;

    void set_file_name(std::string name) { file_name = std::move(name); }
    void set_key_condition(std::string_view condition);
    // Appended to the operands (once).
    void set_key_name(const std::string& name);

protected:
    // base keys, "file_name", "key_condition", "key_name",
    // "invalid_key_clause", "not_invalid_key_clause"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }

private:
    CobolStatement& io_host() override { return *this; }
    const CobolStatement& io_host() const override { return *this; }
};

// UNLOCK. statement_type "UNLOCK_STATEMENT". Marker: has_record_scope.
class IOUnlockStatement : public CobolStatement {
public:
    explicit IOUnlockStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> file_name;     // not an operand
    std::optional<std::string> record_scope;  // upper-cased

    void set_file_name(std::string name) { file_name = std::move(name); }
    // Every call sets "has_record_scope".
    void set_record_scope(std::string_view scope);

protected:
    // base keys, "file_name", "record_scope"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// ACCEPT. statement_type "ACCEPT". Markers: has_environment_name,
// has_position.
class IOAcceptStatement : public CobolStatement {
public:
    explicit IOAcceptStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> target;
    std::optional<std::string> from_source;  // upper-cased
    std::optional<std::string> environment_name;
    std::optional<std::int64_t> at_line;
    std::optional<std::int64_t> at_column;
    bool with_cursor = false;
    std::optional<std::string> color_attribute;
    bool with_beep = false;
    bool with_no_echo = false;
    bool secure = false;
    std::optional<std::int64_t> timeout_value;
    bool auto_skip = false;
    bool upper = false;

    // Appended to the operands (once).
    void set_target(const std::string& name);
    void set_from(std::string_view source);
    void set_environment_name(std::string name);
    // Writes both fields; a value in either sets "has_position".
    void set_position(std::optional<std::int64_t> line = std::nullopt,
                      std::optional<std::int64_t> column = std::nullopt);
    void set_cursor(bool value = true) { with_cursor = value; }
    void set_color(std::string attribute) { color_attribute = std::move(attribute); }
    void set_beep(bool value = true) { with_beep = value; }
    void set_no_echo(bool value = true) { with_no_echo = value; }
    void set_secure(bool value = true) { secure = value; }
    void set_timeout(std::int64_t seconds) { timeout_value = seconds; }
    void set_auto_skip(bool value = true) { auto_skip = value; }
    void set_upper(bool value = true) { upper = value; }

protected:
    // base keys, then the thirteen fields in declaration order, then
    // "on_exception" and "not_on_exception" (the bodies of ON EXCEPTION and
    // NOT ON EXCEPTION) only when they hold statements
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

}  // namespace trellan::models::statements
