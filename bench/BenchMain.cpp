// Benchmark entry point with a counting global operator new, so benchmarks can report how
// many heap allocations a steady frame makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_trace{false};

// With TURRETDECK_TRACE_ALLOCATIONS set, the stack of every allocation inside a traced
// stretch goes to stderr (symbols with -rdynamic, or through addr2line): how one finds the
// allocation that a steady frame should not make.
void TraceAllocation() {
    if (!g_trace.load(std::memory_order_relaxed)) return;
    g_trace = false;  // backtrace may allocate on its first call
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kHeader[] = "--- allocation\n";
    (void)!write(2, kHeader, sizeof kHeader - 1);
    backtrace_symbols_fd(frames, n, 2);
    g_trace = true;
}
}  // namespace

uint64_t bench::AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

void bench::TraceAllocations(bool on) {
    static const bool enabled = std::getenv("TURRETDECK_TRACE_ALLOCATIONS") != nullptr;
    g_trace = on && enabled;
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
