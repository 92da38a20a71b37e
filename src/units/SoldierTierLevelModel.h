#pragma once
// One visual variant of a combatant, shown when the combatant's level matches.
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/PoolAllocator.h"
#include "platform/Rigidbody.h"

class BaseWeaponModel;

// The weapons a combatant fires. The list is owned by the combatant's weapon set and shared
// with the combatant (and its selected tier) rather than copied, so a weapon attached to the
// tank's deck is fired without anyone re-initialising the combatant.
// The list's storage (and the shared block a weapon set makes for it) lies beside the objects
// made with it (PoolAllocator): every armed soldier of a crowd reads its list every frame.
using BaseWeaponModelList =
    std::vector<engine::Ref<BaseWeaponModel>, engine::PoolAllocator<engine::Ref<BaseWeaponModel>>>;
using SharedBaseWeaponModelList = std::shared_ptr<BaseWeaponModelList>;

struct SoldierTierLevelModel {
    // Sprite name of this tier's icon.
    std::string soldierIcon;
    int soldierLevel = 0;
    // The model of this tier (a child of the combatant); carries the animation controller.
    engine::Ref<engine::GameObject> obj;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollRBs;
    // Set to the combatant's weapon list when the tier is selected.
    SharedBaseWeaponModelList weapons;
};
