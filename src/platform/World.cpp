#include "platform/World.h"

#include "platform/RectTransform.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/Log.h"

namespace engine {
namespace {
World* g_current = nullptr;

// A hook that throws is logged and the frame goes on, as a player would want.
template <class F>
void Guarded(const char* hook, Component* c, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + hook + " of '" + c->name() + "': " + e.what());
    }
}
}  // namespace

World::World() : previous_(g_current) {
    g_current = this;
    activeScene_.name_ = "Untitled";
    activeScene_.handle_ = nextSceneHandle_++;
    activeScene_.loaded_ = true;
    keptScene_.name_ = "DontDestroyOnLoad";
    keptScene_.handle_ = kKeptSceneHandle;
    keptScene_.loaded_ = true;
    objects_.reserve(1024);
    roots_.reserve(256);
    changed_.reserve(1024);
}

World::~World() {
    World* saved = g_current;
    g_current = this;
    scheduler_.StopAll();
    // Tear down without hooks: the world is going away, not the game's objects one by one.
    for (auto& go : objects_) {
        for (auto& c : go->components_) ObjectRegistry::Retire(*c);
        ObjectRegistry::Retire(*go);
    }
    objects_.clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    systems_.clear();
    g_current = saved == this ? previous_ : saved;
}

World& World::Current() { return *g_current; }
bool World::HasCurrent() { return g_current != nullptr; }

// --- frame ---------------------------------------------------------------------------------

void World::HookList::Run() {
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        HookEntry e = entries[i];
        if (e.component) Guarded("a frame hook", e.component, [&] { e.fn(e.component); });
    }
}

void World::HookList::Compact(int32_t Component::*index) {
    if (!holes) return;
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].component) continue;
        entries[out] = entries[i];
        entries[out].component->*index = static_cast<int32_t>(out);
        ++out;
    }
    entries.resize(out);
    holes = false;
}

void World::Tick(float unscaledDeltaTime) {
    TimeState& t = time_;
    if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
    ++t.frameCount;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.unscaledTime += unscaledDeltaTime;
    t.deltaTime = std::min(unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    // 1. input
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnInput();

    // 2. fixed steps
    t.fixedAccumulator += t.deltaTime;
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        fixedUpdate_.Run();
        fixedUpdate_.Compact(&Component::fixedUpdateIndex_);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }

    // 3. starts, then Update
    RunStarts();
    update_.Run();
    update_.Compact(&Component::updateIndex_);

    // 4. routines, delayed calls, tweens
    scheduler_.ResumeFrameWaits(t.frameCount, t.time);
    delayedCalls_.RunDue(t.time, t.frameCount);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnAfterUpdate();

    // 5. LateUpdate
    lateUpdate_.Run();
    lateUpdate_.Compact(&Component::lateUpdateIndex_);

    // 6. end of frame
    scheduler_.ResumeEndOfFrame(t.frameCount);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnEndOfFrame();
    ProcessDestructions();
    ProcessSceneLoad();
    graveyard_.clear();
    componentGraveyard_.clear();
}

void World::RunStarts() {
    // Start may create objects whose Start also runs now, before this frame's Update.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->enabledNotified_) continue;  // re-queued when enabled again
        c->started_ = true;
        if (c->hooks_->start) Guarded("Start", c, [&] { c->hooks_->start(c); });
        if (!c->IsDestroyed() && c->enabledNotified_) RegisterFrameHooks(c);
    }
    pendingStarts_.clear();
}

void World::RegisterFrameHooks(Component* c) {
    const HookTable& h = *c->hooks_;
    if (h.update && c->updateIndex_ < 0) {
        c->updateIndex_ = static_cast<int32_t>(update_.entries.size());
        update_.entries.push_back({c, h.update});
    }
    if (h.lateUpdate && c->lateUpdateIndex_ < 0) {
        c->lateUpdateIndex_ = static_cast<int32_t>(lateUpdate_.entries.size());
        lateUpdate_.entries.push_back({c, h.lateUpdate});
    }
    if (h.fixedUpdate && c->fixedUpdateIndex_ < 0) {
        c->fixedUpdateIndex_ = static_cast<int32_t>(fixedUpdate_.entries.size());
        fixedUpdate_.entries.push_back({c, h.fixedUpdate});
    }
}

void World::UnregisterFrameHooks(Component* c) {
    auto drop = [](HookList& list, int32_t& index) {
        if (index < 0) return;
        list.entries[index].component = nullptr;
        list.holes = true;
        index = -1;
    };
    drop(update_, c->updateIndex_);
    drop(lateUpdate_, c->lateUpdateIndex_);
    drop(fixedUpdate_, c->fixedUpdateIndex_);
}

// --- activation ----------------------------------------------------------------------------

void World::AddObject(GameObject* go, Transform* parent) {
    go->objectIndex_ = static_cast<int32_t>(objects_.size());
    objects_.emplace_back(go);
    go->sceneHandle_ = activeScene_.handle_;
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->sceneHandle_ = parent->gameObject()->sceneHandle_;
    } else {
        roots_.push_back(go);
        if (staging_) {
            go->staging_ = true;
            staging_->push_back(go);
        }
    }
    go->activeInHierarchy_ = go->activeSelf_ && !go->staging_ && go->ParentActive();
    MarkChanged(go);
    go->changeBits_ |= 1;
}

void World::OnParentChanged(GameObject* go, Transform* oldParent) {
    if (!oldParent) std::erase(roots_, go);
    if (!go->transform_->parent_) {
        roots_.push_back(go);
    } else {
        go->sceneHandle_ = go->transform_->parent_->gameObject()->sceneHandle_;
    }
    RefreshActivation(go);
}

void World::UpdateActiveFlags(GameObject* go) {
    const bool now = go->activeSelf_ && !go->staging_ && !go->dying_ && go->ParentActive();
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    go->MarkChanged(1);
    for (Transform* child : go->transform_->children_) UpdateActiveFlags(child->gameObject());
}

void World::RefreshActivation(GameObject* go) {
    const bool was = go->activeInHierarchy_;
    UpdateActiveFlags(go);
    if (was != go->activeInHierarchy_) ReconcileTree(go);
}

// Hooks run in the order of the hierarchy, each component's Awake right before its
// OnEnable. The walk re-reads the live state at every step, so a hook that (de)activates
// something part-way leaves every component with the hooks its final state asks for.
void World::ReconcileTree(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) Reconcile(go->components_[i].get());
    for (size_t i = 0; i < go->transform_->children_.size(); ++i)
        ReconcileTree(go->transform_->children_[i]->gameObject());
}

void World::Reconcile(Component* c) {
    if (c->IsDestroyed()) return;
    GameObject* go = c->gameObject_;
    if (go->activeInHierarchy_ && !c->awoken_) {
        c->awoken_ = true;
        if (c->hooks_->awake) Guarded("Awake", c, [&] { c->hooks_->awake(c); });
        if (c->IsDestroyed()) return;
    }
    const bool shouldBeEnabled = go->activeInHierarchy_ && c->awoken_ && c->IsEnabledFlag();
    if (shouldBeEnabled && !c->enabledNotified_) {
        c->enabledNotified_ = true;
        const HookTable& h = *c->hooks_;
        if (c->started_) {
            RegisterFrameHooks(c);
        } else if (!h.start && !h.update && !h.lateUpdate && !h.fixedUpdate) {
            c->started_ = true;  // nothing to start: skip the queue
        } else if (!c->startQueued_) {
            c->startQueued_ = true;
            pendingStarts_.push_back(c);
        }
        if (h.onEnable) Guarded("OnEnable", c, [&] { h.onEnable(c); });
    } else if (!shouldBeEnabled && c->enabledNotified_) {
        c->enabledNotified_ = false;
        UnregisterFrameHooks(c);
        if (!go->activeInHierarchy_)
            if (auto* b = dynamic_cast<Behaviour*>(c)) scheduler_.StopOwnedBy(b);
        if (c->hooks_->onDisable) Guarded("OnDisable", c, [&] { c->hooks_->onDisable(c); });
    }
}

void World::OnComponentAttached(Component* c) {
    if (c->gameObject_->activeInHierarchy_) Reconcile(c);
}

void World::OnBehaviourEnabledChanged(Behaviour* b) { Reconcile(b); }

void World::MarkChanged(GameObject* go) { changed_.push_back(go); }

// --- objects -------------------------------------------------------------------------------

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    std::vector<GameObject*> staged;
    std::vector<GameObject*>* outer = staging_;
    staging_ = &staged;
    GameObject* root = CreateRoot(tmpl);
    if (tmpl.build) tmpl.build(*root);
    staging_ = outer;
    if (parent) root->transform_->SetParent(parent, false);
    Unstage(staged);
    return root;
}

GameObject* World::Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    std::vector<GameObject*> staged;
    std::vector<GameObject*>* outer = staging_;
    staging_ = &staged;
    GameObject* root = CreateRoot(tmpl);
    if (tmpl.build) tmpl.build(*root);
    staging_ = outer;
    if (parent) root->transform_->SetParent(parent, false);
    root->transform_->SetPositionAndRotation(position, rotation);
    Unstage(staged);
    return root;
}

GameObject* World::CreateRoot(const Template& tmpl) {
    std::string name = tmpl.name + "(Clone)";
    return tmpl.uiRoot ? CreateUIObject(std::move(name), nullptr) : GameObject::Create(std::move(name));
}

void World::Unstage(std::vector<GameObject*>& staged) {
    // A nested build (a template made inside a scene build) waits for the outer one.
    if (staging_) {
        for (GameObject* go : staged)
            if (!go->IsDestroyed()) staging_->push_back(go);
        return;
    }
    // Every staged object turns active first, so each Awake can find the others.
    for (GameObject* go : staged) {
        if (go->IsDestroyed()) continue;
        go->staging_ = false;
        UpdateActiveFlags(go);
    }
    for (GameObject* go : staged)
        if (!go->IsDestroyed() && go->activeInHierarchy_) ReconcileTree(go);
}

void World::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    pendingDestroy_.push_back({object, time_.time + (delaySeconds > 0 ? delaySeconds : 0)});
}

void World::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c, false);
    }
}

void World::DestroyNow(GameObject* go) {
    if (go->IsDestroyed() || go->dying_) return;
    // First every OnDisable of the hierarchy, then every OnDestroy, as the object leaves.
    go->dying_ = true;
    RefreshActivation(go);
    auto onDestroy = [this](auto& self, GameObject* g) -> void {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (!c->IsDestroyed() && c->awoken_ && c->hooks_->onDestroy)
                Guarded("OnDestroy", c, [&] { c->hooks_->onDestroy(c); });
        }
        for (size_t i = 0; i < g->transform_->children_.size(); ++i)
            self(self, g->transform_->children_[i]->gameObject());
    };
    onDestroy(onDestroy, go);

    Transform* parent = go->transform_->parent_;
    if (parent) {
        std::erase(parent->children_, go->transform_);
        go->transform_->parent_ = nullptr;
    } else {
        std::erase(roots_, go);
    }

    auto retire = [this](auto& self, GameObject* g) -> void {
        for (Transform* child : g->transform_->children_) self(self, child->gameObject());
        for (auto& c : g->components_) {
            if (c->IsDestroyed()) continue;
            c->subscriptions_.Clear();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                scheduler_.StopOwnedBy(b);
                delayedCalls_.Cancel(b, -1);
            }
            for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnComponentDestroyed(c.get());
            ObjectRegistry::Retire(*c);
        }
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnGameObjectDestroyed(g);
        ObjectRegistry::Retire(*g);
        // Hand the memory to the graveyard; it is reclaimed after the frame.
        const int32_t index = g->objectIndex_;
        graveyard_.push_back(std::move(objects_[index]));
        if (index != static_cast<int32_t>(objects_.size()) - 1) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->objectIndex_ = index;
        }
        objects_.pop_back();
    };
    retire(retire, go);
}

void World::DestroyComponentNow(Component* c, bool) {
    if (c->IsDestroyed()) return;
    GameObject* go = c->gameObject_;
    if (c == go->transform_) {
        Log::Error("Can't remove the Transform of '" + go->name() + "': destroy the game object instead");
        return;
    }
    if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        UnregisterFrameHooks(c);
        if (c->hooks_->onDisable) Guarded("OnDisable", c, [&] { c->hooks_->onDisable(c); });
    }
    if (c->IsDestroyed()) return;
    if (c->awoken_ && c->hooks_->onDestroy) Guarded("OnDestroy", c, [&] { c->hooks_->onDestroy(c); });
    if (c->IsDestroyed()) return;
    UnregisterFrameHooks(c);
    c->subscriptions_.Clear();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        scheduler_.StopOwnedBy(b);
        delayedCalls_.Cancel(b, -1);
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnComponentDestroyed(c);
    ObjectRegistry::Retire(*c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
    componentGraveyard_.push_back(std::move(*it));
    list.erase(it);
}

void World::ProcessDestructions() {
    // Destruction hooks may destroy more; those go in the same frame.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        destroyBatch_.clear();
        auto due = std::stable_partition(pendingDestroy_.begin(), pendingDestroy_.end(), [&](const PendingDestroy& p) {
            return p.object && p.time > time_.time + 1e-6;
        });
        destroyBatch_.assign(due, pendingDestroy_.end());
        pendingDestroy_.erase(due, pendingDestroy_.end());
        if (destroyBatch_.empty()) break;
        for (const PendingDestroy& p : destroyBatch_)
            if (Object* o = p.object.Get()) DestroyImmediate(o);
    }
}

GameObject* World::FindWithTag(std::string_view tag) const {
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy_) continue;
        if (go->tag_ == tag) return go;
        const auto& children = go->transform_->children_;
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return nullptr;
}

// --- application notices -------------------------------------------------------------------

template <class F>
void World::ForEachComponentWithHook(F&& f) {
    auto visit = [&](auto& self, GameObject* go) -> void {
        if (!go->activeInHierarchy_) return;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->IsDestroyed() && c->awoken_) f(c);
        }
        for (size_t i = 0; i < go->transform_->children_.size(); ++i)
            self(self, go->transform_->children_[i]->gameObject());
    };
    for (size_t i = 0; i < roots_.size(); ++i) visit(visit, roots_[i]);
}

void World::SendApplicationQuit() {
    ForEachComponentWithHook([](Component* c) {
        if (c->hooks_->onApplicationQuit) Guarded("OnApplicationQuit", c, [&] { c->hooks_->onApplicationQuit(c); });
    });
}
void World::SendApplicationPause(bool paused) {
    ForEachComponentWithHook([&](Component* c) {
        if (c->hooks_->onApplicationPause)
            Guarded("OnApplicationPause", c, [&] { c->hooks_->onApplicationPause(c, paused); });
    });
}
void World::SendApplicationFocus(bool focused) {
    ForEachComponentWithHook([&](Component* c) {
        if (c->hooks_->onApplicationFocus)
            Guarded("OnApplicationFocus", c, [&] { c->hooks_->onApplicationFocus(c, focused); });
    });
}

// --- scenes --------------------------------------------------------------------------------

void World::SetBuildList(std::vector<SceneDefinition> scenes) { buildList_ = std::move(scenes); }

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pendingScene_ = buildIndex;
}

AsyncOperationHandle World::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        op->isDone = true;
        return op;
    }
    pendingAsync_ = op;
    pendingAsyncScene_ = buildIndex;
    pendingAsyncFrame_ = time_.frameCount;
    op->progress = 0.1f;
    return op;
}

void World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    BuildScene(buildIndex);
}

void World::ProcessSceneLoad() {
    if (pendingScene_ >= 0) {
        int index = std::exchange(pendingScene_, -1);
        BuildScene(index);
    }
    // An asynchronous load completes at the end of the frame after it was asked for.
    if (pendingAsync_ && time_.frameCount > pendingAsyncFrame_) {
        auto op = std::move(pendingAsync_);
        BuildScene(pendingAsyncScene_);
        op->progress = 1;
        op->isDone = true;
    }
}

void World::BuildScene(int buildIndex) {
    // Unload: every root of the loaded scene goes, except the ones kept across loads.
    for (size_t i = roots_.size(); i-- > 0;) {
        if (i >= roots_.size()) continue;
        GameObject* go = roots_[i];
        if (go->sceneHandle_ != kKeptSceneHandle) DestroyNow(go);
    }
    ProcessDestructions();
    activeScene_.name_ = buildList_[buildIndex].name;
    activeScene_.buildIndex_ = buildIndex;
    activeScene_.handle_ = nextSceneHandle_++;
    activeScene_.loaded_ = true;

    std::vector<GameObject*> staged;
    std::vector<GameObject*>* outer = staging_;
    staging_ = &staged;
    if (buildList_[buildIndex].build) buildList_[buildIndex].build();
    staging_ = outer;
    Unstage(staged);
}

void World::KeepAcrossLoads(GameObject* go) {
    if (!go || go->transform_->parent_) return;  // only root objects can be kept
    auto mark = [](auto& self, GameObject* g) -> void {
        g->sceneHandle_ = kKeptSceneHandle;
        for (Transform* child : g->transform_->children_) self(self, child->gameObject());
    };
    mark(mark, go);
}

// --- free functions -------------------------------------------------------------------------

GameObject* Instantiate(const Template& tmpl, Transform* parent) { return World::Current().Instantiate(tmpl, parent); }
GameObject* Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return World::Current().Instantiate(tmpl, position, rotation, parent);
}
void Destroy(Object* object, float delaySeconds) { World::Current().Destroy(object, delaySeconds); }
void DestroyImmediate(Object* object) { World::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* object) { World::Current().KeepAcrossLoads(object); }

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (GameObject* go : World::Current().roots())
        if (go->sceneHandle_ == handle_) out.push_back(go);
}

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) { World::Current().SetBuildList(std::move(scenes)); }
int SceneManager::sceneCountInBuildSettings() { return World::Current().sceneCount(); }
void SceneManager::LoadScene(int buildIndex) { World::Current().LoadScene(buildIndex); }
AsyncOperationHandle SceneManager::LoadSceneAsync(int buildIndex) { return World::Current().LoadSceneAsync(buildIndex); }
Scene& SceneManager::GetActiveScene() { return World::Current().activeScene(); }

}  // namespace engine
