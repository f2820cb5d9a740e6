// The benchmarks start with the heap the trellan program starts with.
#include "cli/main/heap.h"

namespace {

const bool heap_reserved = [] {
    trellan::cli::reserve_heap_arena();
    return true;
}();

}  // namespace
