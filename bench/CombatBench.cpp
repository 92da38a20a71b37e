// The busiest fight of the combat code: the shipped tank with all nine weapons against a
// crowd of 100 to 10,000 enemies, all inside the tank's range, that fire back, every pool in
// use. Nobody dies (hit points are topped up out of reach), so every measured frame is the
// same steady fight. Budgets: 100 us of game logic per frame for 100 enemies, 150 us for
// 1,000 and 1.5 ms for 10,000 (linear: 150 ns an enemy), and no heap allocation per frame
// after warm-up at any size. per_enemy (the time per enemy) shows how the cost grows with the crowd.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "app/CrowdFight.h"
#include "combat/CacheCollidingGameObjects.h"
#include "combat/PlayerWeapons.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"

namespace {

void CombatFrame(benchmark::State& state, int count) {
    engine::LogCapture quiet;  // managers of the menu are absent here, and say so
    engine::HeadlessHost host;
    CrowdFight fight(host.world());
    // They arrive ten at a time, as waves do, so their volleys are not all in step, in rows
    // of 10 or 20 between 3 and 11 m ahead: every one inside the tank's range of 14 m.
    const int columns = count <= 100 ? 10 : 20;
    // (Past 1,000 they stand closer; the layers keep enemies from meeting each other.)
    const int rows = (count + columns - 1) / columns;
    const float width = columns == 10 ? 9.f : 12.f;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % columns) / static_cast<float>(columns - 1) - 0.5f) * width;
        const float z =
            3.f + 8.f * static_cast<float>(i / columns) / static_cast<float>(std::max(rows - 1, 1));
        fight.AddEnemy(i, engine::Vector3{x, 0.f, z});
        if (i % 10 == 9) host.Step(10);
    }
    host.Step(CrowdFight::PoolFillFrames());
    fight.Start();
    // Warm-up: every pool drawn, every effect copy made, every list at its steady size. The
    // pools let as many flights overlap as the weapons can fire, so the routine frames in use
    // take a while to reach their peak.
    for (int i = 0; i < 3600; ++i) host.Step();

    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fight.TopUp();
        const uint64_t before = bench::AllocationCount();
        state.ResumeTiming();
        bench::TraceAllocations(true);
        host.Step();
        bench::TraceAllocations(false);
        state.PauseTiming();
        allocations += bench::AllocationCount() - before;
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame_budget0"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["per_enemy"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The whole crowd is in the tank's range cache (the guns aim at all of it).
    PlayerWeapons* weapons = fight.weapons();
    const int inRange = weapons->enemyScanner ? weapons->enemyScanner->ObjectAmountWithinRange() : 0;
    state.counters["in_range"] = inRange;
    if (inRange != count)
        state.SkipWithError(
            ("only " + std::to_string(inRange) + " of the crowd in the tank's range").c_str());
}

void BM_CombatFrame_100Enemies_9Weapons_budget100us(benchmark::State& state) { CombatFrame(state, 100); }
void BM_CombatFrame_300Enemies_9Weapons_budget150us(benchmark::State& state) { CombatFrame(state, 300); }
void BM_CombatFrame_1000Enemies_9Weapons_budget150us(benchmark::State& state) { CombatFrame(state, 1000); }
void BM_CombatFrame_3000Enemies_9Weapons_budget450us(benchmark::State& state) { CombatFrame(state, 3000); }
void BM_CombatFrame_10000Enemies_9Weapons_budget1500us(benchmark::State& state) { CombatFrame(state, 10000); }
BENCHMARK(BM_CombatFrame_100Enemies_9Weapons_budget100us)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_CombatFrame_300Enemies_9Weapons_budget150us)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_CombatFrame_1000Enemies_9Weapons_budget150us)->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_CombatFrame_3000Enemies_9Weapons_budget450us)->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_CombatFrame_10000Enemies_9Weapons_budget1500us)->Unit(benchmark::kMicrosecond)->Iterations(100);

}  // namespace
