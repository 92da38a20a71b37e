/*
 * Finds the table entry for a piece level, pulling the level into the table's range so that only
 * an empty table fails.
 */
#include "combat/WeaponData.h"

#include <stdexcept>

const WeaponDataUpgradable& WeaponData::UpgradableData(int weaponLevel) const {
    if (upgradableData.empty())
        throw std::logic_error("WeaponData '" + weaponName + "' (" + SoldierTypeName(weaponType) +
                               ") has no upgradableData entries");
    const int last = static_cast<int>(upgradableData.size()) - 1;
    // With three entries, level 5 reads index 2 and level -1 reads index 0.
    int index = weaponLevel < last ? weaponLevel : last;
    if (index < 0) index = 0;
    return upgradableData[static_cast<size_t>(index)];
}
