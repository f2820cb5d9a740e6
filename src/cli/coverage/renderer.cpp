/*
 * Loads an artifact into a list of variations once, in the constructor, and writes that list in
 * different forms without changing it. Reading is strict about the outer shape, where it throws,
 * and lenient inside a variation, where a text member of the wrong type becomes empty. The counts
 * are taken afresh from the statuses rather than from the artifact's own summary, so they agree
 * with the rows shown. Markdown sorts and groups the rows by verb, while CSV keeps them as stored.
 */
#include "cli/coverage/renderer.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "cli/coverage/percent.h"
#include "platform/csv.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/text.h"

namespace trellan::cli::coverage {

namespace {

using platform::Json;

// Absent, null and non-text members all give the empty text, so null notes become an empty cell.
std::string text_member(const Json& v, const char* name) {
    auto it = v.find(name);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct Counts {
    std::size_t total = 0;
    std::size_t covered = 0;
    std::size_t partial = 0;
    std::size_t gap = 0;
    std::size_t unsupported = 0;
};

// A status outside the four words raises the total alone. The parts can then add up to less than
// the total, and such a variation still lowers the percentage.
Counts count(const std::vector<CoverageRenderer::Variation>& variations) {
    Counts c;
    c.total = variations.size();
    for (const auto& v : variations) {
        if (v.status == "covered") ++c.covered;
        else if (v.status == "partial") ++c.partial;
        else if (v.status == "gap") ++c.gap;
        else if (v.status == "unsupported") ++c.unsupported;
    }
    return c;
}

// Unsupported variations leave the divisor: 1 covered of 3 with 1 unsupported gives "50.0%".
std::string percent_text(const Counts& c) {
    return platform::float_repr(coverage_percent(c.covered, c.total, c.unsupported)) + "%";
}

// A Markdown table cell: pipes escaped, every line break a blank.
void append_cell(std::string& out, std::string_view text) {
    out += ' ';
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '|') {
            out += "\\|";
            ++i;
        } else if (static_cast<unsigned char>(c) < 0x80) {
            // The index moves on to the LF while `c` keeps the CR, so the pair yields one blank:
            // "a", CR, LF, "b" becomes "a b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;  // CR LF is one break
            out += platform::is_line_break(static_cast<unsigned char>(c)) ? ' ' : c;
            ++i;
        } else {
            // A line break can lie outside ASCII, so the bytes are decoded as one character. Bytes
            // that are not valid UTF-8 are copied as they stand.
            const platform::Utf8Char u = platform::decode_utf8(text, i);
            if (u.valid && platform::is_line_break(u.cp)) out += ' ';
            else out.append(text.substr(i, u.len));
            i += u.len;
        }
    }
    out += " |";
}

// The separator precedes each part but the first, so an empty list gives an empty text.
std::string joined(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(sep);
        out += parts[i];
    }
    return out;
}

}  // namespace

CoverageRenderer::CoverageRenderer(const std::string& path) {
    const Json doc = platform::read_json(platform::read_input_file(path));
    const std::string not_an_artifact = path + " does not contain a coverage artifact object";
    if (!doc.is_object()) throw platform::ValueError(not_an_artifact);
    auto list = doc.find("variations");
    // Without "variations" the list stays empty: the counts are 0 and the percentage is 0.0.
    if (list == doc.end()) return;
    if (!list->is_array()) throw platform::ValueError(not_an_artifact);
    variations_.reserve(list->size());
    for (const Json& v : *list) {
        if (!v.is_object()) throw platform::ValueError(not_an_artifact);
        // The values follow the member order of Variation; the empty braces are its `tests`,
        // filled just below.
        Variation r{text_member(v, "id"),     text_member(v, "verb"), text_member(v, "qualifiers"),
                    text_member(v, "status"), {},                     text_member(v, "notes")};
        if (auto tests = v.find("tests"); tests != v.end() && tests->is_array()) {
            r.tests.reserve(tests->size());
            // An element that is not a text is kept as its JSON text, so a test 7 is listed as 7
            // instead of being dropped.
            for (const Json& t : *tests) r.tests.push_back(t.is_string() ? t.get<std::string>() : platform::write_json(t));
        }
        variations_.push_back(std::move(r));
    }
}

std::string CoverageRenderer::render_markdown() const {
    const Counts c = count(variations_);
    std::string out = "# IO Coverage\n\n";
    out += "- Total variations: " + std::to_string(c.total) + "\n";
    out += "- Covered: " + std::to_string(c.covered) + "\n";
    out += "- Partial: " + std::to_string(c.partial) + "\n";
    out += "- Gaps: " + std::to_string(c.gap) + "\n";
    out += "- Unsupported: " + std::to_string(c.unsupported) + "\n";
    out += "- Coverage: " + percent_text(c);

    // Verbs in code-point order (byte order of UTF-8), rows by id; equal ids
    // keep artifact order.
    std::vector<const Variation*> rows;
    rows.reserve(variations_.size());
    // Pointers are sorted, not the variations, so render_csv still finds artifact order.
    for (const Variation& v : variations_) rows.push_back(&v);
    std::stable_sort(rows.begin(), rows.end(), [](const Variation* a, const Variation* b) {
        if (a->verb != b->verb) return a->verb < b->verb;
        return a->id < b->id;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Sorting has put equal verbs side by side, so a change of verb starts a section: read,
        // read, write gives two. The test for 0 comes first because the first row has no
        // predecessor.
        if (i == 0 || rows[i]->verb != rows[i - 1]->verb) {
            out += "\n\n## " + (rows[i]->verb.empty() ? std::string("(no verb)") : rows[i]->verb) + "\n\n";
            out += "| ID | Qualifiers | Status | Tests | Notes |\n";
            out += "|---|---|---|---|---|";
        }
        const Variation& v = *rows[i];
        // The line break goes before the row, as the table's separator line was left open; that is
        // also why the page ends without one.
        out += "\n|";
        append_cell(out, v.id);
        append_cell(out, v.qualifiers);
        append_cell(out, v.status);
        append_cell(out, joined(v.tests, ", "));
        append_cell(out, v.notes);
    }
    return out;
}

std::string CoverageRenderer::render_csv() const {
    std::string out;
    platform::append_csv_record(out, {"id", "verb", "qualifiers", "status", "tests", "notes"});
    for (const Variation& v : variations_)
        platform::append_csv_record(out, {v.id, v.verb, v.qualifiers, v.status, joined(v.tests, ";"), v.notes});
    // The header record is there even without variations, so there is always a CR LF to cut.
    out.resize(out.size() - 2);  // no line end after the last record
    return out;
}

std::string CoverageRenderer::render_summary() const {
    const Counts c = count(variations_);
    std::string out = "IO Coverage Summary\n";
    out += "Total variations: " + std::to_string(c.total) + "\n";
    out += "  Covered:     " + std::to_string(c.covered) + "\n";
    out += "  Partial:     " + std::to_string(c.partial) + "\n";
    out += "  Gaps:        " + std::to_string(c.gap) + "\n";
    out += "  Unsupported: " + std::to_string(c.unsupported) + "\n";
    out += "Coverage: " + percent_text(c);
    return out;
}

}  // namespace trellan::cli::coverage
