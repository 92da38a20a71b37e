/*
 * Collects benchmark functions in one shared registry during static initialisation, then times
 * them one after another and hands each finished run to a reporter. The BENCHMARK macro makes the
 * entry, and settings are chained on the pointer it returns. RunSpecifiedBenchmarks expands an
 * entry into one run per argument set, filters by the full name and calls the function with a
 * fresh State for each try. The State's iterator drives the clock, and its counters are copied
 * into the Run and finished there. Initialize has to come before the runner, which reads the
 * filter it stores.
 */
#pragma once
// The part of Google Benchmark's interface that bench/ uses, for the wasm build of the
// benchmarks (Debian ships Google Benchmark for the host only). Same names, same meaning:
// a benchmark runs a fixed number of iterations when it asks for one, else doubles them
// until a run lasts half a second; counters are finished as Google Benchmark finishes them
// (rates per second, inverted rates); --benchmark_filter=REGEX selects by name. The
// native build uses the real library; bench/BenchMain.cpp reports for both.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

// ConsoleReporter indexes its unit labels by these values, so the order here and there must stay
// the same.
enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

inline double TimeUnitSeconds(TimeUnit unit) {
    switch (unit) {
        case kNanosecond:
            return 1e-9;
        case kMicrosecond:
            return 1e-6;
        case kMillisecond:
            return 1e-3;
        case kSecond:
            return 1.0;
    }
    // Reached only for a value outside the enumerators; it keeps the function from running off its
    // end without a result.
    return 1e-9;
}

class Counter {
public:
    // The flags are bits that FinishCounters tests one by one. The unsigned underlying type is
    // needed for kInvert, which takes the top bit.
    enum Flags : uint32_t {
        kDefaults = 0,
        kIsRate = 1u << 0,
        kAvgThreads = 1u << 1,
        kAvgIterations = 1u << 3,
        kIsIterationInvariant = 1u << 2,
        kIsIterationInvariantRate = kIsRate | kIsIterationInvariant,
        kInvert = 1u << 31,
    };
    // Implicit, so a plain number can be assigned to an entry of State::counters; the flags are a
    // bare uint32_t because that is what combining two Flags with | gives.
    Counter(double v = 0., uint32_t f = kDefaults) : value(v), flags(f) {}  // NOLINT: as the library's
    operator double const&() const { return value; }
    operator double&() { return value; }
    double value;
    uint32_t flags;
};
inline constexpr uint32_t operator|(Counter::Flags a, Counter::Flags b) {
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b);
}

template <class T>
inline void DoNotOptimize(T const& value) {
    // The empty assembly claims to read the value and to touch memory, so the compiler has to
    // compute the value and complete pending writes even though no instruction is emitted.
    asm volatile("" : : "r,m"(value) : "memory");
}
template <class T>
inline void DoNotOptimize(T& value) {
    // For a modifiable value the operand is both input and output, so the compiler must also
    // assume that it has changed.
    asm volatile("" : "+r,m"(value) : : "memory");
}

class State {
public:
    State(int64_t maxIterations, std::vector<int64_t> args, bool manualTime)
        : max_(maxIterations), args_(std::move(args)), manual_(manualTime) {}

    // What `for (auto _ : state)` holds; marked so that the unused loop variable draws no warning.
    struct __attribute__((unused)) Value {};
    // Counts down from the planned iterations. The comparison ignores its right-hand side and
    // looks only at left, and the one that ends the loop also stops the clock, so code after the
    // loop is not timed.
    struct Iterator {
        State* state;
        int64_t left;
        bool operator!=(const Iterator&) const {
            if (left > 0) return true;
            state->Finish();
            return false;
        }
        void operator++() { --left; }
        Value operator*() const { return {}; }
    };
    // The clock starts here, after the body's setup, so whatever runs before the loop is left out
    // of the time.
    Iterator begin() {
        Start();
        return {this, max_};
    }
    Iterator end() { return {this, 0}; }

    // Adds the span since the last start to the total; running_ makes a second pause a no-op.
    // Started at 10.0, paused at 10.2, resumed at 10.5 and finished at 10.9 gives 0.2 + 0.4 = 0.6
    // s.
    void PauseTiming() {
        if (!running_) return;
        elapsed_ += Now() - started_;
        running_ = false;
    }
    void ResumeTiming() {
        if (running_) return;
        started_ = Now();
        running_ = true;
    }
    // Adds up over the iterations. The sum counts only for a benchmark set to manual time, where
    // Seconds() returns it in place of the clock's total.
    void SetIterationTime(double seconds) { manualSeconds_ += seconds; }
    void SetItemsProcessed(int64_t items) { items_ = items; }
    // Records the failure for the runner, which reads it once the body has returned, then stops
    // trying larger counts and reports the run as an error. A null message is stored as empty
    // text.
    void SkipWithError(const char* message) {
        error_ = true;
        errorMessage_ = message ? message : "";
    }
    // The planned count, not the progress so far, so it has the same value before, during and
    // after the loop.
    int64_t iterations() const { return max_; }
    // An index past the given arguments yields 0 instead of reading out of bounds.
    int64_t range(std::size_t i = 0) const { return i < args_.size() ? args_[i] : 0; }
    bool error_occurred() const { return error_; }

    std::map<std::string, Counter> counters;

    // For the runner.
    double Seconds() const { return manual_ ? manualSeconds_ : elapsed_; }
    int64_t items() const { return items_; }
    const std::string& errorMessage() const { return errorMessage_; }

private:
    // The steady clock never goes backwards, so a measured span cannot come out negative when the
    // system time is adjusted.
    static double Now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Start() {
        elapsed_ = 0;
        started_ = Now();
        running_ = true;
    }
    void Finish() { PauseTiming(); }

    int64_t max_;
    std::vector<int64_t> args_;
    bool manual_;
    bool running_ = false;
    double started_ = 0, elapsed_ = 0, manualSeconds_ = 0;
    int64_t items_ = 0;
    bool error_ = false;
    std::string errorMessage_;
};

namespace internal {

// Settings of one registered function. Each setter returns this, so calls can be chained behind
// BENCHMARK(fn).
class Benchmark {
public:
    Benchmark(std::string name, void (*fn)(State&)) : name_(std::move(name)), fn_(fn) {}
    Benchmark* Unit(TimeUnit unit) {
        unit_ = unit;
        return this;
    }
    Benchmark* Iterations(int64_t n) {
        iterations_ = n;
        return this;
    }
    // Each call adds a separate run: Arg(8)->Arg(64) runs twice, while Args({8, 64}) runs once
    // with range(0) = 8 and range(1) = 64.
    Benchmark* Arg(int64_t x) {
        args_.push_back({x});
        return this;
    }
    Benchmark* Args(std::initializer_list<int64_t> xs) {
        args_.emplace_back(xs);
        return this;
    }
    Benchmark* ArgNames(std::initializer_list<std::string> names) {
        argNames_ = names;
        return this;
    }
    Benchmark* Name(const std::string& name) {
        name_ = name;
        return this;
    }
    Benchmark* UseManualTime() {
        manual_ = true;
        return this;
    }

    std::string name_;
    void (*fn_)(State&);
    TimeUnit unit_ = kNanosecond;
    // 0 means that the runner picks the count itself.
    int64_t iterations_ = 0;
    std::vector<std::vector<int64_t>> args_;
    std::vector<std::string> argNames_;
    bool manual_ = false;
};

// A local static is built on first use, so entries can be registered from the static initialisers
// of several source files in whatever order those run. The unique_ptr keeps each Benchmark at its
// address when the vector grows, which the pointers handed out by Register depend on.
inline std::vector<std::unique_ptr<Benchmark>>& Registry() {
    static std::vector<std::unique_ptr<Benchmark>> list;
    return list;
}

inline Benchmark* Register(const char* name, void (*fn)(State&)) {
    Registry().push_back(std::make_unique<Benchmark>(name, fn));
    return Registry().back().get();
}

inline std::string& Filter() {
    static std::string filter;
    return filter;
}

}  // namespace internal

// What a reporter is given: one run of one benchmark (with one set of arguments).
class BenchmarkReporter {
public:
    struct Run {
        enum RunType { RT_Iteration, RT_Aggregate };
        RunType run_type = RT_Iteration;
        std::string name;
        bool error_occurred = false;
        std::string error_message;
        int64_t iterations = 0;
        double real_accumulated_time = 0;  // seconds
        TimeUnit time_unit = kNanosecond;
        std::map<std::string, Counter> counters;
        const std::string& benchmark_name() const { return name; }
        // In time_unit per iteration, as the library's.
        double GetAdjustedRealTime() const {
            // Half a second over 1,000 iterations in microseconds is 0.5 / 1000 / 1e-6 = 500; a
            // run without iterations gives 0 instead of dividing by zero.
            return iterations
                       ? real_accumulated_time / static_cast<double>(iterations) / TimeUnitSeconds(time_unit)
                       : 0.;
        }
    };
    virtual ~BenchmarkReporter() = default;
    virtual void ReportRuns(const std::vector<Run>& reports) = 0;
};

class ConsoleReporter : public BenchmarkReporter {
public:
    enum OutputOptions { OO_None = 0, OO_Color = 1, OO_Tabular = 2, OO_ColorTabular = 3, OO_Defaults = 3 };
    explicit ConsoleReporter(OutputOptions = OO_Defaults) {}
    void ReportRuns(const std::vector<Run>& reports) override {
        static const char* const kUnits[] = {"ns", "us", "ms", "s"};
        for (const Run& run : reports) {
            if (run.error_occurred) {
                std::printf("%-70s ERROR OCCURRED: '%s'\n", run.name.c_str(), run.error_message.c_str());
                continue;
            }
            std::printf("%-70s %12.4g %s %10lld", run.name.c_str(), run.GetAdjustedRealTime(),
                        kUnits[run.time_unit], static_cast<long long>(run.iterations));
            for (const auto& [name, counter] : run.counters)
                std::printf("  %s=%g", name.c_str(), counter.value);
            std::printf("\n");
        }
        std::fflush(stdout);
    }
};

// Takes the filter flags out of argv and closes the gaps, lowering argc to match, so that what
// remains can be checked by ReportUnrecognizedArguments. If the flag is repeated, the last one
// wins.
inline void Initialize(int* argc, char** argv) {
    int out = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* prefix = "--benchmark_filter=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
            internal::Filter() = argv[i] + std::strlen(prefix);
        } else {
            argv[out++] = argv[i];
        }
    }
    *argc = out;
}

inline bool ReportUnrecognizedArguments(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        std::fprintf(stderr, "%s: error: unrecognized command-line flag: %s\n", argv[0], argv[i]);
    return argc > 1;
}

inline void Shutdown() {}

// The order matters: scale to the whole run, divide by time, then invert. A value of 10,000 with
// kIsIterationInvariantRate and kInvert, over 1,000 iterations in 0.05 s, becomes 1e7, then 2e8
// per second, then 5e-9 seconds per item. Zero stays zero when inverted.
inline void FinishCounters(std::map<std::string, Counter>& counters, int64_t iterations, double seconds) {
    for (auto& [name, c] : counters) {
        if (c.flags & Counter::kIsIterationInvariant) c.value *= static_cast<double>(iterations);
        if (c.flags & Counter::kAvgIterations) c.value /= static_cast<double>(iterations);
        if (c.flags & Counter::kIsRate) c.value /= seconds;
        if (c.flags & Counter::kInvert) c.value = c.value != 0. ? 1. / c.value : 0.;
    }
}

inline size_t RunSpecifiedBenchmarks(BenchmarkReporter* reporter) {
    const std::regex filter(internal::Filter().empty() ? std::string(".") : internal::Filter());
    size_t ran = 0;
    for (const auto& b : internal::Registry()) {
        std::vector<std::vector<int64_t>> sets = b->args_;
        // One empty set makes a benchmark without arguments run once.
        if (sets.empty()) sets.push_back({});
        for (const std::vector<int64_t>& args : sets) {
            std::string name = b->name_;
            // The name grows by its arguments and settings before it is filtered, so a filter can
            // pick a single set: argument 8 named n gives "/n:8", unnamed it gives "/8".
            for (size_t i = 0; i < args.size(); ++i) {
                name += "/";
                if (i < b->argNames_.size()) name += b->argNames_[i] + ":";
                name += std::to_string(args[i]);
            }
            if (b->iterations_ > 0) name += "/iterations:" + std::to_string(b->iterations_);
            if (b->manual_) name += "/manual_time";
            if (!std::regex_search(name, filter)) continue;
            BenchmarkReporter::Run run;
            run.name = name;
            run.time_unit = b->unit_;
            int64_t n = b->iterations_ > 0 ? b->iterations_ : 1;
            for (;;) {
                // Every try calls the whole function again, setup included, with a new State, so
                // only the counters of the last try are reported.
                State state(n, args, b->manual_);
                b->fn_(state);
                const double seconds = state.Seconds();
                if (state.error_occurred() || b->iterations_ > 0 || seconds >= 0.5 ||
                    n >= (int64_t(1) << 30)) {
                    run.error_occurred = state.error_occurred();
                    run.error_message = state.errorMessage();
                    run.iterations = n;
                    run.real_accumulated_time = seconds;
                    run.counters = state.counters;
                    if (state.items() > 0)
                        run.counters["items_per_second"] =
                            Counter(static_cast<double>(state.items()), Counter::kIsRate);
                    // Runs after items_per_second is added, so that counter is divided by the time
                    // too. The floor of 1e-9 s avoids a division by zero.
                    FinishCounters(run.counters, n, seconds > 0 ? seconds : 1e-9);
                    break;
                }
                // Aim for half a second, as the library does, growing at most tenfold a try.
                const double aim =
                    seconds > 0 ? 0.55 / seconds * static_cast<double>(n) : static_cast<double>(n) * 10;
                // At 1 ms an iteration, n goes 1, 10, 100, then 550, where the aim falls below the
                // tenfold cap. The n + 1 ensures progress: one iteration of 0.45 s aims at 1.2,
                // which truncates to 1, so the next try uses 2.
                n = std::max<int64_t>(n + 1, std::min<int64_t>(n * 10, static_cast<int64_t>(aim)));
            }
            reporter->ReportRuns({run});
            ++ran;
        }
    }
    return ran;
}

}  // namespace benchmark

// Two steps are needed: the outer macro expands __LINE__ to its number before the inner one pastes
// it. Pasted directly, the name would contain the text __LINE__.
#define BENCHMARK_PRIVATE_CONCAT2(a, b) a##b
#define BENCHMARK_PRIVATE_CONCAT(a, b) BENCHMARK_PRIVATE_CONCAT2(a, b)
// Ends without a semicolon so that settings can follow, as in BENCHMARK(fn)->Arg(8). The line
// number keeps the variables of one file apart, and static keeps those of different files apart.
#define BENCHMARK(fn)                                                                   \
    [[maybe_unused]] static ::benchmark::internal::Benchmark* BENCHMARK_PRIVATE_CONCAT( \
        benchmark_registered_, __LINE__) = ::benchmark::internal::Register(#fn, fn)
