#pragma once
// A burst of several projectiles with a pause between them, each from the next muzzle of
// the level model that is showing. A burst does not block the weapon: when the time between
// shots is shorter than the burst, the next burst may start while one is still running.
#include <vector>

#include "combat/BaseWeaponModel.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

class MultishotWeaponController : public BaseWeaponModel {
public:
    // The base set-up, then the burst settings from the weapon data.
    void InitWeapon(const WeaponModel& weaponModel, BaseSoldierModel* controllingSoldierModel,
                    int weaponLevel) override;
    void ShootWeapon(BaseSoldierModel* targetSoldierModel) override;

    // --- state, in declared order -----------------------------------------------------------
    int shootAmount = 1;
    float delayBetweenMultishots = 0.1f;
    // By level (index 0 is level 1): the muzzles of the level's model, and the parts of it
    // hidden for a moment on each shot.
    PerLevel<engine::Ref<engine::Transform>> bulletSpawnPoints;
    PerLevel<engine::Ref<engine::GameObject>> goToDisableOnFire;

private:
    // The pause between the shots of a burst, made at initialisation.
    engine::WaitForSeconds waitBetweenShots{0.1f};

    engine::Routine Burst(engine::Ref<BaseSoldierModel> target);
};
