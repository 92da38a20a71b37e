/*
 * Checks how coroutine routines start, suspend, resume and stop by stepping a headless host frame
 * by frame. A started routine runs up to its first co_await inside the starting call, then moves
 * on as host.Step or host.StepSeconds plays frames, while the tests read a log or counters it
 * writes through references. A routine can be tied to a GameObject, so that deactivating or
 * destroying the object ends it. Expected frame numbers count from the first Step as frame 1, so
 * adding or dropping a step shifts them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessHost.h"

using namespace engine;

namespace {

struct Owner : Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    int64_t Frame() { return Time::frameCount(); }
    // GoogleTest builds a new fixture for each test, so the frame count starts again and "@1"
    // means this test's first Step.
    HeadlessHost host;
    std::vector<std::string> log;
};

// The coroutine frame keeps the reference, not a copy, so the vector must outlive the suspended
// routine.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("step1@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back("step2@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    log.push_back("step3@" + std::to_string(Time::frameCount()));
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceAndNextFrameResumesOnTheNextFrame) {
    host.Step();  // frame 1
    RoutineHandle h = Scheduler::Run(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"step1@1"}));
    EXPECT_TRUE(h.IsRunning());
    host.Step();
    host.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"step1@1", "step2@2", "step3@3"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdate) {
    struct Late : Behaviour {
        std::vector<std::string>* log;
        // Frame 2 logs update, late, end of frame; frame 3 logs late, next end of frame. The
        // second EndOfFrame therefore has to wait a whole frame, not resume again at the same
        // frame end.
        void Update() {
            if (Time::frameCount() != 2) return;
            log->push_back("update");
            // The pointer goes in as a parameter, not a capture: parameters are copied into the
            // coroutine frame, while captures stay in the lambda object, a temporary that is gone
            // after this statement although the routine is still suspended.
            Scheduler::Run([](std::vector<std::string>* l) -> Routine {
                co_await EndOfFrame{};
                l->push_back("end of frame");
                co_await EndOfFrame{};
                l->push_back("next end of frame");
            }(log));
        }
        void LateUpdate() {
            if (Time::frameCount() >= 2) log->push_back("late");
        }
    };
    GameObject::Create("A")->AddComponent<Late>()->log = &log;
    host.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "end of frame", "late", "next end of frame"}));
}

TEST_F(RoutineTest, WaitForSecondsUsesGameTimeAndFreezesAtTimeScaleZero) {
    bool done = false;
    Scheduler::Run([](bool& d) -> Routine {
        co_await WaitForSeconds{0.5f};
        d = true;
    }(done));
    // Game time adds up to 0.25 s here, gains nothing from the 5 s at scale zero, reaches 0.45 s
    // after the 0.2 s step and 0.51 s after the last, which passes the 0.5 s wait.
    host.StepSeconds(0.25f);
    Time::SetTimeScale(0);
    host.StepSeconds(5);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1);
    host.StepSeconds(0.2f);
    EXPECT_FALSE(done);
    host.StepSeconds(0.06f);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitWhileAndWaitUntilCheckEachFrame) {
    int counter = 0;
    int phase = 0;
    Scheduler::Run([](int& c, int& p) -> Routine {
        // The condition reads the test's own counter through the reference. It turns true on the
        // third step, when counter is 3; at 4 the WaitWhile below still holds, and at 5 it lets
        // go.
        co_await WaitUntil{[&c] { return c >= 3; }};
        p = 1;
        co_await WaitWhile{[&c] { return c < 5; }};
        p = 2;
    }(counter, phase));
    for (int i = 0; i < 3; ++i) {
        ++counter;
        host.Step();
    }
    EXPECT_EQ(phase, 1);
    ++counter;
    host.Step();
    EXPECT_EQ(phase, 1);
    ++counter;
    host.Step();
    EXPECT_EQ(phase, 2);
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndCallerResumesWhenItEnds) {
    auto inner = [](std::vector<std::string>& l) -> Routine {
        l.push_back("inner start");
        co_await NextFrame{};
        l.push_back("inner end");
    };
    auto outer = [&](std::vector<std::string>& l) -> Routine {
        l.push_back("outer start");
        // Awaiting a routine costs no frame by itself: both start lines are logged before Run
        // returns, and in frame 2 the outer routine goes on in the same step in which the inner
        // one ends.
        co_await inner(l);
        l.push_back("outer after inner @" + std::to_string(Time::frameCount()));
    };
    host.Step();
    Scheduler::Run(outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    host.Step();
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner @2"}));
}

TEST_F(RoutineTest, WaitingOnAHandle) {
    RoutineHandle worker = Scheduler::Run([]() -> Routine { co_await WaitForSeconds{0.1f}; }());
    bool after = false;
    Scheduler::Run([](RoutineHandle w, bool& a) -> Routine {
        // The handle is copied into the waiting routine. The worker needs 0.1 s, so it still runs
        // after 0.05 s; by 0.15 s it has ended and the waiter has resumed within the same
        // StepSeconds call.
        co_await w;
        a = true;
    }(worker, after));
    host.StepSeconds(0.05f);
    EXPECT_FALSE(after);
    host.StepSeconds(0.1f);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, DeactivationStopsComponentRoutinesButNotUntiedSchedulerRoutines) {
    GameObject* go = GameObject::Create("A");
    auto* owner = go->AddComponent<Owner>();
    int owned = 0, untied = 0, tiedInactive = 0;
    // Each call makes a separate coroutine. Its first count happens inside the starting call, so
    // two steps give 3; the untied one goes on to 5 while the object is inactive and to 7 after it
    // is active again.
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    owner->StartRoutine(counter(owned));
    Scheduler::Run(counter(untied));
    Scheduler::Run(counter(tiedInactive), RoutineTie::DestroyedOrInactive, go);
    host.Step(2);
    go->SetActive(false);
    host.Step(2);
    go->SetActive(true);
    host.Step(2);
    EXPECT_EQ(owned, 3);  // stopped for good by the deactivation
    EXPECT_EQ(untied, 7);
    EXPECT_EQ(tiedInactive, 3);
}

TEST_F(RoutineTest, RoutineTiedToDestroyedObjectNeverResumes) {
    // Counts live coroutine frames: a Probe local to the routine is destroyed with the frame, so
    // liveFrames returns to 0 only if the stopped routine's frame is really freed and not just
    // left suspended.
    struct Probe {
        int* alive;
        explicit Probe(int* a) : alive(a) { ++*alive; }
        ~Probe() { --*alive; }
    };
    int liveFrames = 0;
    int resumes = 0;
    GameObject* go = GameObject::Create("Target");
    Scheduler::Run(
        [](GameObject* target, int& frames, int& r) -> Routine {
            Probe p(&frames);
            for (;;) {
                co_await NextFrame{};
                ++r;
                target->transform()->SetPosition({0, 0, float(r)});  // would be a use after free
            }
        }(go, liveFrames, resumes),
        RoutineTie::Destroyed, go);
    host.Step();
    EXPECT_EQ(resumes, 1);
    // Destroy is deferred, so the routine still gets its second resume in the next step while the
    // target exists. The three steps after that must add nothing.
    Destroy(go);
    host.Step();  // resumes once more this frame, the object goes at the end of it
    host.Step(3);
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(liveFrames, 0) << "the stopped routine's frame is destroyed";
}

TEST_F(RoutineTest, RoutineThatStopsItselfOrAnotherMidStepIsSafe) {
    RoutineHandle self, other;
    int otherSteps = 0;
    other = Scheduler::Run([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    }(otherSteps));
    bool afterStop = false;
    // The handles go in by reference because self is assigned only after Run returns, by which
    // time the routine's first part has already run.
    self = Scheduler::Run([](RoutineHandle& me, RoutineHandle& o, bool& after) -> Routine {
        // This wait lets Run return and fill in self; without it, me would still be an empty
        // handle when Stop is called on it.
        co_await NextFrame{};
        o.Stop();
        me.Stop();
        after = true;  // the step finishes; the frame is destroyed once it suspends
        co_await NextFrame{};
        // Reached only if the routine resumes after stopping itself, so a true afterStop shows
        // both that the step finished and that nothing followed.
        after = false;
    }(self, other, afterStop));
    host.Step(3);
    EXPECT_TRUE(afterStop);
    EXPECT_FALSE(self.IsRunning());
    EXPECT_FALSE(other.IsRunning());
    // The count is 1 from the start, and 2 if other resumes in frame 1 before self stops it. The
    // bound accepts either order.
    EXPECT_LE(otherSteps, 2);
}

TEST_F(RoutineTest, StartRoutineOnInactiveObjectIsRefused) {
    GameObject* go = GameObject::Create("A");
    auto* owner = go->AddComponent<Owner>();
    go->SetActive(false);
    bool ran = false;
    // Refusal has to come before the first step, which would otherwise run inside StartRoutine and
    // set ran.
    RoutineHandle h = owner->StartRoutine([](bool& r) -> Routine {
        r = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, DelayedCallsByName) {
    struct Panel : Behaviour {
        int shown = 0;
        void Awake() {
            // Invoke finds the method by this string, so the name must be registered before the
            // first Invoke and match it exactly.
            RegisterInvokable("ShowGameOverUI", [this] { ++shown; });
        }
    };
    auto* p = GameObject::Create("Panel")->AddComponent<Panel>();
    p->Invoke("ShowGameOverUI", 1.5f);
    EXPECT_TRUE(p->IsInvoking("ShowGameOverUI"));
    host.StepSeconds(1.4f);
    EXPECT_EQ(p->shown, 0);
    host.StepSeconds(0.2f);
    EXPECT_EQ(p->shown, 1);
    EXPECT_FALSE(p->IsInvoking("ShowGameOverUI"));
    p->Invoke("ShowGameOverUI", 1);
    p->CancelInvoke("ShowGameOverUI");
    host.StepSeconds(2);
    EXPECT_EQ(p->shown, 1);
    p->Invoke("ShowGameOverUI", 1);
    // No expectation can follow, since p->shown must not be read once the component is destroyed.
    Destroy(p);
    host.StepSeconds(2);  // no call on a destroyed component
}

// Awaits of different kinds in the branches of an if and of a switch: the shape that
// Debian's emscripten could not build optimised (see cmake/TurretDeckToolchain.cmake).
namespace {
// mode is a reference read again at the top of each pass, so the test can switch the kind of wait
// while the routine is suspended. For i from 0 to 3, i % 3 picks the next frame, the end of frame,
// the condition, then the next frame again.
Routine Alternating(std::vector<std::string>& log, const int& mode) {
    for (int i = 0; i < 4; ++i) {
        if (mode == 0) {
            co_await WaitForSeconds{0.05f};
        } else {
            co_await NextFrame{};
        }
        switch (i % 3) {
            case 0:
                co_await NextFrame{};
                break;
            case 1:
                co_await EndOfFrame{};
                break;
            default:
                co_await WaitUntil{[&mode] { return mode >= 0; }};
                break;
        }
        log.push_back(std::to_string(i) + "@" + std::to_string(Time::frameCount()));
    }
}
}  // namespace

TEST_F(RoutineTest, AwaitsInTheBranchesOfAnIfOrASwitchEachWaitTheirOwnWay) {
    int mode = 1;
    RoutineHandle h = Scheduler::Run(Alternating(log, mode));
    host.Step(3);
    // i = 0: a frame, then a frame; i = 1: a frame, then the end of that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"0@2", "1@3"}));
    // i = 2 chose its frame wait at the end of frame 3, before this: a frame, then the
    // condition (checked from the next frame on); i = 3: 0.05 s (three frames), then a frame.
    mode = 0;
    // These steps run to frame 13, well past the last entry at frame 9, so the loop has ended and
    // the handle is no longer running.
    host.Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"0@2", "1@3", "2@5", "3@9"}));
    EXPECT_FALSE(h.IsRunning());
}
