#pragma once
// A part that turns between two poses (a chest lid): each animation tweens the local rotation
// of `rotator` to its pose over `animDuration` and then runs the caller's action.
#include <functional>

#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class TwoWayRotator : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> rotator;
    engine::Vector3 firstRotation{0.f, 0.f, 0.f};  // local Euler angles, degrees
    engine::Vector3 secondRotation{0.f, 0.f, 0.f};
    engine::Ease firstEase = engine::Ease::OutBack;
    engine::Ease secondEase = engine::Ease::InOutQuad;
    float animDuration = 1.f;

    // `onComplete` may be empty.
    void PlayFirstAnimation(std::function<void()> onComplete);

private:
    void PlaySecondAnimation(std::function<void()> onComplete);
    // The two poses without a completion action (for authored listener lists).
    void first();
    void second();
    void Play(const engine::Vector3& pose, engine::Ease ease, std::function<void()> onComplete);
};
