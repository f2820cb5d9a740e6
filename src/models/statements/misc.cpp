/*
 * Builds and serialises the nodes for a mixed group of COBOL statements. A constructor hands the
 * base class its statement type, setters then store the parts of the statement one by one, and
 * write_members finally emits them as JSON. Some setters also register a name through
 * _add_unique_operand, so the same text then lives both in a field here and in the base class's
 * operand list. Where write_members is overridden, the base keys go out first and the statement's
 * own keys follow in a fixed order. The small record structs write themselves as nested objects
 * inside their owner's lists.
 */
#include "models/statements/misc.h"

#include <utility>

#include "platform/text.h"

namespace trellan::models::statements {

using platform::upper;

// SelectStatement -------------------------------------------------------------------

Json AlternateKey::to_dict() const { return built_document(*this); }

// Emits a whole object, braces included, because it stands as one element of a list. The
// write_members methods differ: they add keys to an object that is already open, so a begin_object
// there would break the nesting.
void AlternateKey::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("key", key);
    out.member("duplicates_allowed", duplicates_allowed);
    out.member("password", password);
    out.end_object();
}

// The location is taken by value and moved on to the base class, which is the one that keeps it;
// no field here holds a copy. The literal passed beside it is the statement type, a separate
// string from the one class_name returns.
SelectStatement::SelectStatement(Location location_)
    : CobolStatement("SELECT", std::move(location_)) {}

std::string SelectStatement::class_name() const { return "SelectStatement"; }

// Passing true puts the file name at the front, so the order of setter calls doesn't matter:
// set_assign_to("OUTDD") followed by set_file_name("OUT-FILE") still gives the operands OUT-FILE,
// OUTDD. The flag is rewritten on each call, so leaving out the second argument sets is_optional
// back to false.
void SelectStatement::set_file_name(const std::string& name, bool optional) {
    file_name = name;
    is_optional = optional;
    _add_unique_operand(name, true);
}

// Only the assignment value becomes an operand; the device type and external name are kept as
// fields alone. All three fields are overwritten together, so a later call with just a value
// clears the other two instead of leaving details of the previous assignment behind.
void SelectStatement::set_assign_to(const std::string& assign_value,
                                    std::optional<std::string> device_type,
                                    std::optional<std::string> external_name) {
    assign_to = assign_value;
    assign_device_type = std::move(device_type);
    assign_external_name = std::move(external_name);
    _add_unique_operand(assign_value);
}

// Keywords are stored in upper case so that readers can compare them directly, as COBOL ignores
// case here: "indexed" and "Indexed" both end up as "INDEXED". Names and operand texts in this
// class keep the spelling they were given.
void SelectStatement::set_organization(std::string_view org) { organization = upper(org); }

void SelectStatement::set_access_mode(std::string_view mode) { access_mode = upper(mode); }

// The key and its source are replaced as a pair, so omitting the source removes an earlier one.
// Neither is registered as an operand.
void SelectStatement::set_record_key(std::string key, std::optional<std::string> source) {
    record_key = std::move(key);
    record_key_source = std::move(source);
}

void SelectStatement::add_alternate_key(std::string key, bool duplicates_allowed,
                                        std::optional<std::string> key_password) {
    // The braces fill AlternateKey by position, so this line depends on the declaration order key,
    // duplicates_allowed, password. Entries keep the order of the calls, and a key added twice is
    // stored twice.
    alternate_keys.push_back(AlternateKey{std::move(key), duplicates_allowed, std::move(key_password)});
}

// Replaces both status names at once. A call with one argument leaves file_status_vsam absent,
// which is later written as null.
void SelectStatement::set_file_status(std::string status, std::optional<std::string> vsam_status) {
    file_status = std::move(status);
    file_status_vsam = std::move(vsam_status);
}

// Sets the whole lock description, not just the mode. After set_lock_mode("manual", "record",
// true), a call of set_lock_mode("automatic") leaves lock_mode "AUTOMATIC", lock_on absent and
// lock_with_rollback false.
void SelectStatement::set_lock_mode(std::string_view mode, std::optional<std::string> on,
                                    bool with_rollback) {
    lock_mode = upper(mode);
    lock_on = std::move(on);
    lock_with_rollback = with_rollback;
}

void SelectStatement::set_sharing_mode(std::string_view mode) { sharing_mode = upper(mode); }

// The key order is part of the output's shape, so a new field needs its line at the matching place
// as well as its declaration.
void SelectStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    out.member("is_optional", is_optional);
    out.member("assign_to", assign_to);
    out.member("assign_device_type", assign_device_type);
    out.member("assign_external_name", assign_external_name);
    out.member("organization", organization);
    out.member("access_mode", access_mode);
    out.member("record_key", record_key);
    out.member("record_key_source", record_key_source);
    write_records(out, "alternate_keys", alternate_keys);
    out.member("file_status", file_status);
    out.member("file_status_vsam", file_status_vsam);
    out.member("relative_key", relative_key);
    // The key is written on its own because the value's JSON type depends on what the variant
    // holds. Exactly one of the three branches must then write a value, or the key would be left
    // without one.
    out.key("reserve_areas");
    // get_if yields a null pointer unless that alternative is the one held, so the chain picks by
    // type. A count of 5 is written as the number 5, the text "FIVE" as a string, and the initial
    // monostate as null. A further alternative in ReserveAreas would fall through to null until it
    // got its own branch.
    if (auto* n = std::get_if<std::int64_t>(&reserve_areas))
        out.integer(*n);
    else if (auto* s = std::get_if<std::string>(&reserve_areas))
        out.string(*s);
    else
        out.null();
    out.member("padding_character", padding_character);
    out.member("record_delimiter", record_delimiter);
    out.member("password", password);
    out.member("lock_mode", lock_mode);
    out.member("lock_on", lock_on);
    out.member("lock_with_rollback", lock_with_rollback);
    out.member("sharing_mode", sharing_mode);
}

// Simple verbs ----------------------------------------------------------------------

ContinueStatement::ContinueStatement(Location location_)
    : CobolStatement("CONTINUE", std::move(location_)) {}
std::string ContinueStatement::class_name() const { return "ContinueStatement"; }

EjectStatement::EjectStatement(Location location_) : CobolStatement("EJECT", std::move(location_)) {}
std::string EjectStatement::class_name() const { return "EjectStatement"; }

ExitStatement::ExitStatement(Location location_) : CobolStatement("EXIT", std::move(location_)) {}
std::string ExitStatement::class_name() const { return "ExitStatement"; }

// Called only when EXIT carries a qualifier; without a call, exit_type stays absent and plain EXIT
// can be told from the longer forms, though all share the statement type "EXIT".
void ExitStatement::set_exit_type(std::string_view type) { exit_type = upper(type); }

void ExitStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("exit_type", exit_type);
}

GobackStatement::GobackStatement(Location location_)
    : CobolStatement("GOBACK", std::move(location_)) {}
std::string GobackStatement::class_name() const { return "GobackStatement"; }

// The returning value appears only under its own key: its setter doesn't register it as an
// operand, so code that looks just at operands won't find it.
void GobackStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("returning_value", returning_value);
}

CancelStatement::CancelStatement(Location location_)
    : CobolStatement("CANCEL", std::move(location_)) {}
std::string CancelStatement::class_name() const { return "CancelStatement"; }

// The two lists serve different needs. For the names A, B, A, program_names holds all three in
// source order, while the operands gain only A and B.
void CancelStatement::add_program_name(const std::string& name) {
    program_names.push_back(name);
    _add_unique_operand(name);
}

void CancelStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("program_names", program_names);
}

Json Alteration::to_dict() const { return built_document(*this); }

void Alteration::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("from_paragraph", from_paragraph);
    out.member("to_paragraph", to_paragraph);
    out.end_object();
}

AlterStatement::AlterStatement(Location location_) : CobolStatement("ALTER", std::move(location_)) {}
std::string AlterStatement::class_name() const { return "AlterStatement"; }

void AlterStatement::add_alteration(std::string from_paragraph, std::string to_paragraph) {
    // Both members are strings and are filled by position, so swapping their declarations in
    // Alteration would still compile but reverse the direction of every change. The paragraph
    // names are not registered as operands.
    alterations.push_back(Alteration{std::move(from_paragraph), std::move(to_paragraph)});
}

void AlterStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    write_records(out, "alterations", alterations);
}

GenerateStatement::GenerateStatement(Location location_)
    : CobolStatement("GENERATE", std::move(location_)) {}
std::string GenerateStatement::class_name() const { return "GenerateStatement"; }

void GenerateStatement::set_report_name(const std::string& name) {
    report_name = name;
    _add_unique_operand(name);
}

void GenerateStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("report_name", report_name);
}

CommitStatement::CommitStatement(Location location_)
    : CobolStatement("COMMIT", std::move(location_)) {}
std::string CommitStatement::class_name() const { return "CommitStatement"; }

RollbackStatement::RollbackStatement(Location location_)
    : CobolStatement("ROLLBACK", std::move(location_)) {}
std::string RollbackStatement::class_name() const { return "RollbackStatement"; }

// ROLLBACK and ROLLBACK WORK share one statement type, so this flag is what keeps the two
// spellings apart in the output.
void RollbackStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("rollback_work", rollback_work);
}

// CopyStatement ---------------------------------------------------------------------

Json CopyReplacement::to_dict() const { return built_document(*this); }

void CopyReplacement::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("old_text", old_text);
    out.member("new_text", new_text);
    out.end_object();
}

CopyStatement::CopyStatement(Location location_) : CobolStatement("COPY", std::move(location_)) {}
std::string CopyStatement::class_name() const { return "CopyStatement"; }

// The copybook goes to the front of the operands even if the library was set earlier: library
// PAYLIB followed by copybook EMPREC gives EMPREC, PAYLIB.
void CopyStatement::set_copybook_name(const std::string& name) {
    copybook_name = name;
    _add_unique_operand(name, true);
}

void CopyStatement::set_library_name(const std::string& library) {
    library_name = library;
    _add_unique_operand(library);
}

// Pairs are appended without any check for repeats. Their order must be kept, since COPY REPLACING
// tries its pairs in the order written and the first match wins.
void CopyStatement::add_replacement(std::string old_text, std::string new_text) {
    replacements.push_back(CopyReplacement{std::move(old_text), std::move(new_text)});
}

void CopyStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("copybook_name", copybook_name);
    out.member("library_name", library_name);
    out.member("suppressions", suppressions);
    write_records(out, "replacements", replacements);
}

// XmlJsonStatement ------------------------------------------------------------------

XmlJsonStatement::XmlJsonStatement(std::string verb_, std::string action_, Location location_)
    : CobolStatement(verb_ + " " + action_, std::move(location_)),
      verb(std::move(verb_)),
      action(std::move(action_)) {}

// Returns the same name for all verb and action combinations, so a reader that needs to tell XML
// PARSE from JSON GENERATE must use verb and action or the statement type.
std::string XmlJsonStatement::class_name() const { return "XmlJsonStatement"; }

// Unlike the SELECT and COPY names, this operand is appended, not put in front. The operand order
// therefore follows the calls: set_from_item called first would place its item ahead of the
// primary operand.
void XmlJsonStatement::set_primary_operand(const std::string& name) {
    primary_operand = name;
    _add_unique_operand(name);
}

void XmlJsonStatement::set_from_item(const std::string& name) {
    from_item = name;
    _add_unique_operand(name);
}

// Turns empty text into an absent value, so the output has null for a statement without clauses
// and never an empty string set through here.
void XmlJsonStatement::set_clause_text(std::string text) {
    if (text.empty())
        clause_text.reset();
    else
        clause_text = std::move(text);
}

void XmlJsonStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("verb", verb);
    out.member("action", action);
    out.member("primary_operand", primary_operand);
    out.member("from_item", from_item);
    out.member("clause_text", clause_text);
    // The exception clauses live in the base class's clause storage, which is why no fields for
    // them appear in this class. With no statements in them their keys are left out entirely, in
    // contrast to the null written for an absent text.
    _write_clauses(out, {Clause::on_exception, Clause::not_on_exception}, true);
}

// UseStatement ----------------------------------------------------------------------

UseStatement::UseStatement(Location location_) : CobolStatement("USE", std::move(location_)) {}
std::string UseStatement::class_name() const { return "UseStatement"; }

void UseStatement::set_use_type(std::string_view type) { use_type = upper(type); }

void UseStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("use_type", use_type);
    out.member("is_global", is_global);
    out.member("file_names", file_names);
}

// SortStatement / MergeStatement -------------------------------------------------------

Json SortKey::to_dict() const { return built_document(*this); }

// The order is written as stored; upper-casing happens earlier, in the add_key methods, so a
// SortKey built by hand must bring its own upper-case text.
void SortKey::write_dict(JsonSink& out) const {
    out.begin_object();
    out.member("field", field);
    out.member("order", order);
    out.end_object();
}


SortStatement::SortStatement(Location location_) : CobolStatement("SORT", std::move(location_)) {}
std::string SortStatement::class_name() const { return "SortStatement"; }

void SortStatement::set_file_name(const std::string& name) {
    file_name = name;
    _add_unique_operand(name);
}

// Keys stay in call order, which matters because the first key of a SORT is the most significant.
// add_key("CUST-ID", "descending") stores CUST-ID with "DESCENDING", and a call without an order
// gets "ASCENDING".
void SortStatement::add_key(std::string field, std::string_view order) {
    keys.push_back(SortKey{std::move(field), upper(order)});
}

void SortStatement::set_input_procedure(std::string name, std::optional<std::string> thru) {
    input_procedure = std::move(name);
    input_procedure_thru = std::move(thru);
}

void SortStatement::set_output_procedure(std::string name, std::optional<std::string> thru) {
    output_procedure = std::move(name);
    output_procedure_thru = std::move(thru);
}

// Names of procedures and of the USING and GIVING files are found only under these keys, since the
// sort file alone is registered as an operand.
void SortStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    write_records(out, "keys", keys);
    out.member("duplicates_in_order", duplicates_in_order);
    out.member("collating_sequence", collating_sequence);
    out.member("input_procedure", input_procedure);
    out.member("input_procedure_thru", input_procedure_thru);
    out.member("output_procedure", output_procedure);
    out.member("output_procedure_thru", output_procedure_thru);
    out.member("using_files", using_files);
    out.member("giving_files", giving_files);
}

MergeStatement::MergeStatement(Location location_) : CobolStatement("MERGE", std::move(location_)) {}
std::string MergeStatement::class_name() const { return "MergeStatement"; }

void MergeStatement::set_file_name(const std::string& name) {
    file_name = name;
    _add_unique_operand(name);
}

// Shares the SortKey record and the upper-casing with SortStatement::add_key, so keys of both
// statements can be read by the same code. A change to one of the two methods should be matched in
// the other.
void MergeStatement::add_key(std::string field, std::string_view order) {
    keys.push_back(SortKey{std::move(field), upper(order)});
}

void MergeStatement::set_output_procedure(std::string name, std::optional<std::string> thru) {
    output_procedure = std::move(name);
    output_procedure_thru = std::move(thru);
}

void MergeStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    write_records(out, "keys", keys);
    out.member("collating_sequence", collating_sequence);
    out.member("output_procedure", output_procedure);
    out.member("output_procedure_thru", output_procedure_thru);
    out.member("using_files", using_files);
    out.member("giving_files", giving_files);
}

// ReleaseStatement / ReturnStatement ---------------------------------------------------

ReleaseStatement::ReleaseStatement(Location location_)
    : CobolStatement("RELEASE", std::move(location_)) {}
std::string ReleaseStatement::class_name() const { return "ReleaseStatement"; }

void ReleaseStatement::set_record_name(const std::string& name) {
    record_name = name;
    _add_unique_operand(name);
}

void ReleaseStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("record_name", record_name);
    out.member("from_source", from_source);
}

ReturnStatement::ReturnStatement(Location location_)
    : CobolStatement("RETURN", std::move(location_)) {}
std::string ReturnStatement::class_name() const { return "ReturnStatement"; }

void ReturnStatement::set_file_name(const std::string& name) {
    file_name = name;
    _add_unique_operand(name);
}

// Reads from the base class's clause storage, the same place set_at_end_clause writes to. The
// result can separate a clause that was never set from one set with an empty list; the JSON
// cannot, as it omits the key in both cases.
std::optional<StatementList> ReturnStatement::at_end_clause() const {
    return optional_clause(*this, Clause::at_end_clause);
}

std::optional<StatementList> ReturnStatement::not_at_end_clause() const {
    return optional_clause(*this, Clause::not_at_end_clause);
}

// The nodes are taken by value and moved on, so ownership passes to this statement and the caller
// must not use its list afterwards unless it fills it again.
void ReturnStatement::set_at_end_clause(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::at_end_clause, std::move(statements));
}

void ReturnStatement::set_not_at_end_clause(std::optional<OwnedNodes> statements) {
    _set_clause(Clause::not_at_end_clause, std::move(statements));
}

void ReturnStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("file_name", file_name);
    out.member("into_target", into_target);
    _write_clauses(out, {Clause::at_end_clause, Clause::not_at_end_clause}, true);
}

// InvokeStatement -------------------------------------------------------------------

InvokeStatement::InvokeStatement(Location location_)
    : CobolStatement("INVOKE", std::move(location_)) {}
std::string InvokeStatement::class_name() const { return "InvokeStatement"; }

void InvokeStatement::set_object_name(const std::string& name) {
    object_name = name;
    _add_unique_operand(name, true);
}

// The name becomes an operand whether it is a literal or a data name. The flag records which it
// was, since the stored text is not examined here to find out.
void InvokeStatement::set_method_name(const std::string& name, bool is_literal) {
    method_name = name;
    method_is_literal = is_literal;
    _add_unique_operand(name);
}

// Each parameter is kept, repeats included, while the operand list takes a name once. The passing
// mode is stored exactly as given, without the upper-casing applied to keywords elsewhere.
void InvokeStatement::add_using_parameter(const std::string& param_name, std::string passing_mode) {
    using_parameters.emplace_back(param_name, std::move(passing_mode));
    _add_unique_operand(param_name);
}

void InvokeStatement::set_returning_target(const std::string& target) {
    returning_target = target;
    _add_unique_operand(target);
}

void InvokeStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("object_name", object_name);
    out.member("method_name", method_name);
    out.member("method_is_literal", method_is_literal);
    // The parameter list is written out by hand, with passing_mode appearing under the shorter key
    // "mode". The array is opened and closed outside the loop, so a call without parameters yields
    // [] and not a missing key.
    out.key("using_parameters");
    out.begin_array();
    for (const auto& p : using_parameters) {
        out.begin_object();
        out.member("name", p.name);
        out.member("mode", p.passing_mode);
        out.end_object();
    }
    out.end_array();
    out.member("returning_target", returning_target);
    _write_clauses(out, {Clause::on_exception, Clause::not_on_exception}, true);
}

// AllocateStatement / FreeStatement -----------------------------------------------------

AllocateStatement::AllocateStatement(Location location_)
    : CobolStatement("ALLOCATE", std::move(location_)) {}
std::string AllocateStatement::class_name() const { return "AllocateStatement"; }

// Being given a size is what marks the CHARACTERS form, so the flag is set here and callers
// needn't do it. set_data_item leaves the flag alone, which keeps it at its initial false for an
// ALLOCATE that names a data item.
void AllocateStatement::set_size_expr(const std::string& expr) {
    is_characters = true;
    size_expr = expr;
    _add_unique_operand(expr, true);
}

void AllocateStatement::set_data_item(const std::string& name) {
    data_item = name;
    _add_unique_operand(name, true);
}

// Appended behind the allocated operand, which the two setters above put in front. The size or
// data item thus comes first even if the returning target was set before it.
void AllocateStatement::set_returning_target(const std::string& target) {
    returning_target = target;
    _add_unique_operand(target);
}

void AllocateStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("is_characters", is_characters);
    out.member("size_expr", size_expr);
    out.member("data_item", data_item);
    out.member("initialized", initialized);
    out.member("returning_target", returning_target);
}

FreeStatement::FreeStatement(Location location_) : CobolStatement("FREE", std::move(location_)) {}
std::string FreeStatement::class_name() const { return "FreeStatement"; }

// Works like CancelStatement::add_program_name: freeing P1 twice gives two entries in
// pointer_names but a single operand.
void FreeStatement::add_pointer_name(const std::string& name) {
    pointer_names.push_back(name);
    _add_unique_operand(name);
}

void FreeStatement::write_members(JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("pointer_names", pointer_names);
}

}  // namespace trellan::models::statements
