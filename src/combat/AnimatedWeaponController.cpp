/*
 * Launches one pooled projectile per shot: the base shot keeps time, the manager supplies the
 * projectile, and the level model that is showing decides the muzzle and the part to hide. The
 * shot animation comes from a component on the same object, which Awake has to find first.
 */
#include "combat/AnimatedWeaponController.h"

#include <stdexcept>

#include "combat/AmmunitionController.h"
#include "combat/AmmunitionManager.h"
#include "units/BaseSoldierModel.h"

// The first live component that casts to the interface wins. The base call registers the delayed
// switch-off of the muzzle flash that the base shot invokes by name.
void AnimatedWeaponController::Awake() {
    BaseWeaponModel::Awake();
    for (const auto& component : gameObject()->components()) {
        if (component->IsDestroyed()) continue;
        if (auto* animatable = dynamic_cast<IWeaponShootAnimatable*>(component.get())) {
            weaponShootAnimator = animatable;
            weaponShootAnimatorComponent = component.get();
            return;
        }
    }
    throw std::runtime_error(kMissingAnimatableMessage);
}

void AnimatedWeaponController::ShootWeapon(BaseSoldierModel* target) {
    if (!target || !target->IsAlive()) return;
    BaseWeaponModel::ShootWeapon(target);
    AmmunitionManager* ammunition = AmmunitionManager::instance();
    AmmunitionModel* projectile = ammunition ? ammunition->GetAmmunitionModel(currentWeaponType) : nullptr;
    if (!projectile) return;
    // Turned before the muzzle position is read, because spawn points under the level model move
    // with it.
    LookAtTarget(target);

    const int set = ChooseLevelSet(lv1BulletSpawnPoints, lv2BulletSpawnPoints, lv3BulletSpawnPoints);
    const std::vector<engine::Ref<engine::Transform>>* const points[3] = {
        &lv1BulletSpawnPoints, &lv2BulletSpawnPoints, &lv3BulletSpawnPoints};
    const std::vector<engine::Ref<engine::GameObject>>* const hides[3] = {
        &lv1GoToDisableOnFire, &lv2GoToDisableOnFire, &lv3GoToDisableOnFire};
    if (!hides[set]->empty()) StartRoutine(HideForAMoment(hides[set]->front()));

    const engine::Transform* muzzle =
        !points[set]->empty() && points[set]->front() ? points[set]->front().Get() : transform();
    projectile->obj->transform()->SetPosition(muzzle->position());
    projectile->obj->SetActive(true);
    projectile->ammunitionController->FireAmmunition(target, controllingSoldierModel.Get(), 1);
    if (IWeaponShootAnimatable* animator = WeaponShootAnimator()) animator->PlayShootAnimation();
}
