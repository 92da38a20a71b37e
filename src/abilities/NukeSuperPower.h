#pragma once
// Nuke: a jet's shadow passes; 1 s later the blast appears 5 units ahead of the tank and is
// removed when its particle emitter's duration has passed. The blast's damage belongs to
// the nuke template.
#include "abilities/SuperPower.h"
#include "platform/Routine.h"

class NukeSuperPower : public SuperPower {
public:
    NukeSuperPower() { abilityType = AbilityType::Nuke; }

    void Activate() override;
    void Destroy() override;  // the copy goes 0.1 s later

    // --- fields, in declared order after abilityType ----------------------------------------
    SuperPowerPrefab nukePrefab;  // carries a particle emitter
    SuperPowerPrefab fighterJetShadow;

private:
    engine::Routine Blast();
};
