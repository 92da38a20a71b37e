#pragma once
// The weapon set of an armed combatant (the tank, and every enemy that fights back). It
// initialises its combatant before the first frame, holds the combatant's weapons and,
// every frame of a running game, hands the opponents in range (smallest z first) to the
// weapons that are ready. On the tank it is also where the merge board attaches and
// detaches weapons.
#include <memory>
#include <vector>

#include "combat/CacheCollidingGameObjects.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "units/EnemySoldierInitData.h"
#include "units/SoldierTierLevelModel.h"

class BaseSoldierModel;
class BaseWeaponModel;

class PlayerWeapons : public engine::Behaviour {
public:
    PlayerWeapons();

    // The weapon list, in firing order; the same list object is the combatant's currentWeapons.
    const BaseWeaponModelList& AllWeapons() const { return *weapons; }
    // Appends the weapon unless it is listed, then refreshes the play buttons.
    void AddWeapon(BaseWeaponModel* weapon);
    // Removes the weapon when it is listed, then refreshes the play buttons.
    void RemoveWeapon(BaseWeaponModel* weapon);
    // The fire-rate boost on every listed weapon, in order.
    void DoubleWeaponsFireRate(float duration);
    // Does nothing.
    void InitSoldier();

    bool SoldierIsDead() const { return soldierIsDead; }

    // --- hooks ------------------------------------------------------------------------------
    void Start();
    void Update();

    // --- state, in declared order -----------------------------------------------------------
    // Authored for enemies, filled by attaching on the tank. Shared with the combatant.
    SharedBaseWeaponModelList weapons;
    engine::Ref<CacheCollidingGameObjects> enemyScanner;
    // Base health and fire rate of the combatant; when empty the record's defaults are used.
    std::shared_ptr<const EnemySoldierInitData> enemySoldierInitData;
    bool soldierIsDead = false;

private:
    std::vector<BaseSoldierModel*> targets_;           // reused every frame
    std::vector<engine::Ref<BaseWeaponModel>> ready_;  // the weapons that may still fire this frame

    void RefreshPlayButtons() const;
};
