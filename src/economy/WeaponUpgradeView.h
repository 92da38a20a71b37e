#pragma once
// The weapon upgrade screen: one card per listed weapon type, built before the screen's
// first frame under the container, in display order.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "units/SoldierType.h"

class WeaponUpgradeCard;

class WeaponUpgradeView : public engine::Behaviour {
public:
    // --- fields, in declared order ----------------------------------------------------------
    // Builds one card; its root (or a child) carries the WeaponUpgradeCard.
    engine::Template weaponUpgradeCardPrefab;
    engine::Ref<engine::Transform> weaponUpgradeCardContainer;  // a layout group
    std::vector<SoldierType> weaponsCardToSpawn;

    // The cards built, in display order.
    const std::vector<engine::Ref<WeaponUpgradeCard>>& Cards() const { return cards_; }

    // --- hooks ------------------------------------------------------------------------------
    void Start();

private:
    std::vector<engine::Ref<WeaponUpgradeCard>> cards_;
};
