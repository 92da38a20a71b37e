/*
 * Keeps the stored level number and the stage markers of the progress bar. Initialize creates the
 * markers, CompleteCheckpoint colours them one by one in child order, and a finished run raises
 * the level and zeroes the try and section counts. CurrentLevel is static and reads the
 * preferences, so the road can ask for it without an instance.
 */
#include "level/WorldProgressBarManager.h"

#include <string>

#include "core/GameManager.h"
#include "core/PrefKeys.h"
#include "core/StoredInt.h"
#include "core/TextResources.h"
#include "platform/GameObject.h"
#include "platform/IPrefs.h"
#include "platform/Image.h"
#include "platform/Services.h"

int WorldProgressBarManager::CurrentLevel() {
    // Clamped as the enemies' scaling reads it, so the text, the road and the enemies agree
    // and adding 1 cannot overflow.
    return ReadStoredInt(PrefKeys::KEY_CURRENT_LEVEL, 0, 0, kMaxStoredLevel);
}

void WorldProgressBarManager::SetCurrentLevel(int level) {
    engine::Services::Prefs().SetInt(PrefKeys::KEY_CURRENT_LEVEL, level);
}

void WorldProgressBarManager::Init() { persistOnSceneLoad = false; }

void WorldProgressBarManager::Start() {
    // Levels are stored from 0 and shown from 1, so a stored 0 reads "Level 1".
    if (engine::Text* text = currentLevelText.Get())
        text->SetText("Level " + std::to_string(CurrentLevel() + 1));
    gameStateChanged_ = GameManager::OnGameStateChanged.Subscribe(
        [this](GameState state) { GameManager_OnGameStateChangedHandler(state); });
}

void WorldProgressBarManager::OnDestroy() { gameStateChanged_.Reset(); }

void WorldProgressBarManager::GameManager_OnGameStateChangedHandler(GameState state) {
    if (state != GameState::GameFinished) return;
    engine::IPrefs& prefs = engine::Services::Prefs();
    // At the stored maximum this writes one more, which the clamp in CurrentLevel brings back down
    // on the next read.
    SetCurrentLevel(CurrentLevel() + 1);
    prefs.SetInt(TextResources::KEY_LEVEL_TRY_COUNT, 0);
    prefs.SetInt(TextResources::KEY_LEVEL_SECTION_FINISHED, 0);
}

void WorldProgressBarManager::Initialize(int subSectionsCount) {
    // A count of 0 or less adds nothing.
    for (int i = 1; i <= subSectionsCount; ++i) {
        engine::Instantiate(stageBgPrefab, stageBgTransform.Get());
        engine::GameObject* fill = engine::Instantiate(stageFillPrefab, stageFillTransform.Get());
        if (engine::Text* label = fill->GetComponentInChildren<engine::Text>(true))
            label->SetText(std::to_string(i));
    }
}

void WorldProgressBarManager::UpdateSliderValue(float value01) {
    if (engine::Slider* bar = slider.Get()) bar->SetValue(value01);
}

void WorldProgressBarManager::CompleteCheckpoint() {
    engine::Transform* markers = stageFillTransform.Get();
    // The index names the next marker to colour. With 3 markers a fourth call returns here,
    // leaving the stored section count alone too.
    if (!markers || currentIdxOfCheckpoint >= markers->childCount()) return;
    engine::Transform* marker = markers->GetChild(currentIdxOfCheckpoint);
    // Advanced before the image lookup, so a marker without an image still counts as completed.
    ++currentIdxOfCheckpoint;
    if (engine::Image* image = marker->gameObject()->GetComponentInChildren<engine::Image>(true))
        image->SetColor(completedCheckpointBgColor);
    engine::IPrefs& prefs = engine::Services::Prefs();
    prefs.SetInt(TextResources::KEY_LEVEL_SECTION_FINISHED,
                 ReadStoredInt(TextResources::KEY_LEVEL_SECTION_FINISHED, 0, 0, kMaxStoredCount) + 1);
}
