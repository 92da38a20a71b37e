/*
 * Swings a part to targetRotation in 0.4 s with a bounce, then in 0.2 s back to the pose Start
 * recorded, so Start must come first.
 */
#include "combat/RotateValueAnimator.h"

#include "platform/Ease.h"
#include "platform/Tween.h"

void RotateValueAnimator::Start() {
    if (transformToRotate) originalRotation = transformToRotate->localEulerAngles();
}

void RotateValueAnimator::PlayShootAnimation() {
    engine::Transform* part = transformToRotate.Get();
    if (!part) return;
    engine::Tweens::LocalRotate(part, targetRotation, 0.4f)
        .SetEase(engine::Ease::OutBounce)
        .SetLink(this)
        .OnComplete([this, part] { engine::Tweens::LocalRotate(part, originalRotation, 0.2f); });
}
