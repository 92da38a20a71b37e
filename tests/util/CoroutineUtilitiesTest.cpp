/*
 * Drives the transform animations frame by frame and checks where they stand on the way, at the
 * end and after being cut short. A test starts a routine through the utils singleton, advances the
 * host and compares the transform with a value worked out by hand. An animation takes its first
 * step inside the call that starts it, so n host steps later it has taken n + 1. The returned
 * handle tells whether it is still running and is what Scheduler::Stop takes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "util/CoroutineUtilities.h"
#include "util/MathUtilities.h"

using namespace engine;

namespace {

// The arguments are evaluated once, into a_ and e_. Being a macro, it splits its arguments at
// commas inside braces but not inside parentheses, which is why callers write Vector3(2, 2, 2)
// there. The loop that runs once makes the whole thing a single statement.
#define EXPECT_VEC_NEAR(actual, expected)                                                                   \
    do {                                                                                                    \
        const Vector3 a_ = (actual), e_ = (expected);                                                       \
        EXPECT_LT(glm::length(a_ - e_), 1e-4f)                                                              \
            << "actual (" << a_.x << ", " << a_.y << ", " << a_.z << ") expected (" << e_.x << ", " << e_.y \
            << ", " << e_.z << ")";                                                                         \
    } while (0)

class CoroutineUtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test left in the statics, so instance() returns the component
        // added on the next line.
        CoroutineUtilities::ResetStaticsForTests();
        GameObject::Create("Utilities")->AddComponent<CoroutineUtilities>();
        utils = CoroutineUtilities::instance();
        // Routines add the frame time of the frame they start in, as a game would see it.
        host.Step();
    }
    Transform* Make(const char* name, Vector3 position = Vec3::zero, Transform* parent = nullptr) {
        Transform* t = GameObject::Create(name, parent)->transform();
        t->SetLocalPosition(position);
        return t;
    }

    // Every step lasts 0.1 s, so a routine of 1 s takes ten steps and Step(5) is its half-way
    // mark.
    HeadlessHost host{0.1f};
    CoroutineUtilities* utils = nullptr;
};

}  // namespace

TEST_F(CoroutineUtilitiesTest, IsNotKeptAcrossSceneLoads) {
    ASSERT_NE(utils, nullptr);
    EXPECT_FALSE(CoroutineUtilities::persistOnSceneLoad);
}

TEST_F(CoroutineUtilitiesTest, MoveStepsLinearlyAndLandsOnTheTargetOnTheEleventhStep) {
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        Transform* parent = Make("Parent", {5, 0, 0});
        Transform* t = Make("Mover", {0, 0, 0}, parent);  // world (5, 0, 0), local (0, 0, 0)
        const Vector3 start = local ? t->localPosition() : t->position();
        const Vector3 target{10, 20, 0};
        RoutineHandle h = utils->MoveTransformToTargetPosition(t, target, 1.0f, local);
        auto read = [&] { return local ? t->localPosition() : t->position(); };
        // The step made inside the call has no time behind it yet, so the transform is still at
        // its start.
        EXPECT_VEC_NEAR(read(), start);
        for (int k = 1; k <= 9; ++k) {
            host.Step();
            // For k = 5 this is (7.5, 10, 0) in world space, starting from (5, 0, 0), and (5, 10,
            // 0) in local space, starting from zero.
            EXPECT_VEC_NEAR(read(), start + (target - start) * (k / 10.0f));
        }
        EXPECT_TRUE(h.IsRunning());
        host.Step();
        // An exact comparison: the last step has to set the target itself, as adding up 0.1 ten
        // times in float does not give exactly 1.
        EXPECT_EQ(read(), target);
        EXPECT_FALSE(h.IsRunning());
    }
}

TEST_F(CoroutineUtilitiesTest, RotateAndScaleInterpolateAndEndExactly) {
    Transform* t = Make("A");
    t->SetLocalScale({1, 1, 1});
    const Quaternion targetRotation = Quat::Euler(0, 90, 0);
    // Both routines work on the same transform at once. After 0.5 s of 1 s the turn is at 45 of 90
    // degrees and the scale at 1 + 2 * 0.5 = 2.
    RoutineHandle rotate = utils->RotateTransformToTargetRotation(t, targetRotation, 1.0f, false);
    RoutineHandle scale = utils->ScaleTransformToTargetScale(t, {3, 3, 3}, 1.0f);
    host.Step(5);
    EXPECT_NEAR(Quat::Angle(t->rotation(), Quat::Identity()), 45.0f, 0.01f);
    EXPECT_VEC_NEAR(t->localScale(), Vector3(2, 2, 2));
    host.Step(5);
    EXPECT_FALSE(rotate.IsRunning());
    EXPECT_FALSE(scale.IsRunning());
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));
    EXPECT_NEAR(Quat::Angle(t->rotation(), targetRotation), 0.0f, 1e-3f);
}

TEST_F(CoroutineUtilitiesTest, NoDurationLandsOnTheTargetInTheFirstStep) {
    for (float duration : {0.0f, -1.0f}) {
        Transform* t = Make("A", {1, 1, 1});
        // No host step is made in this loop: the routines must be finished as the calls return,
        // for a zero and for a negative duration.
        EXPECT_FALSE(utils->MoveTransformToTargetPosition(t, {4, 5, 6}, duration, false).IsRunning());
        EXPECT_FALSE(utils->ScaleTransformToTargetScale(t, {2, 2, 2}, duration).IsRunning());
        EXPECT_FALSE(
            utils->RotateTransformToTargetRotation(t, Quat::Euler(0, 30, 0), duration, true).IsRunning());
        EXPECT_FALSE(
            utils->MoveTransformAlongPath(t, {{0, 0, 0}, {7, 0, 0}}, duration, false, false).IsRunning());
        EXPECT_EQ(t->position(), Vector3(7, 0, 0));
        EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
        EXPECT_NEAR(Quat::Angle(t->localRotation(), Quat::Euler(0, 30, 0)), 0.0f, 1e-3f);
    }
}

TEST_F(CoroutineUtilitiesTest, PathSpendsEqualTimePerSegmentAndEndsOnTheLastWaypoint) {
    Transform* t = Make("Tank", {-50, 0, 0});
    const std::vector<Vector3> path{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    // 2 s over two segments gives each 1 s. The first flag makes the transform face along the
    // segment it is on, hence the checks of forward.
    RoutineHandle h = utils->MoveTransformAlongPath(t, path, 2.0f, true, false);
    EXPECT_EQ(t->position(), path[0]) << "jumps to the first waypoint";
    EXPECT_VEC_NEAR(t->forward(), Vec3::right);
    host.Step(5);
    EXPECT_VEC_NEAR(t->position(), Vector3(5, 0, 0));
    host.Step(5);  // 1 s: the second segment begins in the same step
    EXPECT_VEC_NEAR(t->position(), path[1]);
    EXPECT_VEC_NEAR(t->forward(), Vec3::forward);
    host.Step(5);
    EXPECT_VEC_NEAR(t->position(), Vector3(10, 0, 5));
    // This makes 19 steps or 1.9 s; the twentieth lands on the last waypoint and ends the routine.
    host.Step(4);
    EXPECT_TRUE(h.IsRunning());
    host.Step();
    EXPECT_EQ(t->position(), path[2]);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(CoroutineUtilitiesTest, TooShortPathOrCurveLogsItsErrorAndDoesNotMove) {
    struct Case {
        const char* error;
        std::vector<Vector3> points;
        bool curve;
    };
    const std::vector<Case> cases{
        {"At least 2 waypoints are required for a path.", {{9, 9, 9}}, false},
        {"At least 2 waypoints are required for a path.", {}, false},
        {"At least 4 points are required for a Bezier curve.", {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}}, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the comparison below also shows that the error is
        // logged just once.
        LogCapture logs;
        Transform* t = Make("A", {1, 2, 3});
        RoutineHandle h = c.curve ? utils->MoveTransformAlongBezierCurve(t, c.points, 1.0f, 2.0f, false)
                                  : utils->MoveTransformAlongPath(t, c.points, 1.0f, false, false);
        host.Step(3);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(t->position(), Vector3(1, 2, 3));
        EXPECT_EQ(logs.Entries(), (std::vector<LogEntry>{{LogLevel::Error, c.error}}));
    }
}

TEST_F(CoroutineUtilitiesTest, MissingObjectIsReportedAndNothingStarts) {
    LogCapture logs;
    EXPECT_FALSE(utils->MoveTransformToTargetPosition(nullptr, Vec3::one, 1.0f, false).IsRunning());
    Transform* t = Make("A");
    EXPECT_FALSE(utils->AlignTransformWithTarget(t, nullptr, 1.0f, false, true, true, true).IsRunning());
    EXPECT_EQ(logs.Count(LogLevel::Error, "MoveTransformToTargetPosition: no transform to animate"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error, "AlignTransformWithTarget: no transform to animate"), 1);
}

TEST_F(CoroutineUtilitiesTest, BezierCurveArcsAlongWorldUpUsingTheFirstFourPoints) {
    Transform* t = Make("Coin");
    // The fifth point lies far away, so using it would show at once. The other four have y = 0, so
    // the height of 2 at mid-curve comes from the arc height alone.
    const std::vector<Vector3> points{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {4, 0, 0}, {100, 100, 100}};
    RoutineHandle h = utils->MoveTransformAlongBezierCurve(t, points, 1.0f, 2.0f, false);
    EXPECT_EQ(t->position(), points[0]);
    host.Step(5);  // elapsed 0.5: the top of the arc
    EXPECT_VEC_NEAR(t->position(), MathUtilities::CalculateBezierPoint(points[0], points[1], points[2],
                                                                       points[3], 0.5f, 2.0f));
    EXPECT_NEAR(t->position().y, 2.0f, 1e-4f);
    host.Step(5);
    EXPECT_EQ(t->position(), points[3]);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(CoroutineUtilitiesTest, PulsesRiseAndFallBetweenTheScales) {
    Transform* t = Make("Button");
    const Vector3 lo{1, 1, 1}, hi{2, 2, 2};
    // Endless: the step adds the frame time first, so the first value is already 0.1 s in.
    RoutineHandle endless = utils->PingPongTransformScale(t, lo, hi, 0.5f);
    // Each way takes 0.5 s, so the scale changes by 0.2 a step, reaches 2 at 0.5 s and is back at
    // 1 after 1 s.
    const float expected[] = {1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 1.8f, 1.6f, 1.4f, 1.2f, 1.0f, 1.2f};
    for (float e : expected) {
        EXPECT_NEAR(t->localScale().x, e, 1e-4f);
        host.Step();
    }
    EXPECT_TRUE(endless.IsRunning());
    // The endless pulse would go on writing the same scale and disturb the pulses that follow.
    Scheduler::Stop(endless);

    // Once over 0.45 s: steps at elapsed 0, 0.1, ..., 0.4 run; the last one already turns back.
    RoutineHandle once = utils->PingPonOnceTransformScale(t, lo, hi, 0.45f);
    host.Step(4);
    // 0.4 / 0.45 is about 0.889, so the scale is about 1.889. It stays there when the next step
    // finds the time up, as no closing value is set.
    EXPECT_NEAR(t->localScale().x, 1.0f + 0.4f / 0.45f, 1e-4f);
    EXPECT_TRUE(once.IsRunning());
    host.Step();
    EXPECT_FALSE(once.IsRunning());
    EXPECT_NEAR(t->localScale().x, 1.0f + 0.4f / 0.45f, 1e-4f);

    // A pulse of no length sits at the top instead of dividing by zero.
    RoutineHandle flat = utils->PingPonOnceTransformScale(t, lo, hi, 0.0f);
    EXPECT_EQ(t->localScale(), hi);
    host.Step();
    EXPECT_FALSE(flat.IsRunning());
}

TEST_F(CoroutineUtilitiesTest, AlignCopiesOnlyTheChosenPartsWhileItRuns) {
    Transform* source = Make("Source", {1, 2, 3});
    source->SetLocalScale({2, 2, 2});
    Transform* target = Make("Target", {7, 8, 9});
    target->SetLocalScale({5, 5, 5});
    target->SetRotation(Quat::Euler(0, 40, 0));
    // Of the four flags only the third is set, and only the rotation follows. The first copy is
    // made inside the call, the second after the target has turned to 80 degrees.
    RoutineHandle h = utils->AlignTransformWithTarget(source, target, 0.3f, false, false, true, false);
    EXPECT_NEAR(Quat::Angle(source->rotation(), target->rotation()), 0.0f, 1e-3f);
    target->SetRotation(Quat::Euler(0, 80, 0));
    host.Step();
    EXPECT_NEAR(Quat::Angle(source->rotation(), target->rotation()), 0.0f, 1e-3f);
    EXPECT_EQ(source->position(), Vector3(1, 2, 3));
    EXPECT_EQ(source->localScale(), Vector3(2, 2, 2));
    host.Step(2);  // steps at 0, 0.1 and 0.2 s copied; the time is up after that
    EXPECT_FALSE(h.IsRunning());
    target->SetRotation(Quat::Euler(0, 120, 0));
    host.Step();
    EXPECT_GT(Quat::Angle(source->rotation(), target->rotation()), 1.0f) << "no copy once the time is up";
}

TEST_F(CoroutineUtilitiesTest, DelayedActionRunsAfterItsDelayOrDoesNothingWithoutOne) {
    int calls = 0;
    RoutineHandle h = utils->DelayedAction([&] { ++calls; }, 0.5f);
    host.Step(4);
    EXPECT_EQ(calls, 0);
    host.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.IsRunning());

    LogCapture logs;
    // A missing action still waits out its delay and is not logged as an error.
    RoutineHandle empty = utils->DelayedAction(nullptr, 0.2f);
    EXPECT_TRUE(empty.IsRunning());
    host.Step(2);
    EXPECT_FALSE(empty.IsRunning());
    EXPECT_TRUE(logs.Entries().empty());
}

TEST_F(CoroutineUtilitiesTest, AnimationOfADestroyedObjectEndsWithoutTouchingIt) {
    Transform* moved = Make("Moved");
    Transform* followed = Make("Followed");
    Transform* follower = Make("Follower");
    // None of the three can end by itself within the four steps below: the path takes 1 s, the
    // pulse is endless and the alignment lasts 5 s. Only the loss of their objects can end them.
    RoutineHandle move =
        utils->MoveTransformAlongPath(moved, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1.0f, true, false);
    RoutineHandle pulse = utils->PingPongTransformScale(moved, Vec3::one, Vec3::one * 2.0f, 0.3f);
    RoutineHandle align = utils->AlignTransformWithTarget(follower, followed, 5.0f, false, true, true, true);
    host.Step();
    Destroy(moved->gameObject());
    Destroy(followed->gameObject());
    host.Step(3);  // ASan reports any touch of the freed objects
    EXPECT_FALSE(move.IsRunning());
    EXPECT_FALSE(pulse.IsRunning());
    EXPECT_FALSE(align.IsRunning()) << "the target it copies from is gone";
}

TEST_F(CoroutineUtilitiesTest, StoppingByHandleLeavesTheObjectWhereItWas) {
    Transform* t = Make("A");
    RoutineHandle h = utils->MoveTransformToTargetPosition(t, {10, 0, 0}, 1.0f, false);
    host.Step(3);
    Scheduler::Stop(h);
    host.Step(10);
    // Three steps at 10 units per second give 3. Stopping does not jump to the target, and the ten
    // further steps, a whole second, move nothing.
    EXPECT_VEC_NEAR(t->position(), Vector3(3, 0, 0));
}
