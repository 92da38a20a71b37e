/*
 * Turns two world anchors into screen points and lets a tween sequence, kept in `s`, show the drag
 * between them. StartAnimation checks its references and the main camera before it touches a
 * running sequence, so a call that fails a check leaves an earlier gesture as it was. With less
 * motion and an Image on the element, fades and jumps replace the drag. Both sequences are linked
 * to this component and switch its object off when their loops run out.
 */
#include "util/WorldToUiMoveAnimate.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "util/Motion.h"

using namespace engine;

namespace {
constexpr float kStartDelay = 0.5f;
constexpr float kPressScale = 0.8f;
constexpr float kPressSeconds = 0.15f;
constexpr float kPauseAfter = 0.5f;
// With less motion the hand does not sweep: it shows at the start, fades, and shows at the end.
constexpr float kFadeSeconds = 0.3f;
constexpr float kHoldSeconds = 0.5f;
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
    // Comes before the element is placed: a sequence still running would go on moving the same
    // element.
    s.Kill();

    // The element stays in its own canvas plane; only x and y come from the screen points.
    const Vector3 offset(uiElementXOffset, uiElementYOffset, 0.f);
    const float planeZ = element->position().z;
    Vector3 startPoint = camera->WorldToScreenPoint(from->position()) + offset;
    Vector3 endPoint = camera->WorldToScreenPoint(to->position()) + offset;
    startPoint.z = endPoint.z = planeZ;
    element->SetPosition(startPoint);

    // The hand's alpha: the faded gesture below leaves it see-through when it is cut short.
    const Ref<Image> picture(element->gameObject()->GetComponent<Image>());
    // Does nothing when the element has no Image, so the call below needs no check of its own.
    const auto alpha = [picture](float a) {
        if (Image* image = picture.Get()) {
            Color c = image->color();
            c.a = a;
            image->SetColor(c);
        }
    };
    alpha(1.f);
    // Without an Image there is nothing to fade, so such an element gets the moving gesture even
    // with less motion.
    if (Motion::Reduced() && picture) {
        const auto fade = [picture, alpha](float from, float to) {
            return Tweens::FloatFromTo(picture.Get(), from, to, kFadeSeconds, alpha);
        };
        const Ref<Transform> hand(element);
        const auto placeAt = [hand](const Vector3& at) {
            return [hand, at] {
                if (Transform* h = hand.Get()) h->SetPosition(at);
            };
        };
        // Hidden during the start delay, because the first fade begins at 0. One loop takes 0.5 +
        // 4 × 0.3 + 2 × 0.5 + 0.5 = 3.2 seconds, whatever `animationDuration` is.
        alpha(0.f);
        s = Tweens::NewSequence()
                .AppendInterval(kStartDelay)
                .Append(fade(0.f, 1.f))
                .AppendInterval(kHoldSeconds)
                .Append(fade(1.f, 0.f))
                .AppendCallback(placeAt(endPoint))
                .Append(fade(0.f, 1.f))
                .AppendInterval(kHoldSeconds)
                .Append(fade(1.f, 0.f))
                .AppendCallback(placeAt(startPoint))
                .AppendInterval(kPauseAfter)
                .SetLoops(loopAmount)
                .SetLink(this)
                .OnComplete([this, alpha] {
                    // The last fade ended at 0; without this the element would still be
                    // see-through when the object is shown again.
                    alpha(1.f);
                    gameObject()->SetActive(false);
                });
        return;
    }

    // With the default `animationDuration` of 1, a loop takes 0.5 + 0.15 + 1 + 0.15 + 0.5 = 2.3
    // seconds.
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
