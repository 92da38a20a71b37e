#pragma once
// Puts another object at a local position whenever this object is enabled: one of several
// alternatives (a tank body of each size) moves a shared part (the tank's health bar) to
// where it fits that alternative.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class PlaceOnEnable : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 localPosition{0.f, 0.f, 0.f};

    void OnEnable();
};
