#pragma once
// One authored step of a tutorial sequence: the control that completes it, the element to
// highlight and the message. Shared, so the sequence and whoever completes it see one record.
#include <string>

#include "platform/Button.h"
#include "platform/Event.h"
#include "platform/Object.h"
#include "platform/Transform.h"

struct OnboardingStep {
    std::string Message;
    engine::Ref<engine::Transform> Transform;
    engine::Ref<engine::Button> stepDoneButton;
    engine::ListenerList<> stepDoneAction;  // completing the step from code invokes them
    bool IsDone = false;                    // never reset
};
