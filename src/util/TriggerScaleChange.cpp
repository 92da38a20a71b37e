/*
 * Entry and exit of a layer 7 collider each start a scaling routine that replaces the last one, so
 * container heads either for targetScale or for the scale read in Start. The playerInside flag
 * makes a repeated entry or exit do nothing.
 */
#include "util/TriggerScaleChange.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/Transform.h"

void TriggerScaleChange::Start() {
    if (engine::GameObject* c = container.Get()) initialScale = c->transform()->localScale();
}

void TriggerScaleChange::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->layer() != kPlayerLayer || playerInside) return;
    playerInside = true;
    ScaleTowards(targetScale);
}

void TriggerScaleChange::OnTriggerExit(engine::Collider* other) {
    if (!other || other->gameObject()->layer() != kPlayerLayer || !playerInside) return;
    playerInside = false;
    ScaleTowards(initialScale);
}

void TriggerScaleChange::ScaleTowards(const engine::Vector3& to) {
    scaleCor.Stop();
    scaleCor = StartRoutine(Scale(to));
}

engine::Routine TriggerScaleChange::Scale(engine::Vector3 to) {
    const engine::Ref<engine::GameObject> scaled = container;
    if (!scaled) co_return;
    const engine::Vector3 from = scaled->transform()->localScale();
    // The time follows from the distance in scale space: from (1, 1, 1) to (2, 2, 2) is about
    // 1.73, which at speed 2 takes about 0.87 s.
    const float duration = engine::Vec3::Distance(from, to) / scaleSpeed;
    float elapsed = 0.f;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        if (engine::GameObject* c = scaled.Get())
            c->transform()->SetLocalScale(from + (to - from) * std::min(elapsed / duration, 1.f));
        co_await engine::NextFrame{};
    }
    // Ends on the exact value, free of any rounding in the blend.
    if (engine::GameObject* c = scaled.Get()) c->transform()->SetLocalScale(to);
}
