#pragma once
// One piece of the saved tank layout: what sits where on the tank's deck. A record is
// identified by weapon type, group position and anchor coordinates together.
#include <utility>

#include "units/SoldierType.h"

struct AttachedWeaponData {
    SoldierType weaponType = SoldierType::Catapult;
    // The anchor cell in its group: first the column (x), then the row (y).
    std::pair<int, int> cellCoordinates{0, 0};
    // Position of the anchor cell's group among the children of the body's "Cells" object.
    int cellGroupSiblingIndex = 0;
    // The piece level, 0 to 2.
    int weaponLevel = 0;

    bool operator==(const AttachedWeaponData&) const = default;

    // Same weapon type, group and anchor: the same place of the layout, whatever the level.
    bool SamePlace(const AttachedWeaponData& other) const {
        return weaponType == other.weaponType && cellGroupSiblingIndex == other.cellGroupSiblingIndex &&
               cellCoordinates == other.cellCoordinates;
    }
};
