#include "ui/AnimatedTextEffectController.h"

#include <glm/gtx/norm.hpp>

#include "platform/GameObject.h"
#include "platform/Maths.h"
#include "platform/Time.h"
#include "util/Motion.h"

using namespace engine;

namespace {
constexpr float kRiseWithoutTarget = 8.f;
// Squared distances: the text starts shrinking inside √3 of the target and has arrived
// inside √0.1. The first frame assumes it is still far away.
constexpr float kShrinkBelowSqr = 3.f;
constexpr float kArrivedSqr = 0.1f;
constexpr float kFarSqr = 100.f;
// With less motion a text neither rises nor flies to its target: it fades where it appeared.
constexpr float kStillFadeSeconds = 0.8f;
}  // namespace

void AnimatedTextEffectController::OnEnable() {
    if (!tmp) {
        tmp = GetComponentInChildren<Text>();
        if (!tmp) {
            // Nothing to show: give the copy back to the pool at once.
            gameObject()->SetActive(false);
            return;
        }
    }
    if (firstActivation) {
        firstActivation = false;
        return;
    }
    if (autoActivate || playOnActivation) Restart();
}

void AnimatedTextEffectController::InitText(std::string_view textValue, Transform* target) {
    targetToMove = target;
    if (!tmp) tmp = GetComponentInChildren<Text>(true);
    Text* text = tmp.Get();
    if (!text) return;
    text->SetText(textValue);
    if (text->gameObject()->activeInHierarchy() && isActiveAndEnabled())
        Restart();
    else
        playOnActivation = true;
}

void AnimatedTextEffectController::Restart() {
    if (animCor) StopRoutine(animCor);
    animCor = StartRoutine(Animate());
}

Routine AnimatedTextEffectController::Animate() {
    Text* text = tmp.Get();
    if (!text) co_return;
    Color startColor = text->color();
    startColor.a = 1.f;
    Color endColor = startColor;
    endColor.a = 0.f;
    const Vector3 startScale = Vec3::one;
    const Vector3 endScale = Vec3::zero;
    Transform* self = transform();

    if (Motion::Reduced()) {
        for (float t = 0.f; t < 1.f;) {
            t += Time::deltaTime() / kStillFadeSeconds;
            if (Text* label = tmp.Get()) label->SetColor(glm::mix(startColor, endColor, Mathf::Clamp01(t)));
            co_await NextFrame{};
        }
    } else if (!targetToMove) {
        const Vector3 startPosition = self->position();
        const Vector3 endPosition = startPosition + Vec3::up * kRiseWithoutTarget;
        float t = 0;
        while (t < 1.f) {
            t += Time::deltaTime() * animSpeed;
            const float k = Mathf::Clamp01(t);
            if (Text* label = tmp.Get()) label->SetColor(glm::mix(startColor, endColor, k));
            self->SetPosition(glm::mix(startPosition, endPosition, k));
            self->SetLocalScale(glm::mix(startScale, endScale, k));
            co_await NextFrame{};
        }
    } else {
        float lastSqrDistance = kFarSqr;
        float sqrDistance = kFarSqr;
        do {
            // A target gone mid-flight ends the flight where it is, so the copy still returns
            // to the pool.
            Transform* target = targetToMove.Get();
            if (!target) break;
            const float step = Time::deltaTime() * animSpeed;
            self->SetPosition(Mathf::MoveTowards(self->position(), target->position(), step));
            if (lastSqrDistance < kShrinkBelowSqr)
                self->SetLocalScale(Mathf::MoveTowards(self->localScale(), endScale, step));
            sqrDistance = glm::distance2(self->position(), target->position());
            lastSqrDistance = sqrDistance;
            co_await NextFrame{};
        } while (sqrDistance > kArrivedSqr);
    }
    FinishAnimation(startColor);
}

void AnimatedTextEffectController::FinishAnimation(const Color& startColor) {
    if (Text* label = tmp.Get()) label->SetColor(startColor);
    transform()->SetLocalScale(Vec3::one);
    playOnActivation = false;
    // Last: deactivating stops this routine, and frees the copy for the pool.
    if (Text* label = tmp.Get()) label->gameObject()->SetActive(false);
}
