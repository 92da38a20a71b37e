#pragma once
// An emitter whose rate falls as a value rises: 0 gives maxEmission, 1 gives minEmission.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"

class SweatDripController : public engine::Behaviour {
public:
    float minEmission = 0;
    float maxEmission = 10;
    engine::Ref<engine::ParticleSystem> mainPS;

    // Does nothing without an emitter.
    void UpdateDripAmount(float dripAmount);

    // --- hooks ---------------------------------------------------------------------------
    void Start();
};
