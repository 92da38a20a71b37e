#pragma once
// One ammunition kind (the manager's authored template entry) or one pooled projectile.
#include <memory>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/World.h"
#include "units/SoldierType.h"

class AmmunitionController;

struct AmmunitionModel {
    // Not authored: copied from the manager when a projectile is made; nothing reads it.
    int ammunitionID = 0;
    SoldierType ammunitionWeaponType = SoldierType::Catapult;
    // Pooled record: the projectile object. (A template entry names its object through
    // objTemplate, the code that builds it; the engine's templates are code, not objects.)
    engine::Ref<engine::GameObject> obj;
    std::shared_ptr<const engine::Template> objTemplate;
    // Not authored: the projectile's component, in pooled records.
    engine::Ref<AmmunitionController> ammunitionController;
    // Template entry: the pool size of the kind (not copied to pooled records).
    int initialSpawnAmount = 0;
    // Flights per second: a flight lasts 1 / fireSpeed seconds whatever its length.
    float fireSpeed = 1.f;
    // Damage of one hit of this kind.
    int damage = 0;
};
