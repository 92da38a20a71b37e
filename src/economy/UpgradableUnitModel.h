#pragma once
// One unit of the unit upgrade screen, supplied by the screen's owner. The screen raises its
// level in place; nothing here is stored.
#include <string>

struct UpgradableUnitModel {
    int unitID = 0;
    std::string unitName;
    std::string unitIcon;  // sprite name
    bool isUnlocked = false;
    int unitLevel = 0;  // at most maxUpgradeLevel
    float baseUpgradePrice = 0.f;
    float upgradePriceMultiplier = 1.f;
    static constexpr int maxUpgradeLevel = 3;

    // The price of the next level, linear in the target level: base × (multiplier × (level + 1)),
    // multiplied in that order in single precision; -1 beyond the top level.
    float GetNextUpgradeCost() const;
    bool CanUpgrade() const;
    // Raises the level by one, never past the top.
    void UpgradeUnit();
};
