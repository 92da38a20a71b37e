// A whole level of the shipped content, headless, from PLAY to the finish flag: the tank of a
// new player who arranged the two tutorial batches (restored from the stored layout) on the
// first level, taking the first card and going on at each checkpoint chest. Reported: the real time of the
// run (budget 50 ms) and its busiest frame (budget 0.1 ms), with the heap allocations of that frame and of
// the frames that make no object.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "abilities/AbilitiesManager.h"
#include "abilities/AbilitiesPanelController.h"
#include "abilities/AbilityCard.h"
#include "board/SaveAndLoadTankAttachedWeapons.h"
#include "board/WeaponSpawner.h"
#include "board/WeaponUpgradeManager.h"
#include "combat/AmmunitionManager.h"
#include "content/GameContent.h"
#include "content/GameScenes.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "core/PrefKeys.h"
#include "core/SessionManager.h"
#include "economy/MoneyBunchManager.h"
#include "fx/EffectsManager.h"
#include "level/CameraController.h"
#include "level/WorldProgressBarManager.h"
#include "platform/Button.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MemoryFileStore.h"
#include "platform/MemoryPrefs.h"
#include "platform/NullHaptics.h"
#include "platform/Random.h"
#include "platform/RecordingAnalytics.h"
#include "platform/ScopedServices.h"
#include "platform/Services.h"
#include "ui/MenuManager.h"
#include "units/SoldierType.h"
#include "units/SoldiersManager.h"

namespace {

void ResetManagers() {
    SessionManager::ResetStaticsForTests();
    DataManager::ResetStaticsForTests();
    MoneyManager::ResetStaticsForTests();
    MatchStats::ResetStaticsForTests();
    GameManager::ResetStaticsForTests();
    AmmunitionManager::ResetStaticsForTests();
    EffectsManager::ResetStaticsForTests();
    MenuManager::ResetStaticsForTests();
    CameraController::ResetStaticsForTests();
    WeaponUpgradeManager::ResetStaticsForTests();
    SoldiersManager::ResetStaticsForTests();
    WeaponSpawner::ResetStaticsForTests();
    SaveAndLoadTankAttachedWeapons::ResetStaticsForTests();
    WorldProgressBarManager::ResetStaticsForTests();
    MoneyBunchManager::ResetStaticsForTests();
}

std::string Record(SoldierType type, int x, int y, int level) {
    return "{\"weaponType\":" + std::to_string(static_cast<int>(type)) +
           ",\"cellCoordinates\":{\"Item1\":" + std::to_string(x) + ",\"Item2\":" + std::to_string(y) +
           "},\"cellGroupSiblingIndex\":0,\"weaponLevel\":" + std::to_string(level) + "}";
}

struct LevelRun {
    double runSeconds = 0;
    double busiestFrameSeconds = 0;
    uint64_t busiestFrameAllocations = 0;
    uint64_t quietFrameAllocations = 0;  // in frames whose object count did not change
    int frames = 0;
    bool won = false;
    std::vector<double> frameSeconds;  // each frame of the run, in order
    std::vector<uint64_t> frameAllocations;
};

void PassCheckpoint(engine::HeadlessHost& host) {
    AbilitiesManager* abilities = AbilitiesManager::instance();
    engine::GameObject* panel = abilities ? abilities->selectingAbilityPanel.Get() : nullptr;
    if (panel && panel->activeInHierarchy())
        for (const AbilityCardModel& model :
             panel->GetComponent<AbilitiesPanelController>()->abilityCardModels)
            if (model.obj && model.obj->activeInHierarchy()) {
                model.abilityCard->button->onClick.Invoke();
                break;
            }
    engine::Button* play = MenuManager::instance()->startFromCheckpointBtn.Get();
    for (int i = 0; i < 10 * 60 && !(play->IsInteractable() && play->gameObject()->activeInHierarchy()); ++i)
        host.Step();
    MenuManager::instance()->PlayGame();
}

LevelRun PlayFirstLevel() {
    engine::MemoryPrefs prefs;
    engine::MemoryFileStore files;
    engine::RecordingAnalytics analytics;
    engine::ScopedServices services(engine::ServiceSet{&prefs, &files, nullptr, &analytics});
    // Past the tutorial's two batches, their pieces on the deck: the merged crossbow, the
    // cannon and the small rockets.
    prefs.SetInt(DataManager::KEY_FIRST_LAUNCH, 1);
    prefs.SetInt(WeaponSpawner::KEY_WEAPON_SPAWN_AMOUNT, 2);
    prefs.SetString(PrefKeys::KEY_ATTACHED_WEAPONS, "[" + Record(SoldierType::Arrow, 0, 1, 1) + "," +
                                                        Record(SoldierType::Cannon, 2, 1, 0) + "," +
                                                        Record(SoldierType::Rockets_1_small, 1, 1, 0) + "]");
    ResetManagers();
    engine::Random::InitState(1);  // every run plays the same frames
    LevelRun run;
    run.frameSeconds.reserve(60 * 240);
    run.frameAllocations.reserve(60 * 240);
    {
        engine::HeadlessHost host;
        host.world().SetBuildList(GameScenes::BuildList(GameContent::Get()));
        host.world().LoadSceneNow(GameScenes::kBootScene);
        for (int i = 0; i < 300 && host.world().activeScene().buildIndex() != GameScenes::kMainScene; ++i) {
            analytics.Poll();
            host.Step();
        }
        host.Step(60);
        GameManager* game = GameManager::instance();
        MenuManager::instance()->PlayGame();
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        for (int i = 0; i < 60 * 240; ++i) {
            // A checkpoint chest: the first card of the draft, then CONTINUE once the play
            // controls are back; the frames of the pause count as the run's.
            if (game->gameState() == GameState::Paused) PassCheckpoint(host);
            if (game->gameState() != GameState::Started) break;
            const int objects = host.world().objectCount();
            const uint64_t allocations = bench::AllocationCount();
            const auto before = Clock::now();
            bench::TraceAllocations(true);  // with TURRETDECK_TRACE_ALLOCATIONS set
            host.Step();
            bench::TraceAllocations(false);
            const double took = std::chrono::duration<double>(Clock::now() - before).count();
            const uint64_t made = bench::AllocationCount() - allocations;
            run.frameSeconds.push_back(took);
            run.frameAllocations.push_back(made);
            if (host.world().objectCount() == objects) run.quietFrameAllocations += made;
            ++run.frames;
        }
        run.runSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        run.won = game->gameState() == GameState::GameFinished;
    }
    ResetManagers();
    return run;
}

void BM_LevelFromPlayToFlag_budget50ms(benchmark::State& state) {
    engine::Log::SetSink(nullptr);
    GameContent::Get();
    // Each run plays the same frames: a frame's cost is the least it took over the runs, which
    // leaves out the moments a busy machine took the core away; the busiest frame is the
    // costliest of those.
    std::vector<double> least;
    LevelRun best;
    for (auto _ : state) {
        LevelRun run = PlayFirstLevel();
        if (!run.won) {
            state.SkipWithError("the tank did not reach the finish flag");
            break;
        }
        state.SetIterationTime(run.runSeconds);
        if (least.empty()) least = run.frameSeconds;
        for (size_t i = 0; i < least.size() && i < run.frameSeconds.size(); ++i)
            least[i] = std::min(least[i], run.frameSeconds[i]);
        best.quietFrameAllocations = std::max(best.quietFrameAllocations, run.quietFrameAllocations);
        best.frames = run.frames;
        best.frameAllocations = std::move(run.frameAllocations);
    }
    for (size_t i = 0; i < least.size(); ++i)
        if (least[i] > best.busiestFrameSeconds) {
            best.busiestFrameSeconds = least[i];
            best.busiestFrameAllocations = i < best.frameAllocations.size() ? best.frameAllocations[i] : 0;
        }
    state.counters["frames"] = best.frames;
    state.counters["busiestFrameUs_budget100"] = best.busiestFrameSeconds * 1e6;
    state.counters["busiestFrameAllocs"] = static_cast<double>(best.busiestFrameAllocations);
    // Allocations in frames that made no object: what remains is enemies starting the frame
    // after they were made, the chest's card draft and the effects' routines.
    state.counters["quietFrameAllocs"] = static_cast<double>(best.quietFrameAllocations);
    engine::Log::SetSink(engine::Log::StderrSink());
}
BENCHMARK(BM_LevelFromPlayToFlag_budget50ms)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
