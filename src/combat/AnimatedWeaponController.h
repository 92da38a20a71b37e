#pragma once
// One projectile from the muzzle of the level model that is showing, the loaded projectile
// model hidden for a moment, and a shot animation played by the IWeaponShootAnimatable on
// the weapon's own object.
#include <vector>

#include "combat/BaseWeaponModel.h"
#include "combat/IWeaponShootAnimatable.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

class AnimatedWeaponController : public BaseWeaponModel {
public:
    void ShootWeapon(BaseSoldierModel* targetSoldierModel) override;

    // Finds the shot animation on its own object; without one it raises the error
    // kMissingAnimatableMessage.
    void Awake();

    static constexpr const char* kMissingAnimatableMessage =
        "A script that implements IWeaponShootAnimatable has not been attached to this gameobject";

    IWeaponShootAnimatable* WeaponShootAnimator() const {
        return weaponShootAnimatorComponent ? weaponShootAnimator : nullptr;
    }

    // --- state, in declared order -----------------------------------------------------------
    // By level (index 0 is level 1): the muzzles of the level's model, and the parts of it
    // hidden for a moment on each shot.
    PerLevel<engine::Ref<engine::Transform>> bulletSpawnPoints;
    PerLevel<engine::Ref<engine::GameObject>> goToDisableOnFire;

private:
    // The interface of a component on this object; valid while that component lives.
    IWeaponShootAnimatable* weaponShootAnimator = nullptr;
    engine::Ref<engine::Component> weaponShootAnimatorComponent;
    // A reusable wait this kind does not use.
    engine::WaitForSeconds waitForSeconds{0.f};
};
