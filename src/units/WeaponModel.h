#pragma once
// The description a combatant gives each of its weapons at initialisation.
#include "units/SoldierType.h"

struct WeaponModel {
    // The owning combatant's soldierID.
    int weaponID = 0;
    // The owning combatant's type.
    SoldierType weaponType = SoldierType::Catapult;
};
