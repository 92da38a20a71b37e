// Soldiers in steady fighting: 100 enemies drive with their movers while a stream of hits
// lands on them (hit points written, subscribers told, health bar and its number updated, a
// damage number requested). After the warm-up a frame allocates nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "AllocCounter.h"
#include "combat/CacheCollidingGameObjects.h"
#include "combat/Move.h"
#include "core/GameManager.h"
#include "fx/EffectsManager.h"
#include "platform/Animator.h"
#include "platform/CapsuleCollider.h"
#include "platform/HeadlessHost.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "ui/AnimatedTextEffectController.h"
#include "units/EnemySoldierController.h"
#include "units/HealthBarController.h"

namespace {

// 100 enemies at 10 hits a frame means each enemy is hit once every ten frames.
constexpr int kEnemies = 100;
constexpr int kHitsPerFrame = 10;

// Setup and warm-up run before the timed loop. Both warm-up and measurement go through the same
// frame lambda, so the counted frames do the work the warm-up has already settled.
void BM_SoldierHitsAndMovers_100enemies_allocs0(benchmark::State& state) {
    using namespace engine;
    MemoryPrefs prefs;
    MemoryFileStore files;
    RecordingAnalytics analytics;
    // Holds pointers to the locals above, so it must be declared after them: locals die in reverse
    // order, the host first, then this scope, then the services.
    ScopedServices services(ServiceSet{&prefs, &files, nullptr, &analytics});
    Log::SetSink(nullptr);
    HeadlessHost host;
    // These statics outlive the function, so they are reset here and again at the end to keep runs
    // in one process apart.
    EffectsManager::ResetStaticsForTests();
    GameManager::ResetStaticsForTests();

    GameObject* effectsObject = GameObject::Create("EffectsManager");
    // Inactive until the effect is registered, so whatever activation starts already finds
    // DamageText.
    effectsObject->SetActive(false);
    auto* effects = effectsObject->AddComponent<EffectsManager>();
    effects->RegisterEffect(EffectType::DamageText,
                            Template{"FloatingText", [](GameObject& root) {
                                         root.AddComponent<Text>();
                                         root.AddComponent<AnimatedTextEffectController>();
                                     }});
    effectsObject->SetActive(true);
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();

    std::vector<EnemySoldierController*> enemies;
    for (int i = 0; i < kEnemies; ++i) {
        GameObject* go = GameObject::Create("Enemy");
        // A ten by ten grid with one unit between neighbours: enemy 37 stands at x 7, z 3.
        go->transform()->SetPosition(Vector3(static_cast<float>(i % 10), 0.f, static_cast<float>(i / 10)));
        go->AddComponent<CapsuleCollider>();
        auto* enemy = go->AddComponent<EnemySoldierController>();
        GameObject* model = GameObject::Create("Model", go->transform());
        model->AddComponent<Animator>();
        SoldierTierLevelModel tier;
        tier.obj = model;
        enemy->soldierTierLevelModels.push_back(tier);
        GameObject* barObject = GameObject::Create("HealthBar", go->transform());
        auto* bar = barObject->AddComponent<HealthBarController>();
        bar->healthBar = GameObject::Create("Slider", barObject->transform())->AddComponent<Slider>();
        bar->healthTMP = GameObject::Create("Health", barObject->transform())->AddComponent<Text>();
        enemy->healthBarController = bar;
        SoldierModel soldierModel;
        // Large enough that hits of 3 points do not wear an enemy down during a run, yet within a
        // 32-bit int. A death would change the work done per frame.
        soldierModel.baseHealth = 2000000000;
        enemy->InitSoldier(std::make_shared<BaseWeaponModelList>(), soldierModel, 1);
        auto* mover = go->AddComponent<Move>();
        mover->moveSpeed = 2.f;
        mover->isEnemy = true;
        // The same Animator that sits on the tier's model above.
        mover->animator = model->GetComponent<Animator>();
        mover->gameobjectScanner =
            GameObject::Create("Range", go->transform())->AddComponent<CacheCollidingGameObjects>();
        enemies.push_back(enemy);
    }
    host.Step();
    game->StartGame();

    int next = 0;
    auto frame = [&] {
        for (int h = 0; h < kHitsPerFrame; ++h) {
            enemies[static_cast<size_t>(next)]->DoDamage(3, Vec3::forward, enemies[0], 1);
            // The target carries over between frames: the first frame hits 0 to 9, the next 10 to
            // 19. The 600 warm-up frames make 6,000 hits, 60 full rounds, so counting starts at
            // enemy 0 again.
            next = (next + 1) % kEnemies;
        }
        host.Step();
    };
    for (int i = 0; i < 600; ++i) frame();  // warm-up: the effect pool grows to the stream's overlap

    // Read only after the warm-up, or the allocations of setup and pool growth would count.
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) frame();
    const uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocs_per_frame_budget0"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    // Tests the raw total, since one allocation over 10,000 frames would show as a mere 0.0001 in
    // the average.
    if (allocations != 0) state.SkipWithError("a steady frame of fighting soldiers allocated");
    Log::SetSink(Log::StderrSink());
    EffectsManager::ResetStaticsForTests();
    GameManager::ResetStaticsForTests();
}
BENCHMARK(BM_SoldierHitsAndMovers_100enemies_allocs0);

}  // namespace
