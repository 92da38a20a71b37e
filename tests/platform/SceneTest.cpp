/*
 * Checks how scenes are loaded, which objects outlive a load and when new objects wake. A build
 * list maps indexes to functions that create a scene's objects; LoadSceneNow switches at once,
 * while LoadScene and LoadSceneAsync only ask, and the switch comes at the end of a later host
 * step. The tests therefore ask, step the host, and then look at the active scene and at
 * references taken before the load.
 */
#include <gtest/gtest.h>

#include "platform/HeadlessHost.h"

using namespace engine;

namespace {

struct Marker : Behaviour {
    // Static, so it is shared by the tests in this process; SetUp sets it back to 0 before each
    // one.
    static inline int awakes = 0;
    void Awake() { ++awakes; }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Marker::awakes = 0;
        // The position in the list is the build index: 0 is Boot and 1 is Main.
        host.world().SetBuildList({
            {"Boot",
             [] {
                 GameObject* session = GameObject::Create("Session");
                 session->AddComponent<Marker>();
                 DontDestroyOnLoad(session);
                 GameObject* holder = GameObject::Create("Holder");
                 GameObject* nested = GameObject::Create("Nested", holder->transform());
                 DontDestroyOnLoad(nested);  // nested: the request has no effect
             }},
            {"Main", [] { GameObject::Create("Level")->AddComponent<Marker>(); }},
        });
    }
    HeadlessHost host;
};

}  // namespace

TEST_F(SceneTest, KeptRootSurvivesReloadButKeptNestedObjectDoesNot) {
    host.world().LoadSceneNow(0);
    // Finds Session by the default tag, which relies on it coming before the other untagged
    // objects; the ASSERT guards that.
    Ref<GameObject> session = host.world().FindWithTag("Untagged");
    ASSERT_EQ(session->name(), "Session");
    // Holder is expected as the second root, so reordering the Boot objects breaks this lookup.
    GameObject* nested = host.world().roots()[1]->transform()->GetChild(0)->gameObject();
    // A Ref tests false once its object is gone, whereas the raw pointer would dangle after the
    // load.
    Ref<GameObject> nestedRef = nested;
    SceneManager::LoadScene(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0)
        << "a load takes effect at the end of the frame";
    host.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    EXPECT_TRUE(session);
    EXPECT_FALSE(nestedRef);
    EXPECT_EQ(session->scene()->name(), "DontDestroyOnLoad");
    SceneManager::LoadScene(1);  // reload: the old level goes, a new one comes
    host.Step();
    std::vector<GameObject*> roots;
    SceneManager::GetActiveScene().GetRootGameObjects(roots);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "Level");
    EXPECT_TRUE(session);
    EXPECT_EQ(Marker::awakes, 3);  // session once, each level once
}

TEST_F(SceneTest, AsyncLoadReportsDoneAtTheEndOfTheNextFrame) {
    struct Loader : Behaviour {
        AsyncOperationHandle op;
        int64_t doneSeenAt = 0;
        void Start() {
            // The loader is created while Boot is active; without this, the load it asks for would
            // take it away together with its waiting routine.
            DontDestroyOnLoad(gameObject());
            // op must be set before the routine starts, as the condition dereferences it.
            op = SceneManager::LoadSceneAsync(1);
            StartRoutine([](Loader* self) -> Routine {
                co_await WaitUntil{[self] { return self->op->isDone; }};
                self->doneSeenAt = Time::frameCount();
            }(this));
        }
    };
    host.world().LoadSceneNow(0);
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    host.Step();  // frame 1: asked
    EXPECT_FALSE(loader->op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
    host.Step();  // frame 2: loaded at its end
    EXPECT_TRUE(loader->op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    host.Step();
    // isDone is set at the end of frame 2, after that frame's condition check, so the routine
    // first sees it in frame 3.
    EXPECT_EQ(loader->doneSeenAt, 3);
}

TEST_F(SceneTest, SceneObjectsWakeOnlyOnceTheWholeSceneExists) {
    struct SeesSibling : Behaviour {
        bool sawLater = false;
        // Marker sits on an object created after this one. If Awake ran while the build function
        // was still creating objects, the search would find nothing.
        void Awake() { sawLater = FindObjectOfType<Marker>() != nullptr; }
    };
    SeesSibling* early = nullptr;
    // Replaces the list from SetUp, so index 0 is now S. The build function runs inside
    // LoadSceneNow, so early is set when that call returns.
    host.world().SetBuildList({{"S", [&] {
                                    early = GameObject::Create("Early")->AddComponent<SeesSibling>();
                                    GameObject::Create("Later")->AddComponent<Marker>();
                                }}});
    host.world().LoadSceneNow(0);
    EXPECT_TRUE(early->sawLater);
}
