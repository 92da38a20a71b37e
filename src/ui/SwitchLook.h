#pragma once
// Draws an on/off switch from the bool animation parameter "On" of its animation controller:
// the knob slides to the right end and the track takes the on colour. The front end may
// animate the switch from the same parameter; this keeps it readable where it does not.
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/RectTransform.h"

class SwitchLook : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> switchAnimator;
    engine::Ref<engine::RectTransform> knob;
    engine::Ref<engine::Image> track;
    float knobTravel = 50.f;  // the knob's x at on; -knobTravel at off
    engine::Color onColour{0.3f, 0.8f, 0.4f, 1.f};
    engine::Color offColour{0.4f, 0.4f, 0.45f, 1.f};

    void LateUpdate();

private:
    int shown_ = -1;  // last state drawn: -1 none yet
};
