// Suspended routines torn down every way the game can: at world teardown, with their object
// (later or at once, or the owning component alone), by deactivation, and from inside their
// own step or wait condition. Run under the sanitizers, a frame or a condition freed while
// still in use shows as a use after free; the counters show that nothing is leaked and that
// a stopped routine never runs again.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "platform/HeadlessHost.h"

using namespace engine;

// A namespace of its own: this file shares a unit with the folder's other tests.
namespace routine_lifetime {
namespace {

struct Owner : Behaviour {};

enum class Shape {
    Until,             // a WaitUntil whose capture is too big for std::function's own buffer
    While,             // the same as a WaitWhile
    Nested,            // three routines deep, the innermost waiting frame by frame
    NestedOnCondition  // three routines deep, the innermost on a heap-sized WaitUntil
};
enum class OwnerKind { Component, Untied, TiedDestroyed, TiedInactive };
enum class End {
    WorldTeardown,
    Destroy,  // at the end of the frame
    DestroyImmediate,
    DestroyComponent,  // the owning component alone
    Deactivate,
    InsideDestroys,    // the routine's own step or condition destroys the object at once
    InsideDeactivates  // ... or deactivates it
};

struct Ctx {
    int live = 0;          // Live values in frames and captures
    int checks = 0;        // condition calls and loop steps
    int pastWait = 0;      // resumes past a wait that has not ended: must stay 0
    int finished = 0;      // the outermost of a nested chain ran to its end
    bool strike = false;   // the next check acts on the object from inside
    bool release = false;  // the conditions hold from now on
    End end = End::WorldTeardown;
    GameObject* go = nullptr;
    Owner* owner = nullptr;

    void StrikeIfAsked() {
        if (!strike) return;
        strike = false;
        if (end == End::InsideDestroys)
            DestroyImmediate(go);
        else
            go->SetActive(false);
    }
};

struct Live {
    int* n;
    explicit Live(int* count) : n(count) { ++*n; }
    Live(const Live& o) : n(o.n) { ++*n; }
    Live& operator=(const Live&) = delete;
    ~Live() { --*n; }
};

// Well past the two pointers std::function keeps in place: stored on the heap.
struct Bulk {
    std::array<int64_t, 12> pad{};
    Ctx* c = nullptr;
};

Routine OnCondition(Ctx& c, bool until) {
    Live local(&c.live);
    int seen = 0;  // a frame local written through the condition's reference
    const Bulk bulk{{}, &c};
    // Written in place, as the game writes them.
    if (until)
        co_await WaitUntil{[&seen, bulk] {
            ++bulk.c->checks;
            bulk.c->StrikeIfAsked();
            ++seen;  // after the strike: the frame must still be there
            return bulk.c->release;
        }};
    else
        co_await WaitWhile{[&seen, bulk] {
            ++bulk.c->checks;
            bulk.c->StrikeIfAsked();
            ++seen;
            return !bulk.c->release;
        }};
    if (!c.release) ++c.pastWait;
}

Routine Innermost(Ctx& c, bool onCondition) {
    Live local(&c.live);
    if (onCondition) {
        co_await OnCondition(c, true);
        if (!c.release) ++c.pastWait;
        co_return;
    }
    for (;;) {
        ++c.checks;
        c.StrikeIfAsked();
        local.n = &c.live;  // after the strike: the frame must still be there
        co_await NextFrame{};
    }
}

Routine Middle(Ctx& c, bool onCondition) {
    Live local(&c.live);
    co_await Innermost(c, onCondition);
    if (!c.release) ++c.pastWait;
}

Routine Outer(Ctx& c, bool onCondition) {
    Live local(&c.live);
    co_await Middle(c, onCondition);
    if (!c.release) ++c.pastWait;
    ++c.finished;
}

Routine Make(Shape shape, Ctx& c) {
    switch (shape) {
        case Shape::Until:
            return OnCondition(c, true);
        case Shape::While:
            return OnCondition(c, false);
        case Shape::Nested:
            return Outer(c, false);
        case Shape::NestedOnCondition:
            return Outer(c, true);
    }
    return {};
}

bool Stops(OwnerKind owner, End end) {
    switch (owner) {
        case OwnerKind::Component:
            return true;
        case OwnerKind::Untied:
            return false;
        case OwnerKind::TiedDestroyed:
            return end == End::Destroy || end == End::DestroyImmediate || end == End::InsideDestroys;
        case OwnerKind::TiedInactive:
            return end != End::DestroyComponent;
    }
    return false;
}

using Case = std::tuple<Shape, OwnerKind, End>;

class RoutineLifetimeTest : public ::testing::TestWithParam<Case> {};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* shapes[] = {"Until", "While", "Nested", "NestedOnCondition"};
    static const char* owners[] = {"Component", "Untied", "TiedDestroyed", "TiedInactive"};
    static const char* ends[] = {"WorldTeardown", "Destroy",        "DestroyImmediate", "DestroyComponent",
                                 "Deactivate",    "InsideDestroys", "InsideDeactivates"};
    return std::string(shapes[static_cast<int>(std::get<0>(info.param))]) + "_" +
           owners[static_cast<int>(std::get<1>(info.param))] + "_" +
           ends[static_cast<int>(std::get<2>(info.param))];
}

}  // namespace

TEST_P(RoutineLifetimeTest, AStoppedRoutineReleasesEverythingAndNeverRunsAgain) {
    const auto [shape, ownerKind, end] = GetParam();
    Ctx c;
    c.end = end;
    {
        std::optional<HeadlessHost> host(std::in_place);
        c.go = GameObject::Create("Owner");
        c.owner = c.go->AddComponent<Owner>();
        host->Step();

        RoutineHandle handle;
        switch (ownerKind) {
            case OwnerKind::Component:
                handle = c.owner->StartRoutine(Make(shape, c));
                break;
            case OwnerKind::Untied:
                handle = Scheduler::Run(Make(shape, c));
                break;
            case OwnerKind::TiedDestroyed:
                handle = Scheduler::Run(Make(shape, c), RoutineTie::Destroyed, c.go);
                break;
            case OwnerKind::TiedInactive:
                handle = Scheduler::Run(Make(shape, c), RoutineTie::DestroyedOrInactive, c.go);
                break;
        }
        host->Step(2);
        ASSERT_TRUE(handle.IsRunning());
        ASSERT_GT(c.live, 0);
        ASSERT_GT(c.checks, 0);

        switch (end) {
            case End::WorldTeardown:
                break;
            case End::Destroy:
                Destroy(c.go);
                break;
            case End::DestroyImmediate:
                DestroyImmediate(c.go);
                break;
            case End::DestroyComponent:
                DestroyImmediate(c.owner);
                break;
            case End::Deactivate:
                c.go->SetActive(false);
                break;
            case End::InsideDestroys:
            case End::InsideDeactivates:
                c.strike = true;
                break;
        }
        if (end != End::WorldTeardown) {
            host->Step(2);
            EXPECT_FALSE(c.strike) << "the routine checked again after the stop was asked";
            const int checks = c.checks;
            host->Step(3);
            if (Stops(ownerKind, end)) {
                EXPECT_FALSE(handle.IsRunning());
                EXPECT_EQ(c.live, 0) << "frames and captures of a stopped routine are released";
                EXPECT_EQ(c.checks, checks) << "a stopped routine runs no more";
            } else {
                EXPECT_TRUE(handle.IsRunning());
                EXPECT_GT(c.live, 0);
                EXPECT_GT(c.checks, checks);
            }
        }
        host.reset();
    }
    EXPECT_EQ(c.live, 0) << "the world's teardown releases every routine";
    EXPECT_EQ(c.pastWait, 0);
}

// The same waits, ending as they should: each frame of the chain resumes once and goes.
TEST(RoutineConditionTest, HeapSizedConditionsAndDeepNestingEndNormally) {
    for (Shape shape : {Shape::Until, Shape::While, Shape::NestedOnCondition}) {
        Ctx c;
        {
            HeadlessHost host;
            RoutineHandle handle = Scheduler::Run(Make(shape, c));
            host.Step(3);
            ASSERT_TRUE(handle.IsRunning());
            c.release = true;
            host.Step(2);
            EXPECT_FALSE(handle.IsRunning());
            EXPECT_EQ(c.live, 0);
            EXPECT_EQ(c.finished, shape == Shape::NestedOnCondition ? 1 : 0);
        }
        EXPECT_EQ(c.live, 0);
        EXPECT_EQ(c.pastWait, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryShapeOwnerAndEnd, RoutineLifetimeTest,
    ::testing::Combine(::testing::Values(Shape::Until, Shape::While, Shape::Nested, Shape::NestedOnCondition),
                       ::testing::Values(OwnerKind::Component, OwnerKind::Untied, OwnerKind::TiedDestroyed,
                                         OwnerKind::TiedInactive),
                       ::testing::Values(End::WorldTeardown, End::Destroy, End::DestroyImmediate,
                                         End::DestroyComponent, End::Deactivate, End::InsideDestroys,
                                         End::InsideDeactivates)),
    CaseName);

}  // namespace routine_lifetime
