#pragma once
// A shot animation that swings a part to a rotation and back.
#include "combat/IWeaponShootAnimatable.h"
#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class RotateValueAnimator : public engine::Behaviour, public IWeaponShootAnimatable {
public:
    void PlayShootAnimation() override;

    // Records the pose to return to.
    void Start();

    // --- state, in declared order -----------------------------------------------------------
    // Local Euler angles in degrees.
    engine::Vector3 targetRotation{0.f, 0.f, 0.f};
    engine::Ref<engine::Transform> transformToRotate;
    engine::Vector3 originalRotation{0.f, 0.f, 0.f};
};
