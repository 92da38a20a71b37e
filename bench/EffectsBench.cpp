// Effects in steady combat: every frame a damage number, a coin number flying to the money
// counter and a burst are requested, and earlier ones finish and go back to the pool. After
// the warm-up (the pool has grown to the overlap the stream needs) a request allocates
// nothing; the run fails if a frame does.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocCounter.h"
#include "core/MonoSingleton.h"
#include "fx/EffectsManager.h"
#include "platform/HeadlessHost.h"
#include "platform/ParticleSystem.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "ui/AnimatedTextEffectController.h"

namespace {

struct FinishAfter : engine::Behaviour {
    void OnEnable() { StartRoutine(Finish()); }
    engine::Routine Finish() {
        co_await engine::WaitForSeconds{0.5f};
        gameObject()->SetActive(false);
    }
};

void BM_EffectRequests_3perFrame(benchmark::State& state) {
    using namespace engine;
    HeadlessHost host;
    EffectsManager::ResetStaticsForTests();
    GameObject* managerObject = GameObject::Create("EffectsManager");
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<EffectsManager>();
    const Template text{"FloatingText", [](GameObject& root) {
                            root.AddComponent<Text>();
                            root.AddComponent<AnimatedTextEffectController>()->animSpeed = 2;
                        }};
    manager->RegisterEffect(EffectType::DamageText, text);
    manager->RegisterEffect(EffectType::CoinsEarnedText, text);
    manager->RegisterEffect(EffectType::MergeEffect, Template{"Burst", [](GameObject& root) {
                                                                  root.AddComponent<ParticleSystem>();
                                                                  root.AddComponent<FinishAfter>();
                                                              }});
    managerObject->SetActive(true);
    Transform* counter = GameObject::Create("Counter")->transform();
    counter->SetPosition(Vector3(0, 5, 3));

    int frame = 0;
    auto requestAll = [&] {
        const Vector3 at(static_cast<float>(frame % 7), 0, static_cast<float>(frame % 11));
        EffectsManager* effects = EffectsManager::instance();
        effects->RequestEffect(EffectType::DamageText, at, Vec3::zero, nullptr, "-12", -1, nullptr);
        effects->RequestEffect(EffectType::CoinsEarnedText, at, Vec3::zero, nullptr, "+3", -1, counter);
        effects->RequestEffect(EffectType::MergeEffect, at, Vec3::zero, nullptr, {}, -1, nullptr);
        host.Step();
        ++frame;
    };
    for (int i = 0; i < 600; ++i) requestAll();  // warm-up: 10 s of the stream

    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) requestAll();
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    state.counters["allocs_per_frame_budget0"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (allocations != 0) state.SkipWithError("effect requests allocated after the warm-up");
    EffectsManager::ResetStaticsForTests();
}
BENCHMARK(BM_EffectRequests_3perFrame);

}  // namespace
