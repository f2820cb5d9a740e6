// Where each line of an expanded text really is: the program file's own
// line, or a copybook and its line.
//
// The table is built once per expansion that spliced in a copybook, from
// the expansion's line origins, and kept compact: one run per stretch of
// consecutive lines of one file (so a few runs per COPY statement, never
// an entry or a text per line) and the file table. The program file has no
// name in it: its lines map to locations without a file, as they were.
//
//     if (expansion.line_map) parse with options.line_map = expansion.line_map.get();
//     LineMap::Cursor c(map);
//     for (Token& t : tokens) c.relocate(t.location);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/source_location.h"
#include "preprocess/models.h"

namespace trellan::preprocess {

class LineMap {
public:
    struct Run {
        std::uint32_t first = 0;  // first expanded line of the run, 1-based
        std::uint32_t file = 0;   // index into the file table
        std::uint32_t line = 0;   // its line in that file
    };

    LineMap() = default;
    // `origins[i]` is the origin of expanded line i + 1; `files[id]` the
    // file of origin file id `id` (an unset file for the program text).
    LineMap(const std::vector<LineOrigin>& origins, std::vector<models::SourceFile> files);

    std::size_t line_count() const { return line_count_; }
    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<models::SourceFile>& files() const { return files_; }

    // The file and line of expanded line `line`. Lines before the first
    // are left as they are; lines past the last continue the last run.
    struct Origin {
        models::SourceFile file;
        std::int64_t line = 0;
    };
    Origin origin(std::int64_t line) const;
    // Sets the location's line and file to those of its origin; the
    // column stays.
    void relocate(models::SourceLocation& location) const;

    // Relocates a series of locations whose lines mostly ascend (the
    // tokens of a text) without a search for each: the run of the last one
    // is tried first, then the next one, then a search.
    class Cursor {
    public:
        explicit Cursor(const LineMap& map) : map_(&map) {}
        Origin origin(std::int64_t line);
        void relocate(models::SourceLocation& location);

    private:
        const LineMap* map_;
        std::size_t run_ = 0;
    };

private:
    std::size_t run_index(std::int64_t line) const;
    Origin from_run(std::size_t run, std::int64_t line) const;

    std::vector<Run> runs_;
    std::vector<models::SourceFile> files_;
    std::size_t line_count_ = 0;
};

// The message with every line number it quotes of the expanded text ("at
// line N", and "Line N:" at its start) replaced by `describe(N)`.
template <class Describe>
std::string rewrite_message_lines(std::string_view message, Describe&& describe);

// The message with its lines of the expanded text traced through the map:
// "at line 7 of CUSTREC.cpy" for copybook text, the program's own line
// otherwise.
std::string relocate_message(std::string_view message, const LineMap& map);

// ---------------------------------------------------------------------------

namespace line_map_detail {
// Where the number after `prefix` at `at` ends, or `at` when no digit follows.
inline std::size_t digits_end(std::string_view s, std::size_t at) {
    std::size_t e = at;
    while (e < s.size() && s[e] >= '0' && s[e] <= '9' && e - at < 18) ++e;
    return e;
}
}  // namespace line_map_detail

template <class Describe>
std::string rewrite_message_lines(std::string_view message, Describe&& describe) {
    using line_map_detail::digits_end;
    std::string out;
    out.reserve(message.size() + 16);
    std::size_t pos = 0;
    auto number = [&](std::size_t from, std::size_t to) {
        std::int64_t n = 0;
        for (std::size_t i = from; i < to; ++i) n = n * 10 + (message[i] - '0');
        return n;
    };
    constexpr std::string_view kLine = "Line ";
    if (message.starts_with(kLine)) {
        const std::size_t e = digits_end(message, kLine.size());
        if (e > kLine.size() && e < message.size() && message[e] == ':') {
            out.append(kLine);
            out.append(describe(number(kLine.size(), e)));
            pos = e;
        }
    }
    constexpr std::string_view kAt = "at line ";
    while (true) {
        const std::size_t hit = message.find(kAt, pos);
        if (hit == std::string_view::npos) break;
        const std::size_t from = hit + kAt.size();
        const std::size_t e = digits_end(message, from);
        out.append(message.substr(pos, from - pos));
        if (e > from) out.append(describe(number(from, e)));
        pos = e;
    }
    out.append(message.substr(pos));
    return out;
}

}  // namespace trellan::preprocess
