#pragma once
// The world: every loaded object, the frame loop, scenes, time, routines and the engine
// systems. One world is current at a time (the host's); tests make their own.
//
// A frame, in order:
//   1. input events of this frame (systems' OnInput);
//   2. zero or more fixed steps: FixedUpdate, then each system's OnFixedStep (physics);
//   3. pending Start calls, then Update;
//   4. routines waiting on frames, seconds or conditions; delayed calls; OnAfterUpdate (tweens);
//   5. LateUpdate;
//   6. routines waiting for the end of the frame, OnEndOfFrame, pending destructions,
//      scene loads, then the memory of destroyed objects is reclaimed.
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
    // Objects whose change bits went from none to some this frame (the snapshot's input).
    std::vector<Ref<GameObject>>& changedObjects() { return changed_; }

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
    void Reconcile(Component* component);
    void RegisterFrameHooks(Component* component);
    void UnregisterFrameHooks(Component* component);
    void RunStarts();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component, bool objectGoing);
    void ProcessDestructions();
    void ProcessSceneLoad();
    void BuildScene(int buildIndex);
    void Unstage(std::vector<GameObject*>& staged);
    static GameObject* CreateRoot(const Template& tmpl);
    template <class F>
    void ForEachComponentWithHook(F&& f);

    struct HookEntry {
        Component* component;
        void (*fn)(Component*);
    };
    struct HookList {
        std::vector<HookEntry> entries;
        bool holes = false;
        void Run();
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
    std::vector<GameObject*> roots_;                     // root objects in order
    std::vector<std::unique_ptr<Object>> graveyard_;     // destroyed, reclaimed after the frame
    std::vector<std::unique_ptr<Component>> componentGraveyard_;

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
    std::vector<GameObject*>* staging_ = nullptr;  // roots made while a build is running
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
