// Asking for memory ahead of its reads. A walk over a large tree waits on
// one node after another (a node, then its list of children, then a
// child); asking for the lines some steps before their turn lets the reads
// overlap.
//
// The helpers are always inlined: a function that holds nothing but these
// requests would count as free of effects, and its calls would be dropped.
#pragma once

#include <cstddef>
#include <cstdint>

namespace trellan::platform {

inline constexpr std::size_t kCacheLine = 64;

// Asks for every cache line of the bytes [first, last) (last > first).
[[gnu::always_inline]] inline void prefetch_range(const void* first, const void* last) {
    const auto end = reinterpret_cast<std::uintptr_t>(last);
    for (auto at = reinterpret_cast<std::uintptr_t>(first); at < end; at += kCacheLine)
        __builtin_prefetch(reinterpret_cast<const void*>(at));
    __builtin_prefetch(reinterpret_cast<const void*>(end - 1));
}

// Asks for every cache line of the `bytes` bytes at `p` (bytes > 0).
[[gnu::always_inline]] inline void prefetch_bytes(const void* p, std::size_t bytes) {
    prefetch_range(p, static_cast<const char*>(p) + bytes);
}

}  // namespace trellan::platform
