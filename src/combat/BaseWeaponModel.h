#pragma once
// The weapon component of a tank piece or an enemy: its level, its time between shots (from
// the weapon catalogue when it has an entry), the moment of the last shot, the temporary
// fire-rate boost and the muzzle flash. A weapon never picks its target: the combatant's
// weapon set asks CanShootWeapon and hands it one. The concrete kinds decide how a shot
// leaves the weapon; the base shot here only keeps time and shows the flash.
#include <array>
#include <memory>
#include <vector>

#include "combat/WeaponData.h"
#include "fx/HapticType.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "units/SoldierType.h"
#include "units/WeaponModel.h"

class BaseSoldierModel;

// A weapon has three levels, each with a model of its own; per-level sets of that model's
// parts are kept by index, level 1 first.
inline constexpr int kWeaponLevelCount = 3;
template <class T>
using PerLevel = std::array<std::vector<T>, kWeaponLevelCount>;

// The sound of a shot by the firing weapon's kind: the four rocket launchers share one, every
// enemy kind fires the enemy shot.
HapticType ShotCue(SoldierType kind);

class BaseWeaponModel : public engine::Behaviour {
public:
    ~BaseWeaponModel() override = default;

    // --- virtual operations, in slot order ---------------------------------------------------
    // Called by the owning combatant at its set-up and again at each run start. Restarts
    // the one-second wait before the first shot.
    virtual void InitWeapon(const WeaponModel& weaponModel, BaseSoldierModel* controllingSoldierModel,
                            int weaponLevel);
    // Fires at the target. Callers check CanShootWeapon first. This base version is the
    // "base shot": it restarts the delay and shows the muzzle flash, and launches nothing.
    virtual void ShootWeapon(BaseSoldierModel* targetSoldierModel);

    // --- queries and operations -------------------------------------------------------------
    bool CanShootWeapon() const;
    int CurrentLevel() const { return currentLevel_; }
    // The next piece level: switches the level model, the fire interval and the outline.
    void IncreaseWeaponLevel();
    // The outline colour of the current piece level (white without weapon data).
    engine::Color GetOutlineColor() const;
    // Halves the time between shots for `duration` seconds; a boost given while one runs
    // lengthens it instead.
    void IncreaseFireRate(float duration);
    void DeactivateFiringFX();

    const WeaponModel& CurrentWeaponModel() const { return currentWeaponModel; }
    BaseSoldierModel* ControllingSoldierModel() const;
    float DelayBetweenShots() const { return delayBetweenShots; }
    float LastShotTime() const { return lastShotTime; }
    bool IsFireRateIncreased() const { return isFireRateIncreased; }
    float IncreaseUntil() const { return increaseUntil; }

    // --- hooks ------------------------------------------------------------------------------
    // Subclasses that declare their own Awake call this one.
    void Awake();

    // Name of the delayed call (a text of the game).
    static constexpr const char* kDeactivateFiringFX = "DeactivateFiringFX";

    // --- state, in declared order -----------------------------------------------------------
    // The kind of ammunition this weapon fires; set at initialisation.
    SoldierType currentWeaponType = SoldierType::Catapult;

protected:
    WeaponModel currentWeaponModel;

public:
    // The catalogue entry; empty for enemy weapons that keep their authored delay.
    std::shared_ptr<const WeaponData> weaponData;
    // The muzzle of a rifle.
    engine::Ref<engine::Transform> weaponTip;
    // 5 to 100. No behaviour consults it: the range is the weapon set's trigger volume.
    float maxFireRange = 10.f;
    // Muzzle flash shown after each shot; may be empty.
    engine::Ref<engine::GameObject> firingFX;
    // Seconds the muzzle flash stays visible, 0.1 to 2.
    float fxActiveTime = 0.5f;

protected:
    engine::Ref<BaseSoldierModel> controllingSoldierModel;

public:
    // Minimum seconds between two shots; replaced from the weapon data when there is one.
    float delayBetweenShots = 1.f;

protected:
    float lastShotTime = 0.f;
    int currentLevel_ = 0;  // CurrentLevel
    bool isFireRateIncreased = false;
    float increaseUntil = 0.f;

    BaseWeaponModel() = default;

    // The level change; -1 means the next level.
    void SetWeaponLevel(int level = -1);
    // Turns the shown level model towards the target, about its upright.
    void LookAtTarget(BaseSoldierModel* target);
    // The level model of CurrentLevel (the child at that index); the own object without one.
    engine::Transform* ShownModel() const;
    // The spawn-point set of the level model that is showing: level 1 when its first point
    // is active in the hierarchy, else level 2, else level 3, else level 1. Returns 0, 1 or 2.
    static int ChooseLevelSet(const PerLevel<engine::Ref<engine::Transform>>& spawnPoints);
    // Deactivates the object, waits half a second and activates it again.
    engine::Routine HideForAMoment(engine::Ref<engine::GameObject> object);

private:
    engine::Routine FireRateBoost(engine::Ref<BaseWeaponModel> self);
};
