/*
 * Judges a coverage artifact by reading it, running the built-in schema over it, and adding
 * cross-checks between values: repeated ids, and summary figures against the listed variations.
 * Each finding carries its position as a path of member and element numbers, which lets the two
 * sources be merged by a plain sort. Reading or parsing failures end the run early with one
 * message. The cross-checks run even when the schema has found problems, so they test the type of
 * what they read and pass over values of the wrong shape.
 */
#include "cli/coverage/validator.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "cli/coverage/percent.h"
#include "cli/coverage/schema.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/text.h"

namespace trellan::cli::coverage {

namespace {

using platform::Json;

// The checks the schema cannot state, with the position of each message in
// the document for the merge with the schema's own.
struct Extra {
    std::vector<std::size_t> order;
    std::string text;
};

// Needs a document whose "variations" is an array, which the caller has checked. `variations_at`
// is that member's number in the document and becomes the first step of each position.
void check_variations(const Json& doc, std::vector<Extra>& out, std::size_t variations_at) {
    const Json& variations = doc["variations"];
    // The keys are views into the document's own strings, so the document must stay unchanged
    // while the map is in use.
    std::unordered_map<std::string_view, std::size_t> first_of;
    for (std::size_t i = 0; i < variations.size(); ++i) {
        const Json& v = variations[i];
        if (!v.is_object()) continue;
        const std::string at = "/variations/" + std::to_string(i);
        std::size_t member = 0;
        for (auto it = v.begin(); it != v.end(); ++it, ++member) {
            if (it.key() == "id" && it->is_string()) {
                const std::string& id = it->get_ref<const std::string&>();
                auto [seen, fresh] = first_of.emplace(id, i);
                // emplace leaves an existing entry alone, so every repeat names the first holder:
                // the same id at 0, 2 and 5 gives messages for 2 and 5, both pointing to
                // /variations/0.
                if (!fresh)
                    out.push_back({{variations_at, i, member},
                                   at + "/id: duplicate id " + platform::repr(id) + " (first at /variations/" +
                                       std::to_string(seen->second) + ")"});
            }
        }
    }
}

// Compares two separate things: the summary's counts with the variations listed, and its
// percentage with its own counts. Without an array of variations there is nothing to count, and
// neither comparison is made.
void check_summary(const Json& doc, std::vector<Extra>& out, std::size_t summary_at) {
    const Json& summary = doc["summary"];
    const Json* variations = doc.contains("variations") && doc["variations"].is_array() ? &doc["variations"] : nullptr;
    if (!summary.is_object() || !variations) return;
    // The total takes in every element, even one that is no object or has an unknown status, so
    // the four status counts may add up to less than it.
    std::size_t total = variations->size(), covered = 0, partial = 0, gap = 0, unsupported = 0;
    for (const Json& v : *variations) {
        if (!v.is_object() || !v.contains("status") || !v["status"].is_string()) continue;
        const std::string& s = v["status"].get_ref<const std::string&>();
        if (s == "covered") ++covered;
        else if (s == "partial") ++partial;
        else if (s == "gap") ++gap;
        else if (s == "unsupported") ++unsupported;
    }
    struct Count {
        const char* key;
        std::size_t value;
        const char* what;
    };
    const Count counts[] = {{"total_variations", total, "variations"},
                            {"covered_variations", covered, "covered variations"},
                            {"partial_variations", partial, "partial variations"},
                            {"gap_variations", gap, "gap variations"},
                            {"unsupported_variations", unsupported, "unsupported variations"}};
    // The percentage the summary's own counts give (tenths of a percent, as
    // the reporter writes it); checked only when the counts are all there.
    std::optional<double> percent;
    // A count that is absent, not an integer or negative gives no value, which keeps the
    // conversion to an unsigned type from producing a huge number.
    const auto count_of = [&](const char* key) -> std::optional<std::size_t> {
        if (!summary.contains(key) || !summary[key].is_number_integer() || summary[key].get<std::int64_t>() < 0)
            return std::nullopt;
        return static_cast<std::size_t>(summary[key].get<std::int64_t>());
    };
    const auto s_total = count_of("total_variations"), s_covered = count_of("covered_variations"),
               s_unsupported = count_of("unsupported_variations");
    if (s_total && s_covered && s_unsupported) percent = coverage_percent(*s_covered, *s_total, *s_unsupported);
    std::size_t member = 0;
    for (auto it = summary.begin(); it != summary.end(); ++it, ++member) {
        // The tolerance is half of the last digit kept: against a computed 66.7, a stored 66.67
        // passes and 66.6 is reported.
        if (it.key() == "coverage_percent" && it->is_number() && percent &&
            std::fabs(it->get<double>() - *percent) >= 0.05)
            out.push_back({{summary_at, member},
                           "/summary/coverage_percent: " + platform::write_json(*it) + " disagrees with the " +
                               platform::float_repr(*percent) + " that the summary's counts give"});
        for (const Count& c : counts) {
            if (it.key() != c.key || !it->is_number_integer()) continue;
            if (it->get<std::int64_t>() != static_cast<std::int64_t>(c.value))
                out.push_back({{summary_at, member},
                               "/summary/" + it.key() + ": " + platform::write_json(*it) + " disagrees with the " +
                                   std::to_string(c.value) + " " + c.what + " listed"});
        }
    }
}

}  // namespace

CoverageSchemaValidator::CoverageSchemaValidator(std::string path) : path_(std::move(path)) {}

// Can be called repeatedly: each call reads the file again and replaces the earlier messages.
bool CoverageSchemaValidator::validate() {
    errors_.clear();
    Json doc;
    try {
        doc = platform::read_json(platform::read_input_file(path_));
    } catch (const platform::IOError& e) {
        errors_.push_back(e.what());
        return false;
    } catch (const platform::JsonParseError& e) {
        errors_.push_back("the artifact is not valid JSON: " + platform::sanitize_utf8(e.what()));
        return false;
    }

    // The schema's findings and the checks of our own, merged in document order.
    struct Entry {
        std::vector<std::size_t> order;
        std::string text;
    };
    std::vector<Entry> entries;
    for (const SchemaProblem& p : CoverageSchema::built_in().check(doc)) entries.push_back({p.order, p.text()});
    if (doc.is_object()) {
        std::vector<Extra> extra;
        std::size_t index = 0;
        // The index counts members in iteration order and must advance for every member, since it
        // is compared with the schema's positions.
        for (auto it = doc.begin(); it != doc.end(); ++it, ++index) {
            if (it.key() == "variations" && it->is_array()) check_variations(doc, extra, index);
            if (it.key() == "summary") check_summary(doc, extra, index);
        }
        for (Extra& e : extra) entries.push_back({std::move(e.order), std::move(e.text)});
    }
    // Vectors compare step by step, so {1, 3} comes before {2, 0, 0}, and a parent before its
    // children. Stability keeps the schema's message ahead of ours at the same position, because
    // the schema's entries were added first.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (Entry& e : entries) errors_.push_back(std::move(e.text));
    return errors_.empty();
}

}  // namespace trellan::cli::coverage
