/*
 * Turns a fixture bundle into two kinds of output: a JSON document and a directory of CSV files.
 * For JSON, each record's describe writes to a sink and calls the describe of the records it
 * holds, and to_dict runs that same describe into a sink that builds a Json value. For CSV, the
 * rows of each fixture are split by the record they were drawn from, and each record with fields
 * gets its own file. Both outputs rely on record_ends to tell which fields belong to a row.
 * Failures while writing the directory are thrown as platform::IOError.
 */
#include "generators/bundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "platform/csv.h"
#include "platform/errors.h"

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

// Goes through describe, so the Json value and the streamed document share one definition and a
// key added there appears in both.
template <class Record>
Json built(const Record& record) {
    JsonBuildSink sink;
    record.describe(sink);
    return sink.take();
}

}  // namespace

std::span<const records::FieldSpec> BoundaryFixture::record_fields(std::size_t r) const {
    // Without record_ends the whole layout is returned whatever r is. Otherwise r must be below
    // record_ends.size(), since neither index below is checked.
    if (record_ends.empty()) return layout;
    // Ends are exclusive and cumulative: with record_ends {3, 5}, record 1 begins at 3 and has 5 -
    // 3 = 2 fields. The span points into layout, so it must not outlive the fixture or a change to
    // that vector.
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
        // Cells pair with columns by position, and the shorter of the two ends the object: a row
        // of 2 cells under 3 fields gives 2 members, not a null third.
        for (std::size_t c = 0; c < fields.size() && c < row.size(); ++c) sink.member(fields[c].column, row[c]);
        sink.end_object();
    }
    sink.end_array();
    sink.key("terminal");
    // An absent terminal is written as null, whereas an empty status below still gives an object,
    // so readers can tell the two apart.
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
    // std::int64_t is long on some platforms and long long on others; the cast hands the sink the
    // same type on both.
    sink.member("total_boundaries", static_cast<long long>(total_boundaries));
    sink.member("resolved_boundaries", static_cast<long long>(resolved_boundaries));
    sink.member("unresolved_boundaries", static_cast<long long>(unresolved_boundaries));
    sink.end_object();
}

Json CoverageSummary::to_dict() const { return built(*this); }

void FixtureBundle::describe(JsonSink& sink) const {
    sink.begin_object();
    describe_members(sink);
    sink.end_object();
}

void FixtureBundle::describe_members(JsonSink& sink) const {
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
}

Json FixtureBundle::to_dict() const { return built(*this); }

// --- the CSV directory ---------------------------------------------------------------------

namespace {

constexpr std::size_t kNamePartLimit = 64;

// Every character outside [A-Za-z0-9._-] made "_" (a UTF-8 sequence is one
// character), then cut to the limit.
std::string file_name_part(std::string_view text) {
    std::string out;
    out.reserve(std::min(text.size(), kNamePartLimit));
    for (const char c : text) {
        // The limit counts characters of the result, not bytes read. The result is plain ASCII, so
        // the cut cannot split a UTF-8 sequence.
        if (out.size() == kNamePartLimit) break;
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes have the form 10xxxxxx. For the two bytes C3 A9, C3 gives "_" and A9
        // is skipped, so one character leaves one "_".
        if ((byte & 0xC0) == 0x80) continue;  // the rest of a sequence already made "_"
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-';
        out.push_back(kept ? c : '_');
    }
    return out;
}

std::string position_text(std::size_t position) {
    std::string digits = std::to_string(position);
    return digits.size() < 2 ? "0" + digits : digits;
}

// Names made unique within one run: a repeated name gets "-2", "-3", ...
// before ".csv". Each base remembers its next number, so repeats cost no
// rescan.
class FileNames {
public:
    std::string unique(const std::string& base) {
        std::string name = base + ".csv";
        if (used_.insert(name).second) return name;
        std::size_t& next = next_[base];
        // A new map entry starts at 0, so the first repeat of a base is numbered 2.
        if (next < 2) next = 2;
        for (;; ++next) {
            name = base + "-" + std::to_string(next) + ".csv";
            // A numbered name may already be taken by another base: after "A-2" and "A", a second
            // "A" finds "A-2.csv" in use and becomes "A-3.csv".
            if (used_.insert(name).second) return name;
        }
    }

private:
    std::unordered_set<std::string> used_;
    std::unordered_map<std::string, std::size_t> next_;
};

// The caller passes errno by value, so building the message cannot change the error being
// reported.
[[noreturn]] void fail_io(const std::string& path, int error) {
    throw platform::IOError(path + ": " + std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now; the errno of a failed close, else 0.
    int close() {
        // The member is set to -1 before closing, so the destructor does not close the same number
        // again, which might by then belong to another open file.
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes `content` as the file `name` of the open directory, replacing a
// regular file of that name; a symbolic link, a directory or any other kind
// of file under the name is refused and left as it is.
void write_in_directory(int directory_fd, const std::string& directory, const std::string& name,
                        std::string_view content) {
    const std::string path = (std::filesystem::path(directory) / name).string();
    // Without blocking, so that a FIFO under the name cannot stall the run.
    Descriptor file(::openat(directory_fd, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        // O_NOFOLLOW makes openat fail with ELOOP when the name itself is a symbolic link.
        if (errno == ELOOP) throw platform::IOError(path + ": is a symbolic link, not followed");
        fail_io(path, errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) fail_io(path, errno);
    // A FIFO that has a reader opens without error, so the type is checked on the open descriptor,
    // before anything is changed.
    if (!S_ISREG(info.st_mode)) throw platform::IOError(path + ": not a regular file");
    // O_TRUNC is left out of the open flags so that old content is dropped only once the file is
    // known to be regular. A failure after this point leaves the file empty or partly written.
    if (::ftruncate(file.get(), 0) != 0) fail_io(path, errno);
    while (!content.empty()) {
        const ssize_t n = ::write(file.get(), content.data(), content.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            fail_io(path, errno);
        }
        // write may accept fewer bytes than asked, so the loop goes on with the remainder.
        content.remove_prefix(static_cast<std::size_t>(n));
    }
    // Some file systems report a failed write only at close, so the result is checked here rather
    // than left to the destructor, which ignores it.
    if (const int error = file.close(); error != 0) fail_io(path, error);
}

}  // namespace

void FixtureBundle::write_csv_dir(const std::string& directory) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // symlink_status sees the link itself while is_directory follows it: a link to a directory is
    // accepted, a dangling link is refused.
    if (fs::exists(fs::symlink_status(directory, ec)) && !fs::is_directory(directory, ec))
        throw platform::IOError(directory + ": not a directory");
    fs::create_directories(directory, ec);
    if (ec) throw platform::IOError(directory + ": " + ec.message());
    // Files are opened relative to this descriptor, so they all land in the same directory even if
    // its path is renamed meanwhile.
    Descriptor directory_fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory_fd.get() < 0) fail_io(directory, errno);

    FileNames names;
    std::string text;
    std::vector<std::string> header;
    for (std::size_t s = 0; s < scenarios.size(); ++s) {
        const Scenario& scenario = scenarios[s];
        const std::string scenario_prefix = position_text(s + 1) + "_" + file_name_part(scenario.name) + "_";
        for (const BoundaryFixture& fixture : scenario.fixtures) {
            const std::size_t records = fixture.record_count();
            // Every name begins with the scenario's digits, so none is "." or "..".
            const std::string fixture_base =
                scenario_prefix + file_name_part(fixture.ref.category) + "_" + file_name_part(fixture.ref.key);
            for (std::size_t r = 0; r < records; ++r) {
                const std::span<const records::FieldSpec> fields = fixture.record_fields(r);
                // A record without fields gets no file, and its rows are not written to CSV.
                if (fields.empty()) continue;
                std::string base = fixture_base;
                if (records > 1)
                    base += "_" + file_name_part(r < fixture.layout_keys.size() ? fixture.layout_keys[r] : "");
                header.clear();
                for (const records::FieldSpec& field : fields) header.push_back(field.column);
                text.clear();
                platform::append_csv_record(text, header);
                // Takes every records-th row from r, matching row_fields: with 2 records, r = 1
                // takes rows 1, 3, 5.
                for (std::size_t i = r; i < fixture.sequence.size(); i += records)
                    platform::append_csv_record(text, fixture.sequence[i]);
                // Files are written one at a time, so an exception leaves the earlier ones in
                // place. Files from a previous run under names not used now also stay.
                write_in_directory(directory_fd.get(), directory, names.unique(base), text);
            }
        }
    }
    if (const int error = directory_fd.close(); error != 0) fail_io(directory, error);
}

}  // namespace trellan::generators
