#pragma once
// One combatant's description, made by whoever initialises it (its weapon set).
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "units/SoldierType.h"

class BaseSoldierModel;

struct SoldierModel {
    // Not offered for authoring: copied into the weapon descriptions of its weapons.
    int soldierID = 0;
    SoldierType soldierType = SoldierType::Catapult;
    engine::Ref<engine::GameObject> obj;
    // Not offered for authoring; may be empty.
    engine::Ref<BaseSoldierModel> baseSoldierModel;
    int baseHealth = 100;
    // Seconds between the attack beats of the fight routine; authored 0.01 to 5.
    float fireRate = 1.f;
};
