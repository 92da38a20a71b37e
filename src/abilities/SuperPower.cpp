/*
 * Supplies the steps the superpowers share: finding the tank, spawning objects tied to the run,
 * the jet shadow and the delayed removal. A missing tank or an empty prefab is reported by false
 * or null, which callers must check.
 */
#include "abilities/SuperPower.h"

#include "abilities/EndsWithRun.h"
#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

// On false, `position` is left untouched.
bool SuperPower::TankPosition(engine::Vector3& position) {
    const GameManager* game = GameManager::instance();
    const engine::GameObject* tank = game ? game->player.Get() : nullptr;
    if (!tank) return false;
    position = tank->transform()->position();
    return true;
}

engine::GameObject* SuperPower::Spawn(const SuperPowerPrefab& prefab, const engine::Vector3& position,
                                      const engine::Quaternion& rotation) {
    if (!prefab) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*prefab.tmpl, position, rotation);
    if (copy && !copy->GetComponent<EndsWithRun>()) copy->AddComponent<EndsWithRun>();
    return copy;
}

void SuperPower::FlyOver(const SuperPowerPrefab& fighterJetShadow) {
    engine::Vector3 tank;
    if (!fighterJetShadow || !TankPosition(tank)) return;
    engine::GameObject* shadow =
        Spawn(fighterJetShadow, fighterJetShadow.position + tank + engine::Vector3(0.f, 0.f, -5.f),
              fighterJetShadow.rotation);
    if (shadow) engine::Destroy(shadow, 5.f);
}

void SuperPower::RemoveAfter(float delay) {
    // The first request fixes the removal time; a later one cannot move it.
    if (removing_) return;
    removing_ = true;
    engine::Destroy(gameObject(), delay);
}
