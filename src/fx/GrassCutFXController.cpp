/*
 * Recolours the emitters under this object. Alpha is read back from each emitter and not from the
 * argument, so its transparency survives repeated calls with different colours.
 */
#include "fx/GrassCutFXController.h"

#include "platform/GameObject.h"

using namespace engine;

void GrassCutFXController::InitFX(Color targetColor) {
    if (particleSystems.empty()) {
        std::vector<ParticleSystem*> found;
        gameObject()->GetComponentsInChildren<ParticleSystem>(found, true);
        particleSystems.assign(found.begin(), found.end());
    }
    for (const auto& ps : particleSystems)
        if (ParticleSystem* p = ps.Get())
            p->SetStartColor(Color(targetColor.r, targetColor.g, targetColor.b, p->startColor().a));
}
