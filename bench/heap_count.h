// Heap allocations of the benchmark program, counted for the "allocs_per_*" counters. Every
// allocation function of the C library (malloc, calloc, realloc, the aligned forms) and every form of
// the global operator new is replaced by one that counts the call and takes its memory from the C
// library, so the count sees C++ containers, Bullet's aligned allocations and the C libraries alike.
#pragma once

#include <cstddef>

namespace bench {

// Heap allocations made so far by the whole program.
std::size_t HeapAllocations();

}  // namespace bench
