/*
 * Builds the data-handling statement nodes (MOVE, DISPLAY, SET, INSPECT, STRING, UNSTRING,
 * INITIALIZE) and writes them out as JSON. Setters fill a node's own fields, and many of them also
 * pass the names to the base class as operands, so one name can be found both under its role and
 * in the operand list. Output goes the other way: write_members lets the base write its keys
 * first, then adds the node's own. Small phrase records write themselves as complete objects
 * through write_dict and are nested as array entries. The overflow branches of STRING and UNSTRING
 * are not fields here but clauses reached through the base class helpers.
 */
#include "models/statements/data.h"

#include <utility>

#include "models/statements/call.h"

namespace trellan::models::statements {

// MoveStatement -----------------------------------------------------------------

MoveStatement::MoveStatement(Location location_) : CobolStatement("MOVE", std::move(location_)) {}

std::string MoveStatement::class_name() const { return "MoveStatement"; }

// The text is stored even when empty, but an empty text is kept out of the operands so that no
// blank name appears there.
void MoveStatement::set_source(const std::string& text) {
    source = text;
    if (!text.empty()) _add_unique_operand(text, true);
}

// targets keeps source order and repeats: MOVE X TO A A gives two entries, since the push does not
// look for an earlier A.
void MoveStatement::add_target(const std::string& name) {
    targets.push_back(name);
    _add_unique_operand(name);
}

// Opens no object of its own, so the keys land in the one the caller has begun. The order of the
// calls is the order of the keys, with the base keys first; the other write_members overrides here
// follow the same pattern.
void MoveStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("source", source);
    out.member("targets", targets);
    out.member("is_corresponding", is_corresponding);
}

// DisplayStatement ----------------------------------------------------------------

DisplayStatement::DisplayStatement(Location location_)
    : CobolStatement("DISPLAY", std::move(location_)) {}

std::string DisplayStatement::class_name() const { return "DisplayStatement"; }

// The item is passed on as written, with no test for whether it is a literal or a data name.
void DisplayStatement::add_display_item(const std::string& item) {
    display_items.push_back(item);
    _add_unique_operand(item);
}

void DisplayStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("display_items", display_items);
    out.member("output_device", output_device);
}

// SetStatement ----------------------------------------------------------------------

SetStatement::SetStatement(Location location_) : CobolStatement("SET", std::move(location_)) {}

std::string SetStatement::class_name() const { return "SetStatement"; }

void SetStatement::add_target(const std::string& name) {
    targets.push_back(name);
    _add_unique_operand(name);
}

// Text and flag are set together, so a second call cannot leave the flag of the first beside a new
// value. Unlike a target, the value is not registered as an operand here, and set_type is left as
// it was.
void SetStatement::set_value(std::string text, bool address_of) {
    value = std::move(text);
    is_address_of = address_of;
}

// A phrase carries no is_address_of key; that flag is written for the statement as a whole.
void SetPhrase::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("targets", targets);
    out.member("set_type", set_type);
    out.member("value", value);
    out.end_object();
}

void SetStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("targets", targets);
    out.member("set_type", set_type);
    out.member("value", value);
    out.member("is_address_of", is_address_of);
    // The key is left out altogether when there are no phrases, so a reader must treat a missing
    // "phrases" as none. The record lists of INSPECT, UNSTRING and INITIALIZE are passed on
    // without such a test.
    if (!phrases.empty()) write_records(out, "phrases", phrases);
}

// InspectStatement --------------------------------------------------------------------

Json InspectTallying::to_dict() const { return built_document(*this); }

void InspectTallying::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("counter", counter);
    out.member("value", value);
    out.member("before", before);
    out.member("after", after);
    out.end_object();
}

Json InspectReplacing::to_dict() const { return built_document(*this); }

void InspectReplacing::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("from_value", from_value);
    out.member("to_value", to_value);
    out.member("before", before);
    out.member("after", after);
    out.end_object();
}

InspectStatement::InspectStatement(Location location_)
    : CobolStatement("INSPECT", std::move(location_)) {}

std::string InspectStatement::class_name() const { return "InspectStatement"; }

void InspectStatement::set_inspected_item(const std::string& name) {
    inspected_item = name;
    _add_unique_operand(name, true);
}

// Both halves of CONVERTING are replaced together, and neither becomes an operand.
void InspectStatement::set_converting(std::string from_value, std::string to_value) {
    converting_from = std::move(from_value);
    converting_to = std::move(to_value);
}

void InspectStatement::add_tallying(InspectTallying entry) {
    // The counter has to be read before the move on the next line, which may leave entry.counter
    // empty. An entry without a counter is still stored, just not registered.
    if (!entry.counter.empty()) _add_unique_operand(entry.counter);
    tallying_clauses.push_back(std::move(entry));
}

void InspectStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("inspected_item", inspected_item);
    out.member("converting_from", converting_from);
    out.member("converting_to", converting_to);
    write_records(out, "tallying_clauses", tallying_clauses);
    write_records(out, "replacing_clauses", replacing_clauses);
}

// StringStatement ---------------------------------------------------------------------

StringStatement::StringStatement(Location location_)
    : CobolStatement("STRING", std::move(location_)) {}

std::string StringStatement::class_name() const { return "StringStatement"; }

void StringStatement::set_into_target(const std::string& name) {
    into_target = name;
    _add_unique_operand(name);
}

void StringStatement::set_pointer_variable(const std::string& name) {
    pointer_variable = name;
    _add_unique_operand(name);
}

// The optional lets a caller tell a missing phrase from one that is present; test it before
// reading the list.
std::optional<StatementList> StringStatement::on_overflow() const {
    return optional_clause(*this, Clause::on_overflow);
}
std::optional<StatementList> StringStatement::not_on_overflow() const {
    return optional_clause(*this, Clause::not_on_overflow);
}
// The list is taken by value and moved on, so a caller gives up its nodes. Passing no value is
// allowed and reaches _set_clause unchanged.
void StringStatement::set_on_overflow(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::on_overflow, std::move(statements));
}
void StringStatement::set_not_on_overflow(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_on_overflow, std::move(statements));
}

void StringStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("into_target", into_target);
    out.member("pointer_variable", pointer_variable);
    // The overflow branches come after the plain fields, in the order listed here.
    _write_clauses(out, {Clause::on_overflow, Clause::not_on_overflow});
}

// UnstringStatement -------------------------------------------------------------------

Json UnstringInto::to_dict() const { return built_document(*this); }

void UnstringInto::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("target", target);
    out.member("delimiter_var", delimiter_var);
    out.member("count_var", count_var);
    out.end_object();
}

UnstringStatement::UnstringStatement(Location location_)
    : CobolStatement("UNSTRING", std::move(location_)) {}

std::string UnstringStatement::class_name() const { return "UnstringStatement"; }

void UnstringStatement::set_source_operand(const std::string& name) {
    source_operand = name;
    _add_unique_operand(name, true);
}

void UnstringStatement::set_pointer_variable(const std::string& name) {
    pointer_variable = name;
    _add_unique_operand(name);
}

void UnstringStatement::set_tallying_variable(const std::string& name) {
    tallying_variable = name;
    _add_unique_operand(name);
}

// Operands are added in the order target, delimiter, count: INTO A DELIMITER IN D COUNT IN C
// offers A, D, C. The two optional names are dereferenced once they are known to be set, and the
// entry is moved into the list last because the lines above still read it.
void UnstringStatement::add_into_target(UnstringInto entry) {
    _add_unique_operand(entry.target);
    if (entry.delimiter_var) _add_unique_operand(*entry.delimiter_var);
    if (entry.count_var) _add_unique_operand(*entry.count_var);
    into_targets.push_back(std::move(entry));
}

std::optional<StatementList> UnstringStatement::on_overflow() const {
    return optional_clause(*this, Clause::on_overflow);
}
std::optional<StatementList> UnstringStatement::not_on_overflow() const {
    return optional_clause(*this, Clause::not_on_overflow);
}
void UnstringStatement::set_on_overflow(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::on_overflow, std::move(statements));
}
void UnstringStatement::set_not_on_overflow(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_on_overflow, std::move(statements));
}

void UnstringStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("source_operand", source_operand);
    out.member("pointer_variable", pointer_variable);
    out.member("tallying_variable", tallying_variable);
    write_records(out, "into_targets", into_targets);
    _write_clauses(out, {Clause::on_overflow, Clause::not_on_overflow});
}

// InitializeStatement -----------------------------------------------------------------

Json InitializeReplacing::to_dict() const { return built_document(*this); }

void InitializeReplacing::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("category", category);
    out.member("value", value);
    out.end_object();
}

InitializeStatement::InitializeStatement(Location location_)
    : CobolStatement("INITIALIZE", std::move(location_)) {}

std::string InitializeStatement::class_name() const { return "InitializeStatement"; }

void InitializeStatement::add_target(const std::string& name) {
    targets.push_back(name);
    _add_unique_operand(name);
}

// Neither text becomes an operand. The braces fill the record by position and both arguments are
// strings, so swapping them would still compile and would put the value under "category".
void InitializeStatement::add_replacing(std::string category, std::string value) {
    replacing_clauses.push_back(InitializeReplacing{std::move(category), std::move(value)});
}

void InitializeStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("targets", targets);
    out.member("with_filler", with_filler);
    out.member("to_value", to_value);
    write_records(out, "replacing_clauses", replacing_clauses);
}

}  // namespace trellan::models::statements
