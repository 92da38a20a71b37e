/*
 * Prices a unit's next level and raises the level, with maxUpgradeLevel as the bound in all three
 * methods.
 */
#include "economy/UpgradableUnitModel.h"

float UpgradableUnitModel::GetNextUpgradeCost() const {
    if (unitLevel + 1 > maxUpgradeLevel) return -1.f;
    // With base price 100, multiplier 1.5 and level 1, the factor is 3 and the price 300.
    const float factor = upgradePriceMultiplier * static_cast<float>(unitLevel + 1);
    return baseUpgradePrice * factor;
}

bool UpgradableUnitModel::CanUpgrade() const { return unitLevel + 1 < maxUpgradeLevel + 1; }

void UpgradableUnitModel::UpgradeUnit() {
    if (unitLevel + 1 <= maxUpgradeLevel) ++unitLevel;
}
