#pragma once
// The scene of the web benchmark: the shipped tank with all nine weapons fighting 100 enemies
// in range, warmed up until every pool is in use (the combat benchmark's CrowdFight, with a
// camera and ground so it is drawn). Built into the current world; returns what must run
// before each frame so that nobody dies and every frame is the same steady fight.
#include <functional>

#include "platform/World.h"

namespace web {

std::function<void()> BuildCrowdScene(engine::World& world);

}  // namespace web
