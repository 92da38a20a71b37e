#pragma once
// Put on every superpower copy and on what it creates (bombs, bullets, the fireball, the
// nuke, the shadows, the soldiers): when the run ends (game over or finish) the object stops
// at once (its routines and tweens with it) and goes, so nothing hits an enemy after the end.
#include "core/GameState.h"
#include "platform/Component.h"

class EndsWithRun : public engine::Behaviour {
public:
    void Awake();

private:
    void GameManager_OnGameStateChangedHandler(GameState state);
};
