#pragma once
// Frees a pooled particle effect: deactivates its own object once the particle systems on it
// and its children have all stopped playing (the effect pool reuses only inactive copies).
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"

class DeactivateWhenParticlesEnd : public engine::Behaviour {
public:
    void Awake();
    void LateUpdate();

private:
    std::vector<engine::Ref<engine::ParticleSystem>> systems_;
};
