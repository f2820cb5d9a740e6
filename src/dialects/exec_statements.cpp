/*
 * Stores and classifies the contents of embedded SQL, CICS and IMS blocks and writes them as JSON
 * members after those of the base statement. Setters normalise on the way in: SQL text is trimmed,
 * and command words and option names are upper-cased, while values and host variables stay as
 * given. OptionMap and the host variable list share one scheme, a vector that holds the order and
 * a TextPositions index that finds a name's place in it, so both must grow together.
 */
#include "dialects/exec_statements.h"

#include <array>

#include "dialects/ibm_enterprise_cobol.h"
#include "platform/text.h"

namespace trellan::dialects {

namespace {

// The text up to its first white-space character.
std::string_view first_word(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (platform::is_space(b)) break;
            ++i;
            continue;
        }
        // Bytes from 0x80 up are decoded first, so white space outside ASCII ends the word as
        // well.
        const platform::Utf8Char c = platform::decode_utf8(text, i);
        if (platform::is_space(c.cp)) break;
        i += c.len;
    }
    return text.substr(0, i);
}

bool is_classified_sql_verb(std::string_view word) {
    static constexpr std::array<std::string_view, 7> kVerbs = {"SELECT", "INSERT", "UPDATE", "DELETE",
                                                                "CREATE", "DROP",   "ALTER"};
    for (std::string_view v : kVerbs)
        if (word == v) return true;
    return false;
}

}  // namespace

// --- OptionMap ------------------------------------------------------------------

void OptionMap::set(std::string name, std::string value) {
    const std::size_t at = index_.find(name, [this](std::size_t i) -> const std::string& { return entries_[i].first; });
    if (at != TextPositions::npos) {
        entries_[at].second = std::move(value);
        return;
    }
    // Indexed before the entry is appended: entries_.size() is still the position the entry will
    // take, and the next line moves the name away.
    index_.add(name, entries_.size());
    entries_.emplace_back(std::move(name), std::move(value));
}

const std::string* OptionMap::find(std::string_view name) const {
    const std::size_t at = index_.find(name, [this](std::size_t i) -> const std::string& { return entries_[i].first; });
    // The pointer leads into the vector, so a later set() that adds a name may leave it dangling.
    return at == TextPositions::npos ? nullptr : &entries_[at].second;
}

void OptionMap::write(platform::JsonSink& out) const {
    out.begin_object();
    for (const Entry& e : entries_) out.member(e.first, e.second);
    out.end_object();
}

// --- ExecSQLStatement -------------------------------------------------------------

ExecSQLStatement::ExecSQLStatement(Location location_) : CobolStatement("EXEC-SQL", std::move(location_)) {}

std::string ExecSQLStatement::class_name() const { return "ExecSQLStatement"; }

void ExecSQLStatement::set_sql_text(std::string_view text) {
    sql_text_ = std::string(platform::strip(text));
    // Taken from the trimmed text, since leading white space would make the first word empty. "
    // select A from T" is typed SELECT, but "SELECT*" has no space after the verb and gives
    // UNKNOWN. Each call classifies afresh.
    const std::string word = platform::upper(first_word(sql_text_));
    sql_type_ = is_classified_sql_verb(word) ? word : "UNKNOWN";
}

void ExecSQLStatement::add_host_variable(std::string_view variable) {
    const auto text_at = [this](std::size_t i) -> const std::string& { return host_variables_[i]; };
    if (host_variable_index_.find(variable, text_at) != TextPositions::npos) return;
    host_variable_index_.add(variable, host_variables_.size());
    host_variables_.emplace_back(variable);
}

void ExecSQLStatement::write_members(platform::JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("sql_text", sql_text_);
    out.member("sql_type", sql_type_);
    out.member("host_variables", host_variables_);
}

// --- ExecCICSStatement ------------------------------------------------------------

ExecCICSStatement::ExecCICSStatement(Location location_) : CobolStatement("EXEC-CICS", std::move(location_)) {}

std::string ExecCICSStatement::class_name() const { return "ExecCICSStatement"; }

void ExecCICSStatement::set_command(std::string_view command) { cics_command_ = platform::upper(command); }

void ExecCICSStatement::add_option(std::string_view option, std::string value) {
    // Upper-casing makes "Map" and "MAP" one option: the later value wins and the first position
    // stays.
    cics_options_.set(platform::upper(option), std::move(value));
}

void ExecCICSStatement::write_members(platform::JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("cics_command", cics_command_);
    out.key("cics_options");
    cics_options_.write(out);
}

// --- ExecIMSStatement -------------------------------------------------------------

ExecIMSStatement::ExecIMSStatement(Location location_) : CobolStatement("EXEC-IMS", std::move(location_)) {}

std::string ExecIMSStatement::class_name() const { return "ExecIMSStatement"; }

void ExecIMSStatement::set_command(std::string_view command) {
    ims_command_ = platform::upper(command);
    // A command outside the dialect's set leaves the call type alone, so after a recognised call
    // followed by another word, ims_command_ and ims_call_type differ. The lookup uses the
    // upper-cased form, which lets commands match in any case.
    if (IBMEnterpriseCobol::IMS_COMMANDS().contains(std::string_view(ims_command_))) ims_call_type = ims_command_;
}

void ExecIMSStatement::add_option(std::string_view option, std::string value) {
    ims_options_.set(platform::upper(option), std::move(value));
}

void ExecIMSStatement::write_members(platform::JsonSink& out) const {
    CobolStatement::write_members(out);
    out.member("ims_command", ims_command_);
    out.member("ims_call_type", ims_call_type);
    out.key("ims_options");
    ims_options_.write(out);
}

}  // namespace trellan::dialects
