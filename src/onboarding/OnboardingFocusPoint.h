#pragma once
// One tutorial focus: a UI element, a point on the UI, or a point in the world, with the
// guidance text shown while it waits.
#include <string>

#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Transform.h"

struct OnboardingFocusPoint {
    bool isOnUIElement = true;
    engine::Vector3 focusPoint{0.f, 0.f, 0.f};  // used while focusTr is empty
    engine::Ref<engine::Transform> focusTr;     // its current world position wins when set
    std::string message;
};
