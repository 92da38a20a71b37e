// The per-frame cost of waiting work: 1,000 routines parked on waits (half on NextFrame,
// resumed every frame; half on WaitForSeconds, mostly just checked) and 2,000 endless tweens
// on transforms, through whole frames of a headless host. The figure is the frame's time
// divided by the 3,000 items, so the frame's fixed costs are counted in.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocCounter.h"
#include "platform/HeadlessHost.h"
#include "platform/Tween.h"
#include "platform/TweenManager.h"

namespace {

constexpr int kRoutines = 1000;
constexpr int kTweens = 2000;

struct Waiter : engine::Behaviour {
    uint64_t wakes = 0;
    engine::Routine EveryFrame() {
        for (;;) {
            ++wakes;
            co_await engine::NextFrame{};
        }
    }
    engine::Routine EverySeconds(float seconds) {
        for (;;) {
            ++wakes;
            co_await engine::WaitForSeconds{seconds};
        }
    }
};

engine::Routine SchedulerLoop(uint64_t& wakes, float seconds) {
    for (;;) {
        ++wakes;
        if (seconds > 0) {
            co_await engine::WaitForSeconds{seconds};
        } else {
            co_await engine::NextFrame{};
        }
    }
}

void BM_WaitingRoutinesAndTweens_1000routines_2000tweens_budget50ns_per_item(benchmark::State& state) {
    using namespace engine;
    HeadlessHost host;
    uint64_t schedulerWakes = 0;
    // Half the routines are owned by behaviours, half by the scheduler; each owner kind has
    // both waits.
    for (int i = 0; i < kRoutines / 2; ++i) {
        Waiter* waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
        if (i % 2 == 0) {
            waiter->StartRoutine(waiter->EveryFrame());
            Scheduler::Run(SchedulerLoop(schedulerWakes, 0));
        } else {
            const float seconds = 0.25f + 0.001f * static_cast<float>(i);
            waiter->StartRoutine(waiter->EverySeconds(seconds));
            Scheduler::Run(SchedulerLoop(schedulerWakes, seconds));
        }
    }
    const Ease eases[] = {Ease::Linear, Ease::InOutQuad, Ease::OutBack, Ease::OutBounce};
    TweenManager::Current().Reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = GameObject::Create("Tweened")->transform();
        const float duration = 0.5f + 0.01f * static_cast<float>(i % 50);
        Tween tween = i % 2 == 0 ? Tweens::LocalMoveX(t, 5, duration) : Tweens::Scale(t, 2, duration);
        tween.SetEase(eases[i % 4]).SetLoops(-1, i % 3 == 0 ? LoopType::Yoyo : LoopType::Restart);
    }
    host.Step(3);  // warm-up: every list at its steady size

    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) host.Step();
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    if (Scheduler::Current().RunningCount() != kRoutines || TweenManager::Current().ActiveCount() != kTweens)
        state.SkipWithError("routines or tweens ended during the run");
    benchmark::DoNotOptimize(schedulerWakes);
    // Seconds per item per frame (shown with an SI prefix: 20n = 20 ns).
    state.counters["per_item"] = benchmark::Counter(
        kRoutines + kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame_budget0"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * (kRoutines + kTweens));
}
BENCHMARK(BM_WaitingRoutinesAndTweens_1000routines_2000tweens_budget50ns_per_item);

}  // namespace
