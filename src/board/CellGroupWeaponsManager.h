#pragma once
// The thin layer every attach and detach of the tank's grid passes through.
//
// What a template must provide: one on the tank's "Cells" object or on each group's object,
// so that every WeaponCell finds it among its parents.
#include "platform/Component.h"

class Weapon;
class WeaponCell;
class WeaponCellGroup;

class CellGroupWeaponsManager : public engine::Behaviour {
public:
    // Attaches when the piece fits and every piece it displaces has a place on the stand;
    // returns whether it did.
    bool AddWeapon(WeaponCell* cell, WeaponCellGroup* group, Weapon* piece);
    void RemoveWeapon(WeaponCell* cell, WeaponCellGroup* group, Weapon* piece);
};
