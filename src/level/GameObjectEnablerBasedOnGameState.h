#pragma once
// Shows one scene object on one game state and hides it on another. With both states the
// same, the object ends hidden.
#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

class GameObjectEnablerBasedOnGameState : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> gameObjectToEnable;
    GameState stateToDisable = GameState::NotStarted;
    GameState stateToEnable = GameState::Started;

    void Awake();
    void OnDestroy();

private:
    void GameManager_OnGameStateChangedHandler(GameState state);

    engine::Subscription gameStateChanged_;
};
