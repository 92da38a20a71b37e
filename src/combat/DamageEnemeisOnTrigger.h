#pragma once
// A trigger volume that hurts each enemy entering it, with no attacker.
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/LayerMask.h"

class DamageEnemeisOnTrigger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other);

    // --- state, in declared order -----------------------------------------------------------
    int increaseDamageForTankMultiplier = 1;
    int damageAmount = 0;
    engine::LayerMask enemiesLayer;
};
