/*
 * Whitens the emitters under this object. The search for them runs only while the list is empty,
 * so an emitter added after that stays untinted.
 */
#include "fx/EquipedItemFXController.h"

#include "platform/GameObject.h"

using namespace engine;

void EquipedItemFXController::InitFX(int /*mergeableType*/) {
    if (particleSystems.empty()) {
        std::vector<ParticleSystem*> found;
        gameObject()->GetComponentsInChildren<ParticleSystem>(found, true);
        particleSystems.assign(found.begin(), found.end());
    }
    for (const auto& ps : particleSystems)
        if (ParticleSystem* p = ps.Get()) p->SetStartColor(Color(1.f, 1.f, 1.f, p->startColor().a));
}
