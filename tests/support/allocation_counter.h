// Counts every heap allocation of the process, the module's and the host's included: linking
// lumora_allocation_counter into a program replaces malloc, calloc, realloc, memalign,
// aligned_alloc, posix_memalign and every form of operator new with counting ones.
#pragma once

#include <cstdint>

// Allocations since the program started.
int64_t allocationsSoFar();
