#pragma once
// Shows a drag gesture with a UI element (the tutorial's pointing hand): it presses at the
// screen point of one world anchor, drags to the screen point of another and releases,
// `loopAmount` times (-1: until cancelled), then hides its own object. The screen points
// are taken once, when the animation starts.
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/Transform.h"

class WorldToUiMoveAnimate : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> uiElement;
    float uiElementYOffset = 0;  // screen units, upwards
    float uiElementXOffset = 0;  // screen units, to the right
    engine::Ref<engine::Transform> worldPositionStart;
    engine::Ref<engine::Transform> worldPositionEnd;
    float animationDuration = 1;
    int loopAmount = -1;
    engine::Sequence s;

    // Places the element at the start point and plays the gesture. Calling it again
    // replaces a gesture still playing.
    void StartAnimation();
    // Stops the gesture; the element stays where it is.
    void CancelSequence();

    // --- hooks ---------------------------------------------------------------------------
    void Start();
};
