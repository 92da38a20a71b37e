#pragma once
// How a soldier makes its weapons ready: the weapons are combat's (combat/BaseWeaponModel,
// above units), which implements this and provides it (core/Provider.h).
#include "units/SoldierTierLevelModel.h"
#include "units/WeaponModel.h"

class BaseSoldierModel;

class ISoldierWeapons {
public:
    // Initialises each live weapon of the list for `owner` at the weapon's current level,
    // by index: a weapon's initialisation may not add to the list, and a stale entry does not
    // stop the others.
    virtual void InitWeapons(const BaseWeaponModelList& weapons, const WeaponModel& model,
                             BaseSoldierModel* owner) = 0;

protected:
    ~ISoldierWeapons() = default;
};
