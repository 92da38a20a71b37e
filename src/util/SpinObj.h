#pragma once
// Spins about its own axes while doSpin is set.
#include "platform/Component.h"
#include "platform/Maths.h"

class SpinObj : public engine::Behaviour {
public:
    engine::Vector3 direction{0.f, 1.f, 0.f};
    float spinSpeed = 90.f;  // degrees per second along direction
    bool doSpin = true;

    void Update();
};
