#pragma once
// Per-class hook table. A component class gets a hook only if it declares the method
// (detected at AddComponent<T> time), so classes without per-frame work cost nothing per
// frame, and hooks need not be virtual.
#include <concepts>

namespace engine {

class Component;
class Collider;
struct Collision;
class GameObject;

struct HookTable {
    void (*awake)(Component*) = nullptr;
    void (*onEnable)(Component*) = nullptr;
    void (*start)(Component*) = nullptr;
    void (*update)(Component*) = nullptr;
    void (*lateUpdate)(Component*) = nullptr;
    void (*fixedUpdate)(Component*) = nullptr;
    void (*onDisable)(Component*) = nullptr;
    void (*onDestroy)(Component*) = nullptr;
    void (*onTriggerEnter)(Component*, Collider*) = nullptr;
    void (*onTriggerExit)(Component*, Collider*) = nullptr;
    void (*onCollisionEnter)(Component*, const Collision&) = nullptr;
    void (*onCollisionExit)(Component*, const Collision&) = nullptr;
    void (*onParticleCollision)(Component*, GameObject*) = nullptr;
    void (*onPointerDown)(Component*) = nullptr;
    void (*onPointerDrag)(Component*) = nullptr;
    void (*onPointerUp)(Component*) = nullptr;
    void (*onApplicationQuit)(Component*) = nullptr;
    void (*onApplicationPause)(Component*, bool) = nullptr;
    void (*onApplicationFocus)(Component*, bool) = nullptr;
};

template <class T>
constexpr HookTable MakeHookTable() {
    HookTable h;
#define ENGINE_HOOK0(field, method) \
    if constexpr (requires(T& t) { t.method(); }) h.field = [](Component* c) { static_cast<T*>(c)->method(); };
#define ENGINE_HOOK1(field, method, Arg)                                   \
    if constexpr (requires(T& t, Arg a) { t.method(a); })                  \
        h.field = [](Component* c, Arg a) { static_cast<T*>(c)->method(a); };
    ENGINE_HOOK0(awake, Awake)
    ENGINE_HOOK0(onEnable, OnEnable)
    ENGINE_HOOK0(start, Start)
    ENGINE_HOOK0(update, Update)
    ENGINE_HOOK0(lateUpdate, LateUpdate)
    ENGINE_HOOK0(fixedUpdate, FixedUpdate)
    ENGINE_HOOK0(onDisable, OnDisable)
    ENGINE_HOOK0(onDestroy, OnDestroy)
    ENGINE_HOOK1(onTriggerEnter, OnTriggerEnter, Collider*)
    ENGINE_HOOK1(onTriggerExit, OnTriggerExit, Collider*)
    ENGINE_HOOK1(onCollisionEnter, OnCollisionEnter, const Collision&)
    ENGINE_HOOK1(onCollisionExit, OnCollisionExit, const Collision&)
    ENGINE_HOOK1(onParticleCollision, OnParticleCollision, GameObject*)
    ENGINE_HOOK0(onPointerDown, OnPointerDown)
    ENGINE_HOOK0(onPointerDrag, OnPointerDrag)
    ENGINE_HOOK0(onPointerUp, OnPointerUp)
    ENGINE_HOOK0(onApplicationQuit, OnApplicationQuit)
    ENGINE_HOOK1(onApplicationPause, OnApplicationPause, bool)
    ENGINE_HOOK1(onApplicationFocus, OnApplicationFocus, bool)
#undef ENGINE_HOOK0
#undef ENGINE_HOOK1
    return h;
}

template <class T>
inline constexpr HookTable kHookTable = MakeHookTable<T>();

}  // namespace engine
