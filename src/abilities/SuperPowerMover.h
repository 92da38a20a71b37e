#pragma once
// Moves a superpower's object at a constant world velocity every frame (the fireball's
// roll, the jet shadow's pass).
#include "platform/Component.h"
#include "platform/Maths.h"

class SuperPowerMover : public engine::Behaviour {
public:
    engine::Vector3 velocity{0.f, 0.f, 0.f};  // units per second, world axes
    float lifetime = 0.f;                     // seconds until the object goes; 0: kept

    void Start();
    void Update();
};
