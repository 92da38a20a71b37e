/*
 * Fades a group of emitters together: Awake records their rates, UpdateFX scales from that record,
 * and OnEnable restores it after a fade.
 */
#include "fx/FXSmokeController.h"

#include "platform/GameObject.h"
#include "platform/Maths.h"

using namespace engine;

void FXSmokeController::Awake() {
    std::vector<ParticleSystem*> found;
    gameObject()->GetComponentsInChildren<ParticleSystem>(found, true);
    particleSystems.assign(found.begin(), found.end());
    baseEmissions.clear();
    // Pushed in the order of particleSystems, as the two lists are matched by index.
    for (ParticleSystem* ps : found) baseEmissions.push_back(ps->rateOverTime());
}

void FXSmokeController::UpdateFX(float t, bool inverseT) {
    t = Mathf::Clamp01(t);
    // With t at 0.25, a recorded rate of 10 becomes 2.5, or 7.5 when inverted.
    const float factor = inverseT ? 1.f - t : t;
    for (size_t i = 0; i < particleSystems.size() && i < baseEmissions.size(); ++i)
        if (ParticleSystem* ps = particleSystems[i].Get()) ps->SetRateOverTime(baseEmissions[i] * factor);
    needsReset = true;
}

void FXSmokeController::OnEnable() {
    if (!needsReset) return;
    for (size_t i = 0; i < particleSystems.size() && i < baseEmissions.size(); ++i)
        if (ParticleSystem* ps = particleSystems[i].Get()) ps->SetRateOverTime(baseEmissions[i]);
    needsReset = false;
}
