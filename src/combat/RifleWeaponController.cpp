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
    const engine::Transform* muzzle = ShownMuzzle();
    projectile->obj->transform()->SetPosition(muzzle->position());
    projectile->obj->SetActive(true);
    // A rifle's damage grows with its level.
    projectile->ammunitionController->FireAmmunition(target, controllingSoldierModel.Get(),
                                                     currentLevel_ + 1);
}

engine::Transform* RifleWeaponController::ShownMuzzle() const {
    engine::Transform* tip = weaponTip.Get();
    if (!tip) return transform();
    // Each level model carries its own muzzle under weaponTip's name: the shot leaves the
    // model that is shown, or a larger one would swallow it.
    engine::Transform* shown = ShownModel();
    if (shown == transform() || tip == shown || tip->parent() == shown) return tip;
    engine::Transform* same = shown->Find(tip->name());
    return same ? same : tip;
}
