/*
 * Checks the rotation, scalar and vector helpers of platform/Maths.h against small inputs whose
 * results were worked out by hand. Angles are in degrees, and the cases fix the conventions: z
 * turns first, then x, then y, and a positive y angle swings forward to the right. Vectors are
 * compared through Near and rotations through SameRotation, which itself relies on Quat::Angle, so
 * the direct checks of Angle also underpin the other rotation tests. Degenerate input such as zero
 * vectors, equal bounds or a zero time step has a defined result here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Maths.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    // Uses the straight-line distance, so the tolerance bounds the error as a whole and not per
    // component. A NaN makes the comparison false and ends in the failure below.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected) {
    // Compares by angle and not by component, because q and -q turn a vector alike. The limit is a
    // hundredth of a degree, and a NaN angle fails it.
    const float angle = Quat::Angle(actual, expected);
    if (angle < 1e-2f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace

// ---- rotations ----------------------------------------------------------------------------

TEST(MathsEuler, TurnsAxesAsTheRoadConventionSays) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Every turn is a quarter or a half, so a wrong sign or order lands on a different axis
    // instead of causing a small error.
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vec3::forward, Vec3::right},
        {{90, 0, 0}, Vec3::forward, Vec3::down},
        {{0, 0, 90}, Vec3::right, Vec3::up},
        {{0, 180, 0}, Vec3::forward, Vec3::back},
        {{0, -90, 0}, Vec3::forward, Vec3::left},
        // z turns before x: right → up (z), then up → forward (x).
        {{90, 0, 90}, Vec3::right, Vec3::forward},
        // x turns before y: up → forward (x), then forward → right (y).
        {{90, 90, 0}, Vec3::up, Vec3::right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(MathsEuler, ToEulerGivesBackTheAnglesIn0To360) {
    struct Case {
        Vector3 euler;
        Vector3 expected;
    };
    // Angles out of range come back wrapped by whole turns: -30 becomes 330 and 450 becomes 90. An
    // x of 89 is close to gimbal lock, yet z must still be recovered.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},    {{30, 45, 60}, {30, 45, 60}}, {{-30, 200, -10}, {330, 200, 350}},
        {{0, 450, 0}, {0, 90, 0}}, {{89, 10, 20}, {89, 10, 20}}, {{0, -0.0001f, 0}, {0, 359.9999f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
        const Vector3 back = Quat::ToEuler(Quat::Euler(c.euler));
        EXPECT_TRUE(Near(back, c.expected, 2e-3f));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f);
            // 360 itself is excluded: a tiny negative angle plus 360 can round to exactly 360 in
            // float, and that must not be returned.
            EXPECT_LT(back[i], 360.f);
        }
    }
}

TEST(MathsEuler, ToEulerAtGimbalLockStillDescribesTheSameRotation) {
    // With x at 90 or -90 the y and z turns share one axis, so only their combination is defined:
    // y - z at 90, y + z at -90. 270 is the same pitch as -90.
    for (const Vector3 euler : {Vector3(90, 30, 20), Vector3(-90, 30, 20), Vector3(270, 0, 45)}) {
        const Quaternion q = Quat::Euler(euler);
        const Vector3 back = Quat::ToEuler(q);
        // Of the many equal answers the one with z = 0 is required, so (90, 30, 20) has to come
        // back with y = 10 and (-90, 30, 20) with y = 50.
        EXPECT_FLOAT_EQ(back.z, 0.f);
        EXPECT_TRUE(SameRotation(Quat::Euler(back), q));
    }
}

TEST(MathsLookRotation, TurnsForwardOntoTheDirection) {
    struct Case {
        Vector3 forward;
        Quaternion expected;
    };
    // Directions need not have unit length. Looking upwards takes a negative x angle, hence -45
    // for (0, 5, 5).
    const std::vector<Case> cases = {
        {Vec3::forward, Quat::Identity()},    {Vec3::right, Quat::Euler(0, 90, 0)},
        {Vec3::left, Quat::Euler(0, -90, 0)}, {Vec3::back, Quat::Euler(0, 180, 0)},
        {{0, 5, 5}, Quat::Euler(-45, 0, 0)},  {{3, 0, 3}, Quat::Euler(0, 45, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ")");
        EXPECT_TRUE(SameRotation(Quat::LookRotation(c.forward), c.expected));
    }
}

TEST(MathsLookRotation, KeepsUpUprightAndHandlesDegenerateInput) {
    const Quaternion q = Quat::LookRotation({1, 1, 0.5f});
    EXPECT_TRUE(Near(q * Vec3::forward, glm::normalize(Vector3(1, 1, 0.5f))));
    // No roll: local right stays level, local up leans towards world up.
    EXPECT_NEAR((q * Vec3::right).y, 0.f, 1e-5f);
    // A level right axis would also fit a look that is upside down, so the sign of up is checked
    // too.
    EXPECT_GT((q * Vec3::up).y, 0.f);

    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::zero), Quat::Identity()));
    // Forward parallel to up: forward is still honoured.
    EXPECT_TRUE(Near(Quat::LookRotation(Vec3::down) * Vec3::forward, Vec3::down));
    EXPECT_TRUE(Near(Quat::LookRotation({0, 2, 0}, Vec3::zero) * Vec3::forward, Vec3::up));
    // A different up rolls the look.
    EXPECT_TRUE(Near(Quat::LookRotation(Vec3::forward, Vec3::right) * Vec3::up, Vec3::right));
}

TEST(MathsQuat, AngleAxisFromToSlerpInverseAndAngle) {
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, {0, 3, 0}), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, Vec3::zero), Quat::Identity()));

    EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::forward, Vec3::up) * Vec3::forward, Vec3::up));
    // Opposite vectors have a zero cross product and so no unique turning axis. Only the place
    // where the vector lands is checked, not the axis chosen.
    EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::forward, Vec3::back) * Vec3::forward, Vec3::back));
    EXPECT_TRUE(Near(Quat::FromToRotation(Vec3::right, {-2, 0, 0}) * Vec3::right, Vec3::left));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::up, {0, 4, 0}), Quat::Identity()));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation(Vec3::zero, Vec3::up), Quat::Identity()));

    const Quaternion a = Quat::Identity();
    const Quaternion b = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2.f), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1.f), a));
    // -b is the same rotation as b: the blend still takes the short way.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, -b, 0.5f), Quat::Euler(0, 45, 0)));

    EXPECT_TRUE(Near(Quat::Inverse(b) * (b * Vector3(1, 2, 3)), {1, 2, 3}));

    EXPECT_NEAR(Quat::Angle(a, b), 90.f, 1e-4f);
    EXPECT_NEAR(Quat::Angle(b, -b), 0.f, 1e-4f);
    // The cosine of half of 0.01 degrees rounds to 1 in float, so an arc cosine of the dot product
    // would give 0 here. SameRotation needs this resolution for its own limit.
    EXPECT_NEAR(Quat::Angle(a, Quat::Euler(0, 0.01f, 0)), 0.01f, 1e-5f);
    EXPECT_NEAR(Quat::Angle(a, Quat::Euler(180, 0, 0)), 180.f, 1e-3f);
}

// ---- scalars ------------------------------------------------------------------------------

TEST(MathsMathf, RoundToEvenSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        float expected;
    };
    const std::vector<Case> cases = {
        {0.5f, 0.f},   {1.5f, 2.f}, {2.5f, 2.f}, {3.5f, 4.f},   {-0.5f, -0.f}, {-1.5f, -2.f},
        {-2.5f, -2.f}, {2.4f, 2.f}, {2.6f, 3.f}, {-2.6f, -3.f}, {7.f, 7.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::RoundToEven(c.value), c.expected);
        // EXPECT_EQ treats 0 and -0 as equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(Mathf::RoundToEven(c.value)), std::signbit(c.expected));
    }
}

TEST(MathsMathf, RepeatPingPongAndDeltaAngle) {
    struct Case {
        float t;
        float length;
        float repeat;
        float pingPong;
    };
    // Repeat has a period of length, PingPong of twice that. With length 2, t = 2 repeats to 0 but
    // ping-pongs to 2, and 5.5 is 1.5 into the second cycle of 4.
    const std::vector<Case> cases = {
        {0, 2, 0, 0}, {1, 2, 1, 1},          {2, 2, 0, 2},  {3, 2, 1, 1},
        {4, 2, 0, 0}, {5.5f, 2, 1.5f, 1.5f}, {-1, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat);
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong);
    }
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 360), 350);

    // The result is the shortest signed turn in (-180, 180]: 350 - 10 = 340 becomes -20, while
    // exactly 180 stays positive.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 190), -170);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(720, 45), 45);
}

TEST(MathsMathf, LerpClampMoveTowardsSignApproximately) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 3.f), 4.f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 3.f), 8.f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 9), 1.f);
    // Equal bounds would divide 0 by 0; the answer is 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0.f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(5.f, 0.f, 1.f), 1.f);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.f);

    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_TRUE(Near(Mathf::MoveTowards(Vec3::zero, {0, 0, 10}, 4), {0, 0, 4}));
    EXPECT_TRUE(Near(Mathf::MoveTowards(Vec3::zero, {0, 3, 4}, 6), {0, 3, 4}));

    EXPECT_EQ(Mathf::Sign(0.f), 1.f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.f);

    EXPECT_TRUE(Mathf::Approximately(1.f, 1.f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.f, 0.f));
    EXPECT_FALSE(Mathf::Approximately(1.f, 1.001f));
    // The tolerance scales with the values: 1e-7 passes next to 1, but 1e-10 next to 0 does not.
    EXPECT_FALSE(Mathf::Approximately(0.f, 1e-10f));
}

TEST(MathsMathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float start;
        float target;
        float maxSpeed;
    };
    const float dt = 1.f / 60.f;
    for (const Case c : {Case{0, 10, Mathf::Infinity}, Case{10, -5, Mathf::Infinity}, Case{0, 10, 4.f}}) {
        SCOPED_TRACE(::testing::Message() << c.start << " → " << c.target << " max " << c.maxSpeed);
        float value = c.start;
        // SmoothDamp updates this by reference, so the same variable must be carried from frame to
        // frame.
        float velocity = 0.f;
        // Lets one set of inequalities serve both ways: from 10 to -5 it is -1 and turns falling
        // steps into positive ones.
        const float direction = Mathf::Sign(c.target - c.start);
        for (int frame = 0; frame < 600; ++frame) {
            const float next = Mathf::SmoothDamp(value, c.target, velocity, 0.3f, dt, c.maxSpeed);
            ASSERT_GE((next - value) * direction, -1e-6f) << "went backwards at frame " << frame;
            ASSERT_LE((next - c.target) * direction, 0.f) << "passed the target at frame " << frame;
            ASSERT_LE(std::abs(next - value), c.maxSpeed * dt + 1e-4f) << "too fast at frame " << frame;
            value = next;
        }
        EXPECT_NEAR(value, c.target, 1e-3f);
    }
}

TEST(MathsMathf, SmoothDampVectorConvergesWithoutOvershoot) {
    const Vector3 target(3, -4, 12);
    Vector3 value = Vec3::zero;
    Vector3 velocity = Vec3::zero;
    for (int frame = 0; frame < 600; ++frame) {
        const Vector3 next = Mathf::SmoothDamp(value, target, velocity, 0.25f, 1.f / 60.f, 20.f);
        ASSERT_LE(glm::length(next - target), glm::length(value - target) + 1e-5f) << "frame " << frame;
        // The start is the origin, so target is also the direction of travel. A positive dot
        // product means the value has crossed the plane through the target.
        ASSERT_LE(glm::dot(next - target, target), 1e-4f) << "passed the target at frame " << frame;
        ASSERT_LE(glm::length(next - value), 20.f / 60.f + 1e-4f) << "too fast at frame " << frame;
        value = next;
    }
    EXPECT_TRUE(Near(value, target, 1e-3f));
}

TEST(MathsMathf, SmoothDampWithNoTimeChangesNothing) {
    float velocity = 0.f;
    // A zero time step invites a division by zero. Value and velocity must come back unchanged,
    // both at the target and on the way to it.
    EXPECT_EQ(Mathf::SmoothDamp(5.f, 5.f, velocity, 0.3f, 0.f), 5.f);
    EXPECT_EQ(velocity, 0.f);
    velocity = 2.f;
    EXPECT_EQ(Mathf::SmoothDamp(1.f, 5.f, velocity, 0.3f, 0.f), 1.f);
    EXPECT_EQ(velocity, 2.f);

    Vector3 v(1, 0, 0);
    EXPECT_TRUE(Near(Mathf::SmoothDamp(Vec3::one, Vec3::one, v, 0.3f, 0.f), Vec3::one));
    EXPECT_TRUE(Near(v, {1, 0, 0}));
}

// ---- vectors ------------------------------------------------------------------------------

TEST(MathsVec3, Helpers) {
    EXPECT_FLOAT_EQ(Vec3::Distance({1, 1, 1}, {1, 4, 5}), 5.f);

    EXPECT_TRUE(Near(Vec3::SafeNormalize({0, 0, 3}), Vec3::forward));
    // The tolerance of 0 demands an exact zero vector, so very short input is not blown up to unit
    // length.
    EXPECT_TRUE(Near(Vec3::SafeNormalize({1e-6f, 0, 0}), Vec3::zero, 0.f));
    EXPECT_TRUE(Near(Vec3::SafeNormalize(Vec3::zero), Vec3::zero, 0.f));

    // The normal is not of unit length; used as it is, it would take 10 * 5 = 50 from y instead of
    // 2.
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3}));
    EXPECT_TRUE(Near(Vec3::ProjectOnPlane({1, 2, 3}, Vec3::zero), {1, 2, 3}));

    EXPECT_TRUE(Near(Vec3::ClampMagnitude({0, 3, 4}, 2.5f), {0, 1.5f, 2}));
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({0, 3, 4}, 10.f), {0, 3, 4}));

    EXPECT_NEAR(Vec3::Angle(Vec3::right, {0, 7, 0}), 90.f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle(Vec3::right, Vec3::left), 180.f, 1e-4f);
    EXPECT_NEAR(Vec3::Angle({1, 1, 0}, Vec3::right), 45.f, 1e-4f);
    EXPECT_EQ(Vec3::Angle(Vec3::zero, Vec3::up), 0.f);
}
