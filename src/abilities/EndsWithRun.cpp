#include "abilities/EndsWithRun.h"

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/World.h"

void EndsWithRun::Awake() {
    // Made after the end (nothing should be, but a template may spawn late): goes at once.
    if (const GameManager* game = GameManager::instance(); game && EndsTheRun(game->gameState())) {
        GameManager_OnGameStateChangedHandler(game->gameState());
        return;
    }
    Own(GameManager::OnGameStateChanged.Subscribe(
        [this](GameState state) { GameManager_OnGameStateChangedHandler(state); }));
}

void EndsWithRun::GameManager_OnGameStateChangedHandler(GameState state) {
    if (!EndsTheRun(state)) return;
    subscriptions().Clear();
    engine::Tweens::Kill(transform());
    // Deactivating first stops its routines and takes its colliders out of the next step.
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
}
