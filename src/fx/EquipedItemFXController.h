#pragma once
// Tints the bursts of an equipped-item effect white.
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ParticleSystem.h"

class EquipedItemFXController : public engine::Behaviour {
public:
    // Every emitter on this object and its children, gathered on first use.
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

    // Sets every emitter's start colour to white, keeping its alpha. The piece kind does not
    // change the tint.
    void InitFX(int mergeableType);
};
