/*
 * Counts heap allocations across the whole program by replacing the C and C++ allocation
 * functions; a caller reads HeapAllocations before and after a stretch of work and subtracts.
 * Requests are counted, failed ones too, and frees are not, so the total does not drop when memory
 * is released. Each request adds one and is passed on to the C library.
 */
#include "bench/heap_count.h"

// The replaced allocation functions pair the C library's allocation with its free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

extern "C" {
// glibc's own entry points; calling malloc from its replacement would recurse.
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
}

namespace {
std::atomic<std::size_t> gAllocations{0};
// Relaxed order is enough for a plain total: no other data is published through it.
void Count() { gAllocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

std::size_t bench::HeapAllocations() { return gAllocations.load(std::memory_order_relaxed); }

extern "C" void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, std::size_t size) noexcept {
    Count();
    return __libc_realloc(p, size);
}
extern "C" void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
// Reports failure through the return value and leaves the caller's pointer untouched then.
extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

namespace {
// Zero bytes become one, as operator new must return a non-null pointer.
void* New(std::size_t n) {
    // malloc above counts it.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* NewAligned(std::size_t n, std::align_val_t a) {
    // __libc_memalign bypasses the counting functions, so the count is made here.
    Count();
    if (void* p = __libc_memalign(static_cast<std::size_t>(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return New(n); }
void* operator new[](std::size_t n) { return New(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new(std::size_t n, std::align_val_t a) { return NewAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return NewAligned(n, a); }
// glibc's free takes blocks from malloc and memalign alike, so all the deletes can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
