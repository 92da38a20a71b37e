#pragma once
// The tank's trigger volume for checkpoint chests: a chest entering it is collected, and
// its opening places the weapon stand at the chest and shows it (a fresh batch of pieces).
#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/LayerMask.h"
#include "platform/Object.h"

class ChestCollector : public engine::Behaviour {
public:
    engine::LayerMask filterLayer;                  // the chests' layer
    engine::Ref<engine::GameObject> weaponSpawner;  // carries the WeaponSpawner

    void OnTriggerEnter(engine::Collider* other);
};
