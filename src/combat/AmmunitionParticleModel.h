#pragma once
// The three particle effects of a projectile: the impact burst, the trail that follows it
// and the muzzle flash. In a projectile's authored data the templates are named; at pool
// time each projectile gets its own record with its own copies.
#include <memory>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/World.h"

class AmmunitionParticleModel {
public:
    // Shows the trail and the muzzle flash, once per flight.
    void FireParticle();
    // Hides the trail and the muzzle flash and shows the impact burst, once per flight.
    void ParticleImpact();
    // Hides all three.
    void ResetParticle();

    bool IsFired() const { return isFired; }

    // --- state, in declared order -----------------------------------------------------------
    engine::Ref<engine::GameObject> impactParticle;
    engine::Ref<engine::GameObject> projectileParticle;
    engine::Ref<engine::GameObject> muzzleParticle;

    // Authored: the code that builds each copy (any may be empty).
    std::shared_ptr<const engine::Template> impactParticleTemplate;
    std::shared_ptr<const engine::Template> projectileParticleTemplate;
    std::shared_ptr<const engine::Template> muzzleParticleTemplate;

private:
    bool isFired = false;
};
