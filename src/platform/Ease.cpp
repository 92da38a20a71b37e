/*
 * Evaluates each curve in closed form after the ends are handled, so the switch sees only 0 < t <
 * 1. Without the early returns InExpo would start at 2^-10, about 0.001, instead of 0.
 */
#include "platform/Ease.h"

#include <cmath>

namespace engine {

float Evaluate(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween sits exactly on its target.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutQuad: {
            // The halves mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875.
            if (t < 0.5f) return 2.f * t * t;
            const float u = -2.f * t + 2.f;
            return 1.f - u * u / 2.f;
        }
        case Ease::InExpo:
            return std::exp2(10.f * t - 10.f);
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.f;
            const float u = t - 1.f;
            // Passes 1 before settling: t = 0.5 gives about 1.088.
            return 1.f + c3 * u * u * u + c1 * u * u;
        }
        // Four parabolas that meet at height 1, with low points of 0.75, 0.9375 and 0.984375
        // between the bounces.
        case Ease::OutBounce: {
            constexpr float n = 7.5625f;
            constexpr float d = 2.75f;
            if (t < 1.f / d) return n * t * t;
            if (t < 2.f / d) {
                const float u = t - 1.5f / d;
                return n * u * u + 0.75f;
            }
            if (t < 2.5f / d) {
                const float u = t - 2.25f / d;
                return n * u * u + 0.9375f;
            }
            const float u = t - 2.625f / d;
            return n * u * u + 0.984375f;
        }
        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
    }
    return t;
}

}  // namespace engine
