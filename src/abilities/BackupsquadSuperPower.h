#pragma once
// Backup squad: friendly soldiers land in a row 3 units ahead of the tank, one every 0.1 s,
// each growing from half size. What they do after landing belongs to their template.
#include "abilities/SuperPower.h"
#include "platform/Routine.h"

class BackupsquadSuperPower : public SuperPower {
public:
    BackupsquadSuperPower() { abilityType = AbilityType::BackupSquad; }

    void Activate() override;
    void Destroy() override;  // the copy goes 0.1 s later; the soldiers stay

    // --- fields, in declared order after abilityType ----------------------------------------
    SuperPowerPrefab friendlySoldierPrefab;
    int friendliesSpawnAmount = 4;

private:
    engine::Routine Land();
};
