#pragma once
// Moves along its own axes at a constant velocity, after all per-frame logic.
#include "platform/Component.h"
#include "platform/Maths.h"

class MoveOverTime : public engine::Behaviour {
public:
    engine::Vector3 direction{0.f, 0.f, 1.f};  // units per second, own axes

    void LateUpdate();
};
