// A map from texts to values that iterates in the order the keys were first
// set: a vector of entries and a hash index over it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace trellan::platform {

// Text keys in insertion order; setting a key again replaces its value in place.
template <class V>
class InsertionMap {
public:
    using Entry = std::pair<std::string, V>;

    void set(const std::string& key, V value) {
        auto [it, added] = positions_.emplace(key, entries_.size());
        if (added)
            entries_.emplace_back(key, std::move(value));
        else
            entries_[it->second].second = std::move(value);
    }
    const V* find(std::string_view key) const {
        auto it = positions_.find(std::string(key));
        return it == positions_.end() ? nullptr : &entries_[it->second].second;
    }
    V* find(std::string_view key) {
        auto it = positions_.find(std::string(key));
        return it == positions_.end() ? nullptr : &entries_[it->second].second;
    }
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace trellan::platform
