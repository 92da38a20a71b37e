#pragma once
// One projectile from a single muzzle (weaponTip, or the muzzle of the same name in the level
// model that is shown); the projectile's damage grows with the weapon level.
#include "combat/BaseWeaponModel.h"

class RifleWeaponController : public BaseWeaponModel {
public:
    void ShootWeapon(BaseSoldierModel* targetSoldierModel) override;

private:
    // weaponTip, or its namesake in the level model that is shown.
    engine::Transform* ShownMuzzle() const;
};
