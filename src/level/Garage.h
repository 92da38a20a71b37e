/*
 * Declares a component that listens for game state changes from Awake to OnDestroy and tweens the
 * door on Started.
 */
#pragma once
// The start garage: its door opens when the run starts.
#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class Garage : public engine::Behaviour {
public:
    // A local height to reach, not a distance to move.
    static constexpr float kDoorOpenY = -1.1f;
    static constexpr float kDoorOpenTime = 0.5f;

    engine::Ref<engine::Transform> doorTransform;

    void Awake();
    void OnDestroy();

private:
    void GameManager_OnGameStateChangedHandler(GameState state);

    engine::Subscription gameStateChanged_;
};
