/*
 * Turns the first contact into one blast: damage first, then the bomb is frozen, its collider and
 * body are switched off and the particles play. Missing components are skipped.
 */
#include "abilities/SuperPowerBomb.h"

#include "combat/ExplosiveAmmunition.h"
#include "platform/ParticleSystem.h"
#include "platform/Rigidbody.h"

void SuperPowerBomb::OnCollisionEnter(const engine::Collision& /*collision*/) { Explode(); }

void SuperPowerBomb::Explode() {
    // One landing can report several contacts; without this flag each would deal the damage again.
    if (exploded_) return;
    exploded_ = true;
    if (auto* explosive = GetComponent<ExplosiveAmmunition>()) explosive->Explode();
    if (auto* rb = GetComponent<engine::Rigidbody>()) {
        rb->SetVelocity({0.f, 0.f, 0.f});
        rb->SetIsKinematic(true);
    }
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (engine::GameObject* b = body.Get()) b->SetActive(false);
    if (engine::GameObject* fx = blast.Get())
        if (auto* particles = fx->GetComponent<engine::ParticleSystem>()) particles->Play();
}
