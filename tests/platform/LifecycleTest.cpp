/*
 * Pins down when each lifecycle hook runs, by letting components append "name.hook" strings to one
 * shared list and comparing it after a set number of host frames. Awake and OnEnable come as soon
 * as a component goes live on an active object, while Start waits for a frame and precedes the
 * first Update. The fixture empties the list before each test, and some tests empty it again to
 * look at one frame alone. The last cases turn to application notices and fixed steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessHost.h"

using namespace engine;

namespace {

std::vector<std::string> g_lifecycleCalls;

// Records every hook with its object's name.
struct LifecycleRecorder : Behaviour {
    void Awake() { g_lifecycleCalls.push_back(name() + ".Awake"); }
    void OnEnable() { g_lifecycleCalls.push_back(name() + ".OnEnable"); }
    void Start() { g_lifecycleCalls.push_back(name() + ".Start"); }
    void Update() { g_lifecycleCalls.push_back(name() + ".Update"); }
    void LateUpdate() { g_lifecycleCalls.push_back(name() + ".LateUpdate"); }
    void OnDisable() { g_lifecycleCalls.push_back(name() + ".OnDisable"); }
    void OnDestroy() { g_lifecycleCalls.push_back(name() + ".OnDestroy"); }
};

struct Spawner : Behaviour {
    bool spawned = false;
    void Update() {
        if (spawned) return;
        spawned = true;
        // Logged before Instantiate, so the Awake and OnEnable entries after it show that they ran
        // inside that call.
        g_lifecycleCalls.push_back("spawn");
        Instantiate(Template{"Root", [](GameObject& root) {
                                 root.AddComponent<LifecycleRecorder>();
                                 GameObject* child = GameObject::Create("Child", root.transform());
                                 child->AddComponent<LifecycleRecorder>();
                             }});
    }
};

struct AddsOnUpdate : Behaviour {
    bool added = false;
    void Update() {
        if (!added) {
            added = true;
            gameObject()->AddComponent<LifecycleRecorder>();
            // Logged after AddComponent returns, so finding Awake and OnEnable ahead of it proves
            // that both ran within the call.
            g_lifecycleCalls.push_back("added");
        }
    }
};

struct NoLifecycleHooks : Component {
    int value = 3;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_lifecycleCalls.clear(); }
    HeadlessHost host;
};

}  // namespace

TEST_F(LifecycleTest, HierarchyCreatedMidFrameRunsItsHooksInOrder) {
    GameObject::Create("Spawner")->AddComponent<Spawner>();
    host.Step();
    // Awake and OnEnable run inside Instantiate, parent first, once the whole copy exists;
    // nothing else runs for the new objects in the frame they were made.
    EXPECT_EQ(g_lifecycleCalls,
              (std::vector<std::string>{"spawn", "Root(Clone).Awake", "Root(Clone).OnEnable", "Child.Awake",
                                        "Child.OnEnable"}));
    // Leaves only the second frame in the list, where each hook is a pass of its own: both objects
    // get Start, then both Update, then both LateUpdate.
    g_lifecycleCalls.clear();
    host.Step();
    EXPECT_EQ(g_lifecycleCalls,
              (std::vector<std::string>{"Root(Clone).Start", "Child.Start", "Root(Clone).Update",
                                        "Child.Update", "Root(Clone).LateUpdate", "Child.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<AddsOnUpdate>();
    host.Step();
    EXPECT_EQ(g_lifecycleCalls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "added"}));
    g_lifecycleCalls.clear();
    host.Step();
    EXPECT_EQ(g_lifecycleCalls, (std::vector<std::string>{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeOnceStartOnceEnableOnEveryActivation) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<LifecycleRecorder>();
    host.Step();
    parent->SetActive(false);
    // Switching off the parent leaves the child's own flag set, which is why the child comes back
    // with the parent.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    host.Step();
    parent->SetActive(true);
    host.Step();
    // The first frame gives five entries and the deactivation gives OnDisable. The frame spent
    // inactive adds nothing, and the return brings OnEnable, Update and LateUpdate without a
    // second Awake or Start.
    EXPECT_EQ(g_lifecycleCalls,
              (std::vector<std::string>{"C.Awake", "C.OnEnable", "C.Start", "C.Update", "C.LateUpdate",
                                        "C.OnDisable", "C.OnEnable", "C.Update", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsAwakeOnlyWhenFirstActivated) {
    GameObject* go = GameObject::Create("A");
    // Has to come before AddComponent, which on an active object would run Awake at once.
    go->SetActive(false);
    auto* r = go->AddComponent<LifecycleRecorder>();
    host.Step();
    EXPECT_TRUE(g_lifecycleCalls.empty());
    // Disabled before the first activation, to separate Awake, which needs only an active object,
    // from OnEnable, which needs the behaviour enabled too.
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(g_lifecycleCalls, (std::vector<std::string>{"A.Awake"}));  // a disabled behaviour still wakes
    r->SetEnabled(true);
    host.Step();
    EXPECT_EQ(g_lifecycleCalls,
              (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdate) {
    auto* r = GameObject::Create("A")->AddComponent<LifecycleRecorder>();
    host.Step();
    g_lifecycleCalls.clear();
    r->SetEnabled(false);
    host.Step(3);
    // The single OnDisable comes from SetEnabled; the three frames after it add nothing.
    EXPECT_EQ(g_lifecycleCalls, (std::vector<std::string>{"A.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentWithoutHooksIsPlainData) {
    GameObject* go = GameObject::Create("A");
    auto* c = go->AddComponent<NoLifecycleHooks>();
    host.Step();
    EXPECT_EQ(go->GetComponent<NoLifecycleHooks>(), c);
    EXPECT_EQ(c->value, 3);
}

TEST_F(LifecycleTest, ApplicationNoticesReachActiveComponents) {
    struct Listener : Behaviour {
        std::vector<std::string>* out;
        void OnApplicationQuit() { out->push_back("quit"); }
        void OnApplicationPause(bool p) { out->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) { out->push_back(f ? "focus" : "blur"); }
    };
    std::vector<std::string> seen;
    GameObject::Create("A")->AddComponent<Listener>()->out = &seen;
    GameObject* inactive = GameObject::Create("B");
    inactive->AddComponent<Listener>()->out = &seen;
    // B writes to the same vector as A, so a notice that reached it would show up as a doubled
    // entry.
    inactive->SetActive(false);
    host.Pause(true);
    host.Pause(false);
    host.Focus(false);
    host.Quit();
    EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    struct Fixed : Behaviour {
        int steps = 0;
        void FixedUpdate() {
            ++steps;
            // While a fixed step runs, deltaTime gives the length of the step, even when the
            // frames below last 0.1 s.
            EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
        }
    };
    auto* f = GameObject::Create("A")->AddComponent<Fixed>();
    host.Step();  // starts
    // Leaves out steps that ran in the starting frame, so that only those of the longer frames are
    // counted.
    int before = f->steps;
    host.SetFrameTime(0.1f);
    // Ten frames of 0.1 s at 0.02 s a step make five steps in a frame and 50 in all.
    host.Step(10);  // one second: fifty fixed steps
    EXPECT_EQ(f->steps - before, 50);
    // With a scale of 0 game time stands still, so ten more frames bring no further step.
    Time::SetTimeScale(0);
    host.Step(10);
    EXPECT_EQ(f->steps - before, 50);
}
