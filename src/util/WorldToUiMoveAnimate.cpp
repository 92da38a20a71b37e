#include "util/WorldToUiMoveAnimate.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Tween.h"

using namespace engine;

namespace {
constexpr float kStartDelay = 0.5f;
constexpr float kPressScale = 0.8f;
constexpr float kPressSeconds = 0.15f;
constexpr float kPauseAfter = 0.5f;
}  // namespace

void WorldToUiMoveAnimate::Start() { StartAnimation(); }

void WorldToUiMoveAnimate::StartAnimation() {
    Transform* element = uiElement.Get();
    Transform* from = worldPositionStart.Get();
    Transform* to = worldPositionEnd.Get();
    if (!element || !from || !to) {
        Log::Warning("WorldToUiMoveAnimate on '" + name() + "': the UI element or a world point is missing");
        return;
    }
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Warning("WorldToUiMoveAnimate on '" + name() + "': no main camera to place the gesture");
        return;
    }
    s.Kill();

    // The element stays in its own canvas plane; only x and y come from the screen points.
    const Vector3 offset(uiElementXOffset, uiElementYOffset, 0.f);
    const float planeZ = element->position().z;
    Vector3 startPoint = camera->WorldToScreenPoint(from->position()) + offset;
    Vector3 endPoint = camera->WorldToScreenPoint(to->position()) + offset;
    startPoint.z = endPoint.z = planeZ;
    element->SetPosition(startPoint);

    s = Tweens::NewSequence()
            .AppendInterval(kStartDelay)
            .Append(Tweens::Scale(element, kPressScale, kPressSeconds))
            .Append(Tweens::Move(element, endPoint, animationDuration))
            .Append(Tweens::Scale(element, 1.f, kPressSeconds))
            .AppendInterval(kPauseAfter)
            .SetLoops(loopAmount)
            .SetLink(this)
            .OnComplete([this] { gameObject()->SetActive(false); });
}

void WorldToUiMoveAnimate::CancelSequence() { s.Kill(); }
