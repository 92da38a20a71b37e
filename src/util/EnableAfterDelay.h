#pragma once
// A cooldown switch: Deactivate turns a component off for `timeout` seconds and drains the
// overlay image on the first child of this object from full to empty over the same time,
// hiding it at the end. Each call starts its own cooldown; nothing is cancelled. A cooldown
// ends on time whether this object is shown or hidden meanwhile.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class EnableAfterDelay : public engine::Behaviour {
public:
    engine::Ref<engine::Behaviour> componentToDisable;
    float timeout = 1.f;

    void SetTimeout(float spDataDelayBetweenActivation) { timeout = spDataDelayBetweenActivation; }
    void Deactivate();

private:
    static engine::Routine Cooldown(engine::Ref<engine::Behaviour> target, float seconds);
};
