#pragma once
// Easing curves for tweens: each maps progress t in 0..1 to eased progress, 0 at t = 0 and
// 1 at t = 1 (out-back overshoots on the way).
namespace engine {

enum class Ease { Linear, InOutQuad, InExpo, OutExpo, OutCubic, OutBack, OutBounce, InCirc };

// t is clamped to 0..1 (NaN counts as 0), so no curve can return NaN or run past its ends.
float Evaluate(Ease ease, float t);

}  // namespace engine
