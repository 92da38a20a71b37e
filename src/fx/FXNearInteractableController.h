#pragma once
// An emitter whose intensity follows a value from 0 to 1 (how near something is), driven
// from authored listener lists or animations.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"

class FXNearInteractableController : public engine::Behaviour {
public:
    float minRateOverTime = 1;
    float maxRateOverTime = 2;
    float minFXScale = 1;
    float maxFXScale = 2;
    engine::Ref<engine::ParticleSystem> fxPS;
    // The last constant values handed to the emitter (emission rate, start size).
    float emissionCurve = 0;
    float sizeCurve = 0;

    // rate is clamped to 0..1; 0 gives the minimum rate and size, 1 the maximum.
    void UpdateFXRate(float rate);

    // --- hooks ---------------------------------------------------------------------------
    // Takes the emitter, starts it at the largest size; the emission is prepared at the
    // minimum rate but left as authored until the first update.
    void Awake();
};
