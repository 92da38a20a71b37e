#pragma once
// A piece template of the weapon stand's pool together with the weapon type it builds, so
// the pool can be searched by type without building a copy of every template.
#include <memory>

#include "platform/World.h"
#include "units/SoldierType.h"

struct WeaponPrefab {
    SoldierType weaponType = SoldierType::Catapult;
    std::shared_ptr<const engine::Template> prefab;
};
