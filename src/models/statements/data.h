// Data-manipulation statement nodes: MOVE, DISPLAY, SET, INSPECT, STRING,
// UNSTRING and INITIALIZE.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "models/statements/base.h"

namespace trellan::models::statements {

// MOVE [CORRESPONDING]. statement_type "MOVE".
class MoveStatement : public CobolStatement {
public:
    explicit MoveStatement(Location location);
    std::string class_name() const override;

    std::string source;                // sending item as written, quotes kept
    std::vector<std::string> targets;  // receiving items in order
    bool is_corresponding = false;

    // The source becomes the first operand (when not empty).
    void set_source(const std::string& text);
    // Appends a receiving item (also an operand, once).
    void add_target(const std::string& name);
    void set_corresponding(bool value = true) { is_corresponding = value; }

    const std::string* get_source() const override { return &source; }

protected:
    // base keys, "source", "targets", "is_corresponding"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// DISPLAY. statement_type "DISPLAY".
class DisplayStatement : public CobolStatement {
public:
    explicit DisplayStatement(Location location);
    std::string class_name() const override;

    std::vector<std::string> display_items;  // as written
    models::OutOfLineText output_device;  // UPON

    // Appends an item (also an operand, once).
    void add_display_item(const std::string& item);
    void set_output_device(std::string device) { output_device = std::move(device); }

    const std::vector<std::string>* get_display_items() const override { return &display_items; }

protected:
    // base keys, "display_items", "output_device"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// SET. statement_type "SET".
// One "items TO value" phrase of a SET that has several
// (SET SW-1 TO ON SW-2 TO OFF).
struct SetPhrase {
    std::vector<std::string> targets;
    std::optional<std::string> set_type;
    std::optional<std::string> value;
    // {"targets", "set_type", "value"}
    void write_dict(JsonSink& out) const;
};

// SET. A receiving item keeps its qualifiers and subscripts as written
// ("A OF B", "FLAG ( I )"). A SET with several phrases lists the receiving
// items of all of them in `targets`, keeps the form and value of the first
// in `set_type` / `value`, and every phrase, the first included, in
// `phrases`; a SET of one phrase leaves `phrases` empty.
class SetStatement : public CobolStatement {
public:
    explicit SetStatement(Location location);
    std::string class_name() const override;

    std::vector<std::string> targets;
    std::optional<std::string> set_type;  // "TO", "UP_BY", "DOWN_BY", "TRUE", "FALSE"
    std::optional<std::string> value;     // the sending value (empty counts as present)
    bool is_address_of = false;
    std::vector<SetPhrase> phrases;       // only when there are two or more

    // Appends a receiving item (also an operand, once).
    void add_target(const std::string& name);
    void set_set_type(std::string type) { set_type = std::move(type); }
    // The value is not an operand: operands list what the SET writes.
    void set_value(std::string text, bool address_of = false);

protected:
    // base keys, "targets", "set_type", "value", "is_address_of", then
    // "phrases" when there are any
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// One TALLYING phrase of INSPECT.
struct InspectTallying {
    std::string counter;
    std::string value;  // what is counted ("ALL 'A'", "CHARACTERS", ...)
    std::optional<std::string> before;
    std::optional<std::string> after;
    // {"counter", "value", "before", "after"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// One REPLACING phrase of INSPECT.
struct InspectReplacing {
    std::string from_value;
    std::string to_value;
    std::optional<std::string> before;
    std::optional<std::string> after;
    // {"from_value", "to_value", "before", "after"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// INSPECT. statement_type "INSPECT".
class InspectStatement : public CobolStatement {
public:
    explicit InspectStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> inspected_item;
    std::optional<std::string> converting_from;
    std::optional<std::string> converting_to;
    // The BEFORE / AFTER [INITIAL] operand of CONVERTING; not written to the
    // document.
    std::optional<std::string> converting_before;
    std::optional<std::string> converting_after;
    std::vector<InspectTallying> tallying_clauses;
    std::vector<InspectReplacing> replacing_clauses;

    // The inspected item becomes the first operand.
    void set_inspected_item(const std::string& name);
    void set_converting(std::string from_value, std::string to_value);
    // The counter also becomes an operand (once).
    void add_tallying(InspectTallying entry);
    void add_replacing(InspectReplacing entry) { replacing_clauses.push_back(std::move(entry)); }

protected:
    // base keys, "inspected_item", "converting_from", "converting_to",
    // "tallying_clauses", "replacing_clauses"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// STRING. statement_type "STRING".
class StringStatement : public CobolStatement {
public:
    explicit StringStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> into_target;
    std::optional<std::string> pointer_variable;

    // Each also becomes an operand (once).
    void set_into_target(const std::string& name);
    void set_pointer_variable(const std::string& name);

    std::optional<StatementList> on_overflow() const;
    std::optional<StatementList> not_on_overflow() const;
    void set_on_overflow(std::optional<OwnedNodes> statements);
    void set_not_on_overflow(std::optional<OwnedNodes> statements);

protected:
    // base keys, "into_target", "pointer_variable", "on_overflow",
    // "not_on_overflow"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// One INTO receiver of UNSTRING.
struct UnstringInto {
    std::string target;
    std::optional<std::string> delimiter_var;
    std::optional<std::string> count_var;
    // {"target", "delimiter_var", "count_var"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// UNSTRING. statement_type "UNSTRING".
class UnstringStatement : public CobolStatement {
public:
    explicit UnstringStatement(Location location);
    std::string class_name() const override;

    std::optional<std::string> source_operand;
    std::optional<std::string> pointer_variable;
    std::optional<std::string> tallying_variable;
    std::vector<UnstringInto> into_targets;

    // The source becomes the first operand; the others are appended (once).
    void set_source_operand(const std::string& name);
    void set_pointer_variable(const std::string& name);
    void set_tallying_variable(const std::string& name);
    // The target and its DELIMITER IN / COUNT IN items become operands.
    void add_into_target(UnstringInto entry);

    std::optional<StatementList> on_overflow() const;
    std::optional<StatementList> not_on_overflow() const;
    void set_on_overflow(std::optional<OwnedNodes> statements);
    void set_not_on_overflow(std::optional<OwnedNodes> statements);

protected:
    // base keys, "source_operand", "pointer_variable", "tallying_variable",
    // "into_targets", "on_overflow", "not_on_overflow"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

// One REPLACING phrase of INITIALIZE.
struct InitializeReplacing {
    std::string category;  // ALPHABETIC, NUMERIC, ... as written
    std::string value;     // the BY value as written
    // {"category", "value"}
    Json to_dict() const;
    void write_dict(JsonSink& out) const;
};

// INITIALIZE. statement_type "INITIALIZE".
class InitializeStatement : public CobolStatement {
public:
    explicit InitializeStatement(Location location);
    std::string class_name() const override;

    std::vector<std::string> targets;
    bool with_filler = false;
    // The words before TO VALUE ("ALL" or the categories), as written.
    std::optional<std::string> to_value;
    std::vector<InitializeReplacing> replacing_clauses;

    // Appends a receiving item (also an operand, once).
    void add_target(const std::string& name);
    void set_with_filler(bool value = true) { with_filler = value; }
    void set_to_value(std::string words) { to_value = std::move(words); }
    void add_replacing(std::string category, std::string value);

protected:
    // base keys, "targets", "with_filler", "to_value", "replacing_clauses"
    void write_members(JsonSink& out) const override;
    bool writes_own_members() const override { return is_exactly(*this); }
};

}  // namespace trellan::models::statements
