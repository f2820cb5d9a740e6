/*
 * Turns a copybook path into UTF-8 text and keeps decoded texts in a process-wide cache.
 * read_file_with_encoding picks the codec, reads the bytes and converts them, reporting read and
 * conversion failures as EncodingError. cached_read_file puts the cache in front of it: a list
 * holds the entries by recency and a map finds them by key. The list and the map must change
 * together, since the map stores iterators into the list.
 */
#include "preprocess/copybook_reader.h"

#include <new>
#include <exception>
#include <list>
#include <memory>
#include <unordered_map>

#include "platform/errors.h"
#include "preprocess/copybook_file.h"
#include "preprocess/encoding.h"
#include "preprocess/errors.h"
#include "profiling/scope.h"

namespace trellan::preprocess {

namespace {

struct CacheEntry {
    std::string text;
    std::vector<std::string> warnings;
};

struct FileCache {
    using Item = std::pair<std::string, std::shared_ptr<const CacheEntry>>;
    std::list<Item> order;  // least recently used first
    // Points at the list node of each key. List iterators survive splicing and the removal of
    // other nodes, so moving an entry needs no update here.
    std::unordered_map<std::string, std::list<Item>::iterator> index;
    // Stays at 1 or more, which lets cached_read_file evict from a full cache without testing for
    // an empty list.
    std::int64_t max_entries = DEFAULT_FILE_CACHE_SIZE;
    std::int64_t hits = 0;
    std::int64_t misses = 0;
    std::int64_t evictions = 0;

    void evict_one() {
        // The index entry goes first because its key is read from the list node that the next line
        // destroys.
        index.erase(order.front().first);
        order.pop_front();
        ++evictions;
    }
};

FileCache& cache() {
    static FileCache c;
    return c;
}

bool has_override(const std::optional<std::string>& o) { return o && !o->empty(); }

}  // namespace

std::string read_file_with_encoding(const std::string& file_path, const std::optional<std::string>& encoding_override,
                                    std::vector<std::string>* warnings, const std::string& encoding_errors) {
    TRELLAN_PROFILE_SCOPE("preprocess.read_file_with_encoding");
    // An empty override is no override: it would otherwise reach the
    // decoder as a codec name that nothing answers to.
    const std::string encoding = has_override(encoding_override) ? *encoding_override : detect_encoding(file_path);
    try {
        const std::string bytes = read_regular_file(file_path);
        return convert_to_utf8(bytes, encoding, file_path, warnings, encoding_errors);
    } catch (const EncodingError&) {
        // Rethrown as it stands; the handler for std::exception would otherwise wrap it in a
        // second message.
        throw;
    } catch (const std::bad_alloc&) {
        throw;  // out of memory is the run's failure, not the file's
    } catch (const std::exception& e) {
        std::throw_with_nested(EncodingError(file_path, std::string("Failed to read file: ") + e.what()));
    }
}

std::string file_cache_key(const std::string& file_path, const std::optional<std::string>& encoding_override,
                           const std::string& encoding_errors) {
    // The path is not normalised, so "A.cpy" and "./A.cpy" make two entries.
    return file_path + "::" + (has_override(encoding_override) ? *encoding_override : std::string("auto")) + "::" +
           encoding_errors;
}

std::string cached_read_file(const std::string& file_path, const std::optional<std::string>& encoding_override,
                             std::vector<std::string>* warnings, const std::string& encoding_errors) {
    FileCache& c = cache();
    const std::string key = file_cache_key(file_path, encoding_override, encoding_errors);
    auto it = c.index.find(key);
    if (it != c.index.end()) {
        // Moves the node to the most recently used end without copying the text or invalidating
        // the iterator.
        c.order.splice(c.order.end(), c.order, it->second);
        ++c.hits;
        const CacheEntry& e = *it->second->second;
        if (warnings) warnings->insert(warnings->end(), e.warnings.begin(), e.warnings.end());
        return e.text;
    }
    // Counted before the read, so a read that throws still shows up as a miss.
    ++c.misses;
    auto entry = std::make_shared<CacheEntry>();
    // Completed before the list and map are touched; an exception here leaves the cached entries
    // as they were.
    entry->text = read_file_with_encoding(file_path, encoding_override, &entry->warnings, encoding_errors);
    if (warnings) warnings->insert(warnings->end(), entry->warnings.begin(), entry->warnings.end());
    // Room is made before the insertion, so the size does not pass the capacity: with 2 of 2
    // entries held, the oldest goes and the new one becomes the second.
    if (static_cast<std::int64_t>(c.order.size()) >= c.max_entries) c.evict_one();
    c.order.emplace_back(key, entry);
    c.index.emplace(key, std::prev(c.order.end()));
    return entry->text;
}

void clear_file_cache() {
    FileCache& c = cache();
    c.order.clear();
    c.index.clear();
    c.hits = 0;
    c.misses = 0;
    c.evictions = 0;
}

void set_file_cache_size(std::int64_t max_entries) {
    // Checked before anything changes, so a refused size leaves the old capacity and entries in
    // place.
    if (max_entries < 1)
        throw platform::ValueError("File cache size must be at least 1, got " + std::to_string(max_entries));
    FileCache& c = cache();
    c.max_entries = max_entries;
    while (static_cast<std::int64_t>(c.order.size()) > c.max_entries) c.evict_one();
}

platform::Json FileCacheStats::to_dict() const {
    platform::Json d = platform::Json::object();
    d["size"] = size;
    d["max_size"] = max_size;
    d["hits"] = hits;
    d["misses"] = misses;
    d["evictions"] = evictions;
    return d;
}

FileCacheStats get_file_cache_stats() {
    const FileCache& c = cache();
    return FileCacheStats{static_cast<std::int64_t>(c.order.size()), c.max_entries, c.hits, c.misses, c.evictions};
}

std::vector<std::string> file_cache_keys() {
    std::vector<std::string> keys;
    // Walks the list directly, which changes neither the recency order nor the counters.
    for (const auto& item : cache().order) keys.push_back(item.first);
    return keys;
}

}  // namespace trellan::preprocess
