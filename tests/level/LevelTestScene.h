#pragma once
// A small level scene for the tests of the level run: the services, a GameManager whose
// player is a bare tank object, and helpers to step whole frames.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "level/WorldProgressBarManager.h"
#include "platform/GameObject.h"
#include "platform/HeadlessHost.h"
#include "support/SceneTest.h"

class LevelTestScene : public SceneTest {
protected:
    // The GameManager and the tank; call first in SetUp of a suite.
    void MakeGame(engine::Vector3 tankAt = {0.f, 0.f, 0.f}) {
        tank = engine::GameObject::Create("Tank");
        tank->SetTag("Player");
        tank->transform()->SetPosition(tankAt);
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        game->player = tank;
    }

    engine::HeadlessHost host;
    GameManager* game = nullptr;
    engine::GameObject* tank = nullptr;
};
