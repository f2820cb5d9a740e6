// Heap set-up shared by the trellan program and the benchmarks, which
// measure what the program does.
#pragma once

#include <cstddef>

#if defined(TRELLAN_WITH_MIMALLOC)
#include <mimalloc.h>
#endif

namespace trellan::cli {

// mimalloc gives a block of more than 16 MB (the field list of a large
// record, the statements of a large program, a large document) a mapping of
// its own, unmapped again when the block is freed, so that every such block
// is faulted in page by page each time. Address space reserved up front
// makes those blocks come from one arena, whose freed pages are kept for a
// while before they go back to the system. Nothing is committed here: the
// reservation costs one mapping and no memory.
inline void reserve_heap_arena() {
#if defined(TRELLAN_WITH_MIMALLOC)
    constexpr std::size_t kArenaBytes = std::size_t{4} << 30;
    // Without the reservation (a tight address-space limit) the heap works
    // as before.
    (void)mi_reserve_os_memory(kArenaBytes, /*commit=*/false, /*allow_large=*/false);
#endif
}

}  // namespace trellan::cli
