#pragma once
// Air strike: a jet's shadow passes, then 20 bombs fall in a line that starts 1 unit ahead
// of the tank and steps 0.5 forward per bomb, following the tank if it moves. The bombs'
// fall and blast belong to their template.
#include "abilities/SuperPower.h"
#include "platform/Routine.h"

class AirplaneBomber : public SuperPower {
public:
    static constexpr int kBombCount = 20;

    AirplaneBomber() { abilityType = AbilityType::AirplaneBomber; }

    void Activate() override;
    void Destroy() override;  // the copy goes 5 s later

    // --- fields, in declared order after abilityType ----------------------------------------
    SuperPowerPrefab bombPrefab;
    float delayBetweenBombs = 0.2f;
    SuperPowerPrefab fighterJetShadow;

private:
    engine::Routine DropBombs();
};
