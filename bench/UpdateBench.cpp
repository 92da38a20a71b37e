// The cost of the Update hook: a whole frame of a scene of 10,000 objects, each with one
// behaviour whose Update touches a member, divided by the component count. The frame's
// fixed costs are counted in, so the figure is an upper bound for the hook itself.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocCounter.h"
#include "platform/HeadlessHost.h"

namespace {

constexpr int kComponents = 10000;

struct Ticker : engine::Behaviour {
    uint64_t ticks = 0;
    void Update() { ++ticks; }
};

void BM_UpdateHook_10000Components_budget5ns_per_component(benchmark::State& state) {
    engine::HeadlessHost host;
    for (int i = 0; i < kComponents; ++i) engine::GameObject::Create("Ticker")->AddComponent<Ticker>();
    // Warm-up: Start calls, first Updates, every list grown to its steady size.
    host.Step(3);

    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) host.Step();
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    // Seconds per component per frame (shown with an SI prefix, e.g. 1.2n = 1.2 ns).
    state.counters["per_component"] = benchmark::Counter(
        kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // A steady frame must allocate nothing: budget 0.
    state.counters["allocs_per_frame_budget0"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_UpdateHook_10000Components_budget5ns_per_component);

}  // namespace
