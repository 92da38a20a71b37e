#include "combat/RifleWeaponController.h"

#include "combat/AmmunitionController.h"
#include "combat/AmmunitionManager.h"
#include "units/BaseSoldierModel.h"

void RifleWeaponController::ShootWeapon(BaseSoldierModel* target) {
    if (!target || !target->IsAlive()) return;
    BaseWeaponModel::ShootWeapon(target);
    AmmunitionManager* ammunition = AmmunitionManager::instance();
    AmmunitionModel* projectile = ammunition ? ammunition->GetAmmunitionModel(currentWeaponType) : nullptr;
    if (!projectile) return;
    LookAtTarget(target);
    const engine::Transform* muzzle = weaponTip ? weaponTip.Get() : transform();
    projectile->obj->transform()->SetPosition(muzzle->position());
    projectile->obj->SetActive(true);
    // A rifle's damage grows with its level.
    projectile->ammunitionController->FireAmmunition(target, controllingSoldierModel.Get(),
                                                     currentLevel_ + 1);
}
