/*
 * Switches a target object from the game state event, staying subscribed from Awake until
 * OnDestroy.
 */
#include "level/GameObjectEnablerBasedOnGameState.h"

#include "core/GameManager.h"

void GameObjectEnablerBasedOnGameState::Awake() {
    gameStateChanged_ = GameManager::OnGameStateChanged.Subscribe(
        [this](GameState state) { GameManager_OnGameStateChangedHandler(state); });
}

// The handler captures this, so the subscription must not outlive the component.
void GameObjectEnablerBasedOnGameState::OnDestroy() { gameStateChanged_.Reset(); }

void GameObjectEnablerBasedOnGameState::GameManager_OnGameStateChangedHandler(GameState state) {
    engine::GameObject* target = gameObjectToEnable.Get();
    if (!target) return;
    if (state == stateToEnable) target->SetActive(true);
    if (state == stateToDisable) target->SetActive(false);
}
