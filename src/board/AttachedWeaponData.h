#pragma once
// One piece of the saved tank layout: what sits where on the tank's deck. A record is
// identified by weapon type, group position and anchor coordinates together.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

    // "Cannon level 1 at (0, 1) of cell group 0", for log lines.
    std::string Describe() const;
};

// The stored form, a compact JSON array (see SaveAndLoadTankAttachedWeapons): parsing and its
// limits live here, the rules for placing the records on the tank with the layout's owner.
struct StoredAttachedWeapon {
    std::size_t index;  // position in the stored array, for the warnings
    AttachedWeaponData record;
};

// Every element of the stored text that has the record's shape (whole numbers in the int
// range), in order. A text that is not a JSON array, or nests deeper or is longer than any
// layout the game writes, is ignored as a whole; an element of another shape is skipped on
// its own; each is logged. Never throws for any text.
std::vector<StoredAttachedWeapon> AttachedWeaponsFromJson(const std::string& text);
// The compact JSON text of a layout, as it is stored.
std::string AttachedWeaponsToJson(const std::vector<AttachedWeaponData>& records);
// "Saved tank layout: skipped AttachedWeapons[i]: what".
void WarnSkippedAttachedWeapon(std::size_t index, const std::string& what);
