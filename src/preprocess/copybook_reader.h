// Reading copybooks as text: the file's bytes decoded under the caller's
// encoding or the detected one, and one process-wide cache of decoded
// contents in front of that, least recently used first out, 2048 entries
// unless resized, with hit, miss and eviction counters.
//
// A cache entry keeps the warnings the read produced (lossy decoding), and
// every later hit hands them to its caller again. Entries are never
// refreshed from disk. The cache is not synchronised: use it from one
// thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.h"

namespace trellan::preprocess {

inline constexpr std::int64_t DEFAULT_FILE_CACHE_SIZE = 2048;

// Reads and decodes a whole file. `encoding_override` names the codec; none
// or the empty text detects it. Failures are EncodingError: detection's own,
// the conversion's own, and "Failed to read file: <reason>" for every other
// failure (missing or special file, a bad policy text).
std::string read_file_with_encoding(const std::string& file_path,
                                    const std::optional<std::string>& encoding_override = std::nullopt,
                                    std::vector<std::string>* warnings = nullptr,
                                    const std::string& encoding_errors = "replace");

// The same through the content cache, keyed by the path text as given, the
// override ("auto" when none or empty) and the policy:
// "copy/EMPREC.cpy::auto::replace". A failed read caches nothing.
std::string cached_read_file(const std::string& file_path,
                             const std::optional<std::string>& encoding_override = std::nullopt,
                             std::vector<std::string>* warnings = nullptr,
                             const std::string& encoding_errors = "replace");

// The key cached_read_file uses.
std::string file_cache_key(const std::string& file_path, const std::optional<std::string>& encoding_override,
                           const std::string& encoding_errors);

// Removes every entry and resets the three counters; the capacity stays.
void clear_file_cache();
// Sets the capacity (at least 1, else platform::ValueError "File cache size
// must be at least 1, got N") and evicts down to it.
void set_file_cache_size(std::int64_t max_entries);

struct FileCacheStats {
    std::int64_t size = 0;
    std::int64_t max_size = 0;
    std::int64_t hits = 0;
    std::int64_t misses = 0;
    std::int64_t evictions = 0;

    bool operator==(const FileCacheStats&) const = default;
    // "size", "max_size", "hits", "misses", "evictions".
    platform::Json to_dict() const;
};
FileCacheStats get_file_cache_stats();

// Keys of the cached entries, least recently used first.
std::vector<std::string> file_cache_keys();

}  // namespace trellan::preprocess
