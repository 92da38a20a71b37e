#pragma once
// Per-class hook table. A component class gets a hook only if it declares the method
// (detected at AddComponent<T> time), so classes without per-frame work cost nothing per
// frame, and hooks need not be virtual.
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Collider;
struct Collision;
class GameObject;

// A slot of a per-frame hook list (Update, LateUpdate, FixedUpdate). A disabled component
// keeps its slot until the list is compacted after its pass, so one disabled and enabled
// again within a pass runs once, in its place.
struct HookSlot;
using HookSlots = std::vector<HookSlot>;
// Runs the hooks of slots [from, to), all of one class, in order; hooks may add slots to the
// list (past `to`) or disable those it has yet to reach.
using HookStretch = void (*)(HookSlots& slots, std::size_t from, std::size_t to, const char* hook);
struct HookSlot {
    Component* component;  // null once destroyed
    HookStretch run;       // the class's loop: one indirect call per stretch of its slots
    bool enabled;
};
// Logs the exception being handled as one thrown by that hook of the component.
void LogHookException(const char* hook, const Component* component);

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
    // The per-frame hooks over a stretch of slots: the hook is a direct call (inlined when
    // small), where a call through `update` would be indirect for every component, which
    // under wasm costs more than a small hook itself.
    HookStretch updateStretch = nullptr;
    HookStretch lateUpdateStretch = nullptr;
    HookStretch fixedUpdateStretch = nullptr;
};

namespace detail {
// Whether a class declares a member of the name, whatever its access: the name becomes
// ambiguous in a class that derives from both it and a fallback that declares it too.
// Name lookup comes before access checks, so a private hook counts.
#define ENGINE_NAME_PROBE(method)                                                 \
    struct method##Fallback {                                                     \
        void method();                                                            \
    };                                                                            \
    template <class T>                                                            \
    struct method##Probe : T, method##Fallback {};                                \
    template <class T>                                                            \
    constexpr bool Declares##method() {                                           \
        if constexpr (std::is_final_v<T>) {                                       \
            return false; /* cannot derive: such classes are checked by review */ \
        } else {                                                                  \
            return !requires { &method##Probe<T>::method; };                      \
        }                                                                         \
    }
ENGINE_NAME_PROBE(Awake)
ENGINE_NAME_PROBE(OnEnable)
ENGINE_NAME_PROBE(Start)
ENGINE_NAME_PROBE(Update)
ENGINE_NAME_PROBE(LateUpdate)
ENGINE_NAME_PROBE(FixedUpdate)
ENGINE_NAME_PROBE(OnDisable)
ENGINE_NAME_PROBE(OnDestroy)
ENGINE_NAME_PROBE(OnTriggerEnter)
ENGINE_NAME_PROBE(OnTriggerExit)
ENGINE_NAME_PROBE(OnCollisionEnter)
ENGINE_NAME_PROBE(OnCollisionExit)
ENGINE_NAME_PROBE(OnParticleCollision)
ENGINE_NAME_PROBE(OnPointerDown)
ENGINE_NAME_PROBE(OnPointerDrag)
ENGINE_NAME_PROBE(OnPointerUp)
ENGINE_NAME_PROBE(OnApplicationQuit)
ENGINE_NAME_PROBE(OnApplicationPause)
ENGINE_NAME_PROBE(OnApplicationFocus)
#undef ENGINE_NAME_PROBE
}  // namespace detail

// True when T declares a member named after a hook that the engine cannot call (private or
// protected, or with another signature): such a hook would silently never run, so
// AddComponent refuses the class at compile time.
template <class T>
constexpr bool HasHiddenHook();

template <class T>
constexpr HookTable MakeHookTable() {
    static_assert(
        !HasHiddenHook<T>(),
        "this component declares a hook (Awake, Update, OnDestroy, ...) that the engine cannot call: "
        "make it public, with the hook's signature (see Component.h)");
    HookTable h;
#define ENGINE_HOOK0(field, method)                \
    if constexpr (requires(T & t) { t.method(); }) \
        h.field = [](Component* c) { static_cast<T*>(c)->method(); };
#define ENGINE_STRETCH(field, method)                                                         \
    if constexpr (requires(T & t) { t.method(); })                                            \
        h.field = [](HookSlots& slots, std::size_t from, std::size_t to, const char* hook) {  \
            for (std::size_t i = from; i < to; ++i) {                                         \
                const HookSlot slot = slots[i]; /* slots may move as hooks add to the list */ \
                if (!slot.enabled) continue;                                                  \
                try {                                                                         \
                    static_cast<T*>(slot.component)->method();                                \
                } catch (...) {                                                               \
                    LogHookException(hook, slot.component);                                   \
                }                                                                             \
            }                                                                                 \
        };
#define ENGINE_HOOK1(field, method, Arg)                   \
    if constexpr (requires(T & t, Arg a) { t.method(a); }) \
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
    ENGINE_STRETCH(updateStretch, Update)
    ENGINE_STRETCH(lateUpdateStretch, LateUpdate)
    ENGINE_STRETCH(fixedUpdateStretch, FixedUpdate)
#undef ENGINE_STRETCH
#undef ENGINE_HOOK0
#undef ENGINE_HOOK1
    return h;
}

template <class T>
constexpr bool HasHiddenHook() {
#define ENGINE_HIDDEN0(method) (detail::Declares##method<T>() && !requires(T & t) { t.method(); })
#define ENGINE_HIDDEN1(method, Arg) \
    (detail::Declares##method<T>() && !requires(T & t, Arg a) { t.method(a); })
    return ENGINE_HIDDEN0(Awake) || ENGINE_HIDDEN0(OnEnable) || ENGINE_HIDDEN0(Start) ||
           ENGINE_HIDDEN0(Update) || ENGINE_HIDDEN0(LateUpdate) || ENGINE_HIDDEN0(FixedUpdate) ||
           ENGINE_HIDDEN0(OnDisable) || ENGINE_HIDDEN0(OnDestroy) ||
           ENGINE_HIDDEN1(OnTriggerEnter, Collider*) || ENGINE_HIDDEN1(OnTriggerExit, Collider*) ||
           ENGINE_HIDDEN1(OnCollisionEnter, const Collision&) ||
           ENGINE_HIDDEN1(OnCollisionExit, const Collision&) ||
           ENGINE_HIDDEN1(OnParticleCollision, GameObject*) || ENGINE_HIDDEN0(OnPointerDown) ||
           ENGINE_HIDDEN0(OnPointerDrag) || ENGINE_HIDDEN0(OnPointerUp) ||
           ENGINE_HIDDEN0(OnApplicationQuit) || ENGINE_HIDDEN1(OnApplicationPause, bool) ||
           ENGINE_HIDDEN1(OnApplicationFocus, bool);
#undef ENGINE_HIDDEN0
#undef ENGINE_HIDDEN1
}

template <class T>
inline constexpr HookTable kHookTable = MakeHookTable<T>();

}  // namespace engine
