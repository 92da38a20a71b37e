#pragma once
// Bullet rain: a jet's shadow passes and a trigger volume sweeps forward from the tank over
// 2 s, hurting every enemy that enters it; two trails of bullets rain down along it for the
// show (the damage comes from the volume alone).
#include "abilities/SuperPower.h"
#include "platform/Collider.h"
#include "platform/LayerMask.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

class BulletRainSuperPower : public SuperPower {
public:
    static constexpr float kSweepSeconds = 2.f;
    static constexpr float kBulletInterval = 0.05f;

    BulletRainSuperPower() { abilityType = AbilityType::BulletRain; }

    void Activate() override;
    void Destroy() override;  // stops the bullets; the copy goes 0.1 s later

    void OnTriggerEnter(engine::Collider* other);

    // --- fields, in declared order after abilityType ----------------------------------------
    int increaseDamageForTankMultiplier = 1;
    engine::LayerMask layer;  // the enemies
    float effectDistance = 20.f;
    int damagePerUnit = 10;
    SuperPowerPrefab airplaneBulletPrefab;
    engine::Ref<engine::Transform> leftBulletTrail;
    engine::Ref<engine::Transform> rightBulletTrail;

private:
    engine::RoutineHandle bulletsRoutine;

public:
    SuperPowerPrefab fighterJetShadow;

private:
    engine::Routine Bullets();
};
