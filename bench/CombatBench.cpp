// The busiest fight of the combat code: the shipped tank with all nine weapons against a
// crowd of 100, 300 or 1,000 enemies, all inside the tank's range, that fire back, every
// pool in use. Nobody dies (hit points are topped up out of reach), so every measured frame
// is the same steady fight. Budgets: 0.1 ms of game logic per frame for 100 enemies, 150 us
// for 300 and 600 us for 1,000, and no heap allocation per frame after warm-up at any size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/CacheCollidingGameObjects.h"

#include "AllocCounter.h"
#include "combat/AmmunitionManager.h"
#include "combat/BaseWeaponModel.h"
#include "combat/PlayerWeapons.h"
#include "content/GameContent.h"
#include "content/Templates.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "economy/MoneyManager.h"
#include "fx/EffectsManager.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "units/EnemySoldierController.h"
#include "units/SoldierController.h"

namespace {

using engine::GameObject;

void CombatFrame(benchmark::State& state, int count) {
    engine::LogCapture quiet;  // managers of the menu are absent here, and say so
    engine::HeadlessHost host;
    const GameContent& content = GameContent::Get();
    Layers::ConfigureCollisions();
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<DataManager>();
    managers->AddComponent<MoneyManager>();
    managers->AddComponent<MatchStats>();
    auto* game = managers->AddComponent<GameManager>();
    Templates::FillAmmunition(*GameObject::Create("AmmunitionManager")->AddComponent<AmmunitionManager>(),
                              content);
    Templates::RegisterEffects(*GameObject::Create("EffectsManager")->AddComponent<EffectsManager>());

    GameObject* tank = host.world().Instantiate(Templates::Tank(content));
    game->player = tank;
    auto* weapons = tank->GetComponent<PlayerWeapons>();
    for (int k = 0; k <= 8; ++k) {
        GameObject* weapon = host.world().Instantiate(
            Templates::Weapon(*content.Weapon(static_cast<SoldierType>(k))), tank->transform()->Find("Deck"));
        weapon->transform()->SetLocalPosition(
            {static_cast<float>(k % 3) - 1.f, 0.f, static_cast<float>(k / 3) - 1.f});
        weapons->AddWeapon(weapon->GetComponent<BaseWeaponModel>());
    }
    // A crowd as a level's waves bring it: mostly foot soldiers, a few tanks, two bosses.
    std::vector<SoldierType> crowd;
    const std::pair<SoldierType, int> mix[] = {
        {SoldierType::EnemySoldier, 50},    {SoldierType::EnemyTovin, 20}, {SoldierType::EnemyTovinBig, 10},
        {SoldierType::EnemyTovinBlack, 10}, {SoldierType::EnemyTank, 8},   {SoldierType::EnemyBossTank, 2}};
    for (const auto& [kind, count] : mix) crowd.insert(crowd.end(), count, kind);
    // They arrive ten at a time, as waves do, so their volleys are not all in step, in rows
    // of 10 or 20 between 3 and 11 m ahead: every one inside the tank's range of 14 m.
    std::vector<EnemySoldierController*> enemies;
    const int columns = count <= 100 ? 10 : 20;
    const int rows = (count + columns - 1) / columns;
    const float width = columns == 10 ? 9.f : 12.f;
    for (int i = 0; i < count; ++i) {
        const SoldierType kind = crowd[static_cast<std::size_t>((i * 37) % 100)];
        const float x = (static_cast<float>(i % columns) / static_cast<float>(columns - 1) - 0.5f) * width;
        const float z = 3.f + 8.f * static_cast<float>(i / columns) / static_cast<float>(std::max(rows - 1, 1));
        GameObject* enemy = host.world().Instantiate(Templates::Enemy(*content.Enemy(kind)), engine::Vector3{x, 0.f, z},
                                                     engine::Quat::Euler(0.f, 180.f, 0.f));
        enemies.push_back(enemy->GetComponent<EnemySoldierController>());
        if (i % 10 == 9) host.Step(10);
    }
    // Pools fill one projectile per frame, all kinds at once.
    int largestPool = 0;
    for (const AmmunitionContent& ammo : content.ammunition) largestPool = std::max(largestPool, ammo.initialSpawnAmount);
    host.Step(largestPool + 2);
    game->StartGame();
    auto* soldier = tank->GetComponent<SoldierController>();
    const auto topUp = [&] {
        soldier->SetHealth(100000000);
        for (auto* enemy : enemies)
            if (enemy->CurrentHP() < 1000000) enemy->SetHealth(100000000);
    };
    topUp();
    // Warm-up: every pool drawn, every effect copy made, every list at its steady size. The
    // pools let as many flights overlap as the weapons can fire, so the routine frames in use
    // take a while to reach their peak.
    for (int i = 0; i < 3600; ++i) host.Step();

    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        topUp();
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
    // The whole crowd is in the tank's range cache (the guns aim at all of it).
    const int inRange = weapons->enemyScanner ? weapons->enemyScanner->ObjectAmountWithinRange() : 0;
    state.counters["in_range"] = inRange;
    if (inRange != count)
        state.SkipWithError(("only " + std::to_string(inRange) + " of the crowd in the tank's range").c_str());
}

void BM_CombatFrame_100Enemies_9Weapons_budget100us(benchmark::State& state) { CombatFrame(state, 100); }
void BM_CombatFrame_300Enemies_9Weapons_budget150us(benchmark::State& state) { CombatFrame(state, 300); }
void BM_CombatFrame_1000Enemies_9Weapons_budget600us(benchmark::State& state) { CombatFrame(state, 1000); }
BENCHMARK(BM_CombatFrame_100Enemies_9Weapons_budget100us)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_CombatFrame_300Enemies_9Weapons_budget150us)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_CombatFrame_1000Enemies_9Weapons_budget600us)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
