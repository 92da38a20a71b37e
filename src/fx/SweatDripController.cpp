/*
 * Drives one emitter's rate inversely from a 0..1 amount: with the default limits 0 and 10, an
 * amount of 0.25 gives 7.5.
 */
#include "fx/SweatDripController.h"

#include "platform/GameObject.h"
#include "platform/Maths.h"

using namespace engine;

void SweatDripController::Start() { mainPS = GetComponent<ParticleSystem>(); }

void SweatDripController::UpdateDripAmount(float dripAmount) {
    ParticleSystem* ps = mainPS.Get();
    if (!ps) return;
    const float rate = maxEmission + Mathf::Clamp01(dripAmount) * (minEmission - maxEmission);
    ps->SetRateOverTime(Mathf::Clamp(rate, minEmission, maxEmission));
}
