#include "platform/World.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/HookGuard.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"

namespace engine {

void LogHookException(const char* hook, const Component* component) {
    LogCurrentException(hook, component->name());
}
namespace {
World* g_currentWorld = nullptr;

Behaviour* AsBehaviour(Component* c) { return Behaviour::From(c); }
}  // namespace

World::World() : previous_(g_currentWorld) {
    g_currentWorld = this;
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
    World* saved = g_currentWorld;
    g_currentWorld = this;
    tearingDown_ = true;
    scheduler_.Close();
    // Tear down without hooks: the world is going away, not the game's objects one by one.
    // Destructors may still make objects or start routines; those go in the next round.
    for (int round = 0; round < 64 && !objects_.empty(); ++round) {
        for (auto& go : objects_) {
            for (auto& c : go->components_) ObjectRegistry::Retire(*c);
            ObjectRegistry::Retire(*go);
        }
        roots_.clear();
        staged_.clear();
        std::vector<std::unique_ptr<GameObject>> going;
        going.swap(objects_);
        going.clear();
        scheduler_.StopAll();
    }
    ReclaimDestroyed();
    systems_.clear();
    g_currentWorld = saved == this ? previous_ : saved;
}

World& World::Current() { return *g_currentWorld; }
bool World::HasCurrent() { return g_currentWorld != nullptr; }

// --- frame ---------------------------------------------------------------------------------

void World::HookList::Run(const char* hook) {
    // Entries added during the pass (components re-enabled after an earlier compaction)
    // wait for the next frame. Each stretch of one class's slots is one call of its loop;
    // a class's slots never change class, so a stretch found before it runs stays one.
    const size_t n = entries.size();
    for (size_t i = 0; i < n;) {
        const HookStretch run = entries[i].run;
        size_t end = i + 1;
        while (end < n && entries[end].run == run) ++end;
        run(entries, i, end, hook);
        i = end;
    }
}

void World::HookList::Compact(int32_t Component::*index) {
    if (!holes) return;
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        HookSlot& e = entries[i];
        if (!e.enabled) {
            if (e.component) e.component->*index = -1;
            continue;
        }
        entries[out] = e;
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

    // 1. starts: a combatant spawned inside a range volume is initialised before the
    //    volume first touches it.
    RunStarts();

    // 2. fixed steps, each after the starts of objects the step before made
    t.fixedAccumulator += t.deltaTime;
    while (t.fixedAccumulator + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        RunStarts();
        t.inFixedStep = true;
        fixedUpdate_.Run("FixedUpdate");
        fixedUpdate_.Compact(&Component::fixedUpdateIndex_);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnFixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }

    // 3. input
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnInput();

    // 4. starts of objects made since step 1, then Update
    RunStarts();
    update_.Run("Update");
    update_.Compact(&Component::updateIndex_);

    // 5. routines, delayed calls, tweens
    scheduler_.ResumeFrameWaits(t.frameCount, t.time);
    delayedCalls_.RunDue(t.time, t.frameCount);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnAfterUpdate();

    // 6. LateUpdate
    lateUpdate_.Run("LateUpdate");
    lateUpdate_.Compact(&Component::lateUpdateIndex_);

    // 7. end of frame
    scheduler_.ResumeEndOfFrame(t.frameCount);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnEndOfFrame();
    ProcessDestructions();
    ProcessSceneLoad();
    ReclaimDestroyed();
}

void World::ReclaimDestroyed() {
    // Swapped out first: a destructor that destroys something appends to the live lists,
    // which the next round reclaims.
    for (int round = 0; round < 64 && (!graveyard_.empty() || !componentGraveyard_.empty()); ++round) {
        reclaiming_.swap(graveyard_);
        reclaimingComponents_.swap(componentGraveyard_);
        reclaimingComponents_.clear();
        reclaiming_.clear();
    }
}

void World::RunStarts() {
    // Start may create objects whose Start also runs now, before this frame's Update.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->enabledNotified_) continue;  // re-queued when enabled again
        c->started_ = true;
        if (c->hooks_->start) Guarded("Start", c->name(), [&] { c->hooks_->start(c); });
        if (!c->IsDestroyed() && c->enabledNotified_) RegisterFrameHooks(c);
    }
    pendingStarts_.clear();
}

void World::RegisterFrameHooks(Component* c) {
    const HookTable& h = *c->hooks_;
    auto add = [c](HookList& list, int32_t& index, HookStretch run) {
        if (!run) return;
        if (index >= 0) {  // its slot is still there: it runs in its place
            list.entries[static_cast<size_t>(index)].enabled = true;
            return;
        }
        index = static_cast<int32_t>(list.entries.size());
        list.entries.push_back({c, run, true});
    };
    add(update_, c->updateIndex_, h.updateStretch);
    add(lateUpdate_, c->lateUpdateIndex_, h.lateUpdateStretch);
    add(fixedUpdate_, c->fixedUpdateIndex_, h.fixedUpdateStretch);
}

void World::UnregisterFrameHooks(Component* c, bool destroyed) {
    auto drop = [destroyed](HookList& list, int32_t& index) {
        if (index < 0) return;
        HookSlot& e = list.entries[static_cast<size_t>(index)];
        e.enabled = false;
        list.holes = true;
        if (destroyed) {
            e.component = nullptr;
            index = -1;
        }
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
        if (buildDepth_ > 0) {
            go->staging_ = true;
            staged_.push_back(go);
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
// OnEnable. The walk goes over a snapshot of the tree's components taken before the first
// hook and compares each with its live state, so a hook that re-parents, destroys or
// (de)activates something part-way neither makes the walk skip a sibling nor leaves any
// component with other hooks than its final state asks for. Components that join the tree
// meanwhile were brought to their state when they joined.
void World::ReconcileTree(GameObject* go) {
    const size_t base = componentWalk_.size();
    CollectComponents(go);
    const size_t end = componentWalk_.size();
    for (size_t i = base; i < end; ++i) Reconcile(componentWalk_[i]);
    componentWalk_.resize(base);
}

void World::CollectComponents(GameObject* go) {
    for (const auto& c : go->components_) componentWalk_.push_back(c.get());
    for (Transform* child : go->transform_->children_) CollectComponents(child->gameObject());
}

void World::Reconcile(Component* c) {
    if (c->IsDestroyed()) return;
    GameObject* go = c->gameObject_;
    // Deactivation stops every routine of the object's behaviours, disabled ones included:
    // a pooled object taken again must not carry on where it was.
    if (!go->activeInHierarchy_)
        if (Behaviour* b = AsBehaviour(c); b && !b->ownedTasks_.empty()) scheduler_.StopOwnedBy(b);
    if (go->activeInHierarchy_ && !c->awoken_) {
        c->awoken_ = true;
        if (c->hooks_->awake) Guarded("Awake", c->name(), [&] { c->hooks_->awake(c); });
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
        if (h.onEnable) Guarded("OnEnable", c->name(), [&] { h.onEnable(c); });
    } else if (!shouldBeEnabled && c->enabledNotified_) {
        c->enabledNotified_ = false;
        UnregisterFrameHooks(c);
        if (c->hooks_->onDisable) Guarded("OnDisable", c->name(), [&] { c->hooks_->onDisable(c); });
    }
}

void World::OnComponentAttached(Component* c) {
    if (c->gameObject_->activeInHierarchy_) Reconcile(c);
}

void World::OnBehaviourEnabledChanged(Behaviour* b) { Reconcile(b); }

// Without a consumer the object keeps its bits (so later marks stay a plain or) but joins
// no list; StartRecordingChanges lists every object again.
void World::MarkChanged(GameObject* go) {
    if (recordsChanges_) changed_.push_back(go);
}

void World::StartRecordingChanges() {
    if (recordsChanges_) return;
    recordsChanges_ = true;
    changed_.clear();
    // Hierarchy order, so each parent is listed before its children.
    auto list = [](auto& self, GameObject* go) -> void {
        if (go->IsDestroyed()) return;
        go->changeBits_ = 0;
        go->MarkChanged(1);
        for (Transform* child : go->transform_->children_) self(self, child->gameObject());
    };
    for (GameObject* root : roots_) list(list, root);
}

// --- objects -------------------------------------------------------------------------------

// Builds the copy inactive (every object it makes waits in staged_), places it, then
// activates it, so each Awake sees the complete hierarchy. A build that throws leaves
// nothing behind: the partial copy is removed without hooks (none has run on it) and the
// exception goes on to the caller, whose guard logs it.
template <class Place>
GameObject* World::BuildStaged(const Template& tmpl, Place&& place) {
    const size_t base = staged_.size();
    GameObject* root = nullptr;
    ++buildDepth_;
    try {
        root = CreateRoot(tmpl);
        if (tmpl.build) tmpl.build(*root);
        --buildDepth_;
    } catch (...) {
        --buildDepth_;
        for (size_t i = staged_.size(); i-- > base;)
            if (i < staged_.size() && !staged_[i]->IsDestroyed()) DestroyNow(staged_[i]);
        staged_.resize(std::min(staged_.size(), base));
        throw;
    }
    place(root);
    // A nested build (a template made inside another build) waits for the outer one.
    if (buildDepth_ == 0) Unstage(base);
    return root;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent) {
    return BuildStaged(tmpl, [&](GameObject* root) {
        if (parent) root->transform_->SetParent(parent, false);
    });
}

GameObject* World::Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return BuildStaged(tmpl, [&](GameObject* root) {
        if (parent) root->transform_->SetParent(parent, false);
        root->transform_->SetPositionAndRotation(position, rotation);
    });
}

GameObject* World::CreateRoot(const Template& tmpl) {
    std::string name = tmpl.name + "(Clone)";
    return tmpl.uiRoot ? CreateUIObject(std::move(name), nullptr) : GameObject::Create(std::move(name));
}

void World::Unstage(size_t base) {
    // Every staged object turns active first, so each Awake can find the others. Builds
    // started by those hooks stage above `end` and unstage their own range.
    const size_t end = staged_.size();
    for (size_t i = base; i < end; ++i) {
        GameObject* go = staged_[i];
        if (go->IsDestroyed()) continue;
        go->staging_ = false;
        UpdateActiveFlags(go);
    }
    for (size_t i = base; i < end; ++i) {
        GameObject* go = staged_[i];
        if (!go->IsDestroyed() && go->activeInHierarchy_) ReconcileTree(go);
    }
    staged_.resize(base);
}

void World::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed() || tearingDown_) return;
    pendingDestroy_.push_back({object, time_.time + (delaySeconds > 0 ? delaySeconds : 0)});
}

void World::DestroyImmediate(Object* object) {
    if (!object || object->IsDestroyed() || tearingDown_) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c, false);
    }
}

// First every OnDisable of the hierarchy, then every OnDestroy, then the objects are
// released. Whatever the hooks do, each component gets one OnDestroy, and every object
// that was in the hierarchy when it began (or joined it during the hooks) goes: one that
// re-parents itself away from a dying parent goes too. Objects of the hierarchy are marked
// dying first, so they stay inactive wherever a hook puts them, and destroying one of them
// again from a hook changes nothing.
void World::DestroyNow(GameObject* go) {
    if (go->IsDestroyed() || go->dying_) return;
    const size_t base = objectWalk_.size();
    // Appends the not-yet-dying children of every listed object from `from` on.
    auto close = [this](size_t from) {
        for (size_t i = from; i < objectWalk_.size(); ++i)
            for (Transform* child : objectWalk_[i]->transform_->children_) {
                GameObject* g = child->gameObject();
                if (g->dying_ || g->IsDestroyed()) continue;
                g->dying_ = true;
                objectWalk_.push_back(g);
            }
    };
    go->dying_ = true;
    objectWalk_.push_back(go);
    close(base);
    RefreshActivation(go);

    size_t notified = base;
    for (int round = 0; round < 64; ++round) {
        close(notified);
        if (notified == objectWalk_.size()) break;
        const size_t first = componentWalk_.size();
        for (size_t i = notified; i < objectWalk_.size(); ++i)
            for (const auto& c : objectWalk_[i]->components_) componentWalk_.push_back(c.get());
        notified = objectWalk_.size();
        for (size_t i = first; i < componentWalk_.size(); ++i) {
            Component* c = componentWalk_[i];
            if (c->IsDestroyed() || !c->awoken_ || c->destroyNotified_) continue;
            c->destroyNotified_ = true;
            if (c->hooks_->onDestroy) Guarded("OnDestroy", c->name(), [&] { c->hooks_->onDestroy(c); });
        }
        componentWalk_.resize(first);
    }

    // Release, children before parents. Nothing below runs hooks, but stopping a routine
    // runs the destructors of its locals, which may do anything: index, never hold a
    // reference into a list.
    const size_t end = objectWalk_.size();
    for (size_t i = base; i < end; ++i) objectWalk_[i]->retiring_ = true;
    for (size_t i = base; i < end; ++i) {
        GameObject* g = objectWalk_[i];
        Transform* parent = g->transform_->parent_;
        if (!parent) {
            std::erase(roots_, g);
        } else if (!parent->gameObject()->retiring_) {
            std::erase(parent->children_, g->transform_);
        }
        g->transform_->parent_ = nullptr;
        g->transform_->children_.clear();
    }
    for (size_t i = end; i-- > base;) {
        GameObject* g = objectWalk_[i];
        if (g->IsDestroyed()) continue;
        for (size_t k = 0; k < g->components_.size(); ++k) {
            Component* c = g->components_[k].get();
            if (c->IsDestroyed()) continue;
            UnregisterFrameHooks(c, true);
            c->subscriptions_.Clear();
            if (Behaviour* b = AsBehaviour(c)) {
                scheduler_.StopOwnedBy(b);
                delayedCalls_.Cancel(b, -1);
            }
            for (size_t j = 0; j < systems_.size(); ++j) systems_[j].system->OnComponentDestroyed(c);
            ObjectRegistry::Retire(*c);
        }
        for (size_t j = 0; j < systems_.size(); ++j) systems_[j].system->OnGameObjectDestroyed(g);
        ObjectRegistry::Retire(*g);
        // Hand the memory to the graveyard; it is reclaimed after the frame.
        const int32_t index = g->objectIndex_;
        graveyard_.push_back(std::move(objects_[static_cast<size_t>(index)]));
        if (index != static_cast<int32_t>(objects_.size()) - 1) {
            objects_[static_cast<size_t>(index)] = std::move(objects_.back());
            objects_[static_cast<size_t>(index)]->objectIndex_ = index;
        }
        objects_.pop_back();
    }
    objectWalk_.resize(base);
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
        if (c->hooks_->onDisable) Guarded("OnDisable", c->name(), [&] { c->hooks_->onDisable(c); });
    }
    if (c->IsDestroyed()) return;
    if (c->awoken_ && !c->destroyNotified_) {
        c->destroyNotified_ = true;
        if (c->hooks_->onDestroy) Guarded("OnDestroy", c->name(), [&] { c->hooks_->onDestroy(c); });
    }
    if (c->IsDestroyed()) return;
    UnregisterFrameHooks(c, true);
    c->subscriptions_.Clear();
    if (auto* b = AsBehaviour(c)) {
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
    // Destruction hooks may destroy more; those go in the same frame, however long the
    // chain. Past this many rounds something destroys and makes objects without end: the
    // rest waits for the next frame, so the game goes on.
    constexpr int kMaxRounds = 10000;
    for (int round = 0; !pendingDestroy_.empty(); ++round) {
        if (round == kMaxRounds) {
            Log::Warning("Destructions still pending after " + std::to_string(kMaxRounds) +
                         " rounds in one frame: the rest wait for the next frame");
            break;
        }
        destroyBatch_.clear();
        auto due = std::stable_partition(
            pendingDestroy_.begin(), pendingDestroy_.end(),
            [&](const PendingDestroy& p) { return p.object && p.time > time_.time + 1e-6; });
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
    // Over a snapshot, each checked before its call: a handler may change the hierarchy.
    const size_t base = componentWalk_.size();
    for (GameObject* root : roots_)
        if (root->activeInHierarchy_) CollectComponents(root);
    const size_t end = componentWalk_.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = componentWalk_[i];
        if (!c->IsDestroyed() && c->awoken_ && c->gameObject_->activeInHierarchy_) f(c);
    }
    componentWalk_.resize(base);
}

void World::SendApplicationQuit() {
    ForEachComponentWithHook([](Component* c) {
        if (c->hooks_->onApplicationQuit)
            Guarded("OnApplicationQuit", c->name(), [&] { c->hooks_->onApplicationQuit(c); });
    });
}
void World::SendApplicationPause(bool paused) {
    ForEachComponentWithHook([&](Component* c) {
        if (c->hooks_->onApplicationPause)
            Guarded("OnApplicationPause", c->name(), [&] { c->hooks_->onApplicationPause(c, paused); });
    });
}
void World::SendApplicationFocus(bool focused) {
    ForEachComponentWithHook([&](Component* c) {
        if (c->hooks_->onApplicationFocus)
            Guarded("OnApplicationFocus", c->name(), [&] { c->hooks_->onApplicationFocus(c, focused); });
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

    // A build that throws keeps what it made: the scene comes up as far as it got, and
    // the world goes on.
    const size_t base = staged_.size();
    ++buildDepth_;
    if (buildList_[buildIndex].build)
        Guarded("the scene build", activeScene_.name_, [&] { buildList_[buildIndex].build(); });
    --buildDepth_;
    if (buildDepth_ == 0) Unstage(base);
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

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
    return World::Current().Instantiate(tmpl, parent);
}
GameObject* Instantiate(const Template& tmpl, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return World::Current().Instantiate(tmpl, position, rotation, parent);
}
void Destroy(Object* object, float delaySeconds) { World::Current().Destroy(object, delaySeconds); }
void DestroyImmediate(Object* object) { World::Current().DestroyImmediate(object); }
void DontDestroyOnLoad(GameObject* object) { World::Current().KeepAcrossLoads(object); }

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (GameObject* go : World::Current().roots())
        if (go->sceneHandle_ == handle_) out.push_back(go);
}

void SceneManager::SetBuildList(std::vector<SceneDefinition> scenes) {
    World::Current().SetBuildList(std::move(scenes));
}
int SceneManager::sceneCountInBuildSettings() { return World::Current().sceneCount(); }
void SceneManager::LoadScene(int buildIndex) { World::Current().LoadScene(buildIndex); }
AsyncOperationHandle SceneManager::LoadSceneAsync(int buildIndex) {
    return World::Current().LoadSceneAsync(buildIndex);
}
Scene& SceneManager::GetActiveScene() { return World::Current().activeScene(); }

}  // namespace engine
