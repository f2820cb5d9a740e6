// Containers of the dialect's texts: a hash set of texts that answers
// lookups by string_view, and a fixed table of entries in a defined order
// with a hash index over its keys.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace trellan::dialects {

// Hashes std::string and std::string_view alike, so a lookup by view
// builds no string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// Entries (key, value) in the order given, with each key once. Built once
// and never changed, so the index may point into the entries.
template <class V>
class OrderedTable {
public:
    using Entry = std::pair<std::string, V>;

    OrderedTable(std::initializer_list<Entry> entries) : entries_(entries) {
        index_.reserve(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    }
    OrderedTable(const OrderedTable&) = delete;
    OrderedTable& operator=(const OrderedTable&) = delete;

    // The stored value of `key` (the table's own), or null.
    const V* find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    std::size_t size() const { return entries_.size(); }
    const std::vector<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> index_;
};

}  // namespace trellan::dialects
