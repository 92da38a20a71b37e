/*
 * Keeps a weapon's shot timing, level and temporary fire-rate boost, and gives the concrete kinds
 * helpers for aiming and for picking the muzzle set. InitWeapon comes first: it stores the owner
 * and level and sets the clock that CanShootWeapon and ShootWeapon compare with delayBetweenShots.
 * Level changes and boosts both write that delay, so each has to respect isFireRateIncreased. The
 * file also registers the service that initialises a soldier's whole weapon list.
 */
#include "combat/BaseWeaponModel.h"

#include <string>

#include "core/Provider.h"
#include "fx/HapticsManager.h"
#include "platform/Log.h"
#include "platform/Outline.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"
#include "units/BaseSoldierModel.h"
#include "units/ISoldierWeapons.h"

HapticType ShotCue(SoldierType kind) {
    switch (kind) {
        case SoldierType::Catapult:
            return HapticType::ShotCatapult;
        case SoldierType::Arrow:
            return HapticType::ShotArrow;
        case SoldierType::Rockets_4:
        case SoldierType::Rockets_3:
        case SoldierType::Rockets_1:
        case SoldierType::Rockets_1_small:
            return HapticType::ShotRockets;
        case SoldierType::Cannon:
            return HapticType::ShotCannon;
        case SoldierType::FlameThrower:
            return HapticType::ShotFlame;
        case SoldierType::Railgun:
            return HapticType::ShotRailgun;
        // A kind added to the enum gets the enemy cue until it has a case of its own.
        default:
            return HapticType::ShotEnemy;
    }
}

namespace {

// Makes a soldier's weapons ready for it (units/ISoldierWeapons.h).
class SoldierWeapons final : public ISoldierWeapons {
public:
    void InitWeapons(const BaseWeaponModelList& weapons, const WeaponModel& model,
                     BaseSoldierModel* owner) override {
        for (size_t i = 0; i < weapons.size(); ++i) {
            BaseWeaponModel* weapon = weapons[i].Get();
            if (!weapon) continue;
            // Passing the weapon's own level back in means a repeated initialisation keeps the
            // level it has reached.
            weapon->InitWeapon(model, owner, weapon->CurrentLevel());
        }
    }
};

SoldierWeapons soldierWeapons;
// The constant exists for its initialiser, which registers the provider during static
// initialisation.
[[maybe_unused]] const bool kProvidesSoldierWeapons =
    Provider<ISoldierWeapons>::Set([]() -> ISoldierWeapons* { return &soldierWeapons; });

}  // namespace

void BaseWeaponModel::Awake() {
    RegisterInvokable(kDeactivateFiringFX, [this] { DeactivateFiringFX(); });
}

void BaseWeaponModel::InitWeapon(const WeaponModel& weaponModel, BaseSoldierModel* controlling,
                                 int weaponLevel) {
    currentWeaponModel = weaponModel;
    controllingSoldierModel = controlling;
    currentLevel_ = weaponLevel;
    // Without a catalogue entry the level is stored, but the level models and the authored delay
    // stay as they are.
    if (!weaponData) {
        currentWeaponType = weaponModel.weaponType;
    } else {
        currentWeaponType = weaponData->weaponType;
        SetWeaponLevel(currentLevel_);
    }
    // The first shot comes exactly one second after initialisation, whatever the delay.
    lastShotTime = engine::Time::time() - delayBetweenShots + 1.f;
}

BaseSoldierModel* BaseWeaponModel::ControllingSoldierModel() const { return controllingSoldierModel.Get(); }

bool BaseWeaponModel::CanShootWeapon() const {
    return delayBetweenShots <= engine::Time::time() - lastShotTime;
}

void BaseWeaponModel::ShootWeapon(BaseSoldierModel* target) {
    const float now = engine::Time::time();
    // Returning before lastShotTime changes means a refused shot costs no delay. A target whose
    // predicted hit points are already used up is refused even if it still stands.
    if (!(delayBetweenShots <= now - lastShotTime) || !target || target->PredictedHPAfterDamage <= 0) return;
    lastShotTime = now;
    HapticsManager::Cue(ShotCue(currentWeaponType), /*vibrate=*/false);
    if (engine::GameObject* fx = firingFX.Get()) {
        // Re-armed on every shot, so a fast weapon's flash stays on without flicker.
        CancelInvoke(kDeactivateFiringFX);
        fx->SetActive(true);
        // With fxActiveTime 0.5 and shots at 0 and 0.3 seconds, the switch-off due at 0.5 is
        // dropped and the flash ends at 0.8.
        Invoke(kDeactivateFiringFX, fxActiveTime);
    }
}

void BaseWeaponModel::IncreaseWeaponLevel() { SetWeaponLevel(-1); }

void BaseWeaponModel::SetWeaponLevel(int level) {
    if (level == -1) level = currentLevel_ + 1;
    currentLevel_ = level;
    if (weaponData) {
        delayBetweenShots = weaponData->UpgradableData(level).delayBetweenShots;
        // A level change during a boost keeps the boost, so its end restores the new level's delay.
        if (isFireRateIncreased) delayBetweenShots *= 0.5f;
    }
    engine::Transform* own = transform();
    // Going to level 1 hides child 0 and shows child 1, so the children must be ordered by level.
    // Just the child directly below is hidden, which relies on levels rising one at a time. Level
    // 0 leaves the children as authored.
    if (currentLevel_ > 0) {
        if (currentLevel_ - 1 < own->childCount())
            own->GetChild(currentLevel_ - 1)->gameObject()->SetActive(false);
        if (currentLevel_ < own->childCount())
            own->GetChild(currentLevel_)->gameObject()->SetActive(true);
        else
            engine::Log::Warning("Weapon '" + name() + "' has no level model for level " +
                                 std::to_string(currentLevel_));
    }
    if (weaponData) {
        std::vector<engine::Outline*> outlines;
        gameObject()->GetComponentsInChildren<engine::Outline>(outlines, false);
        const engine::Color color = weaponData->UpgradableData(currentLevel_).outlineColor;
        for (engine::Outline* outline : outlines) outline->SetOutlineColor(color);
    }
}

engine::Color BaseWeaponModel::GetOutlineColor() const {
    if (!weaponData) return engine::Color(1.f, 1.f, 1.f, 1.f);
    return weaponData->UpgradableData(currentLevel_).outlineColor;
}

void BaseWeaponModel::IncreaseFireRate(float duration) {
    // A 5 second boost at time 10 runs until 15; another of 3 seconds given at 12 moves the end to
    // 18, and the delay is not halved again.
    if (isFireRateIncreased) {
        // Boosts add up in time, never in strength.
        increaseUntil += duration;
        return;
    }
    isFireRateIncreased = true;
    delayBetweenShots *= 0.5f;
    // Set before the routine starts, because the routine's first check reads it.
    increaseUntil = engine::Time::time() + duration;
    engine::Scheduler::Run(FireRateBoost(this));
}

engine::Routine BaseWeaponModel::FireRateBoost(engine::Ref<BaseWeaponModel> self) {
    // Not tied to the weapon's object, so a boost outlasts a deactivated piece; the weak
    // reference ends it quietly if the weapon itself is destroyed.
    while (self && self->increaseUntil - engine::Time::time() > 0.f) co_await engine::NextFrame{};
    // Doubling undoes the halving made at the start or by a level change. If a new level brought a
    // delay of 0.8, it was stored as 0.4 and returns to 0.8 here. The work goes through self and
    // not through this, which may be gone when the routine resumes.
    if (BaseWeaponModel* weapon = self.Get()) {
        weapon->isFireRateIncreased = false;
        weapon->delayBetweenShots *= 2.f;
    }
}

void BaseWeaponModel::DeactivateFiringFX() {
    if (engine::GameObject* fx = firingFX.Get()) fx->SetActive(false);
}

engine::Transform* BaseWeaponModel::ShownModel() const {
    engine::Transform* own = transform();
    // A level without a child falls back to the weapon's own transform, so callers always get a
    // usable one.
    return currentLevel_ >= 0 && currentLevel_ < own->childCount() ? own->GetChild(currentLevel_) : own;
}

void BaseWeaponModel::LookAtTarget(BaseSoldierModel* target) {
    if (!target) return;
    // The shown level model turns, never the weapon's own object: on a piece that object is
    // the footprint, the pointer collider and the probes, which must stay square on the
    // cells. It turns about its upright only, like a turret.
    engine::Transform* model = ShownModel();
    const engine::Vector3 up = model->parent() ? model->parent()->up() : engine::Vector3(0.f, 1.f, 0.f);
    engine::Vector3 towards = target->transform()->position() - model->position();
    // Removes the part along the upright, which must be of unit length. With up (0, 1, 0), an
    // offset of (3, 2, 4) becomes (3, 0, 4), so a height difference does not tilt the model.
    towards -= up * glm::dot(towards, up);
    // A target straight above or below leaves no direction to face, so the model keeps its present
    // heading.
    if (glm::length(towards) < 1e-4f) return;
    model->LookAt(model->position() + towards, up);
}

int BaseWeaponModel::ChooseLevelSet(const PerLevel<engine::Ref<engine::Transform>>& spawnPoints) {
    for (int level = 0; level < kWeaponLevelCount; ++level) {
        const std::vector<engine::Ref<engine::Transform>>& points = spawnPoints[static_cast<size_t>(level)];
        // Just the first point of a set is tested, so it must sit under its level's model: hiding
        // that model makes the point inactive in the hierarchy. With the second level's model
        // showing, set 0 fails and 1 is returned.
        if (!points.empty() && points.front() && points.front()->gameObject()->activeInHierarchy())
            return level;
    }
    return 0;
}

engine::Routine BaseWeaponModel::HideForAMoment(engine::Ref<engine::GameObject> object) {
    if (!object) co_return;
    object->SetActive(false);
    co_await engine::WaitForSeconds{0.5f};
    // Checked again because the object may have been destroyed during the wait.
    if (object) object->SetActive(true);
}
