/*
 * Turns two static broadcasts into haptic cues; the handlers capture nothing, so they read no
 * state of this component, and Own receives both subscriptions.
 */
#include "level/GameEventCues.h"

#include "board/WeaponUpgradeManager.h"
#include "core/GameManager.h"
#include "fx/HapticsManager.h"

void GameEventCues::Awake() {
    Own(GameManager::OnGameStateChanged.Subscribe([](GameState state) {
        if (state == GameState::GameFinished) HapticsManager::Cue(HapticType::LevelCompleted);
        if (state == GameState::GameOver) HapticsManager::Cue(HapticType::LevelFailed);
    }));
    Own(WeaponUpgradeManager::OnWeaponUpgraded.Subscribe(
        [](SoldierType, int) { HapticsManager::Cue(HapticType::Upgrade); }));
}
