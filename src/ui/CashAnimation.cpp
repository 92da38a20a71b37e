/*
 * The countdown left_ drives the pulse, and each update derives the whole pose from it, so nothing
 * accumulates between frames.
 */
#include "ui/CashAnimation.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "util/Motion.h"

void CashAnimation::PlayCashAnimation() { left_ = seconds; }

void CashAnimation::Update() {
    if (left_ <= 0.f) return;
    left_ = std::max(0.f, left_ - engine::Time::unscaledDeltaTime());
    const float k = 1.f - left_ / seconds;
    // With 0.3 seconds and 0.075 left, k and wave are both 0.75, which gives a scale of 1.1875 at
    // the default punch.
    const float wave = 4.f * k * (1.f - k);  // 0 at both ends, 1 half-way
    if (Motion::Reduced())
        Show(0.f, wave * glowAlpha);
    else
        Show(wave * punch, 0.f);
}

void CashAnimation::Show(float swell, float light) {
    transform()->SetLocalScale(engine::Vector3(1.f + swell));
    if (engine::Image* g = glow.Get()) {
        engine::Color c = g->color();
        c.a = light;
        g->SetColor(c);
    }
}
