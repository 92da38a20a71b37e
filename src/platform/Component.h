#pragma once
// Components live on game objects. Hooks (Awake, OnEnable, Start, Update, LateUpdate,
// FixedUpdate, OnDisable, OnDestroy, OnTriggerEnter(Collider*), OnTriggerExit(Collider*),
// OnCollisionEnter(const Collision&), OnCollisionExit(const Collision&),
// OnParticleCollision(GameObject*), OnPointerDown/Drag/Up, OnApplicationQuit,
// OnApplicationPause(bool), OnApplicationFocus(bool)) are plain public methods of the
// component class; the engine finds them when the component is added.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/Hooks.h"
#include "platform/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct RoutineHandle;
class Routine;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Subscriptions owned by this component end when it is destroyed.
    void Own(Subscription subscription) { subscriptions_.Add(std::move(subscription)); }
    SubscriptionBag& subscriptions() { return subscriptions_; }

    // False only for Behaviours that are disabled; plain components are always enabled.
    virtual bool IsEnabledFlag() const { return true; }

    // The hooks this component's class declares, for systems that deliver notices
    // (triggers, collisions, pointer): hooks().onTriggerEnter is null when absent.
    const HookTable& hooks() const { return *hooks_; }
    bool awoken() const { return awoken_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    friend class Collider;
    friend class Rigidbody;
    friend class DrawnBehaviour;
    GameObject* gameObject_ = nullptr;
    // The object's own, kept here too: read through the object it cost a soldier of a crowd
    // one more cache line a frame.
    Transform* transform_ = nullptr;
    const HookTable* hooks_ = nullptr;
    SubscriptionBag subscriptions_;
    bool isBehaviour_ = false;  // set by Behaviour: the world asks per component, without a cast
    // Set by those classes the same way: physics and the snapshot ask of every component
    // destroyed, and a cast that misses walks the class tree comparing type names.
    bool isCollider_ = false;
    bool isRigidbody_ = false;
    bool isDrawn_ = false;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyNotified_ = false;  // OnDestroy delivered (it goes once, whatever hooks do)
    int32_t updateIndex_ = -1;
    int32_t lateUpdateIndex_ = -1;
    int32_t fixedUpdateIndex_ = -1;
};

// A component that can be enabled and disabled, owns routines and delayed calls.
class Behaviour : public Component {
public:
    Behaviour() { isBehaviour_ = true; }
    // The component as a Behaviour, or null: dynamic_cast's answer, without the search.
    static Behaviour* From(Component* c) {
        return c && c->isBehaviour_ ? static_cast<Behaviour*>(c) : nullptr;
    }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsEnabledFlag() const override { return enabled_; }

    // Routines owned by this behaviour stop when its object is deactivated or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Delayed calls by name. The names are texts of the game: register each method that
    // can be invoked, then Invoke("Name", delay). A pending call of the same name is
    // not replaced; callers cancel first where the game says so.
    void RegisterInvokable(std::string name, std::function<void()> method);
    void Invoke(std::string_view name, float delaySeconds);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

private:
    friend class World;
    friend class DelayedCalls;
    friend class Scheduler;
    bool enabled_ = true;
    // The scheduler's tasks of the routines it owns, so stopping them visits only those.
    std::vector<uint32_t> ownedTasks_;
    std::vector<std::pair<std::string, std::function<void()>>> invokables_;
};

}  // namespace engine
