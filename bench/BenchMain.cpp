// Benchmark entry point with a counting global operator new, so benchmarks can report how
// many heap allocations a steady frame makes, and a check of the budgets that benchmark
// and counter names carry: the program exits non-zero, naming each benchmark that missed.
//
// Budgets in a benchmark's name (the part before the first '/'):
//   budget<T>                       time per iteration at most T (T is 150us, 50ns, 2ms, ...)
//   budget<T>_per_<item>            the counter per_<item> (a time per item) at most T
//   budget<T>_plus<U>_per_<count>   time per iteration at most T + U times the counter <count>
// Budgets in a counter's name: a counter whose name ends in budget<N> is at most N.
// The time budgets are the native build's; the wasm build (run under node) is held to 1.5
// times each, the goal the design sets for it. Counter budgets (allocations) hold as they are.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "AllocCounter.h"

#if !defined(__EMSCRIPTEN__)
#include <execinfo.h>
#endif
#include <unistd.h>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_trace{false};

// With TURRETDECK_TRACE_ALLOCATIONS set, the stack of every allocation inside a traced
// stretch goes to stderr (symbols with -rdynamic, or through addr2line): how one finds the
// allocation that a steady frame should not make.
void TraceAllocation() {
#if !defined(__EMSCRIPTEN__)  // no stack walk there: trace natively
    if (!g_trace.load(std::memory_order_relaxed)) return;
    g_trace = false;  // backtrace may allocate on its first call
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kHeader[] = "--- allocation\n";
    (void)!write(2, kHeader, sizeof kHeader - 1);
    backtrace_symbols_fd(frames, n, 2);
    g_trace = true;
#endif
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
// Kept out of line: inlined into library code of this file, g++ pairs the free() with the
// library's own new and warns of a mismatch that is not there.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

#if defined(__EMSCRIPTEN__)
constexpr double kTimeBudgetFactor = 1.5;
#else
constexpr double kTimeBudgetFactor = 1.0;
#endif

double Seconds(const std::string& number, const std::string& unit) {
    const double value = std::stod(number) * kTimeBudgetFactor;
    if (unit == "ns") return value * 1e-9;
    if (unit == "us") return value * 1e-6;
    return value * 1e-3;
}

std::string Format(double seconds) {
    char text[64];
    if (seconds < 1e-6) {
        std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
    } else if (seconds < 1e-3) {
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    }
    return text;
}

double UnitSeconds(benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        case benchmark::kSecond:
            return 1.0;
    }
    return 1e-9;
}

// The console's table, and a list of every budget that a run missed.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    explicit BudgetReporter(OutputOptions options) : ConsoleReporter(options) {}
    std::vector<std::string> misses;
    int checked = 0;
    std::vector<std::pair<std::string, double>> times;  // seconds per iteration, by run

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration) continue;
            if (run.error_occurred) {
                Miss(run, "failed: " + run.error_message);
            } else {
                times.emplace_back(run.benchmark_name(),
                                   run.GetAdjustedRealTime() * UnitSeconds(run.time_unit));
                Check(run);
            }
        }
    }

private:
    void Miss(const Run& run, const std::string& what) {
        misses.push_back(run.benchmark_name() + ": " + what);
    }

    const double* CounterValue(const Run& run, const std::string& name) {
        auto it = run.counters.find(name);
        if (it == run.counters.end()) {
            Miss(run, "its budget names the counter '" + name + "', which it does not report");
            return nullptr;
        }
        return &it->second.value;
    }

    void Check(const Run& run) {
        const std::string full = run.benchmark_name();
        const std::string name = full.substr(0, full.find('/'));
        static const std::regex plus(
            R"(budget([0-9.]+)(ns|us|ms)_plus([0-9.]+)(ns|us|ms)_per_([A-Za-z0-9]+))");
        static const std::regex perItem(R"(budget([0-9.]+)(ns|us|ms)_per_([A-Za-z0-9]+))");
        static const std::regex time(R"(budget([0-9.]+)(ns|us|ms))");
        static const std::regex counterBudget(R"(budget([0-9.]+)$)");
        const double perIteration = run.GetAdjustedRealTime() * UnitSeconds(run.time_unit);
        std::smatch m;
        if (std::regex_search(name, m, plus)) {
            ++checked;
            if (const double* count = CounterValue(run, m[5])) {
                const double budget = Seconds(m[1], m[2]) + Seconds(m[3], m[4]) * *count;
                if (perIteration > budget)
                    Miss(run, Format(perIteration) + " per iteration, budget " + Format(budget));
            }
        } else if (std::regex_search(name, m, perItem)) {
            ++checked;
            if (const double* value = CounterValue(run, "per_" + m[3].str())) {
                const double budget = Seconds(m[1], m[2]);
                if (*value > budget)
                    Miss(run, Format(*value) + " per " + m[3].str() + ", budget " + Format(budget));
            }
        } else if (std::regex_search(name, m, time)) {
            ++checked;
            const double budget = Seconds(m[1], m[2]);
            if (perIteration > budget)
                Miss(run, Format(perIteration) + " per iteration, budget " + Format(budget));
        }
        for (const auto& [counter, value] : run.counters) {
            std::smatch c;
            if (!std::regex_search(counter, c, counterBudget)) continue;
            ++checked;
            const double budget = std::stod(c[1]);
            if (value.value > budget)
                Miss(run, counter + " is " + std::to_string(value.value) + ", budget " + c[1].str());
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BudgetReporter reporter(isatty(1) ? benchmark::ConsoleReporter::OO_ColorTabular
                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // For ./turretdeck bench --compare: one "name<TAB>seconds per iteration" line per run.
    if (const char* path = std::getenv("TURRETDECK_BENCH_TIMES")) {
        if (FILE* out = std::fopen(path, "w")) {
            for (const auto& [name, seconds] : reporter.times)
                std::fprintf(out, "%s\t%.9g\n", name.c_str(), seconds);
            std::fclose(out);
        }
    }
    if (reporter.misses.empty()) {
        std::printf("bench: %d budgets checked, all met\n", reporter.checked);
        return 0;
    }
    std::fprintf(stderr, "bench: %zu of %d budgets missed:\n", reporter.misses.size(), reporter.checked);
    for (const std::string& miss : reporter.misses) std::fprintf(stderr, "  %s\n", miss.c_str());
    return 1;
}
