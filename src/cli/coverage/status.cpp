#include "cli/coverage/status.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "cli/coverage/coverage_app.h"
#include "cli/coverage/paths.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/text.h"

namespace trellan::cli::coverage {

namespace {

using platform::Json;

constexpr std::size_t kRuleWidth = 80;
constexpr std::size_t kNotesWidth = 30;
constexpr std::size_t kNotesKept = 27;

// A large artifact is tens of thousands of small allocations; taking them
// apart one by one costs a fifth of a run, and the process ends right after
// the command. So the variations are left to the system, except in builds
// with AddressSanitizer, where leak reports keep their meaning.
void keep_until_exit(Json&& variations) {
#if defined(__SANITIZE_ADDRESS__)
    (void)variations;
#else
    if (exits_after_command()) new Json(std::move(variations));
#endif
}


// A member of a variation read as text; absent, or of another type, is "".
std::string_view text_member(const Json& variation, const char* name) {
    auto it = variation.find(name);
    if (it == variation.end() || !it->is_string()) return {};
    return it->get_ref<const std::string&>();
}

std::size_t test_count(const Json& variation) {
    auto it = variation.find("tests");
    return it != variation.end() && it->is_array() ? it->size() : 0;
}

const char* status_icon(std::string_view status) {
    if (status == "covered") return "\u2713";
    if (status == "partial") return "~";
    if (status == "gap") return "\u2717";
    return "?";
}

// `value` left-aligned in `width` columns, one column per code point; a
// longer value is kept whole.
void pad(std::string& out, std::string_view value, std::size_t width) {
    out.append(value);
    const std::size_t n = platform::count_code_points(value);
    if (n < width) out.append(width - n, ' ');
}

struct Counts {
    std::size_t covered = 0;
    std::size_t partial = 0;
    std::size_t gap = 0;
};

Counts count_statuses(const std::vector<const Json*>& kept) {
    Counts c;
    for (const Json* v : kept) {
        const std::string_view status = text_member(*v, "status");
        if (status == "covered") ++c.covered;
        else if (status == "partial") ++c.partial;
        else if (status == "gap") ++c.gap;
    }
    return c;
}

void write_table(std::string& out, const std::vector<const Json*>& kept) {
    const Counts c = count_statuses(kept);
    out += "IO Coverage Status\n";
    out.append(kRuleWidth, '=');
    out += "\nTotal variations: " + std::to_string(kept.size());
    out += "\n  Covered: " + std::to_string(c.covered);
    out += "\n  Partial: " + std::to_string(c.partial);
    out += "\n  Gaps:    " + std::to_string(c.gap);
    out += "\n\n";
    pad(out, "ID", 30);
    out += ' ';
    pad(out, "Verb", 8);
    out += ' ';
    pad(out, "Status", 10);
    out += ' ';
    pad(out, "Tests", 6);
    out += " Notes\n";
    out.append(kRuleWidth, '-');
    out += '\n';

    // Stable order by (verb, id); byte order of UTF-8 is code-point order.
    struct Row {
        std::string_view verb;
        std::string_view id;
        const Json* variation;
    };
    std::vector<Row> rows;
    rows.reserve(kept.size());
    for (const Json* v : kept) rows.push_back({text_member(*v, "verb"), text_member(*v, "id"), v});
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.verb != b.verb) return a.verb < b.verb;
        return a.id < b.id;
    });

    for (const Row& r : rows) {
        const std::string_view status = text_member(*r.variation, "status");
        std::string_view notes = text_member(*r.variation, "notes");
        bool cut = false;
        if (platform::count_code_points(notes) > kNotesWidth) {
            notes = platform::substr_code_points(notes, 0, kNotesKept);
            cut = true;
        }
        pad(out, r.id, 30);
        out += ' ';
        pad(out, r.verb, 8);
        out += ' ';
        out += status_icon(status);
        out += ' ';
        pad(out, status, 8);
        out += ' ';
        pad(out, std::to_string(test_count(*r.variation)), 6);
        out += ' ';
        out.append(notes);
        if (cut) out += "...";
        out += '\n';
    }
}

void write_json_view(std::string& out, std::vector<Json*>& kept) {
    std::vector<const Json*> view(kept.begin(), kept.end());
    const Counts c = count_statuses(view);
    // The object's members are pairs with a const key, which its vector
    // copies, values and all, whenever it grows: with room for all five
    // made first, the list of variations is never copied.
    Json doc = Json::object();
    doc.get_ref<Json::object_t&>().reserve(5);
    Json& list = doc["filtered_variations"] = Json::array();
    list.get_ref<Json::array_t&>().reserve(kept.size());
    for (Json* v : kept) list.push_back(std::move(*v));
    doc["count"] = kept.size();
    doc["covered"] = c.covered;
    doc["partial"] = c.partial;
    doc["gap"] = c.gap;
    platform::write_json_to(out, doc, 2);
    out += '\n';
    keep_until_exit(std::move(doc));
}

}  // namespace

void add_status_options(ArgumentParser& parser) {
    parser.add_option({"--artifact"}).dest("artifact")
        .help("Path to coverage artifact (default: io-coverage.json)");
    parser.add_option({"--verb"}).dest("verb").help("Filter by verb (e.g., OPEN, READ, WRITE)");
    parser.add_option({"--qualifier"}).dest("qualifier").help("Filter by qualifier (e.g., AT END, INVALID KEY)");
    parser.add_option({"--format"}).dest("format").choices({"table", "json"}).default_value(std::string("table"))
        .help("Output format (default: table)");
}

int status_to(const Args& args, std::string& out) {
    // Without --artifact the default artifact is read; a named one must exist.
    const std::string artifact = path_text(args.text("artifact").value_or(std::string(kDefaultArtifactPath)));
    if (!platform::path_exists(artifact)) {
        out += "Error: " + artifact + " not found. Run 'generate' first.\n";
        return 1;
    }

    Json doc;
    {
        std::string text;
        try {
            text = platform::read_input_file(artifact);
        } catch (const platform::IOError& e) {
            // "cannot read PATH: REASON", as every message about a file.
            out += std::string("Error: ") + e.what() + "\n";
            return 1;
        }
        try {
            doc = platform::read_json(text);
        } catch (const platform::JsonParseError& e) {
            out += "Error: " + artifact + " is not valid JSON: " + platform::sanitize_utf8(e.what()) + "\n";
            return 1;
        }
    }

    const std::string not_an_artifact = "Error: " + artifact + " does not contain a coverage artifact object\n";
    if (!doc.is_object()) {
        out += not_an_artifact;
        return 1;
    }
    Json variations = Json::array();
    if (auto it = doc.find("variations"); it != doc.end()) {
        if (!it->is_array()) {
            out += not_an_artifact;
            return 1;
        }
        variations = std::move(*it);
    }
    for (const Json& v : variations) {
        if (!v.is_object()) {
            out += not_an_artifact;
            return 1;
        }
    }

    // The filters: verb whole, qualifier as a substring, both ignoring case.
    const std::string verb = platform::upper(args.text("verb").value_or(""));
    const std::string qualifier = platform::upper(args.text("qualifier").value_or(""));
    std::vector<Json*> kept;
    kept.reserve(variations.size());
    for (Json& v : variations) {
        if (!verb.empty() && platform::upper(text_member(v, "verb")) != verb) continue;
        if (!qualifier.empty() && platform::upper(text_member(v, "qualifiers")).find(qualifier) == std::string::npos)
            continue;
        kept.push_back(&v);
    }

    if (args.text("format").value_or("") == "json") {
        write_json_view(out, kept);
    } else {
        write_table(out, std::vector<const Json*>(kept.begin(), kept.end()));
    }
    keep_until_exit(std::move(variations));
    return 0;
}

int cmd_status(const Args& args) {
    std::string out;
    const int status = status_to(args, out);
    platform::write_result(status, out);
    return status;
}

}  // namespace trellan::cli::coverage
