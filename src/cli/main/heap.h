// Heap set-up shared by the trellan program and the benchmarks, which
// measure what the program does.
#pragma once

#include <cstddef>

#if defined(TRELLAN_WITH_MIMALLOC)
#include <mimalloc.h>
#endif

namespace trellan::cli {

// mimalloc gives a block of more than 16 MB (the field list of a large
// record, the entries of a large layout, a large document) a mapping of its
// own, and gives its pages back when the block is freed, so that every such
// block is faulted in page by page each time it is made again. An arena
// reserved up front serves those blocks instead; reserved as committed, its
// freed pages stay with the process, and the next large block reuses them
// without a fault. No page is touched here: resident memory grows only as
// pages are used, and the process gives everything back when it ends.
inline void reserve_heap_arena() {
#if defined(TRELLAN_WITH_MIMALLOC)
    constexpr std::size_t kArenaBytes = std::size_t{4} << 30;
    // Without the reservation (a tight address-space limit) the heap works
    // as before.
    (void)mi_reserve_os_memory(kArenaBytes, /*commit=*/true, /*allow_large=*/false);
#endif
}

}  // namespace trellan::cli
