// The small open-addressed tables of the hot lookups (procedure and data
// names, headers, node identities). Both keep their slots at most half full
// and probe linearly, so that a lookup reads one short run of adjacent slots
// and allocates nothing.
//
// IndexTable holds (hash, number) pairs: the keys themselves stay in the
// caller's own list, and a lookup compares a key only where the hash
// matches. AddressSet holds addresses, for marking nodes visited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace trellan::platform {

// The hash an IndexTable keeps for a text: the high half of
// short_text_hash, the best mixed.
inline std::uint32_t text_key_hash(std::string_view s) { return static_cast<std::uint32_t>(short_text_hash(s) >> 32); }

// The same for upper(s), without a text of its own for an ASCII text: names
// that iequals takes for one get one hash.
inline std::uint32_t upper_text_key_hash(std::string_view s) {
    return static_cast<std::uint32_t>(short_text_hash_upper(s) >> 32);
}

// Numbers (positions in the caller's list of keys) by hash.
class IndexTable {
public:
    using Number = std::uint32_t;
    static constexpr Number npos = static_cast<Number>(-1);

    IndexTable() = default;
    // Room for `expected` entries before the table grows.
    explicit IndexTable(std::size_t expected) { reserve(expected); }

    void reserve(std::size_t expected) {
        std::size_t size = 16;
        while (size < 2 * expected) size *= 2;
        if (size > slots_.size()) rebuild(size);
    }
    void clear() {
        slots_.clear();
        count_ = 0;
    }
    std::size_t size() const { return count_; }

    // The number entered under `hash` for which `same(number)` holds; npos
    // when there is none.
    template <class Same>
    Number find(std::uint32_t hash, Same&& same) const {
        if (slots_.empty()) return npos;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.number == 0) return npos;
            if (slot.hash == hash && same(slot.number - 1)) return slot.number - 1;
        }
    }

    // The number entered under `hash` for which `same(number)` holds; when
    // there is none, enters `number` and returns npos.
    template <class Same>
    Number find_or_insert(std::uint32_t hash, Number number, Same&& same) {
        if (2 * (count_ + 1) > slots_.size()) rebuild(slots_.empty() ? 16 : 2 * slots_.size());
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        for (; slots_[i].number != 0; i = (i + 1) & mask)
            if (slots_[i].hash == hash && same(slots_[i].number - 1)) return slots_[i].number - 1;
        slots_[i] = Slot{hash, number + 1};
        ++count_;
        return npos;
    }

    // Enters `number` under `hash`, where the caller knows no equal key is in.
    void insert(std::uint32_t hash, Number number) {
        if (2 * (count_ + 1) > slots_.size()) rebuild(slots_.empty() ? 16 : 2 * slots_.size());
        place(hash, number + 1);
        ++count_;
    }

    // The first slot a key of hash `hash` can lie in, to be asked for ahead
    // of its lookup; null while the table has no slots.
    const void* home(std::uint32_t hash) const {
        return slots_.empty() ? nullptr : &slots_[hash & (slots_.size() - 1)];
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        Number number = 0;  // the number + 1; 0: empty
    };

    // Puts an entry in the first free slot from its hash on.
    void place(std::uint32_t hash, Number stored) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].number != 0) i = (i + 1) & mask;
        slots_[i] = Slot{hash, stored};
    }

    // Places every entry again in a table of `size` slots, by its kept hash.
    void rebuild(std::size_t size) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.number != 0) place(s.hash, s.number);
    }

    std::vector<Slot> slots_;  // a power of two long
    std::size_t count_ = 0;
};

// A set of addresses, emptied in the time of its size (one serves many
// walks).
class AddressSet {
public:
    // Room for `expected` addresses before the set grows.
    void reserve(std::size_t expected) {
        std::size_t size = 64;
        while (size < 2 * expected) size *= 2;
        if (size > slots_.size()) rebuild(size);
    }

    // Whether `p` was not in the set yet.
    bool insert(const void* p) {
        if ((count_ + 1) * 2 > slots_.size()) rebuild(slots_.empty() ? 64 : slots_.size() * 2);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = home(p) & mask;
        while (slots_[i]) {
            if (slots_[i] == p) return false;
            i = (i + 1) & mask;
        }
        slots_[i] = p;
        used_.push_back(i);
        ++count_;
        return true;
    }

    bool contains(const void* p) const {
        if (slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(p) & mask; slots_[i]; i = (i + 1) & mask)
            if (slots_[i] == p) return true;
        return false;
    }

    void clear() {
        for (std::size_t i : used_) slots_[i] = nullptr;
        used_.clear();
        count_ = 0;
    }
    std::size_t size() const { return count_; }

private:
    // Nodes lie at least 16 bytes apart: the low bits say nothing.
    static std::size_t home(const void* p) {
        const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p) >> 4);
        return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ULL) >> 20);
    }

    void rebuild(std::size_t size) {
        std::vector<const void*> old(size, nullptr);
        old.swap(slots_);
        used_.clear();
        count_ = 0;
        for (const void* p : old)
            if (p) insert(p);
    }

    std::vector<const void*> slots_;  // a power of two long; null: empty
    std::vector<std::size_t> used_;   // the slots taken, for clear
    std::size_t count_ = 0;
};

}  // namespace trellan::platform
