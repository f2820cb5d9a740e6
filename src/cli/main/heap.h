// Heap set-up shared by the trellan program and the benchmarks, which
// measure what the program does.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(TRELLAN_WITH_MIMALLOC)
#include <mimalloc.h>
#include <sys/mman.h>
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
//
// Both the arena and the segment the heap started in before main (where a
// parse of an ordinary program does all its allocating) are marked for
// transparent huge pages, where the system offers them on request: a 2 MB
// page is one fault where its 4 KB pages were 512, and a parse writes most
// of every page it takes. A parse of a 172 KB program took 1,060 faults
// before, 460 after, for 1-4 MB more resident memory.
inline void reserve_heap_arena() {
#if defined(TRELLAN_WITH_MIMALLOC)
    constexpr std::size_t kArenaBytes = std::size_t{4} << 30;
    // mimalloc's segments are 32 MB and aligned to their size.
    constexpr std::uintptr_t kSegmentBytes = std::uintptr_t{32} << 20;
    // Without the reservation (a tight address-space limit) the heap works
    // as before.
    mi_arena_id_t arena{};
    if (mi_reserve_os_memory_ex(kArenaBytes, /*commit=*/true, /*allow_large=*/false, /*exclusive=*/false, &arena) ==
        0) {
        std::size_t size = 0;
        if (void* base = mi_arena_area(arena, &size)) (void)::madvise(base, size, MADV_HUGEPAGE);
    }
    // Advice only: should the guess of the segment be wrong, pages of other
    // memory may come as huge pages, and nothing else changes.
    void* probe = mi_malloc(1);
    if (probe) {
        const std::uintptr_t segment = reinterpret_cast<std::uintptr_t>(probe) & ~(kSegmentBytes - 1);
        (void)::madvise(reinterpret_cast<void*>(segment), kSegmentBytes, MADV_HUGEPAGE);
        mi_free(probe);
    }
#endif
}

}  // namespace trellan::cli
