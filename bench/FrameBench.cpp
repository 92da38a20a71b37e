// A steady frame must not touch the heap: pools, reserved lists and callbacks stored in
// place keep every allocation in the warm-up. The scene has a little of everything the game
// does each frame: behaviours with Update, routines looping on NextFrame, WaitForSeconds,
// WaitUntil and nested routines, fresh routines started now and then, endless tweens, a
// looping sequence, tweens restarted from their completion callbacks, delayed calls that
// re-arm themselves, an event broadcast, and a physics step with bodies that bounce, rest
// and pass through a trigger.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "platform/BoxCollider.h"
#include "platform/Event.h"
#include "platform/HeadlessHost.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/Sequence.h"
#include "platform/SphereCollider.h"
#include "platform/Tween.h"
#include "platform/TweenManager.h"

namespace {

using namespace engine;

// 10 s of warm-up reach every repeating path (the longest period is 2 s).
constexpr int kWarmupFrames = 600;

// What the scene did, so the benchmark can tell that every kind of work kept going.
struct Work {
    uint64_t updates = 0, heard = 0, wakes = 0, schedulerWakes = 0, invokes = 0, pops = 0, beats = 0,
             triggers = 0, collisions = 0, enables = 0;
};
Work g_work;

Event<int>& Tick() {
    static Event<int> event;
    return event;
}

struct Mover : Behaviour {
    float phase = 0;
    void Update() {
        ++g_work.updates;
        phase += Time::deltaTime();
        if (phase > 1) phase -= 1;
    }
};

struct Broadcaster : Behaviour {
    int frame = 0;
    void Update() { Tick().Raise(++frame); }
};

struct Listener : Behaviour {
    SubscriptionBag bag;
    void Awake() {
        bag += Tick().Subscribe([](int) { ++g_work.heard; });
    }
};

struct Waiter : Behaviour {
    uint64_t& wakes = g_work.wakes;
    float seconds = 0.25f;
    bool flag = false;
    void Start() {
        StartRoutine(EveryFrame());
        StartRoutine(EverySeconds());
        StartRoutine(Conditions());
        StartRoutine(Nested());
        StartRoutine(Spawner());
    }
    Routine EveryFrame() {
        for (;;) {
            ++wakes;
            flag = !flag;
            co_await NextFrame{};
        }
    }
    Routine EverySeconds() {
        for (;;) {
            ++wakes;
            co_await WaitForSeconds{seconds};
        }
    }
    Routine Conditions() {
        for (;;) {
            co_await WaitUntil{[this] { return flag; }};
            co_await WaitWhile{[this] { return flag; }};
            ++wakes;
        }
    }
    Routine Step(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        ++wakes;
    }
    Routine Nested() {
        for (;;) co_await Step(3);
    }
    // A short routine started every half second and left to end on its own.
    Routine Spawner() {
        for (;;) {
            StartRoutine(Step(10));
            co_await WaitForSeconds{0.5f};
        }
    }
};

struct Invoker : Behaviour {
    uint64_t& calls = g_work.invokes;
    void Awake() {
        RegisterInvokable("Beat", [this] {
            ++calls;
            Invoke("Beat", 0.1f);
        });
        RegisterInvokable("Slow", [this] {
            ++calls;
            CancelInvoke("Beat");
            Invoke("Beat", 0.05f);
            Invoke("Slow", 1.f);
        });
        Invoke("Beat", 0.1f);
        Invoke("Slow", 1.f);
    }
};

// Restarts its tween whenever it completes, as a pop or a bob in the game would.
struct Popper : Behaviour {
    uint64_t& pops = g_work.pops;
    void Start() { Pop(); }
    void Pop() {
        ++pops;
        Tweens::PunchScale(transform(), {0.2f, 0.2f, 0.2f}, 0.3f, 2).OnComplete([this] { Pop(); });
    }
};

struct TriggerCounter : Behaviour {
    void OnTriggerEnter(Collider*) { ++g_work.triggers; }
    void OnTriggerExit(Collider*) { ++g_work.triggers; }
};

struct Bouncer : Behaviour {
    Rigidbody* body = nullptr;
    void Awake() { body = gameObject()->GetComponent<Rigidbody>(); }
    void Start() { Invoke("Kick", 2.f); }
    void OnCollisionEnter(const Collision&) { ++g_work.collisions; }
    Bouncer() {
        RegisterInvokable("Kick", [this] {
            body->AddForce({0, 6, 0}, ForceMode::Impulse);
            Invoke("Kick", 2.f);
        });
    }
};

// A pooled shot: taken out of the pool (activated) and put back (deactivated) in turns,
// with a routine of its own while it is out.
struct Shot : Behaviour {
    void OnEnable() {
        ++g_work.enables;
        StartRoutine(Fly());
    }
    void Update() { transform()->Translate({0, 0, Time::deltaTime()}); }
    Routine Fly() {
        co_await WaitForSeconds{0.3f};
        gameObject()->SetActive(false);
    }
};

struct Launcher : Behaviour {
    std::vector<GameObject*> pool;
    int frame = 0;
    void Awake() {
        for (int i = 0; i < 8; ++i) {
            GameObject* shot = GameObject::Create("Shot", transform());
            shot->AddComponent<Shot>();
            shot->SetActive(false);
            pool.push_back(shot);
        }
    }
    void Update() {
        if (++frame % 5 != 0) return;
        for (GameObject* shot : pool)
            if (!shot->activeSelf()) {
                shot->transform()->SetLocalPosition({0, 0, 0});
                shot->SetActive(true);
                return;
            }
    }
};

void BuildScene() {
    for (int i = 0; i < 200; ++i) GameObject::Create("Mover")->AddComponent<Mover>();
    GameObject::Create("Broadcaster")->AddComponent<Broadcaster>();
    for (int i = 0; i < 20; ++i) GameObject::Create("Listener")->AddComponent<Listener>();
    for (int i = 0; i < 20; ++i)
        GameObject::Create("Waiter")->AddComponent<Waiter>()->seconds = 0.1f + 0.05f * i;
    for (int i = 0; i < 10; ++i) GameObject::Create("Invoker")->AddComponent<Invoker>();
    for (int i = 0; i < 10; ++i) GameObject::Create("Popper")->AddComponent<Popper>();

    // Scheduler routines tied to an object.
    GameObject* anchor = GameObject::Create("Anchor");
    for (int i = 0; i < 20; ++i) {
        Scheduler::Run(
            [](float seconds) -> Routine {
                for (;;) {
                    ++g_work.schedulerWakes;
                    co_await WaitForSeconds{seconds};
                    co_await NextFrame{};
                }
            }(0.2f + 0.1f * i),
            RoutineTie::DestroyedOrInactive, anchor);
    }

    // Endless tweens and a looping sequence.
    for (int i = 0; i < 50; ++i) {
        Transform* t = GameObject::Create("Spinner")->transform();
        Tweens::LocalMoveY(t, 1, 0.5f + 0.02f * i).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
        Tweens::LocalRotate(t, {0, 180, 0}, 1).SetLoops(-1);
    }
    Transform* hand = GameObject::Create("Hand")->transform();
    Tweens::NewSequence()
        .AppendInterval(0.25f)
        .Append(Tweens::Scale(hand, 0.8f, 0.15f))
        .AppendCallback([] { ++g_work.beats; })
        .Append(Tweens::LocalMove(hand, {2, 0, 1}, 0.5f).SetEase(Ease::OutCubic))
        .Join(Tweens::Scale(hand, 1, 0.2f))
        .SetLoops(-1);

    // Physics: bodies resting on the ground, one kicked up now and then, and a kinematic
    // block carried back and forth through a trigger.
    for (int i = 0; i < 4; ++i) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({2.f * i, 0.5f + i, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        ball->AddComponent<Rigidbody>();
        if (i == 0) ball->AddComponent<Bouncer>();
    }
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetPosition({0, 1, 5});
    gate->AddComponent<BoxCollider>()->SetIsTrigger(true);
    gate->AddComponent<TriggerCounter>();
    GameObject* block = GameObject::Create("Block");
    block->transform()->SetPosition({-3, 1, 5});
    block->AddComponent<BoxCollider>();
    block->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Tweens::MoveX(block->transform(), 3, 1).SetLoops(-1, LoopType::Yoyo);

    GameObject::Create("Launcher")->AddComponent<Launcher>();
    // A destruction far off stays pending through every measured frame.
    Destroy(GameObject::Create("Wreck"), 1e6f);
}

// The kinds of work that stood still between two readings, by name; empty when all moved.
std::string Stalled(const Work& a, const Work& b) {
    std::string names;
    auto check = [&](uint64_t before, uint64_t after, const char* name) {
        if (after <= before) names += std::string(names.empty() ? "" : ", ") + name;
    };
    check(a.updates, b.updates, "Update");
    check(a.heard, b.heard, "event");
    check(a.wakes, b.wakes, "routines");
    check(a.schedulerWakes, b.schedulerWakes, "scheduler routines");
    check(a.invokes, b.invokes, "delayed calls");
    check(a.pops, b.pops, "restarted tweens");
    check(a.beats, b.beats, "sequence");
    check(a.triggers, b.triggers, "trigger notices");
    check(a.collisions, b.collisions, "collision notices");
    check(a.enables, b.enables, "pool");
    return names;
}

void BM_SteadyFrame(benchmark::State& state) {
    HeadlessHost host;
    BuildScene();
    host.Step(kWarmupFrames);
    const Work before = g_work;

    const uint64_t allocationsBefore = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        host.Step();
        ++frames;
    }
    const uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    if (const std::string stalled = Stalled(before, g_work); !stalled.empty()) {
        state.SkipWithError(("work that stopped during the run: " + stalled).c_str());
    }
    // The budget is 0: any other figure is a heap allocation somewhere in a steady frame.
    state.counters["allocs_per_frame_budget0"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["allocs_total"] = benchmark::Counter(static_cast<double>(allocations));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames));
}
// A fixed run of 50 s of game time, so every repeating path is seen many times over.
BENCHMARK(BM_SteadyFrame)->Iterations(3000);

}  // namespace
