// Sound cues in steady combat: every frame a shot, a hit and a coin are asked for on the
// fixed set of eight sources, far more than can sound at once, so most are dropped while
// earlier ones end and free their sources. After the warm-up nothing allocates, neither a
// played cue (its routine frame is pooled) nor a dropped one; the run fails if a frame does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "AllocCounter.h"
#include "combat/BaseWeaponModel.h"
#include "fx/HapticsManager.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/HeadlessHost.h"
#include "platform/MemoryPrefs.h"
#include "platform/NullHaptics.h"
#include "platform/ScopedServices.h"
#include "ui/SettingsPanelController.h"

namespace {

void BM_SoundCues_3perFrame_8sources_allocs0(benchmark::State& state) {
    using namespace engine;
    MemoryPrefs prefs;
    NullHaptics haptics;
    ScopedServices services(ServiceSet{&prefs, nullptr, &haptics, nullptr});
    HeadlessHost host;
    HapticsManager::ResetStaticsForTests();
    SettingsPanelController::ResetStaticsForTests();

    GameObject* settingsObject = GameObject::Create("Settings");
    settingsObject->SetActive(false);
    auto* settings = settingsObject->AddComponent<SettingsPanelController>();
    for (SettingType type : {SettingType::SFX, SettingType::Music, SettingType::Vibration}) {
        auto model = std::make_shared<SettingModel>();
        model->settingType = type;
        settings->settingModels.push_back(model);
    }
    settingsObject->SetActive(true);

    GameObject* root = GameObject::Create("HapticsManager");
    auto* manager = root->AddComponent<HapticsManager>();
    for (int i = 0; i < kHapticTypeCount; ++i)
        manager->sFXModels.push_back(
            {static_cast<HapticType>(i),
             AudioClip::Register("bench_cue_" + std::to_string(i), 0.1f + 0.02f * i)});
    for (int i = 0; i < 8; ++i)
        GameObject::Create("SFX", root->transform())->AddComponent<AudioSource>()->SetPlayOnAwake(false);
    host.Step();

    int frame = 0;
    auto cueAll = [&] {
        HapticsManager::Cue(ShotCue(static_cast<SoldierType>(frame % 9)), false);
        HapticsManager::Cue(HapticType::Hit, false);
        HapticsManager::Cue(HapticType::MoneyCollect, false);
        host.Step();
        ++frame;
    };
    for (int i = 0; i < 600; ++i) cueAll();  // warm-up: 10 s of the stream

    const uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) cueAll();
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    state.counters["allocs_per_frame_budget0"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    if (allocations != 0) state.SkipWithError("sound cues allocated after the warm-up");
    HapticsManager::ResetStaticsForTests();
    SettingsPanelController::ResetStaticsForTests();
}
BENCHMARK(BM_SoundCues_3perFrame_8sources_allocs0);

}  // namespace
