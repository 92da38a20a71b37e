/*
 * Plays the coin count-up and the spark burst whenever the panel is enabled. OnEnable takes the
 * total and draws the opening frame, Update adds unscaled time, and Step draws the frame from the
 * elapsed time alone until both parts have run out.
 */
#include "ui/RunEndCelebration.h"

#include <algorithm>
#include <cmath>

#include "core/MatchStats.h"
#include "core/MoneyManager.h"
#include "platform/Time.h"

void RunEndCelebration::OnEnable() {
    MatchStats* stats = MatchStats::instance();
    total_ = stats ? static_cast<float>(stats->CoinsEarnedAmount()) : 0.f;
    elapsed_ = 0.f;
    playing_ = true;
    Step(0.f);
}

void RunEndCelebration::Update() {
    if (!playing_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    Step(elapsed_);
}

void RunEndCelebration::Step(float t) {
    const float burst = std::clamp(t / burstSeconds, 0.f, 1.f);
    // Fast at first, then easing in to the end point: halfway through the burst a spark has
    // covered 0.875 of its way.
    const float out = 1.f - (1.f - burst) * (1.f - burst) * (1.f - burst);  // out-cubic
    for (const Spark& spark : sparks) {
        if (engine::RectTransform* rect = spark.rect.Get())
            rect->SetAnchoredPosition(spark.from + (spark.to - spark.from) * out);
        if (engine::Image* image = spark.image.Get()) {
            engine::Color c = image->color();
            // Opaque for the first 60% of the burst, then a linear fade: 0.8 gives an alpha of
            // 0.5.
            c.a = burst < 0.6f ? 1.f : std::max(0.f, 1.f - (burst - 0.6f) / 0.4f);
            image->SetColor(c);
        }
    }
    const float count = std::clamp(t / countSeconds, 0.f, 1.f);
    const bool done = count >= 1.f && burst >= 1.f;
    if (engine::Text* label = coinsText.Get()) {
        // Whole coins on the way up; the total itself, as the panel wrote it, at the end.
        const float shown =
            count >= 1.f ? total_ : std::floor(total_ * (1.f - (1.f - count) * (1.f - count)));
        label->SetText(MoneyManager::FormatMoney(shown));
    }
    if (done) playing_ = false;
}
