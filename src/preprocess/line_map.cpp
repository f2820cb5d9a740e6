/*
 * Compresses the origin of each expanded line into runs ordered by first line, then maps a line by
 * finding its run and adding its offset there. The map and its cursor share that table and
 * arithmetic and differ only in how they find the run. Relocating overwrites the line that was
 * looked up, so pass a location through only once.
 */
#include "preprocess/line_map.h"

#include <algorithm>
#include <utility>

namespace trellan::preprocess {

LineMap::LineMap(const std::vector<LineOrigin>& origins, std::vector<models::SourceFile> files)
    : files_(std::move(files)), line_count_(origins.size()) {
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const LineOrigin& o = origins[i];
        if (!runs_.empty()) {
            const Run& r = runs_.back();
            if (r.file == o.file && o.line != 0 && r.line != 0 &&
                static_cast<std::size_t>(r.line) + (i + 1 - r.first) == o.line)
                continue;
        }
        runs_.push_back(Run{static_cast<std::uint32_t>(i + 1), o.file, o.line});
    }
    // Lets from_run index files_ unchecked.
    for (const Run& r : runs_)
        if (r.file >= files_.size()) files_.resize(r.file + 1);
}

std::size_t LineMap::run_index(std::int64_t line) const {
    auto it = std::upper_bound(runs_.begin(), runs_.end(), line,
                               [](std::int64_t l, const Run& r) { return l < static_cast<std::int64_t>(r.first); });
    return static_cast<std::size_t>(it - runs_.begin()) - 1;
}

LineMap::Origin LineMap::from_run(std::size_t run, std::int64_t line) const {
    const Run& r = runs_[run];
    // A line the expansion could not place (0) stays 0 for the whole run.
    const std::int64_t mapped = r.line == 0 ? 0 : static_cast<std::int64_t>(r.line) + (line - r.first);
    return Origin{files_[r.file], mapped};
}

LineMap::Origin LineMap::origin(std::int64_t line) const {
    if (runs_.empty() || line < static_cast<std::int64_t>(runs_.front().first)) return Origin{{}, line};
    return from_run(run_index(line), line);
}

void LineMap::relocate(models::SourceLocation& location) const {
    Origin o = origin(location.line);
    location.line = o.line;
    location.file = o.file;
}

LineMap::Origin LineMap::Cursor::origin(std::int64_t line) {
    const std::vector<Run>& runs = map_->runs_;
    if (runs.empty() || line < static_cast<std::int64_t>(runs.front().first)) return Origin{{}, line};
    auto in_run = [&](std::size_t i) {
        return line >= static_cast<std::int64_t>(runs[i].first) &&
               (i + 1 == runs.size() || line < static_cast<std::int64_t>(runs[i + 1].first));
    };
    if (!in_run(run_)) {
        // A step backwards or past the next run falls to the search.
        if (run_ + 1 < runs.size() && in_run(run_ + 1))
            ++run_;
        else
            run_ = map_->run_index(line);
    }
    return map_->from_run(run_, line);
}

void LineMap::Cursor::relocate(models::SourceLocation& location) {
    Origin o = origin(location.line);
    location.line = o.line;
    location.file = o.file;
}

std::string relocate_message(std::string_view message, const LineMap& map) {
    return rewrite_message_lines(message, [&](std::int64_t line) {
        const LineMap::Origin o = map.origin(line);
        std::string s = std::to_string(o.line);
        if (o.file) s += " of " + *o.file;
        return s;
    });
}

}  // namespace trellan::preprocess
