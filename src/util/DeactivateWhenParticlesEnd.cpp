/*
 * Collects the particle systems once in Awake, then polls them in LateUpdate. Systems added later
 * are not waited for, and an empty list deactivates the object at the first check.
 */
#include "util/DeactivateWhenParticlesEnd.h"

#include "platform/GameObject.h"

void DeactivateWhenParticlesEnd::Awake() {
    std::vector<engine::ParticleSystem*> found;
    gameObject()->GetComponentsInChildren<engine::ParticleSystem>(found, true);
    for (engine::ParticleSystem* system : found) systems_.emplace_back(system);
}

void DeactivateWhenParticlesEnd::LateUpdate() {
    for (const auto& system : systems_)
        if (system && system->isPlaying()) return;
    gameObject()->SetActive(false);
}
