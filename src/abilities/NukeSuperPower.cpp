/*
 * Starts the jet shadow and the timed blast together, with this copy staying alive to run the
 * timing until the blast is removed.
 */
#include "abilities/NukeSuperPower.h"

#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"

void NukeSuperPower::Activate() {
    FlyOver(fighterJetShadow);
    StartRoutine(Blast());
}

engine::Routine NukeSuperPower::Blast() {
    co_await engine::WaitForSeconds{1.f};
    // The tank is read after the wait, so the blast lands ahead of where it is then: tank z 30
    // gives 35.
    engine::Vector3 tank;
    engine::GameObject* nuke =
        TankPosition(tank) ? Spawn(nukePrefab, tank + engine::Vector3(0.f, 0.f, 5.f), nukePrefab.rotation)
                           : nullptr;
    if (nuke) {
        const engine::Ref<engine::GameObject> blast(nuke);
        const auto* particles = nuke->GetComponentInChildren<engine::ParticleSystem>(true);
        co_await engine::WaitForSeconds{particles ? particles->duration() : 0.f};
        if (engine::GameObject* left = blast.Get()) engine::Destroy(left);
    }
    Destroy();
}

void NukeSuperPower::Destroy() { RemoveAfter(0.1f); }
