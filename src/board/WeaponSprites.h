#pragma once
// The upgrade-card pictures of one weapon type: element i for upgrade level i + 1.
#include <string>
#include <vector>

#include "units/SoldierType.h"

struct WeaponSprites {
    SoldierType weaponType = SoldierType::Catapult;
    // Sprite names, as interface images take them.
    std::vector<std::string> weaponSprite;
};
