/*
 * Gives the preprocessing records their JSON form and runs the bookkeeping that the levels of one
 * copybook expansion share. ExpansionContext pairs containers that must change together: a stack
 * with a membership set, a recency list with a map of iterators into it, and a file table with its
 * reverse lookup. CopybookExpansion builds its JSON from the to_dict of its parts.
 */
#include "preprocess/models.h"

namespace trellan::preprocess {

platform::Json SourceMapEntry::to_dict() const {
    platform::Json d = platform::Json::object();
    d["line"] = expanded_line;
    d["source_file"] = source_file;
    d["original_line"] = original_line;
    return d;
}

ExpansionContext::ExpansionContext(std::string current_file_, std::vector<std::string> expansion_stack,
                                   std::int64_t current_depth_, SymbolTable defined_symbols_)
    : current_file(std::move(current_file_)), current_depth(current_depth_), defined_symbols(std::move(defined_symbols_)) {
    // Going through stack_push fills the membership set too, so stack_contains knows the files
    // handed in here.
    for (std::string& f : expansion_stack) stack_push(f);
}

void ExpansionContext::stack_push(const std::string& file) {
    stack_.push_back(file);
    on_stack_.insert(file);
}

// Erasing by iterator takes out one occurrence only. A file pushed twice therefore stays a member
// until its second pop; erasing by key would lose both at once.
void ExpansionContext::stack_pop() {
    if (stack_.empty()) return;
    auto it = on_stack_.find(stack_.back());
    if (it != on_stack_.end()) on_stack_.erase(it);
    stack_.pop_back();
}

// Path "A.cpy" with one ALL clause turning X into YZ gives "5:A.cpy|ALL:1:X:2:YZ". Clauses are
// added in list order, so the same clauses in another order make another key.
std::string ExpansionContext::get_cache_key(const std::string& path,
                                            const std::optional<std::vector<ReplacingClause>>& replacing_clauses) {
    // Lengths in front of the texts keep the key unambiguous whatever the
    // texts hold.
    std::string key = std::to_string(path.size()) + ":" + path;
    if (replacing_clauses) {
        for (const ReplacingClause& c : *replacing_clauses) {
            key += "|" + c.mode + ":" + std::to_string(c.find_text.size()) + ":" + c.find_text + ":" +
                   std::to_string(c.replace_text.size()) + ":" + c.replace_text;
        }
    }
    return key;
}

std::shared_ptr<const ExpandedCopybook> ExpansionContext::cache_get(const std::string& key) {
    auto it = cache_index_.find(key);
    if (it == cache_index_.end()) return nullptr;
    // splice relinks the node without copying it, so the iterators held in cache_index_ stay
    // valid.
    cache_.splice(cache_.end(), cache_, it->second);
    return it->second->second;
}

void ExpansionContext::cache_put(const std::string& key, std::shared_ptr<const ExpandedCopybook> value) {
    auto it = cache_index_.find(key);
    if (it != cache_index_.end()) {
        it->second->second = std::move(value);
        cache_.splice(cache_.end(), cache_, it->second);
        return;
    }
    // At least one slot is kept: with a capacity of 0 the loop below would call front() on an
    // empty list.
    const std::size_t capacity = max_cache_size < 1 ? 1 : static_cast<std::size_t>(max_cache_size);
    while (cache_.size() >= capacity) {
        // The index entry goes first because its key is read from the node that pop_front
        // destroys.
        cache_index_.erase(cache_.front().first);
        cache_.pop_front();
    }
    cache_.emplace_back(key, std::move(value));
    cache_index_.emplace(key, std::prev(cache_.end()));
}

// An id is the file's position in files_, starting at 0. Names are only appended, so an id already
// stored in a line origin keeps its meaning.
std::uint32_t ExpansionContext::intern_file(const std::string& file) {
    auto it = file_ids_.find(file);
    if (it != file_ids_.end()) return it->second;
    const auto id = static_cast<std::uint32_t>(files_.size());
    files_.push_back(file);
    file_ids_.emplace(file, id);
    return id;
}

platform::Json ExpansionStatistics::to_dict() const {
    platform::Json d = platform::Json::object();
    d["file_count"] = file_count;
    d["total_bytes_processed"] = total_bytes_processed;
    d["total_lines"] = total_lines;
    d["parse_time_ms"] = parse_time_ms;
    d["warnings"] = warnings;
    return d;
}

platform::Json CopybookExpansion::to_dict() const {
    platform::Json d = platform::Json::object();
    d["expanded_source"] = expanded_source;
    d["included_copybooks"] = included_copybooks;
    d["max_depth_reached"] = max_depth_reached;
    if (source_location_map) {
        platform::Json list = platform::Json::array();
        for (const SourceMapEntry& e : *source_location_map) list.push_back(e.to_dict());
        d["source_location_map"] = std::move(list);
    } else {
        // Null means that no map was made, which readers can tell from a map with no entries.
        d["source_location_map"] = nullptr;
    }
    d["statistics"] = statistics.to_dict();
    return d;
}

}  // namespace trellan::preprocess
