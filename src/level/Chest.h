#pragma once
// A checkpoint chest on the road. Reaching it pauses the run and offers the ability choice;
// once the choice is made (or there was nothing to choose) the lid opens, the weapon stand
// shows up at the chest, the play controls come back 2 s later, and when the lid is open the
// chest pays its coins, the game is saved and, for a checkpoint chest, the checkpoint is
// marked. A collected chest goes at the next start of the run.
#include <functional>

#include "core/GameState.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"
#include "util/TwoWayRotator.h"

class Chest : public engine::Behaviour {
public:
    static constexpr int kMoneyBunchAmount = 10;
    static constexpr float kMoneyBunchValue = 10.f;
    static constexpr float kPlayButtonsDelay = 2.f;

    // --- fields, in declared order ----------------------------------------------------------
    engine::Ref<TwoWayRotator> rotator;  // the lid
    engine::Ref<engine::ParticleSystem> uncollectedParticles;
    engine::Ref<engine::ParticleSystem> openParticles;
    bool isCheckpointChest = false;
    bool isCollected = false;

    // Starts the checkpoint sequence; `onOpeningChest` (may be empty) runs as the lid starts
    // to open. A chest pays once: a second call does nothing.
    void Collect(std::function<void()> onOpeningChest);

    // --- hooks ------------------------------------------------------------------------------
    void Start();

private:
    void AbilitiesManager_UIIsEnabled(bool isEnabled);
    void CollectChest();
    void GameManager_OnGameStateChangedHandler(GameState state);

    std::function<void()> onOpeningChest_;
    engine::Subscription uiIsEnabled_;
};
