#include "util/TwoWayRotator.h"

#include <utility>

#include "platform/Sequence.h"
#include "platform/Tween.h"
#include "util/Motion.h"

void TwoWayRotator::PlayFirstAnimation(std::function<void()> onComplete) {
    Play(firstRotation, firstEase, std::move(onComplete));
}

void TwoWayRotator::PlaySecondAnimation(std::function<void()> onComplete) {
    Play(secondRotation, secondEase, std::move(onComplete));
}

// A nullptr becomes an empty function, which Play tests before use, since calling one throws.
void TwoWayRotator::first() { PlayFirstAnimation(nullptr); }

void TwoWayRotator::second() { PlaySecondAnimation(nullptr); }

void TwoWayRotator::Play(const engine::Vector3& pose, engine::Ease ease, std::function<void()> onComplete) {
    engine::Transform* part = rotator.Get();
    if (!part) {
        // Nothing to turn: the caller's sequence still goes on.
        if (onComplete) onComplete();
        return;
    }
    if (Motion::Reduced()) {
        // Less motion: the part is at its pose at once (a lid opens without swinging), and the
        // caller's action still runs when the turn would have ended.
        engine::Tweens::Kill(part);
        part->SetLocalEulerAngles(pose);
        engine::Sequence wait = engine::Tweens::NewSequence().AppendInterval(animDuration).SetLink(this);
        if (onComplete) wait.OnComplete(std::move(onComplete));
        return;
    }
    engine::Tween tween = engine::Tweens::LocalRotate(part, pose, animDuration).SetEase(ease);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}
