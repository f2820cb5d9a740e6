/*
 * Provides catalog entries from two sources: a table compiled in, and a CSV file checked row by
 * row. The reader first settles where each named column lies, then builds one entry per non-blank
 * record in file order. The first problem found throws, so a caller gets a complete catalog or
 * none. Problems found in the text are reported with the catalog's path in front.
 */
#include "cli/coverage/catalog.h"

#include <unordered_map>

#include "platform/csv.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace trellan::cli::coverage {

const std::vector<CatalogEntry>& built_in_catalog() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid; the language makes this initialisation happen once even with several threads.
    static const std::vector<CatalogEntry> catalog = [] {
        const char* rows[][3] = {
            {"OPEN-INPUT", "OPEN", "INPUT"},
            {"OPEN-OUTPUT", "OPEN", "OUTPUT"},
            {"OPEN-I-O", "OPEN", "I-O"},
            {"OPEN-EXTEND", "OPEN", "EXTEND"},
            {"CLOSE", "CLOSE", ""},
            {"READ-SEQUENTIAL", "READ", "SEQUENTIAL"},
            {"READ-NEXT", "READ", "NEXT"},
            {"READ-KEY", "READ", "KEY"},
            {"READ-INTO", "READ", "INTO"},
            {"READ-AT-END", "READ", "AT END"},
            {"READ-NOT-AT-END", "READ", "NOT AT END"},
            {"READ-INVALID-KEY", "READ", "INVALID KEY"},
            {"WRITE-FROM", "WRITE", "FROM"},
            {"WRITE-ADVANCING", "WRITE", "ADVANCING"},
            {"WRITE-INVALID-KEY", "WRITE", "INVALID KEY"},
            {"WRITE-AT-END-OF-PAGE", "WRITE", "AT END-OF-PAGE"},
            {"REWRITE-INVALID-KEY", "REWRITE", "INVALID KEY"},
            {"DELETE-INVALID-KEY", "DELETE", "INVALID KEY"},
            {"START-KEY", "START", "KEY"},
            {"START-INVALID-KEY", "START", "INVALID KEY"},
            {"ACCEPT-FROM-DATE", "ACCEPT", "FROM DATE"},
            {"ACCEPT-FROM-DAY", "ACCEPT", "FROM DAY"},
            {"ACCEPT-FROM-TIME", "ACCEPT", "FROM TIME"},
            {"ACCEPT-FROM-CONSOLE", "ACCEPT", "FROM CONSOLE"},
            {"DISPLAY-UPON", "DISPLAY", "UPON"},
            {"EXEC-SQL-SELECT-INTO", "EXEC SQL", "SELECT INTO"},
            {"EXEC-SQL-FETCH", "EXEC SQL", "FETCH"},
            {"EXEC-SQL-INSERT", "EXEC SQL", "INSERT"},
            {"EXEC-SQL-UPDATE", "EXEC SQL", "UPDATE"},
            {"EXEC-SQL-DELETE", "EXEC SQL", "DELETE"},
            {"EXEC-SQL-OPEN-CURSOR", "EXEC SQL", "OPEN CURSOR"},
            {"EXEC-SQL-CLOSE-CURSOR", "EXEC SQL", "CLOSE CURSOR"},
            {"CALL-BY-REFERENCE", "CALL", "BY REFERENCE"},
            {"CALL-BY-CONTENT", "CALL", "BY CONTENT"},
            {"CALL-BY-VALUE", "CALL", "BY VALUE"},
            {"CALL-ON-EXCEPTION", "CALL", "ON EXCEPTION"},
        };
        std::vector<CatalogEntry> out;
        for (const auto& r : rows) out.push_back({r[0], r[1], r[2], true, std::nullopt});
        return out;
    }();
    return catalog;
}

std::vector<CatalogEntry> read_catalog(const std::string& path) {
    const std::string text = platform::read_input_file(path);
    const std::string where = "catalog " + path;
    if (!platform::is_valid_utf8(text)) throw platform::ValueError(where + ": the text is not valid UTF-8");
    std::vector<platform::CsvRecord> records;
    // Caught only to put the path in front of the CSV reader's own message.
    try {
        records = platform::read_csv(text);
    } catch (const platform::ValueError& e) {
        throw platform::ValueError(where + ": " + e.what());
    }
    // A file without records is an error, while one with just a header passes and gives an empty
    // catalog.
    if (records.empty()) throw platform::ValueError(where + ": no header");

    const std::vector<std::string>& header = records.front().fields;
    // Header names are stripped before the comparison but must match in case, so " id " is found
    // and "ID" is not. If a name occurs twice, the first column wins.
    auto column = [&](const char* name) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < header.size(); ++i)
            if (platform::strip(header[i]) == name) return i;
        return std::nullopt;
    };
    const auto id_at = column("id"), verb_at = column("verb"), qualifiers_at = column("qualifiers");
    const auto supported_at = column("supported"), notes_at = column("notes");
    // Checked in this order, so a header lacking both id and verb is reported for id. Passing this
    // loop also guarantees that the three required positions hold a value for the rows below.
    for (const auto& [at, name] : {std::pair{id_at, "id"}, {verb_at, "verb"}, {qualifiers_at, "qualifiers"}})
        if (!at) throw platform::ValueError(where + ": the header names no column '" + name + "'");

    std::vector<CatalogEntry> entries;
    std::unordered_map<std::string, std::size_t> row_of;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const platform::CsvRecord& rec = records[r];
        // Only a record of one empty field is skipped; a line such as ",," has three fields and
        // goes on to fail for its empty id.
        if (rec.fields.size() == 1 && rec.fields[0].empty()) continue;  // a blank line
        const std::string row = where + ": row " + std::to_string(rec.line);
        // Gives none when the header lacks the column or when an optional cell lies past the end
        // of a short row. A short row that lacks a required cell throws instead, which is why the
        // results for id, verb and qualifiers can be dereferenced without a test.
        auto cell = [&](std::optional<std::size_t> at, const char* name, bool required) -> std::optional<std::string> {
            if (!at) return std::nullopt;
            if (*at >= rec.fields.size()) {
                if (required) throw platform::ValueError(row + ": missing column '" + name + "'");
                return std::nullopt;
            }
            return rec.fields[*at];
        };
        CatalogEntry e;
        e.id = *cell(id_at, "id", true);
        e.verb = *cell(verb_at, "verb", true);
        e.qualifiers = *cell(qualifiers_at, "qualifiers", true);
        // Only the id must have text; verb and qualifiers may be empty, as the qualifiers of CLOSE
        // are.
        if (e.id.empty()) throw platform::ValueError(row + ": empty id");
        // emplace leaves an existing entry alone, so the stored number is that of the first use:
        // an id on row 2 met again on row 5 reads "row 5: id 'X' repeats row 2".
        if (auto [seen, fresh] = row_of.emplace(e.id, rec.line); !fresh)
            throw platform::ValueError(row + ": id '" + e.id + "' repeats row " + std::to_string(seen->second));
        // An absent or empty cell keeps the default of true. The words are matched exactly, so
        // "No" or "yes " is refused.
        if (auto s = cell(supported_at, "supported", false); s && !s->empty()) {
            if (*s == "no") e.supported = false;
            else if (*s != "yes") throw platform::ValueError(row + ": supported must be yes or no, not '" + *s + "'");
        }
        if (auto n = cell(notes_at, "notes", false); n && !n->empty()) e.notes = *n;
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace trellan::cli::coverage
