#pragma once
// The tuning of energy, abilities and superpowers, read from assets/energy.json and
// assets/abilities.json and validated like every other tuning file.
#include <vector>

#include "abilities/EnergyUpgradeData.h"

class AssetNode;

struct EnergyContent {
    float timeToProduce = 5.f;
    std::vector<EnergyUpgradeData> energyUpgradeData;

    // From the root of an energy file; throws ContentError.
    static EnergyContent Read(const AssetNode& root);
};

struct AbilityContent {
    EnergyContent energy;

    // Reads and validates both files; throws ContentError.
    static AbilityContent Load();
};
