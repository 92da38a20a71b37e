// The game's own trigonometry: within an ulp of the true value, and the same bits natively and
// under wasm (this suite runs on both; the sweep's fingerprint below is the same constant for
// both, so a platform that computes one bit differently fails here).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/PortableMaths.h"

namespace {

using namespace engine;

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Ulps between two finite floats of the same sign (or both tiny).
int64_t UlpsApart(float a, float b) {
    const auto ordered = [](float f) {
        const int32_t i = static_cast<int32_t>(Bits(f));
        return i < 0 ? static_cast<int64_t>(INT32_MIN) - i : static_cast<int64_t>(i);
    };
    return std::llabs(ordered(a) - ordered(b));
}

// Inputs across the ranges the game uses, and far beyond them: a fixed sequence.
struct Sweep {
    uint64_t state = 0x9e3779b97f4a7c15ull;
    float Next(float lo, float hi) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return lo + (hi - lo) * static_cast<float>((state >> 40) * (1.0 / 16777216.0));
    }
};

TEST(PortableMaths, StaysWithinAnUlpOfTheTrueValue) {
    Sweep sweep;
    for (int i = 0; i < 200000; ++i) {
        const float angle = i % 2 ? sweep.Next(-7.f, 7.f) : sweep.Next(-2000.f, 2000.f);
        const float y = sweep.Next(-10.f, 10.f), x = sweep.Next(-10.f, 10.f);
        const float c = sweep.Next(-1.f, 1.f);
        const float tanAngle = sweep.Next(-1.5f, 1.5f);
        ASSERT_LE(UlpsApart(portable::Sin(angle), static_cast<float>(std::sin(static_cast<double>(angle)))),
                  1)
            << angle;
        ASSERT_LE(UlpsApart(portable::Cos(angle), static_cast<float>(std::cos(static_cast<double>(angle)))),
                  1)
            << angle;
        ASSERT_LE(
            UlpsApart(portable::Tan(tanAngle), static_cast<float>(std::tan(static_cast<double>(tanAngle)))),
            1)
            << tanAngle;
        ASSERT_LE(UlpsApart(portable::Atan2(y, x), static_cast<float>(std::atan2(double{y}, double{x}))), 1)
            << y << ", " << x;
        ASSERT_LE(UlpsApart(portable::Acos(c), static_cast<float>(std::acos(double{c}))), 1) << c;
    }
}

TEST(PortableMaths, GivesTheSameBitsOnEveryPlatform) {
    // FNV-1a over the bits of a million results; the constant was measured natively and
    // holds under node as well.
    Sweep sweep;
    uint64_t h = 0xcbf29ce484222325ull;
    const auto add = [&h](float f) { h = (h ^ Bits(f)) * 0x100000001b3ull; };
    for (int i = 0; i < 200000; ++i) {
        add(portable::Sin(sweep.Next(-2000.f, 2000.f)));
        add(portable::Cos(sweep.Next(-7.f, 7.f)));
        add(portable::Tan(sweep.Next(-1.6f, 1.6f)));
        const float y = sweep.Next(-10.f, 10.f);
        add(portable::Atan2(y, sweep.Next(-10.f, 10.f)));
        add(portable::Acos(sweep.Next(-1.f, 1.f)));
    }
    EXPECT_EQ(h, 0x87ed733495d54e96ull) << std::hex << h;
    // A few by value, for a reader.
    EXPECT_EQ(Bits(portable::Sin(1.f)), 0x3f576aa4u);
    EXPECT_EQ(Bits(portable::Cos(1.f)), 0x3f0a5140u);
    EXPECT_EQ(Bits(portable::Tan(0.5f)), 0x3f0bda7bu);
    EXPECT_EQ(Bits(portable::Atan2(1.f, 2.f)), 0x3eed6338u);
    EXPECT_EQ(Bits(portable::Acos(0.25f)), 0x3fa8b807u);
}

TEST(PortableMaths, KeepsTheSpecialCasesOfTheCLibrary) {
    const float inf = std::numeric_limits<float>::infinity();
    const float pi = 3.14159274f;  // pi rounded to float
    struct Case {
        float y, x, expected;
    };
    const Case cases[] = {
        {0.f, 1.f, 0.f},    {-0.f, 1.f, -0.f},         {0.f, -1.f, pi},    {-0.f, -1.f, -pi},
        {0.f, -0.f, pi},    {-0.f, 0.f, -0.f},         {1.f, 0.f, pi / 2}, {-1.f, -0.f, -pi / 2},
        {inf, inf, pi / 4}, {-inf, -inf, -3 * pi / 4}, {1.f, inf, 0.f},    {1.f, -inf, pi},
        {inf, 1.f, pi / 2}, {-inf, 5.f, -pi / 2},
    };
    for (const Case& c : cases) {
        const float got = portable::Atan2(c.y, c.x);
        EXPECT_EQ(Bits(got), Bits(c.expected)) << "atan2(" << c.y << ", " << c.x << ") = " << got;
    }
    EXPECT_TRUE(std::isnan(portable::Atan2(NAN, 1.f)));
    for (float bad : {inf, -inf, NAN}) {
        EXPECT_TRUE(std::isnan(portable::Sin(bad)));
        EXPECT_TRUE(std::isnan(portable::Cos(bad)));
        EXPECT_TRUE(std::isnan(portable::Tan(bad)));
    }
    EXPECT_TRUE(std::isnan(portable::Acos(1.0001f)));
    EXPECT_TRUE(std::isnan(portable::Acos(NAN)));
    EXPECT_EQ(portable::Acos(1.f), 0.f);
    EXPECT_EQ(portable::Acos(-1.f), pi);
    EXPECT_EQ(portable::Sin(0.f), 0.f);
    EXPECT_EQ(portable::Cos(0.f), 1.f);
    EXPECT_TRUE(std::signbit(portable::Sin(-0.f)));
    // Far angles stay exact arithmetic, and near the true value.
    EXPECT_NEAR(portable::Sin(3.0e7f), std::sin(3.0e7), 1e-3);
}

TEST(PortableMaths, TurnsAsGlmDoes) {
    const Vector3 axis = glm::normalize(Vector3(0.3f, 1.f, -0.2f));
    for (float angle : {0.f, 0.5f, 2.f, -3.f, 6.2f}) {
        const Quaternion ours = portable::AngleAxis(angle, axis), theirs = glm::angleAxis(angle, axis);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(ours[k], theirs[k], 1e-6f) << angle;
    }
    const Quaternion a = glm::angleAxis(0.3f, axis), b = glm::angleAxis(2.5f, Vector3(1.f, 0.f, 0.f));
    for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
        const Quaternion ours = portable::Slerp(a, b, t), theirs = glm::slerp(a, b, t);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(ours[k], theirs[k], 1e-6f) << t;
    }
    // The nearly equal pair takes the blend, the opposite-signed pair the shorter way.
    const Quaternion near = portable::Slerp(a, a, 0.5f);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(near[k], a[k], 1e-6f);
    const Quaternion flipped = portable::Slerp(a, -b, 0.5f), expected = glm::slerp(a, b, 0.5f);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(flipped[k], expected[k], 1e-6f);
}

}  // namespace
