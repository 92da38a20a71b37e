// What a hook may do to the engine while the engine is walking something: change the
// hierarchy, start and stop routines, register methods, throw. Each case is one that used to
// skip a component, call one twice, or touch freed memory (the sanitizers catch the last).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/HeadlessHost.h"
#include "platform/HookGuard.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SphereCollider.h"

using namespace engine;

namespace {

// Shared by the tests here, so the fixture empties it before each one.
std::vector<std::string> g_calls;

// Logs enabling, disabling and destruction under the object's name, but only counts updates so
// that the log stays short. A subclass that defines one of these hooks itself has to call the
// version here to keep the entry.
struct Recorder : Behaviour {
    int updates = 0;
    void OnEnable() { g_calls.push_back(name() + ".OnEnable"); }
    void Update() { ++updates; }
    void OnDisable() { g_calls.push_back(name() + ".OnDisable"); }
    void OnDestroy() { g_calls.push_back(name() + ".OnDestroy"); }
};

// Matches whole entries, so the name must be exact, including a suffix such as "(Clone)".
int Count(const std::string& call) {
    return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call));
}

class HookSafetyTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Declared before the host, so it is constructed first and destroyed last and covers the
    // host's whole life.
    LogCapture log;
    HeadlessHost host;
};

}  // namespace

// --- the frame order -------------------------------------------------------------------------

TEST_F(HookSafetyTest, AnObjectMadeInUpdateStartsBeforeItsFirstPhysicsStepAndNotice) {
    struct Target : Behaviour {
        bool started = false;
        bool startedAtFirstNotice = false;
        bool startedAtFirstFixedUpdate = false;
        int notices = 0, fixedUpdates = 0;
        void Start() { started = true; }
        void FixedUpdate() {
            // Only the first call takes the sample; otherwise a later call, made after Start,
            // would hide a first one that came too early.
            if (fixedUpdates++ == 0) startedAtFirstFixedUpdate = started;
        }
        void OnTriggerEnter(Collider*) {
            if (notices++ == 0) startedAtFirstNotice = started;
        }
    };
    struct Spawner : Behaviour {
        Target* made = nullptr;
        void Update() {
            if (made) return;
            GameObject* go = GameObject::Create("Spawned");
            // Both spheres are triggers and neither object is moved, so the new one overlaps the
            // volume from the moment it exists.
            go->AddComponent<SphereCollider>()->SetIsTrigger(true);
            made = go->AddComponent<Target>();
        }
    };
    GameObject* volume = GameObject::Create("Volume");
    volume->AddComponent<SphereCollider>()->SetRadius(5.f);
    volume->GetComponent<SphereCollider>()->SetIsTrigger(true);
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
    host.Step();
    ASSERT_NE(spawner->made, nullptr);
    // Three frames make 50 ms, enough for at least two steps of 20 ms. The overlap begins once, so
    // several steps still give a single notice.
    host.Step(3);  // at 60 frames a second and 0.02 s steps, some frames run no step
    EXPECT_EQ(spawner->made->notices, 1);
    EXPECT_TRUE(spawner->made->startedAtFirstNotice);
    EXPECT_GT(spawner->made->fixedUpdates, 0);
    EXPECT_TRUE(spawner->made->startedAtFirstFixedUpdate);
}

// --- walks over children -----------------------------------------------------------------------

TEST_F(HookSafetyTest, DeactivationReachesEverySiblingWhateverAChildDoesInOnDisable) {
    struct Leaves : Recorder {
        bool destroySelf = false;
        void OnDisable() {
            // Recorded before the object is destroyed or moved, while its name can still be read.
            Recorder::OnDisable();
            if (destroySelf) {
                // Destroys the component whose hook is running, so nothing after this may touch
                // its members.
                DestroyImmediate(gameObject());
            } else {
                transform()->SetParent(nullptr);  // to the root, where it stays active
            }
        }
    };
    for (bool destroySelf : {false, true}) {
        g_calls.clear();
        GameObject* parent = GameObject::Create("P");
        // A comes first among the children so that it leaves before B and C are reached. With A,
        // B, C at 0, 1, 2, its departure moves B to 0, and a walk that simply went on to index 1
        // would find C and miss B.
        GameObject* a = GameObject::Create("A", parent->transform());
        a->AddComponent<Leaves>()->destroySelf = destroySelf;
        auto* b = GameObject::Create("B", parent->transform())->AddComponent<Recorder>();
        auto* c = GameObject::Create("C", parent->transform())->AddComponent<Recorder>();
        host.Step();
        parent->SetActive(false);
        EXPECT_EQ(Count("B.OnDisable"), 1) << destroySelf;
        EXPECT_EQ(Count("C.OnDisable"), 1) << destroySelf;
        // Taken after the deactivation, so an Update in the next frame would show as a difference.
        const int updatesB = b->updates, updatesC = c->updates;
        host.Step();
        EXPECT_EQ(b->updates, updatesB) << "inactive objects run no hook";
        EXPECT_EQ(c->updates, updatesC);
        Destroy(parent);
        // A that moved to the root no longer goes with its parent and needs its own Destroy. A
        // that destroyed itself is gone, and the raw pointer must not be used.
        if (!destroySelf) Destroy(a);
        host.Step();
    }
}

TEST_F(HookSafetyTest, EveryComponentOfADestroyedTreeGetsOneOnDestroyWhateverTheHooksDo) {
    // Destroys a sibling that the same teardown will also reach, so B could easily get its hooks
    // twice.
    struct KillsSibling : Recorder {
        GameObject* sibling = nullptr;
        void OnDestroy() {
            Recorder::OnDestroy();
            DestroyImmediate(sibling);
        }
    };
    struct Escapes : Recorder {
        void OnDestroy() {
            Recorder::OnDestroy();
            transform()->SetParent(nullptr);  // tries to outlive its parent
        }
    };
    GameObject* parent = GameObject::Create("P");
    GameObject* a = GameObject::Create("A", parent->transform());
    GameObject* b = GameObject::Create("B", parent->transform());
    GameObject* c = GameObject::Create("C", parent->transform());
    GameObject* d = GameObject::Create("D", parent->transform());
    a->AddComponent<KillsSibling>()->sibling = b;
    b->AddComponent<Recorder>();
    c->AddComponent<Recorder>();
    auto* escaper = d->AddComponent<Escapes>();
    // A Ref turns false once its object is destroyed, which the raw pointer `d` could not show.
    const Ref<GameObject> escaped = d;
    host.Step();
    // Drops the OnEnable entries from the setup, so that one found later can only come from the
    // teardown, for instance from D being moved to the active root.
    g_calls.clear();

    Destroy(parent);
    host.Step();
    for (const char* n : {"A", "B", "C", "D"}) {
        EXPECT_EQ(Count(std::string(n) + ".OnDestroy"), 1) << n;
        EXPECT_EQ(Count(std::string(n) + ".OnDisable"), 1) << n;
        EXPECT_EQ(Count(std::string(n) + ".OnEnable"), 0) << n;
    }
    EXPECT_FALSE(escaped) << "a child that re-parents itself in OnDestroy still goes with its parent";
    (void)escaper;
    EXPECT_TRUE(host.world().roots().empty());
}

// --- routines and delayed calls ------------------------------------------------------------------

namespace {
// Takes the condition by value so that the coroutine frame owns it; a reference to the caller's
// temporary would dangle after the first suspension. The counter is only pointed to and must
// outlive the routine.
Routine WaitOn(std::function<bool()> condition, int* resumed) {
    co_await WaitUntil{std::move(condition)};
    ++*resumed;
}
// Never ends by itself, so a handle to it goes on reporting that it runs until something stops it.
Routine Idle() {
    for (;;) co_await NextFrame{};
}
}  // namespace

TEST_F(HookSafetyTest, AWaitConditionMayStartAndStopRoutinesIncludingItsOwn) {
    int resumed = 0;
    std::vector<RoutineHandle> started;
    // Grows the task list many times over while it is being called.
    Scheduler::Run(WaitOn(
        [&] {
            for (int i = 0; i < 300; ++i) started.push_back(Scheduler::Run(Idle()));
            return true;
        },
        &resumed));
    // Captured by reference because the handle exists only once Run has returned; the condition
    // has to find it filled in when it is asked during Step.
    RoutineHandle self;
    self = Scheduler::Run(WaitOn(
        [&] {
            Scheduler::Stop(self);
            // Answers true although the routine has just been stopped, so the scheduler must look
            // again after the call and not resume on the answer alone.
            return true;
        },
        &resumed));
    host.Step();
    EXPECT_EQ(resumed, 1) << "the routine that stopped itself never resumes";
    EXPECT_FALSE(self.IsRunning());
    // None of the 300 routines added during the walk may get lost while the list grows.
    for (const RoutineHandle& h : started) EXPECT_TRUE(h.IsRunning());
}

TEST_F(HookSafetyTest, AMethodInvokedByNameMayRegisterMoreMethods) {
    struct Registers : Behaviour {
        int calls = 0;
        void Awake() {
            RegisterInvokable("Grow", [this] {
                ++calls;
                // Adds 64 entries to the table that holds the lambda being run. The lambda reads
                // its captured `this` on every pass, so the table's growth must not move or free
                // it meanwhile.
                for (int i = 0; i < 64; ++i) RegisterInvokable("Extra" + std::to_string(i), [] {});
                // Queued while delayed calls are being carried out, so it is still pending after
                // this frame and runs in the next one.
                Invoke("Extra3", 0.f);
            });
        }
    };
    auto* b = GameObject::Create("R")->AddComponent<Registers>();
    b->Invoke("Grow", 0.f);
    host.Step();
    EXPECT_EQ(b->calls, 1);
    EXPECT_TRUE(b->IsInvoking("Extra3"));
    host.Step();
    EXPECT_FALSE(b->IsInvoking());
}

namespace {
// Has no wait in it; co_return is what makes it a coroutine that Scheduler::Run can take.
Routine DestroyAtOnce(Ref<GameObject> victim, bool* ran) {
    *ran = true;
    DestroyImmediate(victim.Get());
    co_return;
}
struct StartsRoutineWhenReleased : Component {
    Ref<GameObject> victim;
    bool* ran = nullptr;
    ~StartsRoutineWhenReleased() override {
        // A destructor may also run when no world is current, and then there is nothing to
        // schedule the routine in. The members can still be read here, as they are destroyed after
        // this body.
        if (World::HasCurrent()) Scheduler::Run(DestroyAtOnce(victim, ran));
    }
};
}  // namespace

TEST_F(HookSafetyTest, ARoutineStartedByADestructorMayDestroyObjectsWhileMemoryIsReclaimed) {
    bool ran = false;
    GameObject* victim = GameObject::Create("Victim");
    victim->AddComponent<Recorder>();
    auto* releasing = GameObject::Create("Releasing")->AddComponent<StartsRoutineWhenReleased>();
    releasing->victim = victim;
    releasing->ran = &ran;
    // Sets off the chain under test: Step frees this object, its destructor starts the routine,
    // and the routine destroys Victim while the freeing is still going on.
    Destroy(releasing->gameObject());
    host.Step();
    EXPECT_TRUE(ran);
    EXPECT_EQ(Count("Victim.OnDestroy"), 1);
    // One more frame lets the memory of Victim be reclaimed too, which brings the object count to
    // zero.
    host.Step();
    EXPECT_EQ(host.world().objectCount(), 0);
}

TEST_F(HookSafetyTest, DeactivationStopsTheRoutinesOfDisabledBehavioursToo) {
    struct Counts : Behaviour {
        int ticks = 0;
        Routine Tick() {
            for (;;) {
                co_await NextFrame{};
                ++ticks;
            }
        }
    };
    GameObject* pooled = GameObject::Create("Pooled");
    auto* b = pooled->AddComponent<Counts>();
    b->StartRoutine(b->Tick());
    host.Step();
    const int before = b->ticks;
    // Disabled first, so the deactivation finds a behaviour that is already off. Stopping its
    // routines must not hang on the step from enabled to disabled.
    b->SetEnabled(false);
    pooled->SetActive(false);
    // With the object active again, a scheduler that only looked at its state on the next pass
    // would see nothing wrong, so SetActive(false) itself has to end the routine.
    pooled->SetActive(true);  // taken from the pool again before the next routine pass
    b->SetEnabled(true);
    host.Step(3);
    EXPECT_EQ(b->ticks, before);
}

TEST_F(HookSafetyTest, ABehaviourDisabledAndEnabledAgainDuringTheUpdatePassStillUpdatesOnce) {
    struct Toggler : Behaviour {
        Behaviour* other = nullptr;
        void Update() {
            // Takes the target out of the update pass and puts it back while that pass is running.
            // Done carelessly, this would update it twice in a frame or not at all.
            other->SetEnabled(false);
            other->SetEnabled(true);
        }
    };
    auto* toggler = GameObject::Create("T")->AddComponent<Toggler>();
    auto* target = GameObject::Create("R")->AddComponent<Recorder>();
    toggler->other = target;
    host.Step();  // starts
    const int before = target->updates;
    host.Step(5);
    // An exact count catches both mistakes: a skipped update gives less than 5, a doubled one
    // more.
    EXPECT_EQ(target->updates, before + 5);
}

TEST_F(HookSafetyTest, AChainOfDestructionsFinishesInTheFrame) {
    struct Chain : Behaviour {
        GameObject* next = nullptr;
        void OnDestroy() {
            // Asks for another destruction while destructions are being carried out, so the
            // pending work grows as it is handled.
            if (next) Destroy(next);
        }
    };
    std::vector<Ref<GameObject>> links;
    GameObject* previous = nullptr;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("Link" + std::to_string(i));
        go->AddComponent<Chain>();
        // Links each object to the one made after it, so destroying Link0 brings down Link1 and so
        // on to Link39, each from the OnDestroy of the one before.
        if (previous) previous->GetComponent<Chain>()->next = go;
        previous = go;
        links.push_back(go);
    }
    host.Step();
    Destroy(links.front().Get());
    host.Step();
    for (const auto& link : links) EXPECT_FALSE(link);
}

// --- exceptions ----------------------------------------------------------------------------------

TEST_F(HookSafetyTest, ATemplateBuildThatThrowsLeavesNothingAndLaterCopiesComeAlive) {
    struct Spawns : Behaviour {
        bool throwing = true;
        Recorder* made = nullptr;
        void Update() {
            const Template bad{"Bad", [](GameObject& root) {
                                   // Made before the throw so that there is a half-built tree to
                                   // get rid of.
                                   GameObject::Create("Part", root.transform())->AddComponent<Recorder>();
                                   throw std::runtime_error("no such mesh");
                               }};
            const Template good{"Good", [](GameObject& root) { root.AddComponent<Recorder>(); }};
            if (throwing) {
                // Cleared before the call because the exception leaves Update right there; set
                // afterwards, it would stay true and every frame would fail again.
                throwing = false;
                Instantiate(bad);
            } else if (!made) {
                made = Instantiate(good)->GetComponent<Recorder>();
            }
        }
    };
    auto* spawns = GameObject::Create("Spawner")->AddComponent<Spawns>();
    // The first frame runs the failing build, the second the good one.
    host.Step(2);
    ASSERT_EQ(log.Count(LogLevel::Error, "Exception in Update of 'Spawner': no such mesh"), 1);
    // The part was given a Recorder, but the build failed before the copy was complete, so its
    // hooks never ran.
    EXPECT_EQ(Count("Part.OnEnable"), 0);
    ASSERT_NE(spawns->made, nullptr);
    EXPECT_TRUE(spawns->made->gameObject()->activeInHierarchy());
    EXPECT_EQ(Count("Good(Clone).OnEnable"), 1);
    // Objects made the plain way come alive too.
    GameObject::Create("Later")->AddComponent<Recorder>();
    // Checked without a Step in between: if the failed build left the world still holding hooks
    // back, this OnEnable would be missing.
    EXPECT_EQ(Count("Later.OnEnable"), 1);
    EXPECT_EQ(host.world().roots().size(), 3u);  // Spawner, Good(Clone), Later
}

TEST_F(HookSafetyTest, ASceneBuildThatThrowsKeepsWhatItMadeAndTheWorldGoesOn) {
    host.world().SetBuildList({{"Broken", [] {
                                    // Unlike a part of a failed template, an object made by a
                                    // scene build stays and comes alive even though the build
                                    // throws after it.
                                    GameObject::Create("Made")->AddComponent<Recorder>();
                                    throw std::runtime_error("bad layout");
                                }}});
    // Returns normally: the exception ends as a log entry that names the scene.
    host.world().LoadSceneNow(0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in the scene build of 'Broken': bad layout"), 1);
    EXPECT_EQ(Count("Made.OnEnable"), 1);
    GameObject::Create("After")->AddComponent<Recorder>();
    EXPECT_EQ(Count("After.OnEnable"), 1);
}

TEST_F(HookSafetyTest, ExceptionsOfAnyTypeAreLoggedOnceWithTheObjectAndTheFrameGoesOn) {
    struct ThrowsInt : Behaviour {
        // An int has no what(), so the log has to fall back on a fixed text for it.
        void Update() { throw 42; }
    };
    struct ThrowsOnTouch : Behaviour {
        void OnTriggerEnter(Collider*) { throw "not a std::exception"; }
    };
    struct ThrowingRoutine : Behaviour {
        Routine Run() {
            // Puts the throw into a later resume by the scheduler, outside the call to
            // StartRoutine.
            co_await NextFrame{};
            throw std::logic_error("routine broke");
        }
    };
    GameObject::Create("Int")->AddComponent<ThrowsInt>();
    GameObject* a = GameObject::Create("Touchy");
    a->AddComponent<SphereCollider>()->SetIsTrigger(true);
    a->AddComponent<ThrowsOnTouch>();
    GameObject::Create("Other")->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* r = GameObject::Create("Runner")->AddComponent<ThrowingRoutine>();
    r->StartRoutine(r->Run());
    // Created after the thrower so that its Update comes later in the same pass and would be lost
    // if the exception ended the pass.
    auto* after = GameObject::Create("After")->AddComponent<Recorder>();
    host.Step(3);
    const std::string unknown = "an exception that is not a std::exception";
    // Update throws in each of the three frames. The touch begins only once and the routine ends
    // with its exception, so those two are logged a single time.
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in Update of 'Int': " + unknown), 3);
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in OnTriggerEnter of 'Touchy': " + unknown), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in a routine of 'Runner': routine broke"), 1);
    EXPECT_EQ(after->updates, 3);
}

TEST_F(HookSafetyTest, ThrowsInOnePassAreEachLoggedWithTheirObjectAndEveryOtherHookRuns) {
    // One that destroys its own object before throwing (its slot is cleared at once), and
    // throwers side by side and last, for each of the three per-frame hooks.
    struct DiesThenThrows : Behaviour {
        void Update() {
            DestroyImmediate(gameObject());
            throw std::runtime_error("gone");
        }
    };
    struct Throws : Behaviour {
        int calls = 0;
        void FixedUpdate() {
            ++calls;
            throw std::runtime_error("fixed");
        }
        void Update() {
            ++calls;
            throw std::runtime_error("update");
        }
        void LateUpdate() {
            ++calls;
            throw std::runtime_error("late");
        }
    };
    struct Counts : Behaviour {
        int fixed = 0, updates = 0, lates = 0;
        void FixedUpdate() { ++fixed; }
        void Update() { ++updates; }
        void LateUpdate() { ++lates; }
    };
    // Never throws, so its `fixed` count tells how many fixed steps the two frames held; the other
    // counts are compared with it.
    auto* first = GameObject::Create("First")->AddComponent<Counts>();
    GameObject::Create("Dies")->AddComponent<DiesThenThrows>();
    // A and B are neighbours, so going on after the first throw runs straight into the second.
    // Last ends the list, where nothing is left to go on with.
    auto* a = GameObject::Create("A")->AddComponent<Throws>();
    auto* b = GameObject::Create("B")->AddComponent<Throws>();
    auto* middle = GameObject::Create("Middle")->AddComponent<Counts>();
    auto* last = GameObject::Create("Last")->AddComponent<Throws>();
    host.Step(2);
    // The message still names the object although it was destroyed before the throw, and the
    // second frame has no such object left to add another.
    EXPECT_EQ(log.Count(LogLevel::Error, "Exception in Update of 'Dies': gone"), 1);
    for (const char* name : {"A", "B", "Last"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("Exception in Update of '") + name + "': update"),
                  2);
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("Exception in LateUpdate of '") + name + "': late"),
                  2);
        EXPECT_EQ(
            log.Count(LogLevel::Error, std::string("Exception in FixedUpdate of '") + name + "': fixed"),
            first->fixed);
    }
    // Without at least one step, the FixedUpdate comparisons would hold with nothing having run.
    EXPECT_GT(first->fixed, 0);
    // Two frames give two Update and two LateUpdate calls, hence 4, plus one call for each fixed
    // step.
    for (Throws* t : {a, b, last}) EXPECT_EQ(t->calls, 4 + first->fixed);
    for (Counts* c : {first, middle}) {
        EXPECT_EQ(c->updates, 2);
        EXPECT_EQ(c->lates, 2);
        EXPECT_EQ(c->fixed, first->fixed);
    }
}

// --- hooks the engine cannot see --------------------------------------------------------------

namespace {
struct PublicHooks : Behaviour {
    void Update() {}
    void OnTriggerEnter(Collider*) {}
};
// Members of a class are private by default, so the engine cannot call this Update from outside.
class PrivateUpdate : public Behaviour {
    void Update() {}
};
// Has the hook's name but takes a GameObject* where the engine passes a Collider*.
struct WrongSignature : Behaviour {
    void OnTriggerEnter(GameObject*) {}
};
struct NoHooks : Behaviour {
    int value = 0;
};
}  // namespace

// The static_asserts do the work, so a mistake shows as a failed build and the run itself has
// nothing left to check. A type with no hooks must pass as well, since absent is not the same as
// hidden.
TEST(HookDetection, AHookTheEngineCannotCallIsRefusedAtCompileTime) {
    static_assert(!HasHiddenHook<PublicHooks>());
    static_assert(!HasHiddenHook<NoHooks>());
    static_assert(HasHiddenHook<PrivateUpdate>(), "a private Update would never run");
    static_assert(HasHiddenHook<WrongSignature>(), "an OnTriggerEnter with another argument would never run");
    SUCCEED();
}
