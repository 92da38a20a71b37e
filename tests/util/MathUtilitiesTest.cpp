/*
 * Checks the math helpers against results reached another way: a closed-form cubic for the curve,
 * a reseeded random sequence for the rotations, and hand-worked coordinates for the rest. Most 3D
 * results go through Near, which allows a small distance between the points and prints both on
 * failure. The tests share no objects, though the rotation test seeds the global Random source and
 * leaves it advanced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Random.h"
#include "util/MathUtilities.h"

using engine::Quat;
using engine::Random;
using engine::Vec3;
using engine::Vector2;
using engine::Vector3;

namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // The tolerance bounds the length of the whole difference, not each component. A NaN makes the
    // comparison false and so fails the check.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// The cubic in Bernstein form, as a check on the repeated blends.
Vector3 Bernstein(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
    // The four weights add up to 1; at u = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
    const float v = 1 - u;
    return v * v * v * p0 + 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u * p3;
}

}  // namespace

// The curve uses the clamped t while the arc uses the raw one. At t = 1.5 the curve rests at e =
// (4, 0, 5) and the arc adds 2 * -1 upwards, giving (4, -2, 5).
TEST(MathUtilities, BezierPointFollowsTheCurveAndArc) {
    const Vector3 s(0, 0, 0), a(1, 2, 0), b(3, 2, 1), e(4, 0, 5);
    struct Case {
        float t;
        float clamped;
        float arc;  // sin(π t)
    };
    const std::vector<Case> cases = {
        {0.f, 0.f, 0.f},
        {0.25f, 0.25f, std::sin(engine::Mathf::PI * 0.25f)},
        {0.5f, 0.5f, 1.f},
        {0.8f, 0.8f, std::sin(engine::Mathf::PI * 0.8f)},
        {1.f, 1.f, 0.f},
        // Past either end the curve stops but the arc keeps going: sin(1.5π) = -1.
        {1.5f, 1.f, -1.f},
        {-0.5f, 0.f, -1.f},
    };
    const float h = 2.f;
    // Unit length, so that h alone sets the size of the offset.
    const Vector3 dir = glm::normalize(Vector3(1, 0, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const Vector3 curve = Bernstein(s, a, b, e, c.clamped);
        EXPECT_TRUE(
            Near(MathUtilities::CalculateBezierPoint(s, a, b, e, c.t, h), curve + Vec3::up * h * c.arc));
        EXPECT_TRUE(
            Near(MathUtilities::CalculateBezierPoint(s, a, b, e, dir, c.t, h), curve + dir * h * c.arc));
    }
    // All four points equal: the midpoint is that point raised by the height.
    const Vector3 p(1, 1, 1);
    EXPECT_TRUE(Near(MathUtilities::CalculateBezierPoint(p, p, p, p, 0.5f, 3.f), {1, 4, 1}));
}

TEST(MathUtilities, BezierControlPoints) {
    // The inner points go opposite ways: start plus up * 2 is (0, 2, 0), while end minus up * 2 is
    // (10, -2, 0).
    const std::vector<Vector3> points =
        MathUtilities::GetBezierControlPoints({0, 0, 0}, {10, 0, 0}, Vec3::up, 2.f);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_TRUE(Near(points[0], {0, 0, 0}));
    EXPECT_TRUE(Near(points[1], {0, 2, 0}));
    EXPECT_TRUE(Near(points[2], {10, -2, 0}));
    EXPECT_TRUE(Near(points[3], {10, 0, 0}));
}

TEST(MathUtilities, RandomRotationsUseTheEngineSourceInTheirRanges) {
    Random::InitState(21);
    const Vector3 first = MathUtilities::GetRandomRotation();
    // The same seed replays the same draws, so the comparison can be exact.
    Random::InitState(21);
    // Separate statements fix the draw order as x, y, z; C++ leaves the order of constructor
    // arguments' evaluation open.
    const float x = Random::Range(-360.f, 360.f);
    const float y = Random::Range(-360.f, 360.f);
    const float z = Random::Range(-360.f, 360.f);
    EXPECT_EQ(first, Vector3(x, y, z));

    for (int i = 0; i < 1000; ++i) {
        const Vector3 r = MathUtilities::GetRandomRotation();
        const Vector3 n = MathUtilities::GetRandomRotationNormalized();
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(r[k], -360.f);
            ASSERT_LE(r[k], 360.f);
            ASSERT_GE(n[k], 0.f);
            ASSERT_LE(n[k], 1.f);
        }
    }
}

TEST(MathUtilities, LookAtRotationLooksAtTheTarget) {
    // The target lies along +x, so forward must land on right while up stays put.
    const auto q = MathUtilities::GetLookAtRotation({1, 0, 1}, {5, 0, 1});
    EXPECT_TRUE(Near(q * Vec3::forward, Vec3::right));
    EXPECT_TRUE(Near(q * Vec3::up, Vec3::up));
    // Equal points give no direction to look in; the expected answer is no turn.
    const auto same = MathUtilities::GetLookAtRotation({2, 2, 2}, {2, 2, 2});
    EXPECT_LT(Quat::Angle(same, Quat::Identity()), 1e-3f);
}

TEST(MathUtilities, TriangleAreaAndDistance) {
    EXPECT_FLOAT_EQ(MathUtilities::TriangleArea({0, 0, 0}, {2, 0, 0}, {0, 2, 0}), 2.f);
    // Legs of 3 and 4 give 3 * 4 / 2 = 6, off the XY plane.
    EXPECT_FLOAT_EQ(MathUtilities::TriangleArea({0, 0, 0}, {0, 0, 3}, {0, 4, 0}), 6.f);
    EXPECT_FLOAT_EQ(MathUtilities::TriangleArea({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), 0.f);
    EXPECT_FLOAT_EQ(MathUtilities::GetDistanceOptimised({1, 1, 1}, {4, 5, 1}), 5.f);
}

TEST(MathUtilities, RotatePointsAboutAPivot) {
    const float halfPi = engine::Mathf::PI / 2;
    auto near2 = [](Vector2 a, Vector2 b) { return glm::length(a - b) < 1e-5f; };
    EXPECT_TRUE(near2(MathUtilities::RotatePoint2D({1, 0}, {0, 0}, halfPi), {0, 1}));
    // The offset (1, 0) from the pivot turns half-way round to (-1, 0), landing on (0, 1).
    EXPECT_TRUE(near2(MathUtilities::RotatePoint2D({2, 1}, {1, 1}, 2 * halfPi), {0, 1}));
    EXPECT_TRUE(near2(MathUtilities::RotatePoint2D({3, 4}, {3, 4}, 1.f), {3, 4}));

    // The 3D version takes degrees, unlike the radians above.
    EXPECT_TRUE(Near(MathUtilities::RotatePoint3D({1, 0, 0}, Vec3::zero, Vec3::up, 90.f), {0, 0, -1}));
    // The axis has length 3, so it need not be normalised by the caller.
    EXPECT_TRUE(Near(MathUtilities::RotatePoint3D({2, 5, 1}, {1, 5, 1}, {0, 3, 0}, 90.f), {1, 5, 0}));
    EXPECT_TRUE(Near(MathUtilities::RotatePoint3D({0, 0, 1}, Vec3::zero, Vec3::right, 90.f), {0, -1, 0}));
}

TEST(MathUtilities, IsPlayerInsideRadiusComparesTheSquaredDistanceWithTheRadius) {
    struct Case {
        float radius;
        bool inside;
    };
    const Vector3 center(1, 2, 3);
    const Vector3 player(1, 2, 6);  // 3 apart: squared distance 9
    for (const Case c :
         {Case{5.f, false}, Case{9.f, true}, Case{8.99f, false}, Case{3.f, false}, Case{20.f, true}}) {
        SCOPED_TRACE(c.radius);
        EXPECT_EQ(MathUtilities::IsPlayerInsideRadius(center, c.radius, player), c.inside);
    }
    // Zero is not greater than zero, so the centre itself counts even with no radius.
    EXPECT_TRUE(MathUtilities::IsPlayerInsideRadius(center, 0.f, center));
}
