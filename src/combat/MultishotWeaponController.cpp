/*
 * Fires a burst of projectiles as a routine that goes on after ShootWeapon has returned.
 * InitWeapon settles the number of shots and prepares the pause between them. Each ShootWeapon
 * call then starts its own Burst, which checks the target and the run again before every shot,
 * takes a projectile from the ammunition manager and launches it from a muzzle of the level set in
 * use.
 */
#include "combat/MultishotWeaponController.h"

#include <algorithm>

#include "combat/AmmunitionController.h"
#include "combat/AmmunitionManager.h"
#include "core/GameManager.h"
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
    // Made after both branches, so the authored delay counts too when there is no weapon data. A
    // later change of delayBetweenMultishots does not reach a pause that is already made.
    waitBetweenShots = engine::WaitForSeconds{delayBetweenMultishots};
}

void MultishotWeaponController::ShootWeapon(BaseSoldierModel* target) { StartRoutine(Burst(target)); }

engine::Routine MultishotWeaponController::Burst(engine::Ref<BaseSoldierModel> target) {
    for (int i = 0; i < shootAmount; ++i) {
        // Looked up again for every shot, because the target can die or vanish during the pause;
        // the rest of the burst is then dropped, not aimed at someone else.
        BaseSoldierModel* soldier = target.Get();
        if (!soldier || !soldier->IsAlive()) co_return;
        // A burst begun just before the end fires no more once the run is over.
        if (GameManager::RunHasEnded()) co_return;
        // Only the first shot of a burst finds the delay elapsed and restarts it.
        BaseWeaponModel::ShootWeapon(soldier);
        AmmunitionManager* ammunition = AmmunitionManager::instance();
        AmmunitionModel* projectile =
            ammunition ? ammunition->GetAmmunitionModel(currentWeaponType) : nullptr;
        if (!projectile) co_return;
        LookAtTarget(soldier);

        const size_t set = static_cast<size_t>(ChooseLevelSet(bulletSpawnPoints));
        // The set index is chosen from the muzzles and reused here, so both tables must list the
        // levels in the same order.
        const std::vector<engine::Ref<engine::GameObject>>& hides = goToDisableOnFire[set];
        if (i < static_cast<int>(hides.size())) StartRoutine(HideForAMoment(hides[static_cast<size_t>(i)]));

        const std::vector<engine::Ref<engine::Transform>>& spawn = bulletSpawnPoints[set];
        const engine::Transform* muzzle = transform();
        if (!spawn.empty()) {
            // Shots beyond the last muzzle stay on it: with two muzzles and four shots the indexes
            // are 0, 1, 1, 1. An empty list or slot falls back to the weapon's own transform.
            const size_t index = std::min(static_cast<size_t>(i), spawn.size() - 1);
            if (spawn[index]) muzzle = spawn[index].Get();
        }
        projectile->obj->transform()->SetPosition(muzzle->position());
        projectile->obj->SetActive(true);
        projectile->ammunitionController->FireAmmunition(soldier, controllingSoldierModel.Get(), 1);
        co_await waitBetweenShots;
    }
}
