#pragma once
// Fireball: launched from the tank; its flight and damage belong to its template. It is
// removed once it is destroyDistance ahead of the tank (the template flies faster than the
// tank drives), or when the tank is gone.
#include "abilities/SuperPower.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class FireballSuperPower : public SuperPower {
public:
    FireballSuperPower() { abilityType = AbilityType::Fireball; }

    void Activate() override;
    void Destroy() override;  // the copy goes 0.1 s later

    // --- fields, in declared order after abilityType ----------------------------------------
    SuperPowerPrefab fireballPrefab;
    float destroyDistance = 10.f;

private:
    engine::Routine FollowFireball(engine::Ref<engine::GameObject> fireball);
};
