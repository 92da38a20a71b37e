#pragma once
// Heap allocations made by this process so far (the benchmark binary replaces the global
// operator new to count them). Read it before and after a steady frame: the difference is
// what the frame allocated.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
// Prints the stack of each allocation while on, if TURRETDECK_TRACE_ALLOCATIONS is set.
void TraceAllocations(bool on);
}  // namespace bench
