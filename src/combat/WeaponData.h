#pragma once
// The data asset of one weapon type: name, burst settings and the per-piece-level table.
//
// Two level scales meet around this asset: the piece level (0, 1, 2; raised by merging)
// indexes upgradableData, while the bought upgrade level of the type (1, 2, 3) is kept by
// WeaponUpgradeManager.
#include <string>
#include <vector>

#include "combat/WeaponDataUpgradable.h"
#include "units/SoldierType.h"

struct WeaponData {
    SoldierType weaponType = SoldierType::Catapult;
    std::string weaponName;
    // Shots per burst of a multi-shot weapon, and the pause between them.
    int shotAmount = 1;
    float delayBetweenMultiShots = 0.1f;
    // Element i for piece level i.
    std::vector<WeaponDataUpgradable> upgradableData;

    // The entry of a piece level; levels beyond the table reuse its last entry, and a
    // negative level reads the first. An empty table is an authoring error
    // (std::logic_error naming the weapon).
    const WeaponDataUpgradable& UpgradableData(int weaponLevel) const;
};
