#pragma once
// The world: every loaded object, the frame loop, scenes, time, routines and the engine
// systems. One world is current at a time (the host's); tests make their own.
//
// A frame, in order:
//   1. pending Start calls;
//   2. zero or more fixed steps, each: pending Start calls (of objects made by the step
//      before), FixedUpdate, then each system's OnFixedStep (physics and its notices);
//   3. input events of this frame (systems' OnInput);
//   4. pending Start calls of objects made since, then Update;
//   5. routines waiting on frames, seconds or conditions; delayed calls; OnAfterUpdate (tweens);
//   6. LateUpdate;
//   7. routines waiting for the end of the frame, OnEndOfFrame, pending destructions (a chain
//      of destructions finishes in the same frame), scene loads, then the memory of destroyed
//      objects is reclaimed.
// So every component has had its Start before its first physics step and its first notice.
//
// Hooks may create, destroy, (de)activate and re-parent anything: every walk works on a
// snapshot and checks each entry's live state before calling it. An exception thrown by a
// hook, a routine or a delayed call is logged (HookGuard.h) and the frame goes on; one
// thrown by a template's build leaves Instantiate after the partial copy is removed, and
// the caller's guard logs it.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/DelayedCalls.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

namespace engine {

// An engine service that takes part in the frame (physics, input, tweens, ...).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnAfterUpdate() {}
    virtual void OnEndOfFrame() {}
    virtual void OnComponentDestroyed(Component* /*component*/) {}
    virtual void OnGameObjectDestroyed(GameObject* /*object*/) {}
};

// A template is code that builds an object hierarchy under a fresh root.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    // The root is an interface element (a RectTransform), so layout groups can place copies.
    bool uiRoot = false;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    static World& Current();
    static bool HasCurrent();

    // --- frame -----------------------------------------------------------------------------
    void Tick(float unscaledDeltaTime);
    TimeState& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    // --- application notices ------------------------------------------------------------
    void SendApplicationQuit();
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    // --- objects --------------------------------------------------------------------------
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    void Destroy(Object* object, float delaySeconds = 0);
    void DestroyImmediate(Object* object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // First component of type T on an active object, roots in order, depth-first.
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* root : roots_)
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const {
        for (GameObject* root : roots_) root->GetComponentsInChildren<T>(out, false);
    }
    GameObject* FindWithTag(std::string_view tag) const;
    int objectCount() const { return static_cast<int>(objects_.size()); }
    // Objects whose change bits went from none to some since the last snapshot (its input).
    // Kept only once a snapshot has been built: a host that never draws (the headless run,
    // scene tests) keeps none, so nothing piles up. Starting sends the whole live world.
    std::vector<Ref<GameObject>>& changedObjects() { return changed_; }
    bool recordsChanges() const { return recordsChanges_; }
    void StartRecordingChanges();

    // --- scenes ---------------------------------------------------------------------------
    void SetBuildList(std::vector<SceneDefinition> scenes);
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    void LoadScene(int buildIndex);  // at the end of this frame
    AsyncOperationHandle LoadSceneAsync(int buildIndex);
    void LoadSceneNow(int buildIndex);  // for hosts and tests: right away
    Scene& activeScene() { return activeScene_; }
    Scene& keptScene() { return keptScene_; }
    void KeepAcrossLoads(GameObject* object);

    // --- systems ----------------------------------------------------------------------------
    template <class S>
    S& System() {
        for (auto& entry : systems_)
            if (entry.type == typeid(S)) return static_cast<S&>(*entry.system);
        auto owned = std::make_unique<S>();
        S& ref = *owned;
        systems_.push_back({typeid(S), std::move(owned)});
        return ref;
    }
    template <class S>
    S* FindSystem() {
        for (auto& entry : systems_)
            if (entry.type == typeid(S)) return static_cast<S*>(entry.system.get());
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class Scene;

    // Called by GameObject.
    void AddObject(GameObject* object, Transform* parent);
    void OnParentChanged(GameObject* object, Transform* oldParent);
    void RefreshActivation(GameObject* object);
    void OnComponentAttached(Component* component);
    void OnBehaviourEnabledChanged(Behaviour* behaviour);
    void MarkChanged(GameObject* object);

    void UpdateActiveFlags(GameObject* object);
    void ReconcileTree(GameObject* object);
    void CollectComponents(GameObject* object);
    void Reconcile(Component* component);
    void RegisterFrameHooks(Component* component);
    void UnregisterFrameHooks(Component* component, bool destroyed = false);
    void RunStarts();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component, bool objectGoing);
    void ProcessDestructions();
    void ProcessSceneLoad();
    void BuildScene(int buildIndex);
    template <class Build>
    GameObject* BuildStaged(const Template& tmpl, Build&& place);
    void Unstage(size_t base);
    void ReclaimDestroyed();
    static GameObject* CreateRoot(const Template& tmpl);
    template <class F>
    void ForEachComponentWithHook(F&& f);

    struct HookList {
        HookSlots entries;
        bool holes = false;
        void Run(const char* hook);
        void Compact(int32_t Component::*index);
    };
    struct PendingDestroy {
        Ref<Object> object;
        double time;
    };
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<FrameSystem> system;
    };

    World* previous_ = nullptr;
    TimeState time_;
    Scheduler scheduler_;
    DelayedCalls delayedCalls_;
    std::vector<SystemEntry> systems_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // owner of every live object
    std::vector<GameObject*> roots_;                    // root objects in order
    std::vector<std::unique_ptr<Object>> graveyard_;    // destroyed, reclaimed after the frame
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    // Reclaiming runs destructors, which may destroy more: those land in the lists above.
    std::vector<std::unique_ptr<Object>> reclaiming_;
    std::vector<std::unique_ptr<Component>> reclaimingComponents_;
    // Scratch of the tree walks, used as a stack: a walk appends its snapshot, works on
    // its own range by index, and truncates back; walks started by its hooks go above it.
    std::vector<GameObject*> objectWalk_;
    std::vector<Component*> componentWalk_;

    HookList update_, lateUpdate_, fixedUpdate_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<GameObject>> changed_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<PendingDestroy> destroyBatch_;

    std::vector<SceneDefinition> buildList_;
    Scene activeScene_;
    Scene keptScene_;
    int nextSceneHandle_ = 2;  // 1 is the scene of objects kept across loads
    int pendingScene_ = -1;
    int pendingAsyncScene_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    int64_t pendingAsyncFrame_ = 0;
    // Roots made while a build runs wait here, inactive, until the outermost build is done.
    std::vector<GameObject*> staged_;
    int buildDepth_ = 0;
    bool tearingDown_ = false;
    bool recordsChanges_ = false;
};

// Free functions in the style the game code reads best.
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
GameObject* Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
void Destroy(Object* object, float delaySeconds = 0);
void DestroyImmediate(Object* object);
template <class T>
T* FindObjectOfType() {
    return World::Current().FindObjectOfType<T>();
}

constexpr int kKeptSceneHandle = 1;

}  // namespace engine
