#include <gtest/gtest.h>

#include <vector>

#include "core/MonoSingleton.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"

using namespace engine;

namespace {

// Small managers, one per combination of flags that the game's managers use.

// Like AbilitiesManager: shared steps, Init turns keep-alive off.
struct SharedManager : MonoSingleton<SharedManager> {
    static constexpr const char* kTypeName = "SharedManager";
    static inline int inits = 0;
    void Init() override {
        ++inits;
        persistOnSceneLoad = false;
    }
};

// Like MenuManager: Init turns keep-alive off, own destruction step.
struct OwnDestroyManager : MonoSingleton<OwnDestroyManager> {
    static constexpr const char* kTypeName = "OwnDestroyManager";
    static inline int inits = 0;
    static inline int ownDestroys = 0;
    void Init() override {
        ++inits;
        persistOnSceneLoad = false;
    }
    void OnDestroy() { ++ownDestroys; }
};

// Like GameManager: own creation step.
struct OwnCreateManager : MonoSingleton<OwnCreateManager> {
    static constexpr const char* kTypeName = "OwnCreateManager";
    static inline int inits = 0;
    static inline int ownAwakes = 0;
    void Init() override {
        ++inits;
        persistOnSceneLoad = false;
    }
    void Awake() { ++ownAwakes; }
};

// Like HapticsManager: no Init of its own, shared steps, so it is kept across loads.
struct KeptManager : MonoSingleton<KeptManager> {
    static constexpr const char* kTypeName = "KeptManager";
};

// Like WorldProgressBarManager: keeps the default flag, own destruction step.
struct NestedManager : MonoSingleton<NestedManager> {
    static constexpr const char* kTypeName = "NestedManager";
    void OnDestroy() {}
};

// Own creation step and no Init: keep-alive stays on but is never applied.
struct KeepMe : MonoSingleton<KeepMe> {
    static constexpr const char* kTypeName = "KeepMe";
    void Awake() {}
};

struct MissingManager : MonoSingleton<MissingManager> {
    static constexpr const char* kTypeName = "MissingManager";
};

// Asks for a manager from its Awake, before that manager's own creation step has run.
struct EarlyAsker : Behaviour {
    void Awake() { KeptManager::instance(); }
};

class MonoSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedManager::ResetStaticsForTests();
        OwnDestroyManager::ResetStaticsForTests();
        OwnCreateManager::ResetStaticsForTests();
        KeptManager::ResetStaticsForTests();
        NestedManager::ResetStaticsForTests();
        MissingManager::ResetStaticsForTests();
        SharedManager::inits = OwnDestroyManager::inits = OwnCreateManager::inits = 0;
        OwnDestroyManager::ownDestroys = OwnCreateManager::ownAwakes = 0;
    }

    // Scene 0 builds with `build`; reloading it gives a fresh copy.
    template <class F>
    void LoadScene(F build) {
        host.world().SetBuildList({{"Main", build}});
        host.world().LoadSceneNow(0);
    }
    void Reload() {
        SceneManager::LoadScene(0);
        host.Step();
    }
    template <class T>
    static T* Place(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<T>();
    }

    HeadlessHost host;
};

}  // namespace

TEST_F(MonoSingletonTest, SecondCopyLosesItsComponentButItsObjectStays) {
    LoadScene([] {
        Place<OwnDestroyManager>("First");
        Place<OwnDestroyManager>("Second");
    });
    GameObject* first = host.world().roots()[0];
    GameObject* second = host.world().roots()[1];
    ASSERT_EQ(second->name(), "Second");
    EXPECT_EQ(second->GetComponent<OwnDestroyManager>(), nullptr);
    EXPECT_EQ(OwnDestroyManager::instance(), first->GetComponent<OwnDestroyManager>());
    EXPECT_EQ(OwnDestroyManager::inits, 1);
    EXPECT_EQ(OwnDestroyManager::ownDestroys, 1) << "the copy ran its own destruction step";
    host.Step(2);
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(second->GetComponent<OwnDestroyManager>(), nullptr);
}

TEST_F(MonoSingletonTest, SecondCopyOfSharedStepManagerLeavesTheFirstReachable) {
    LoadScene([] {
        Place<SharedManager>("First");
        Place<SharedManager>("Second");
    });
    GameObject* first = host.world().roots()[0];
    GameObject* second = host.world().roots()[1];
    EXPECT_EQ(second->GetComponent<SharedManager>(), nullptr);
    // The copy's shared destruction step cleared the registration; the lookup finds the
    // survivor again, never nothing and never the copy.
    EXPECT_EQ(SharedManager::instance(), first->GetComponent<SharedManager>());
    EXPECT_EQ(SharedManager::instance(), first->GetComponent<SharedManager>());
}

TEST_F(MonoSingletonTest, OwnCreationStepManagerIsRegisteredByFirstLookupOnly) {
    LoadScene([] {
        Place<OwnCreateManager>("A");
        Place<OwnCreateManager>("B");
    });
    EXPECT_EQ(OwnCreateManager::ownAwakes, 2);
    EXPECT_EQ(OwnCreateManager::inits, 0) << "nothing registers it before a lookup";
    auto* a = host.world().roots()[0]->GetComponent<OwnCreateManager>();
    ASSERT_NE(host.world().roots()[1]->GetComponent<OwnCreateManager>(), nullptr)
        << "no copy is ever destroyed";
    EXPECT_EQ(OwnCreateManager::instance(), a);
    EXPECT_EQ(OwnCreateManager::inits, 1);
    host.Step();
    EXPECT_EQ(OwnCreateManager::instance(), a);
    EXPECT_EQ(OwnCreateManager::inits, 1);
}

TEST_F(MonoSingletonTest, OwnCreationStepManagerIsNeverKeptEvenIfItAsksToBe) {
    KeepMe::ResetStaticsForTests();
    LoadScene([] { Place<KeepMe>("Keep"); });
    ASSERT_TRUE(KeepMe::persistOnSceneLoad);
    Ref<KeepMe> old = KeepMe::instance();
    ASSERT_TRUE(old);
    Reload();
    EXPECT_FALSE(old);
    EXPECT_NE(KeepMe::instance(), nullptr);
}

TEST_F(MonoSingletonTest, InitDecidesWhetherTheManagerIsKept) {
    LoadScene([] {
        Place<SharedManager>("Shared");
        Place<KeptManager>("Kept");
        Place<NestedManager>("Nested", GameObject::Create("Canvas")->transform());
    });
    Ref<SharedManager> shared = SharedManager::instance();
    Ref<KeptManager> kept = KeptManager::instance();
    Ref<NestedManager> nested = NestedManager::instance();
    ASSERT_TRUE(shared && kept && nested);
    EXPECT_TRUE(SharedManager::persistOnSceneLoad == false && KeptManager::persistOnSceneLoad &&
                NestedManager::persistOnSceneLoad);

    Reload();
    EXPECT_FALSE(shared) << "Init turned keep-alive off";
    EXPECT_FALSE(nested) << "a nested object cannot be kept";
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->gameObject()->scene()->handle(), kKeptSceneHandle);
    // The reloaded scene's KeptManager was a second copy: its component went, its object stayed.
    EXPECT_EQ(KeptManager::instance(), kept.Get());
    std::vector<KeptManager*> all;
    host.world().FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(SharedManager::inits, 2) << "the shared destruction step cleared _isInitialized";
}

TEST_F(MonoSingletonTest, AfterReloadInstanceIsTheNewScenesManagerWithoutASecondInit) {
    LoadScene([] { Place<OwnDestroyManager>("Menu"); });
    Ref<OwnDestroyManager> old = OwnDestroyManager::instance();
    ASSERT_TRUE(old);
    Reload();
    ASSERT_FALSE(old);
    OwnDestroyManager* now = OwnDestroyManager::instance();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, host.world().roots()[0]->GetComponent<OwnDestroyManager>());
    EXPECT_FALSE(now->IsDestroyed());
    // Its own destruction step left _isInitialized set, so the new copy gets no Init.
    EXPECT_EQ(OwnDestroyManager::inits, 1);
    EXPECT_FALSE(OwnDestroyManager::persistOnSceneLoad);
}

TEST_F(MonoSingletonTest, ManagerReachedBeforeItsCreationStepIsNotKept) {
    LoadScene([] {
        GameObject::Create("Asker")->AddComponent<EarlyAsker>();
        Place<KeptManager>("Kept");
    });
    Ref<KeptManager> kept = KeptManager::instance();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(KeptManager::persistOnSceneLoad);
    Reload();
    EXPECT_FALSE(kept) << "the creation step stopped at the initialised check, before keep-alive";
}

TEST_F(MonoSingletonTest, MissingManagerWarnsOnEveryLookup) {
    LogCapture logs;
    LoadScene([] {
        GameObject* hidden = GameObject::Create("Hidden");
        hidden->SetActive(false);
        hidden->AddComponent<MissingManager>();  // inactive objects are not searched
    });
    EXPECT_EQ(MissingManager::instance(), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "No instance of MissingManager found"), 1);
    EXPECT_EQ(MissingManager::instance(), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "No instance of MissingManager found"), 2);

    // Once one turns up, the next lookup registers it.
    host.world().roots()[0]->SetActive(true);
    EXPECT_NE(MissingManager::instance(), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Warning, "No instance of MissingManager found"), 2);
    EXPECT_FALSE(MissingManager::isTemporaryInstance());
}
