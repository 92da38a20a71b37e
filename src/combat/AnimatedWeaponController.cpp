/*
 * Launches one projectile per call, layered on the base shot, which keeps the delay and the flash.
 * Awake must run first, since it finds the animation component that ShootWeapon plays last. One
 * level index, taken from the muzzles, also picks the part to hide, so both per-level arrays must
 * be filled in step.
 */
#include "combat/AnimatedWeaponController.h"

#include <stdexcept>

#include "combat/AmmunitionController.h"
#include "combat/AmmunitionManager.h"
#include "units/BaseSoldierModel.h"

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
    // By now the base shot has already run, so a shot without a projectile still spends the delay.
    if (!projectile) return;
    LookAtTarget(target);

    const size_t set = static_cast<size_t>(ChooseLevelSet(bulletSpawnPoints));
    const std::vector<engine::Ref<engine::Transform>>& points = bulletSpawnPoints[set];
    const std::vector<engine::Ref<engine::GameObject>>& hides = goToDisableOnFire[set];
    if (!hides.empty()) StartRoutine(HideForAMoment(hides.front()));

    // The chosen set can be empty, because index 0 is also the answer when no muzzle is active.
    const engine::Transform* muzzle = !points.empty() && points.front() ? points.front().Get() : transform();
    projectile->obj->transform()->SetPosition(muzzle->position());
    projectile->obj->SetActive(true);
    projectile->ammunitionController->FireAmmunition(target, controllingSoldierModel.Get(), 1);
    if (IWeaponShootAnimatable* animator = WeaponShootAnimator()) animator->PlayShootAnimation();
}
