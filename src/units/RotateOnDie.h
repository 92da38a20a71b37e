/*
 * Start ties the component to soldierModel's HP event, and the private handler turns meshTransform
 * once HP is used up; if either reference is empty, nothing turns.
 */
#pragma once
// A dead combatant's model tips over.
#include "platform/Component.h"
#include "platform/Ease.h"
#include "platform/Event.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class BaseSoldierModel;

class RotateOnDie : public engine::Behaviour {
public:
    void Start();
    void OnDestroy();

    engine::Ref<engine::Transform> meshTransform;
    engine::Ref<BaseSoldierModel> soldierModel;
    engine::Vector3 targetRotation{0.f, 0.f, 0.f};  // local Euler angles, degrees
    float rotationTime = 1.f;                       // seconds
    engine::Ease rotateEase = engine::Ease::Linear;

private:
    void OnHpChanged(BaseSoldierModel* model);

    // Holds the HP callback's registration from Start until OnDestroy.
    engine::Subscription hpChanged_;
};
