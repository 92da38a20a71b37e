#pragma once
// An object that explodes on contact or after a delay and hurts every enemy within a radius,
// with no attacker. Lives on authored object templates that fly or fall into enemies.
#include <vector>

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/LayerMask.h"
#include "platform/RaycastHit.h"
#include "platform/Routine.h"

class ExplosiveAmmunition : public engine::Behaviour {
public:
    // One explosion: every enemy in the radius is hit, and the object goes 10 seconds later.
    void Explode();

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void OnCollisionEnter(const engine::Collision& collision);

    // Enemy tanks take this many times the damage when increaseDamageForTank is set.
    static constexpr int kTankDamageFactor = 10;
    static constexpr float kDestroyDelay = 10.f;

    // --- state, in declared order -----------------------------------------------------------
    bool increaseDamageForTank = false;
    float aoDRadius = 1.f;
    int detectTargetsAmount = 10;
    engine::LayerMask enemyLayerMask;
    int damage = 1;
    bool explodeOnCollision = true;
    bool explodeOnStart = false;
    float delayExplodeOnStart = 0.f;

private:
    std::vector<engine::Collider*> results_;

    engine::Routine ExplodeAfterDelay();
};
