/*
 * Maps a 0..1 value linearly onto an emitter's rate and start size, and records both results in
 * its fields even when there is no emitter.
 */
#include "fx/FXNearInteractableController.h"

#include "platform/GameObject.h"
#include "platform/Maths.h"

using namespace engine;

void FXNearInteractableController::Awake() {
    fxPS = GetComponent<ParticleSystem>();
    sizeCurve = maxFXScale;
    if (ParticleSystem* ps = fxPS.Get()) ps->SetStartSize(sizeCurve);
    emissionCurve = minRateOverTime;
}

void FXNearInteractableController::UpdateFXRate(float rate) {
    const float t = Mathf::Clamp01(rate);
    // With the default limits 1 and 2, a t of 0.25 gives 1.25.
    emissionCurve = minRateOverTime + t * (maxRateOverTime - minRateOverTime);
    sizeCurve = minFXScale + t * (maxFXScale - minFXScale);
    if (ParticleSystem* ps = fxPS.Get()) {
        ps->SetRateOverTime(emissionCurve);
        ps->SetStartSize(sizeCurve);
    }
}
