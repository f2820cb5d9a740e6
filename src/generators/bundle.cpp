#include "generators/bundle.h"

#include <stdexcept>

namespace trellan::generators {

using platform::Json;
using platform::JsonBuildSink;
using platform::JsonSink;

namespace {

void status_object(JsonSink& sink, const StatusMap& status) {
    sink.begin_object();
    for (const auto& [field, value] : status) sink.member(field, value);
    sink.end_object();
}

template <class Record>
Json built(const Record& record) {
    JsonBuildSink sink;
    record.describe(sink);
    return sink.take();
}

}  // namespace

std::span<const records::FieldSpec> BoundaryFixture::record_fields(std::size_t r) const {
    if (record_ends.empty()) return layout;
    const std::size_t begin = r == 0 ? 0 : record_ends[r - 1];
    return std::span<const records::FieldSpec>(layout).subspan(begin, record_ends[r] - begin);
}

void BoundaryFixture::describe(JsonSink& sink) const {
    sink.begin_object();
    sink.member("ref", ref.to_dict());
    sink.member("direction", direction);
    sink.member("layouts", layout_keys);
    sink.key("sequence");
    sink.begin_array();
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        const std::span<const records::FieldSpec> fields = row_fields(i);
        const FixtureRow& row = sequence[i];
        sink.begin_object();
        for (std::size_t c = 0; c < fields.size() && c < row.size(); ++c) sink.member(fields[c].column, row[c]);
        sink.end_object();
    }
    sink.end_array();
    sink.key("terminal");
    if (terminal) status_object(sink, *terminal); else sink.null();
    sink.key("status");
    status_object(sink, status);
    sink.member("exception", exception);
    sink.member("unresolved", unresolved);
    sink.end_object();
}

Json BoundaryFixture::to_dict() const { return built(*this); }

void Expectation::describe(JsonSink& sink) const {
    sink.begin_object();
    sink.member("kind", kind);
    sink.member("ref", ref);
    sink.member("value", value);
    sink.member("note", note);
    sink.end_object();
}

Json Expectation::to_dict() const { return built(*this); }

void Scenario::describe(JsonSink& sink) const {
    sink.begin_object();
    sink.member("name", name);
    sink.member("intent", intent);
    sink.member("entry", entry);
    sink.key("fixtures");
    sink.begin_array();
    for (const BoundaryFixture& f : fixtures) f.describe(sink);
    sink.end_array();
    sink.key("expectations");
    sink.begin_array();
    for (const Expectation& e : expectations) e.describe(sink);
    sink.end_array();
    sink.end_object();
}

Json Scenario::to_dict() const { return built(*this); }

void CoverageSummary::describe(JsonSink& sink) const {
    sink.begin_object();
    sink.member("total_boundaries", static_cast<long long>(total_boundaries));
    sink.member("resolved_boundaries", static_cast<long long>(resolved_boundaries));
    sink.member("unresolved_boundaries", static_cast<long long>(unresolved_boundaries));
    sink.end_object();
}

Json CoverageSummary::to_dict() const { return built(*this); }

void FixtureBundle::describe(JsonSink& sink) const {
    sink.begin_object();
    sink.member("program_name", program_name);
    sink.member("seed", static_cast<long long>(seed));
    sink.key("scenarios");
    sink.begin_array();
    for (const Scenario& s : scenarios) s.describe(sink);
    sink.end_array();
    sink.key("layouts");
    sink.begin_object();
    for (const auto& [key, fields] : layouts) {
        sink.key(key);
        sink.begin_array();
        for (const records::FieldSpec& f : fields) sink.value(f.to_dict());
        sink.end_array();
    }
    sink.end_object();
    sink.key("coverage");
    coverage.describe(sink);
    sink.member("unresolved", unresolved);
    sink.key("scenario_coverage");
    if (scenario_coverage) sink.value(*scenario_coverage); else sink.null();
    sink.end_object();
}

Json FixtureBundle::to_dict() const { return built(*this); }

}  // namespace trellan::generators

namespace trellan::generators {

void FixtureBundle::write_csv_dir(const std::string&) const {
    throw std::logic_error("write_csv_dir: not built yet");
}

}  // namespace trellan::generators
