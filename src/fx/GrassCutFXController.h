#pragma once
// Tints the bursts of a grass-cut effect with the colour of what was cut.
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"

class GrassCutFXController : public engine::Behaviour {
public:
    // Every emitter on this object and its children, gathered on first use.
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

    // Sets every emitter's start colour to the red, green and blue of targetColor, keeping
    // the emitter's own alpha.
    void InitFX(engine::Color targetColor);
};
