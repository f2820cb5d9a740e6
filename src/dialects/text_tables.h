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

// An index of distinct texts that live elsewhere, in a list, by their
// position in that list: open addressing over slots of (hash, position), so
// adding an entry allocates nothing per entry, growing never touches the
// texts, and a lookup reads one short run of slots. The owner passes the
// accessor `text_at(position)` of its list.
class TextPositions {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    template <class TextAt>
    std::size_t find(std::string_view text, const TextAt& text_at) const {
        if (slots_.empty()) return npos;
        const std::size_t hash = TextHash{}(text);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.position == npos) return npos;
            if (slot.hash == hash && std::string_view(text_at(slot.position)) == text) return slot.position;
        }
    }

    // Records `position` for a text that the index does not hold yet.
    void add(std::string_view text, std::size_t position) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        place(TextHash{}(text), position);
        ++count_;
    }

    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::size_t hash = 0;
        std::size_t position = npos;  // npos: empty
    };
    std::vector<Slot> slots_;
    std::size_t count_ = 0;

    void place(std::size_t hash, std::size_t position) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].position != npos) i = (i + 1) & mask;
        slots_[i] = Slot{hash, position};
    }

    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        for (const Slot& s : old)
            if (s.position != npos) place(s.hash, s.position);
    }
};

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
