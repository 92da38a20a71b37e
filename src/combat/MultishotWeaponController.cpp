/*
 * Fires a burst of pooled projectiles from a routine, one per step with a wait after each.
 * InitWeapon settles the burst size and the wait, so it has to run before the first shot. Each
 * step looks up the target, the projectile and the showing level afresh, so a death or a level
 * change during the burst takes effect at the next step.
 */
#include "combat/MultishotWeaponController.h"

#include <algorithm>

#include "combat/AmmunitionController.h"
#include "combat/AmmunitionManager.h"
#include "platform/Log.h"
#include "units/BaseSoldierModel.h"

void MultishotWeaponController::InitWeapon(const WeaponModel& weaponModel, BaseSoldierModel* controlling,
                                           int weaponLevel) {
    BaseWeaponModel::InitWeapon(weaponModel, controlling, weaponLevel);
    if (!weaponData) {
        // The burst settings come from the catalogue; without an entry the authored ones stay.
        engine::Log::Warning("Multishot weapon '" + name() +
                             "' has no weapon data; keeping its authored burst");
    } else {
        shootAmount = weaponData->shotAmount;
        delayBetweenMultishots = weaponData->delayBetweenMultiShots;
    }
    // Built after the choice above so that it holds the delay in force; a later change to
    // delayBetweenMultishots counts only from the next initialisation.
    waitBetweenShots = engine::WaitForSeconds{delayBetweenMultishots};
}

void MultishotWeaponController::ShootWeapon(BaseSoldierModel* target) { StartRoutine(Burst(target)); }

engine::Routine MultishotWeaponController::Burst(engine::Ref<BaseSoldierModel> target) {
    for (int i = 0; i < shootAmount; ++i) {
        // The target may be destroyed during a wait, so it is resolved again for each shot; its
        // loss or death ends the burst.
        BaseSoldierModel* soldier = target.Get();
        if (!soldier || !soldier->IsAlive()) co_return;
        // Only the first shot of a burst finds the delay elapsed and restarts it.
        BaseWeaponModel::ShootWeapon(soldier);
        AmmunitionManager* ammunition = AmmunitionManager::instance();
        AmmunitionModel* projectile =
            ammunition ? ammunition->GetAmmunitionModel(currentWeaponType) : nullptr;
        if (!projectile) co_return;
        LookAtTarget(soldier);

        const int set = ChooseLevelSet(lv1BulletSpawnPoints, lv2BulletSpawnPoints, lv3BulletSpawnPoints);
        const std::vector<engine::Ref<engine::Transform>>* const points[3] = {
            &lv1BulletSpawnPoints, &lv2BulletSpawnPoints, &lv3BulletSpawnPoints};
        const std::vector<engine::Ref<engine::GameObject>>* const hides[3] = {
            &Lv1GoToDisableOnFire, &Lv2GoToDisableOnFire, &Lv3GoToDisableOnFire};
        // Shot i hides the part at index i: with two parts, the third shot hides none.
        if (i < static_cast<int>(hides[set]->size()))
            StartRoutine(HideForAMoment((*hides[set])[static_cast<size_t>(i)]));

        const std::vector<engine::Ref<engine::Transform>>& spawn = *points[set];
        const engine::Transform* muzzle = transform();
        if (!spawn.empty()) {
            // Shots past the last spawn point reuse it: with 2 points, shots 0, 1, 2 and 3 use
            // points 0, 1, 1 and 1.
            const size_t index = std::min(static_cast<size_t>(i), spawn.size() - 1);
            if (spawn[index]) muzzle = spawn[index].Get();
        }
        projectile->obj->transform()->SetPosition(muzzle->position());
        projectile->obj->SetActive(true);
        projectile->ammunitionController->FireAmmunition(soldier, controllingSoldierModel.Get(), 1);
        co_await waitBetweenShots;
    }
}
