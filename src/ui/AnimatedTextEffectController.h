#pragma once
// A floating 3D text of the effect pool (coin and damage numbers): it either drifts up 8
// units while fading and shrinking, or flies straight to a target (the money counter) and
// shrinks into it. At the end it deactivates the text's object, which hands the copy back
// to the pool, so the text belongs on the same object as this controller.
#include <string_view>

#include "fx/ITextEffect.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Text.h"
#include "platform/Transform.h"

class AnimatedTextEffectController : public engine::Behaviour, public ITextEffect {
public:
    float animSpeed = 1;
    // Authored, or the first text among this object and its children when enabled.
    engine::Ref<engine::Text> tmp;
    engine::RoutineHandle animCor;
    // The first enabling (when the pool makes the copy) must not animate.
    bool firstActivation = true;
    bool autoActivate = false;
    bool playOnActivation = false;
    engine::Ref<engine::Transform> targetToMove;

    // Sets the text and the target (null: drift up). Starts the animation now if the text is
    // showing, otherwise when the object is next enabled.
    void InitText(std::string_view textValue, engine::Transform* targetToMove) override;

    // --- hooks ---------------------------------------------------------------------------
    void OnEnable();

private:
    void Restart();
    engine::Routine Animate();
    void FinishAnimation(const engine::Color& startColor);
};
