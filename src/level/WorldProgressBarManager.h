#pragma once
// The level's progress: owns the stored level number (0-based, shown as "Level {n + 1}"),
// draws one numbered marker per checkpoint on the progress bar, colours a marker when its
// checkpoint is completed, and advances the level number when the level is finished.
#include "core/GameState.h"
#include "core/MonoSingleton.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Transform.h"
#include "platform/World.h"

class WorldProgressBarManager : public MonoSingleton<WorldProgressBarManager> {
public:
    static constexpr const char* kTypeName = "WorldProgressBarManager";
    static constexpr const char* kLevelTextFormat = "Level {0}";

    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<engine::Slider> slider;  // 0 to 1
    engine::Template stageBgPrefab;
    engine::Template stageFillPrefab;  // holds a text label and an image
    engine::Ref<engine::Transform> stageBgTransform;
    engine::Ref<engine::Transform> stageFillTransform;  // children: markers of checkpoints 1, 2, ...
    engine::Color completedCheckpointBgColor{0.3f, 0.85f, 0.3f, 1.f};
    engine::Ref<engine::Text> currentLevelText;
    int currentIdxOfCheckpoint = 0;

    // The stored "CurrentLevel": read from the store every time, written at once.
    static int CurrentLevel();
    static void SetCurrentLevel(int level);

    void Initialize(int subSectionsCount);
    void UpdateSliderValue(float value01);
    // Marks the next checkpoint complete. Past the last marker it does nothing at all.
    void CompleteCheckpoint();

    void Init() override;

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void OnDestroy();  // own destruction step: the registration is kept

private:
    void GameManager_OnGameStateChangedHandler(GameState state);

    engine::Subscription gameStateChanged_;
};
