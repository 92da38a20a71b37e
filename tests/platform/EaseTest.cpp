/*
 * Compares the engine's easing curves, computed in float, with separate double-precision formulas.
 * A shared table pairs Ease values with a name for failure traces and a closed form. One test
 * samples the curves within a tolerance, the other wants exact end values and clamped input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/Ease.h"

using engine::Ease;
using engine::Evaluate;

namespace {

// The curves written out again in double precision, straight from their definitions.
double Bounce(double t) {
    // Four parabolas joined at t = 1/d, 2/d and 2.5/d, about 0.364, 0.727 and 0.909. For example,
    // t = 0.5 takes the second: 7.5625 * (0.5 - 0.5455)^2 + 0.75 = 0.765625.
    const double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * std::pow(t - 1.5 / d, 2) + 0.75;
    if (t < 2.5 / d) return n * std::pow(t - 2.25 / d, 2) + 0.9375;
    return n * std::pow(t - 2.625 / d, 2) + 0.984375;
}

struct Curve {
    Ease ease;
    const char* name;
    std::function<double(double)> closedForm;
};

// Both expo curves treat one end apart because the power alone misses it by 2^-10, about 0.001,
// far above the 1e-6 tolerance.
const std::vector<Curve>& Curves() {
    static const std::vector<Curve> curves = {
        {Ease::Linear, "linear", [](double t) { return t; }},
        {Ease::InOutQuad, "in-out-quad",
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
        {Ease::InExpo, "in-expo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
        {Ease::OutExpo, "out-expo", [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
        {Ease::OutCubic, "out-cubic", [](double t) { return 1 - std::pow(1 - t, 3); }},
        {Ease::OutBack, "out-back",
         [](double t) {
             const double c1 = 1.70158, c3 = c1 + 1;
             return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
         }},
        {Ease::OutBounce, "out-bounce", Bounce},
        {Ease::InCirc, "in-circ", [](double t) { return 1 - std::sqrt(1 - t * t); }},
    };
    return curves;
}

}  // namespace

TEST(Ease, EveryCurveMatchesItsClosedForm) {
    // 0.5 and the extra points reach every branch of in-out-quad and out-bounce.
    for (const Curve& curve : Curves()) {
        for (const double t : {0.0, 0.2, 0.5, 0.8, 0.95, 1.0}) {
            SCOPED_TRACE(::testing::Message() << curve.name << " at t = " << t);
            EXPECT_NEAR(Evaluate(curve.ease, static_cast<float>(t)), curve.closedForm(t), 1e-6);
        }
    }
}

TEST(Ease, EndsAreExactAndInputOutsideZeroToOneIsClamped) {
    for (const Curve& curve : Curves()) {
        SCOPED_TRACE(curve.name);
        EXPECT_EQ(Evaluate(curve.ease, 0.f), 0.f);
        EXPECT_EQ(Evaluate(curve.ease, 1.f), 1.f);
        EXPECT_EQ(Evaluate(curve.ease, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(curve.ease, 1.5f), 1.f);
        // NaN compares false with everything, so a clamp has to handle it on purpose.
        EXPECT_EQ(Evaluate(curve.ease, std::numeric_limits<float>::quiet_NaN()), 0.f);
    }
    // Out-back swings past 1 before settling.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
}
