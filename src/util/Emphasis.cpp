/*
 * Chooses between a scale punch and a fade by reading the motion setting once per call, so a
 * change of setting reaches only later pops.
 */
#include "util/Emphasis.h"

#include "platform/CanvasGroup.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/Tween.h"
#include "util/Motion.h"

void Emphasis::Pop(engine::Transform* transform, const engine::Vector3& punch, float duration, int vibrato,
                   engine::Ease ease) {
    if (!transform) return;
    if (!Motion::Reduced()) {
        engine::Tweens::PunchScale(transform, punch, duration, vibrato, 1.f).SetEase(ease);
        return;
    }
    if (!transform->isRect()) return;
    engine::GameObject* object = transform->gameObject();
    auto* group = object->GetComponent<engine::CanvasGroup>();
    if (!group) group = object->AddComponent<engine::CanvasGroup>();
    // Set before the tween so that the fade runs from 0.25 up to 1, whatever alpha the group had.
    group->SetAlpha(kFadeFrom);
    engine::Tweens::Fade(group, 1.f, duration);
}
