/*
 * Switches a projectile's three effects between flying, hit and cleared, with one flag that lets
 * an impact through only after a launch. Effect references that are empty or destroyed are
 * skipped.
 */
#include "combat/AmmunitionParticleModel.h"

#include "platform/ParticleSystem.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& effect) {
    engine::GameObject* object = effect.Get();
    if (!object) return;
    object->SetActive(true);
    if (auto* particles = object->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void Hide(const engine::Ref<engine::GameObject>& effect) {
    if (engine::GameObject* object = effect.Get()) object->SetActive(false);
}
}  // namespace

void AmmunitionParticleModel::FireParticle() {
    if (isFired) return;
    isFired = true;
    Show(projectileParticle);
    Show(muzzleParticle);
}

void AmmunitionParticleModel::ParticleImpact() {
    if (!isFired) return;
    isFired = false;
    Hide(projectileParticle);
    Hide(muzzleParticle);
    Show(impactParticle);
}

// Clears the flag as well, so a projectile reset in mid-flight can launch again, and an impact
// arriving before that launch shows nothing.
void AmmunitionParticleModel::ResetParticle() {
    isFired = false;
    Hide(impactParticle);
    Hide(projectileParticle);
    Hide(muzzleParticle);
}
