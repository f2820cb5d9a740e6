/*
 * Replaces the global new and delete operators so that heap use can be measured while tracing is
 * on. Each new goes through one of two allocators that add the block to the running total and
 * raise the peak; each delete goes through release, which subtracts it. The counters are shared by
 * all threads as relaxed atomics. Sizes come from malloc_usable_size, so they may exceed what was
 * requested.
 */
#include "profiling/alloc_tracer.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace trellan::profiling {
namespace {

std::atomic<bool> g_tracing{false};
std::atomic<long long> g_current{0};
std::atomic<long long> g_peak{0};

// Runs inside operator new, so it must not itself allocate through new, or it would recurse.
inline void count_alloc(void* p) noexcept {
    if (!p || !g_tracing.load(std::memory_order_relaxed)) return;
    // fetch_add returns the total before the addition, so the size is added again: 100 held plus a
    // block of 24 gives 124.
    long long now = g_current.fetch_add(static_cast<long long>(malloc_usable_size(p)),
                                        std::memory_order_relaxed) +
                    static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak. With now at 124, if another thread has meanwhile stored 130,
    // the loop ends and the higher peak stays.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

inline void count_free(void* p) noexcept {
    if (!p || !g_tracing.load(std::memory_order_relaxed)) return;
    g_current.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}

void* allocate(std::size_t n) {
    // malloc(0) may return null, which would look like failure here; operator new must return a
    // non-null pointer even for zero bytes.
    if (n == 0) n = 1;
    for (;;) {
        void* p = std::malloc(n);
        if (p) {
            count_alloc(p);
            return p;
        }
        // The handler is fetched again on each round, so one that installs a successor or removes
        // itself takes effect. A handler that returns without making memory available is simply
        // called again.
        std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}

void* allocate_aligned(std::size_t n, std::size_t align) {
    if (n == 0) n = 1;
    // posix_memalign rejects alignments below the pointer size; with 8-byte pointers, 4 is raised
    // to 8.
    if (align < sizeof(void*)) align = sizeof(void*);
    for (;;) {
        void* p = nullptr;
        if (posix_memalign(&p, align, n) == 0 && p) {
            count_alloc(p);
            return p;
        }
        std::new_handler h = std::get_new_handler();
        if (!h) throw std::bad_alloc();
        h();
    }
}

void release(void* p) noexcept {
    // Must come before free, because the size is read from the block while it is still allocated.
    count_free(p);
    std::free(p);
}

}  // namespace

bool tracing_is_on() noexcept { return g_tracing.load(std::memory_order_relaxed); }

// Calling this while tracing is already on starts both figures again from zero.
void start_tracing() noexcept {
    g_current.store(0, std::memory_order_relaxed);
    g_peak.store(0, std::memory_order_relaxed);
    g_tracing.store(true, std::memory_order_relaxed);
}

// The counters keep their values, so both figures can still be read afterwards; later frees no
// longer change them.
void stop_tracing() noexcept { g_tracing.store(false, std::memory_order_relaxed); }

std::size_t traced_current_bytes() noexcept {
    long long v = g_current.load(std::memory_order_relaxed);
    // Cast directly, a total of -40 would wrap to a huge unsigned number.
    return v > 0 ? static_cast<std::size_t>(v) : 0;
}

// Freeing does not lower the peak: after 64 bytes are taken and given back, current is 0 and peak
// is 64.
std::size_t traced_peak_bytes() noexcept {
    long long v = g_peak.load(std::memory_order_relaxed);
    return v > 0 ? static_cast<std::size_t>(v) : 0;
}

}  // namespace trellan::profiling

// The replaceable global allocation functions. Memory freed while tracing
// that was allocated before tracing started is subtracted too, so the
// current figure can dip below zero; it is read as zero then.
void* operator new(std::size_t n) { return trellan::profiling::allocate(n); }
void* operator new[](std::size_t n) { return trellan::profiling::allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return trellan::profiling::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return trellan::profiling::allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return trellan::profiling::allocate_aligned(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return trellan::profiling::allocate_aligned(n, static_cast<std::size_t>(a));
}
// Every delete form can share release, because free accepts blocks from both malloc and
// posix_memalign; the size and alignment arguments are not needed. Null passes through harmlessly.
void operator delete(void* p) noexcept { trellan::profiling::release(p); }
void operator delete[](void* p) noexcept { trellan::profiling::release(p); }
void operator delete(void* p, std::size_t) noexcept { trellan::profiling::release(p); }
void operator delete[](void* p, std::size_t) noexcept { trellan::profiling::release(p); }
void operator delete(void* p, std::align_val_t) noexcept { trellan::profiling::release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { trellan::profiling::release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { trellan::profiling::release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { trellan::profiling::release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { trellan::profiling::release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { trellan::profiling::release(p); }
