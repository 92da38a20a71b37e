#pragma once
// One projectile from a single muzzle (weaponTip); the projectile's damage grows with the
// weapon level.
#include "combat/BaseWeaponModel.h"

class RifleWeaponController : public BaseWeaponModel {
public:
    void ShootWeapon(BaseSoldierModel* targetSoldierModel) override;
};
