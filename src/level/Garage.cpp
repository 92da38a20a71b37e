#include "level/Garage.h"

#include "core/GameManager.h"
#include "platform/Tween.h"

void Garage::Awake() {
    gameStateChanged_ = GameManager::OnGameStateChanged.Subscribe(
        [this](GameState state) { GameManager_OnGameStateChangedHandler(state); });
}

void Garage::OnDestroy() { gameStateChanged_.Reset(); }

// Every resume repeats the same tween to the same height; only the first one shows.
void Garage::GameManager_OnGameStateChangedHandler(GameState state) {
    if (state != GameState::Started) return;
    if (engine::Transform* door = doorTransform.Get())
        engine::Tweens::LocalMoveY(door, kDoorOpenY, kDoorOpenTime);
}
