#pragma once
// A group of emitters faded in or out together, relative to their authored rates.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"

class FXSmokeController : public engine::Behaviour {
public:
    // Every emitter on this object and its children, gathered on creation.
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    // Each emitter's emission rate at creation.
    std::vector<float> baseEmissions;
    bool needsReset = false;

    // Scales every emitter's rate by t (clamped to 0..1), or by 1 - t when inverseT.
    void UpdateFX(float t, bool inverseT);

    // --- hooks ---------------------------------------------------------------------------
    void Awake();
    // Back to the authored rates after an update, so a reused effect starts as authored.
    void OnEnable();
};
