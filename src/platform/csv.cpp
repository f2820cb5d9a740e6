/*
 * Writes and reads comma-separated text. Writing quotes only the fields that need it, and reading
 * walks the text once with a single index, collecting fields into records. A line counter runs
 * alongside for the record positions and error messages; it also counts line feeds inside quoted
 * fields.
 */
#include "platform/csv.h"

#include "platform/errors.h"

namespace trellan::platform {

void append_csv_field(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (char c : field) {
        // A quote inside the field is written twice: a"b becomes "a""b".
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void append_csv_record(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out.push_back(',');
        append_csv_field(out, fields[i]);
    }
    out += "\r\n";
}

std::vector<CsvRecord> read_csv(std::string_view text) {
    std::vector<CsvRecord> records;
    std::size_t i = 0, line = 1;
    const std::size_t n = text.size();
    while (i < n) {
        CsvRecord record{line, {}};
        while (true) {
            std::string field;
            if (i < n && text[i] == '"') {
                // Remembered because `line` moves on inside the field, while the error should name
                // where it opened.
                const std::size_t opened = line;
                ++i;
                while (true) {
                    if (i >= n)
                        throw ValueError("unterminated quoted field starting at line " + std::to_string(opened));
                    const char c = text[i];
                    if (c == '"') {
                        // Two quotes in a row stand for one; a single quote closes the field.
                        if (i + 1 < n && text[i + 1] == '"') {
                            field.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (c == '\n') ++line;
                    field.push_back(c);
                    ++i;
                }
                if (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n'))
                    throw ValueError("unexpected text after a quoted field at line " + std::to_string(line));
            } else {
                const std::size_t start = i;
                // A CR not followed by LF is ordinary field text.
                while (i < n && text[i] != ',' && text[i] != '\n' && !(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n'))
                    ++i;
                field.assign(text.substr(start, i - start));
            }
            record.fields.push_back(std::move(field));
            if (i < n && text[i] == ',') {
                // Going round again after a comma gives "a," a second, empty field.
                ++i;
                continue;
            }
            break;
        }
        if (i < n) {
            i += text[i] == '\r' ? 2 : 1;
            ++line;
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace trellan::platform
