/*
 * Runs tweens and sequences on a headless host with a fixed frame time and checks values, handles
 * and callbacks after an exact number of frames. A call to Tweens returns a handle whose chained
 * setters configure the tween; nothing moves until host.Step() advances it, and the handle reads
 * inactive once the tween has ended or been killed. Start values are read when a tween first runs,
 * after its delay, so what a test changes before that step counts. Expected numbers follow from
 * elapsed frames over duration, which makes the step counts part of each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/CanvasGroup.h"
#include "platform/HeadlessHost.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Sequence.h"
#include "platform/Slider.h"
#include "platform/Tween.h"
#include "platform/TweenManager.h"

using namespace engine;

namespace {

// Frames of 1/8 s: every time in these tests is exact in binary.
class TweenTest : public ::testing::Test {
protected:
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->transform();
    }
    HeadlessHost host{0.125f};
    // Filled by the sequence callbacks, so one comparison checks both which of them ran and in
    // what order.
    std::vector<std::string> log;
};

// For values on the way, where rounding is expected. Final values are mostly compared with
// EXPECT_EQ instead, as a tween has to land on its target exactly.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A bare component for a tween's setter to write into. Its memory goes with its object, so a write
// that comes too late can be detected.
struct Gauge : Behaviour {
    float value = 0;
};

}  // namespace

TEST_F(TweenTest, EachEasingThroughATweenMatchesItsClosedForm) {
    struct Case {
        Ease ease;
        const char* name;
        double (*curve)(double t);
    };
    // The closed forms are written out here independently of the engine. The exponential curves
    // need their special ends: without one, in-expo would start at 2^-10, about 0.001, and the
    // value at 10.02 instead of 10, far outside the tolerance.
    const Case cases[] = {
        {Ease::Linear, "linear", [](double t) { return t; }},
        {Ease::InOutQuad, "in-out-quad",
         [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
        {Ease::InExpo, "in-expo", [](double t) { return t == 0 ? 0 : std::pow(2, 10 * t - 10); }},
        {Ease::OutExpo, "out-expo", [](double t) { return t == 1 ? 1 : 1 - std::pow(2, -10 * t); }},
        {Ease::OutCubic, "out-cubic", [](double t) { return 1 - std::pow(1 - t, 3); }},
        {Ease::OutBack, "out-back",
         [](double t) {
             // This curve passes its target on the way: at t = 0.5 it gives about 1.088, so the
             // value is about 31.75 before it settles on 30.
             const double c1 = 1.70158, c3 = c1 + 1;
             return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
         }},
        {Ease::OutBounce, "out-bounce",
         [](double t) {
             // The half-way sample falls into the second arc, since 1 / 2.75 = 0.364 and 2 / 2.75
             // = 0.727. It gives 0.765625, a value of 25.3125.
             const double n = 7.5625, d = 2.75;
             if (t < 1 / d) return n * t * t;
             if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
             if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
             return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
         }},
        {Ease::InCirc, "in-circ", [](double t) { return 1 - std::sqrt(1 - t * t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The getter and setter hold this local by reference, so the tween must be over before the
        // loop body ends; the last check makes sure of that.
        float value = 10;
        // A delay of one frame makes the first step land exactly on t = 0.
        Tween tween = Tweens::Float(
                          nullptr, [&] { return value; }, [&](float v) { value = v; }, 30, 1)
                          .SetEase(c.ease)
                          .SetDelay(0.125f);
        host.Step();
        EXPECT_NEAR(value, 10 + 20 * c.curve(0), 1e-4);
        // Four frames are half of the one-second duration, counted from the end of the delay.
        host.Step(4);
        EXPECT_NEAR(value, 10 + 20 * c.curve(0.5), 1e-4);
        host.Step(4);
        EXPECT_EQ(value, 30.f);  // exactly on the target, whatever the curve
        EXPECT_FALSE(tween.IsActive());
    }
}

// Under a parent that is moved and turned, so world and local values differ.
TEST_F(TweenTest, EveryTransformKindReachesHalfwayAndEndsOnItsTarget) {
    // start creates the tween and read fetches the property it drives. half is expected after four
    // frames and end after eight.
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> start;
        std::function<Vector3(Transform*)> read;
        Vector3 half, end;
    };
    auto euler = [](Transform* t) { return t->localEulerAngles(); };
    auto worldEuler = [](Transform* t) { return t->eulerAngles(); };
    // The child starts at local (0, 0, 1), world (11, 0, 0). Move therefore passes (5.5, 2.5, 0),
    // midway between the world position and (0, 5, 0), while LocalMove passes (0, 1, 0.5). The
    // single-axis kinds must leave the other two coordinates as they were.
    const Case cases[] = {
        {"Move",
         [](Transform* t) {
             return Tweens::Move(t, {0, 5, 0}, 1);
         },
         [](Transform* t) { return t->position(); },
         {5.5f, 2.5f, 0},
         {0, 5, 0}},
        {"LocalMove",
         [](Transform* t) {
             return Tweens::LocalMove(t, {0, 2, 0}, 1);
         },
         [](Transform* t) { return t->localPosition(); },
         {0, 1, 0.5f},
         {0, 2, 0}},
        {"MoveX",
         [](Transform* t) { return Tweens::MoveX(t, 13, 1); },
         [](Transform* t) { return t->position(); },
         {12, 0, 0},
         {13, 0, 0}},
        {"MoveY",
         [](Transform* t) { return Tweens::MoveY(t, 4, 1); },
         [](Transform* t) { return t->position(); },
         {11, 2, 0},
         {11, 4, 0}},
        {"MoveZ",
         [](Transform* t) { return Tweens::MoveZ(t, -2, 1); },
         [](Transform* t) { return t->position(); },
         {11, 0, -1},
         {11, 0, -2}},
        {"LocalMoveX",
         [](Transform* t) { return Tweens::LocalMoveX(t, 3, 1); },
         [](Transform* t) { return t->localPosition(); },
         {1.5f, 0, 1},
         {3, 0, 1}},
        {"LocalMoveZ",
         [](Transform* t) { return Tweens::LocalMoveZ(t, -1, 1); },
         [](Transform* t) { return t->localPosition(); },
         {0, 0, 0},
         {0, 0, -1}},
        {"LocalRotate",
         [](Transform* t) {
             return Tweens::LocalRotate(t, {0, 90, 0}, 1);
         },
         euler,
         {0, 45, 0},
         {0, 90, 0}},
        {"Rotate (world)",
         [](Transform* t) {
             // With no rotation of its own the child has the parent's 90 degrees in world terms,
             // so turning to zero passes 45. A tween that mixed up local and world angles would
             // start at 0 and never move.
             return Tweens::Rotate(t, {0, 0, 0}, 1);
         },
         worldEuler,
         {0, 45, 0},
         {0, 0, 0}},
        // The parent's quarter turn: the world angles start at (0, 90, 0).
        {"RotateQuaternion (world)",
         [](Transform* t) { return Tweens::RotateQuaternion(t, Quat::Euler(0, 0, 0), 1); },
         worldEuler,
         {0, 45, 0},
         {0, 0, 0}},
        {"Rotate beyond 360 (world)",
         [](Transform* t) {
             // From 90 to 450 is a full turn: half-way is 270, and the end reads back as 90
             // because 450 - 360 = 90.
             return Tweens::Rotate(t, {0, 450, 0}, 1, RotateMode::FastBeyond360);
         },
         worldEuler,
         {0, 270, 0},
         {0, 90, 0}},
        {"LocalRotateQuaternion",
         [](Transform* t) { return Tweens::LocalRotateQuaternion(t, Quat::Euler(60, 0, 0), 1); },
         euler,
         {30, 0, 0},
         {60, 0, 0}},
        // The short way to 270 is back through 315; beyond 360 it goes the long way round.
        {"LocalRotate fast",
         [](Transform* t) {
             return Tweens::LocalRotate(t, {0, 270, 0}, 1);
         },
         euler,
         {0, 315, 0},
         {0, 270, 0}},
        {"LocalRotate beyond 360",
         [](Transform* t) {
             // Taken literally, 0 to 270 has its middle at 135. The fast mode above passes 315
             // instead, the same as -45.
             return Tweens::LocalRotate(t, {0, 270, 0}, 1, RotateMode::FastBeyond360);
         },
         euler,
         {0, 135, 0},
         {0, 270, 0}},
        {"Scale",
         [](Transform* t) { return Tweens::Scale(t, 3, 1); },
         [](Transform* t) { return t->localScale(); },
         {2, 2, 2},
         {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parent and child for each case, so no pose carries over from the one before.
        Transform* parent = Make("Parent");
        parent->SetPosition({10, 0, 0});
        parent->SetRotation(Quat::Euler(0, 90, 0));
        Transform* t = Make("Child", parent);
        // The parent's quarter turn points the child's local z along world x, and 10 + 1 = 11.
        t->SetLocalPosition({0, 0, 1});  // world (11, 0, 0)
        Tween tween = c.start(t);
        EXPECT_TRUE(Tweens::IsTweening(t));
        host.Step(4);
        // No ease is set, so progress follows time evenly and four of eight frames are exactly
        // half.
        ExpectVectorNear(c.read(t), c.half, 1e-3f);
        host.Step(4);
        ExpectVectorNear(c.read(t), c.end, 1e-3f);
        EXPECT_FALSE(tween.IsActive());
        // The query by target and the handle must agree that nothing is left running.
        EXPECT_FALSE(Tweens::IsTweening(t));
    }
}

TEST_F(TweenTest, FloatTweensReadTheirStartThroughTheGetterOrTakeItAsGiven) {
    float value = 4;
    int getterCalls = 0;
    std::vector<float> heard;
    // A null target is allowed here: the tween works through the getter and setter alone and is
    // tied to no object's life.
    Tween read = Tweens::Float(
        nullptr,
        [&] {
            ++getterCalls;
            return value;
        },
        [&](float v) { value = v; }, 8, 1);
    // With both ends given there is no getter. The delay takes two frames, so the second step
    // lands on the start.
    Tween given =
        Tweens::FloatFromTo(nullptr, 100, 0, 0.5f, [&](float v) { heard.push_back(v); }).SetDelay(0.25f);
    value = 6;  // changed before the first step: the tween starts from here
    host.Step(4);
    // Half-way from 6 to 8. Had the getter run when the tween was created, the start would be 4
    // and this would read 6.
    EXPECT_NEAR(value, 7, 1e-5f);
    EXPECT_EQ(getterCalls, 1);
    // Steps two, three and four give 100, 75 and 50. The first step falls inside the delay and
    // must not call the setter at all.
    EXPECT_EQ(heard, (std::vector<float>{100, 75, 50}));
    host.Step(4);
    EXPECT_EQ(value, 8.f);
    EXPECT_EQ(heard.back(), 0.f);
    EXPECT_FALSE(read.IsActive());
    EXPECT_FALSE(given.IsActive());
}

// Fill, slider value and canvas-group alpha, each with the widget as its target.
TEST_F(TweenTest, WidgetTweensRunFromTheWidgetsValueAndStopWithTheWidget) {
    // The functions of one row belong together: start and read cast the widget to the type that
    // make has added. half is midway between the start value and the target, such as (0.2 + 1) / 2
    // = 0.6 for the slider.
    struct Case {
        const char* name;
        std::function<Behaviour*(GameObject*)> make;  // sets the start value
        std::function<Tween(Behaviour*)> start;
        std::function<float(Behaviour*)> read;
        float half, end;
    };
    const Case cases[] = {
        {"image fill",
         [](GameObject* go) {
             Image* image = go->AddComponent<Image>();
             image->SetType(Image::Type::Filled);
             return image;
         },
         [](Behaviour* b) { return Tweens::FillAmount(static_cast<Image*>(b), 0, 1); },
         [](Behaviour* b) { return static_cast<Image*>(b)->fillAmount(); }, 0.5f, 0},
        {"slider value",
         [](GameObject* go) {
             Slider* slider = go->AddComponent<Slider>();
             slider->SetValue(0.2f);
             return slider;
         },
         [](Behaviour* b) { return Tweens::Value(static_cast<Slider*>(b), 1, 1); },
         [](Behaviour* b) { return static_cast<Slider*>(b)->value(); }, 0.6f, 1},
        {"canvas-group alpha", [](GameObject* go) { return go->AddComponent<CanvasGroup>(); },
         [](Behaviour* b) { return Tweens::Fade(static_cast<CanvasGroup*>(b), 0.5f, 1); },
         [](Behaviour* b) { return static_cast<CanvasGroup*>(b)->alpha(); }, 0.75f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Behaviour* widget = c.make(CreateUIObject("Widget", nullptr));
        Tween tween = c.start(widget);
        // The widget itself is the tween's target, not its object or transform, so IsTweening and
        // Kill below take the widget.
        EXPECT_TRUE(Tweens::IsTweening(widget));
        host.Step(4);
        EXPECT_NEAR(c.read(widget), c.half, 1e-5f);
        host.Step(4);
        EXPECT_EQ(c.read(widget), c.end);
        EXPECT_FALSE(tween.IsActive());

        // Killed by its widget: it stays where it was stopped.
        c.start(widget);
        host.Step(2);
        const float stopped = c.read(widget);
        // Kill returns how many tweens it ended.
        EXPECT_EQ(Tweens::Kill(widget), 1);
        host.Step(8);
        EXPECT_EQ(c.read(widget), stopped);

        // The widget destroyed mid-way: under ASan any later write would fail.
        int calls = 0;
        Tween orphan = c.start(widget).OnComplete([&] { ++calls; });
        host.Step(2);
        // Gone at once, between two frames. The widget pointer dangles from here on, so only the
        // handle and the counter may be read.
        DestroyImmediate(widget->gameObject());
        host.Step(8);
        EXPECT_FALSE(orphan.IsActive());
        // Losing the target is not a completion, so the callback stays silent.
        EXPECT_EQ(calls, 0);
    }

    // The slider's listeners hear every step of the tween.
    Slider* bar = CreateUIObject("Bar", nullptr)->AddComponent<Slider>();
    std::vector<float> heard;
    bar->onValueChanged.Add([&](float v) { heard.push_back(v); });
    Tweens::Value(bar, 1, 0.25f);
    // A quarter second is two frames, giving 0.5 and 1. The third step shows that a finished tween
    // sets nothing more.
    host.Step(3);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1}));

    LogCapture capture;
    // A null widget yields an inactive handle and an error in the log, not a crash.
    EXPECT_FALSE(Tweens::FillAmount(nullptr, 1, 1).IsActive());
    EXPECT_FALSE(Tweens::Value(nullptr, 1, 1).IsActive());
    EXPECT_FALSE(Tweens::Fade(nullptr, 1, 1).IsActive());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tweens::FillAmount: no image to tween"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tweens::Value: no slider to tween"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tweens::Fade: no canvas group to tween"));
}

TEST_F(TweenTest, PunchScaleSwingsAroundTheStartAndEndsExactlyThere) {
    struct Case {
        int vibrato;
        float elasticity;
        Ease ease;
        // Measured as offset over punch, so 1 means the full punch outward and 0 means the start
        // scale.
        float peak, trough;  // most above and below the start, in units of the punch
    };
    // The troughs fit a first back-swing of elasticity * (1 - 1 / vibrato): for 3 swings at full
    // elasticity that is 2/3, for 10 at one half it is 0.5 * 0.9 = 0.45.
    const Case cases[] = {
        {1, 1, Ease::OutBack, 1, 0},  // the merge pop: out and back, never below
        {3, 1, Ease::Linear, 1, -2.f / 3},
        {4, 0, Ease::Linear, 1, 0},  // no elasticity: never passes the start
        {10, 0.5f, Ease::Linear, 1, -0.45f},
    };
    // Finer than the fixture's frames, yet still an exact binary fraction.
    host.SetFrameTime(1.f / 64);
    for (const Case& c : cases) {
        SCOPED_TRACE("vibrato " + std::to_string(c.vibrato) + ", elasticity " + std::to_string(c.elasticity));
        Transform* t = Make("Piece");
        // Three different components, so the check at the end would catch an axis restored from
        // another.
        const Vector3 start(1.5f, 1.f, 2.f);
        t->SetLocalScale(start);
        // Eight frames per swing, so the extremes are sampled.
        const float duration = (c.vibrato + 1) * 0.125f;
        Tween punch =
            Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, duration, c.vibrato, c.elasticity).SetEase(c.ease);
        // Both extremes begin at 0, the start scale, so a punch that never dips below it leaves
        // low at exactly 0.
        float high = 0, low = 0;
        while (punch.IsActive()) {
            host.Step();
            const float offset = (t->localScale().y - start.y) / 0.5f;
            high = std::max(high, offset);
            low = std::min(low, offset);
        }
        EXPECT_NEAR(high, c.peak, 0.02f);
        EXPECT_NEAR(low, c.trough, 0.02f);
        // Exact equality: many punches in a row must not let the scale drift.
        EXPECT_EQ(t->localScale(), start);
    }
}

TEST_F(TweenTest, SequenceWithTwoLoopsCallsBackInOrderAndEndsWhereItsLastStepEnds) {
    Transform* t = Make("Hand");
    // The callbacks take no time, so their place in the chain alone decides when they run: at the
    // moment the step before them ends.
    Sequence s = Tweens::NewSequence()
                     .AppendCallback([&] { log.push_back("start"); })
                     .Append(Tweens::LocalMoveX(t, 4, 0.5f).OnComplete([&] { log.push_back("x done"); }))
                     .AppendCallback([&] { log.push_back("middle"); })
                     .AppendInterval(0.25f)
                     .Append(Tweens::LocalMoveY(t, 2, 0.5f))
                     .AppendCallback([&] { log.push_back("end"); })
                     .SetLoops(2)
                     .OnComplete([&] { log.push_back("complete"); });
    // One pass is 0.5 + 0.25 + 0.5 = 1.25 s, and the loops double it. Passing false leaves the
    // loops out.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_FLOAT_EQ(s.Duration(false), 1.25f);

    host.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // One frame of four: a quarter of the way to 4.
    ExpectVectorNear(t->localPosition(), {1, 0, 0});
    host.Step(9);  // 1.25 s: the first loop is over and the second restarts from the start
    // Ten frames reach the end of the first pass exactly. Both its last callback and the first of
    // the second pass run in this one step.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "x done", "middle", "end", "start"}));
    // Restarting puts both axes back, also the y that the second move had taken to 2.
    ExpectVectorNear(t->localPosition(), {0, 0, 0});
    host.Step(2);
    ExpectVectorNear(t->localPosition(), {2, 0, 0});
    host.Step(8);
    // The inner tween's own callback runs in each pass, the sequence's OnComplete only once after
    // the last.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "x done", "middle", "end", "start", "x done", "middle",
                                             "end", "complete"}));
    EXPECT_EQ(t->localPosition(), Vector3(4, 2, 0));
    EXPECT_FALSE(s.IsActive());
    host.Step(4);
    // Four idle frames later there are still nine entries: nothing fires after the end.
    EXPECT_EQ(log.size(), 9u);
}

TEST_F(TweenTest, SequenceJoinsDelaysAndYoyosBackToItsStart) {
    Transform* t = Make("Lid");
    // Join starts the scale together with the move before it, so a pass is as long as the longer
    // of the two, 1 s.
    Sequence s = Tweens::NewSequence()
                     .Append(Tweens::LocalMoveX(t, 4, 1))
                     .Join(Tweens::Scale(t, 2, 0.5f))
                     .SetDelay(0.5f)
                     .SetLoops(2, LoopType::Yoyo);
    // 0.5 + 2 * 1 = 2.5: the delay is waited out once and not before each pass.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    host.Step(2);
    t->SetLocalPosition({1, 0, 0});  // moved during the delay: the move starts from here
    host.Step(6);                    // 1 s
    // At 1 s the delay has used half, so the move is half-way from 1 to 4, at 2.5. The shorter
    // scale has just finished.
    ExpectVectorNear(t->localPosition(), {2.5f, 0, 0});
    ExpectVectorNear(t->localScale(), {2, 2, 2});
    host.Step(4);
    ExpectVectorNear(t->localPosition(), {4, 0, 0});
    host.Step(4);  // half-way back
    ExpectVectorNear(t->localPosition(), {2.5f, 0, 0});
    // Playing backwards mirrors the timing as well: the scale filled the first half of the pass,
    // so it only starts to shrink in the second half of the way back.
    ExpectVectorNear(t->localScale(), {2, 2, 2});
    host.Step(4);
    // Back at the start that was read after the delay, (1, 0, 0), not at the origin where the
    // object was created.
    EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillingATargetsTweensStopsThemWhereTheyAreAndLeavesOthersRunning) {
    Transform* a = Make("A");
    Transform* b = Make("B");
    bool aCompleted = false;
    Tween moveA = Tweens::LocalMoveX(a, 10, 1).OnComplete([&] { aCompleted = true; });
    Tween scaleA = Tweens::Scale(a, 2, 1);
    Tween laterA = Tweens::LocalMoveZ(a, 5, 1).SetDelay(5);  // still waiting: it counts
    Sequence seqA = Tweens::NewSequence().AppendInterval(0.25f).Append(Tweens::LocalMoveY(a, 5, 1));
    Tween moveB = Tweens::LocalMoveX(b, 10, 1);
    host.Step(4);
    EXPECT_TRUE(Tweens::IsTweening(a));

    // Move, scale, the waiting tween and the sequence. The sequence counts once, found through the
    // tween of this target inside it.
    EXPECT_EQ(Tweens::Kill(a), 4);
    EXPECT_FALSE(Tweens::IsTweening(a));
    // A Sequence converts to the common Tween handle, so all four can be checked in one list.
    for (const Tween& t : {moveA, scaleA, laterA, Tween(seqA)}) EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    const Vector3 where = a->localPosition();
    const Vector3 size = a->localScale();
    // x has run half of its second, 10 * 0.5 = 5. y waited 0.25 s in the sequence and has run a
    // quarter, 5 * 0.25 = 1.25.
    ExpectVectorNear(where, {5, 1.25f, 0});
    // 7.5 s, long enough for the killed tween with the five-second delay to have shown itself if
    // it were still waiting.
    host.Step(60);
    EXPECT_EQ(a->localPosition(), where);
    EXPECT_EQ(a->localScale(), size);
    EXPECT_FALSE(aCompleted);
    EXPECT_EQ(b->localPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(Tweens::Kill(a), 0);

    // Completing instead jumps to the end and calls back, once.
    int calls = 0;
    Tween moveC = Tweens::LocalMoveX(a, -3, 1).OnComplete([&] { ++calls; });
    host.Step(2);
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_EQ(a->localPosition().x, -3.f);
    EXPECT_EQ(calls, 1);
    // The handle outlives its tween; completing it again must do nothing, or calls would reach 2.
    moveC.Kill(true);
    host.Step(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsWithoutTouchingIt) {
    GameObject* doomed = GameObject::Create("Doomed");
    Gauge* gauge = doomed->AddComponent<Gauge>();
    Transform* survivor = Make("Survivor");
    int calls = 0;
    auto count = [&] { ++calls; };
    // The setter writes into the component: under ASan a call after its destruction fails.
    Tween fill = Tweens::Float(
                     gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 1, 1)
                     .OnComplete(count);
    Tween move = Tweens::LocalMoveX(doomed->transform(), 10, 1).OnComplete(count);
    // This one moves an object that lives on, but the link ends it with the other object.
    Tween linked = Tweens::LocalMoveX(survivor, 10, 1).SetLink(doomed).OnComplete(count);
    // The first step finishes before the destruction and the second targets the doomed object, so
    // the sequence has to end as a whole, without its callback.
    Sequence seq = Tweens::NewSequence()
                       .Append(Tweens::LocalMoveY(survivor, 1, 0.25f))
                       .Append(Tweens::Scale(doomed->transform(), 3, 1))
                       .OnComplete(count);
    host.Step(2);
    EXPECT_NEAR(gauge->value, 0.25f, 1e-5f);
    Destroy(doomed);
    host.Step();  // destroyed at the end of this frame, memory reclaimed after it
    host.Step(20);
    for (const Tween& t : {fill, move, linked, Tween(seq)}) EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(calls, 0);
    // The survivor was stopped on the way, which shows that the link ended the tween rather than
    // completing it.
    EXPECT_LT(survivor->localPosition().x, 10.f);
    // No record may be left behind once all the tweens are over.
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0);

    // Destroyed within the frame, before the tweens run.
    Transform* gone = Make("Gone");
    Tween quick = Tweens::LocalMoveX(gone, 1, 1).OnComplete(count);
    host.Step();
    // Unlike Destroy, this leaves no rest of a frame in which the tween could notice the coming
    // end: the target is already gone when the next step begins.
    DestroyImmediate(gone->gameObject());
    host.Step(10);
    EXPECT_FALSE(quick.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, DelayWaitsInGameTimeAndTheTweenStretchesWithTheTimeScale) {
    Transform* t = Make("Piece");
    Transform* ui = Make("Menu");
    Tween move = Tweens::LocalMoveX(t, 10, 1).SetDelay(0.5f);
    host.Step(2);
    EXPECT_TRUE(move.IsActive());
    t->SetLocalPosition({2, 0, 0});  // the start value is read when the delay ends
    host.Step(2);
    // The fourth frame ends the delay exactly, so the tween stands at its start, which is the
    // moved position.
    EXPECT_EQ(t->localPosition().x, 2.f);

    Time::SetTimeScale(0.5f);
    host.Step(4);  // half a second of frames, a quarter of game time
    // A quarter of the way from 2 to 10: 2 + 8 * 0.25 = 4.
    EXPECT_NEAR(t->localPosition().x, 4.f, 1e-5f);

    Time::SetTimeScale(0);
    // Opts out of the time scale, as a menu over a paused game needs. It takes four real frames
    // even though game time stands still.
    Tween menu = Tweens::LocalMoveX(ui, 1, 0.5f).SetUnscaledTime();
    host.Step(4);
    EXPECT_NEAR(t->localPosition().x, 4.f, 1e-5f);  // frozen
    EXPECT_TRUE(move.IsActive());
    EXPECT_EQ(ui->localPosition().x, 1.f);  // unscaled: runs on
    EXPECT_FALSE(menu.IsActive());

    // A quarter second was played, so 0.75 s are left: six frames at normal speed, and five must
    // not be enough.
    Time::SetTimeScale(1);
    host.Step(5);
    EXPECT_TRUE(move.IsActive());
    host.Step();
    EXPECT_EQ(t->localPosition().x, 10.f);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, CompletionCallbackRunsOnceAndMayStartTheNextTween) {
    Transform* t = Make("Barrel");
    int calls = 0;
    Tween tween = Tweens::LocalMoveX(t, 1, 0.25f).OnComplete([&] { ++calls; });
    host.Step(2);
    EXPECT_EQ(calls, 1);
    host.Step(8);
    // Too late to complete: the tween ended by itself, and its callback must not run a second
    // time.
    tween.Kill(true);
    EXPECT_EQ(calls, 1);

    // No duration: it ends in its first step.
    Tween instant = Tweens::Scale(t, 2, 0).OnComplete([&] { ++calls; });
    // Even without a duration nothing happens inside the call itself, which leaves time to chain a
    // callback.
    EXPECT_TRUE(instant.IsActive());
    host.Step();
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(calls, 2);

    // An endless loop completed by hand ends with the loop under way.
    Tween endless = Tweens::LocalMoveY(t, 3, 0.5f).SetLoops(-1).OnComplete([&] { ++calls; });
    // Nine frames of a four-frame loop: two full passes and one frame into the third.
    host.Step(9);
    // With no last loop to jump to, completing goes to the end of the current pass, y = 3, and
    // still calls back.
    endless.Kill(true);
    EXPECT_EQ(t->localPosition().y, 3.f);
    EXPECT_EQ(calls, 3);

    // There and back: the return starts in the next frame, from where the first one ended.
    Tween back;
    Tweens::LocalMoveX(t, 5, 0.25f).OnComplete([&] { back = Tweens::LocalMoveX(t, 0, 0.25f); });
    host.Step(2);
    // The return was created during this step but has not advanced yet, so the position is still
    // the end of the first move.
    EXPECT_EQ(t->localPosition().x, 5.f);
    EXPECT_TRUE(back.IsActive());
    host.Step();
    EXPECT_NEAR(t->localPosition().x, 2.5f, 1e-5f);
    host.Step();
    EXPECT_EQ(t->localPosition().x, 0.f);
}

TEST_F(TweenTest, StaleHandlesReadInactiveAndNeverReachTheTweenThatReusesTheirRecord) {
    Transform* t = Make("Piece");
    // Lasts a single frame, so its record is free again when the next tween is made.
    Tween old = Tweens::LocalMoveX(t, 1, 0.125f);
    host.Step();
    EXPECT_FALSE(old.IsActive());
    int calls = 0;
    Tween fresh = Tweens::LocalMoveX(t, 2, 0.25f).OnComplete([&] { ++calls; });
    old.Kill();
    // Any of these reaching the new tween would show: the delay would keep it from arriving within
    // two frames, and the callback would add 100 to the count.
    old.SetEase(Ease::OutBack).SetDelay(3).OnComplete([&] { calls += 100; });
    EXPECT_TRUE(fresh.IsActive());
    // A default handle refers to no tween. Its methods do nothing and can still be chained.
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.SetLoops(3).IsActive());
    host.Step(2);
    EXPECT_EQ(t->localPosition().x, 2.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CallbacksMayKillOrCompleteTheirOwnSequenceMidWay) {
    Transform* t = Make("Piece");
    Sequence killed;
    // The callback refers to the variable and not to a copy. That works because the callback runs
    // in a later step, when the assignment is done.
    killed = Tweens::NewSequence()
                 .Append(Tweens::LocalMoveX(t, 1, 0.25f))
                 .AppendCallback([&] {
                     log.push_back("kill");
                     killed.Kill();
                 })
                 .Append(Tweens::LocalMoveY(t, 1, 0.25f))
                 .AppendCallback([&] { log.push_back("never"); })
                 .OnComplete([&] { log.push_back("never complete"); });
    host.Step(8);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    // Killed between the two moves: x has arrived, y was never started.
    EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));

    log.clear();
    Sequence completed;
    completed = Tweens::NewSequence()
                    .AppendCallback([&] {
                        log.push_back("first");
                        // Completes the sequence from inside its own first callback, so the rest
                        // of it has to run within this call: the move jumps to its end and the
                        // remaining callback fires. The callback already under way must not start
                        // again.
                        completed.Kill(true);
                    })
                    .Append(Tweens::LocalMoveZ(t, 4, 1))
                    .AppendCallback([&] { log.push_back("last"); })
                    .OnComplete([&] {
                        log.push_back("complete");
                        // Ends all tweens while one of them is still being completed, including
                        // one made after this sequence.
                        Tweens::KillAll();
                    });
    Tween other = Tweens::Scale(t, 5, 1);
    host.Step();
    // OnComplete comes after the last step's callback, even when the end is forced.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "last", "complete"}));
    EXPECT_EQ(t->localPosition().z, 4.f);
    EXPECT_FALSE(other.IsActive());
    host.Step(4);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, BadInputIsReportedAndLeavesNothingRunning) {
    LogCapture capture;
    // The setters are chained straight onto the failed call, so callers need no check in between.
    Tween none = Tweens::Move(nullptr, {1, 1, 1}, 1).SetEase(Ease::OutBack).OnComplete([] {});
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tweens::Move: no transform to tween"));
    // The missing target is fine, as the earlier float tweens show; the missing setter is what
    // gets refused.
    EXPECT_FALSE(Tweens::Float(
                     nullptr, [] { return 0.f; }, nullptr, 1, 1)
                     .IsActive());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Tweens::Float: no setter given"));

    Transform* t = Make("Piece");
    Tween negative = Tweens::LocalMoveX(t, 2, -1);
    // Counted and not merely found: the message must appear once for the one bad call.
    EXPECT_EQ(capture.Count(LogLevel::Warning,
                            "A tween's duration must be 0 seconds or more, not -1.000000: it "
                            "ends at once"),
              1);
    // The negative length is treated as 0, so the value still arrives at the target in the first
    // step.
    host.Step();
    EXPECT_EQ(t->localPosition().x, 2.f);
    EXPECT_FALSE(negative.IsActive());

    Tween running = Tweens::Scale(t, 2, 1);
    // One step on its own is what rules the tween out for a sequence.
    host.Step();
    Sequence s = Tweens::NewSequence().Append(running);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "A tween that has already run on its own can't be added to a sequence"));
    // The refused tween adds no length, and it carries on by itself instead of being stopped.
    EXPECT_FLOAT_EQ(s.Duration(), 0.f);
    EXPECT_TRUE(running.IsActive());
    s.Append(s);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "A sequence can't contain itself"));
    // The scale tween and the empty sequence, which has not had a step in which to end. The one
    // with the negative duration is already over.
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 2);
}
