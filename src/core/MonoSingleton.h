#pragma once
// The base of every manager: one registered instance per manager type, reached through
// MonoSingleton<T>::instance() from anywhere. Callers ask each time and never keep it.
//
//     class MenuManager : public MonoSingleton<MenuManager> {
//     public:
//         static constexpr const char* kTypeName = "MenuManager";
//         void Init() override { persistOnSceneLoad = false; }
//         void OnDestroy() { ... }  // its own destruction step: the shared one is not run
//     };
//
// The shared creation step is the base's Awake and the shared destruction step its
// OnDestroy. A manager that declares its own Awake (or OnDestroy) hides the base's, so the
// engine calls only the manager's and the shared step never runs for it: that is how a
// manager opts out, and its own step must not call the shared one.
//
// All state is static and separate for each T; it outlives scene loads on purpose, so the
// manager of a reloaded scene inherits persistOnSceneLoad and _isInitialized.
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/World.h"

// Every manager type's statics, reset together. A world torn down runs no hooks, so a host
// that starts a fresh game in the same process (the simulator's next seed) resets them first
// and starts from what a fresh process has.
class MonoSingletonStatics {
public:
    static void ResetAll() {
        for (void (*reset)() : Resets()) reset();
    }
    static bool Add(void (*reset)()) {
        Resets().push_back(reset);
        return true;
    }

private:
    static std::vector<void (*)()>& Resets() {
        static std::vector<void (*)()> resets;
        return resets;
    }
};

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    // The registered T, found among the active objects of the loaded scenes when nothing
    // is registered yet; null (with a warning) when there is none.
    static T* instance() {
        T* found = instanceIfAny();
        if (!found) engine::Log::Warning(std::string("No instance of ") + TypeName() + " found");
        return found;
    }
    // The same lookup without the warning, for a question that has an answer when there is
    // no such manager (a scene or a test without one).
    static T* instanceIfAny() {
        (void)registeredForReset_;
        if (T* registered = m_Instance.Get()) return registered;
        m_Instance = engine::FindObjectOfType<T>();
        T* found = m_Instance.Get();
        if (!found) return nullptr;
        if (!_isInitialized) {
            _isInitialized = true;
            found->Init();
        }
        return found;
    }

    static bool isTemporaryInstance() { return isTemporaryInstance_; }

    // Whether the shared creation step keeps this manager's object alive across scene
    // loads; each manager decides in its Init.
    static inline bool persistOnSceneLoad = true;

    // The manager's one-time initialisation, called only by this base.
    virtual void Init() {}

    // --- hooks: the shared creation and destruction steps --------------------------------
    void Awake() {
        (void)registeredForReset_;
        T* self = static_cast<T*>(this);
        T* registered = m_Instance.Get();
        if (!registered) {
            m_Instance = self;
        } else if (registered != self) {
            // A second copy: only the component goes, its object stays. Nothing may touch
            // this component after the call.
            engine::DestroyImmediate(this);
            return;
        }
        if (_isInitialized) return;
        _isInitialized = true;
        m_Instance->Init();
        // Read after Init, which decides. The engine ignores this for a nested object.
        if (persistOnSceneLoad) engine::DontDestroyOnLoad(gameObject());
    }

    void OnDestroy() {
        // Whichever T is going, even a duplicate: the next lookup finds the survivor again.
        m_Instance.Reset();
        isTemporaryInstance_ = false;
        _isInitialized = false;
    }

    // Tests run many worlds in one process; each starts from the statics a fresh process has.
    static void ResetStaticsForTests() {
        m_Instance.Reset();
        isTemporaryInstance_ = false;
        persistOnSceneLoad = true;
        _isInitialized = false;
    }

protected:
    MonoSingleton() = default;

private:
    static const char* TypeName() {
        static_assert(
            requires { T::kTypeName; }, "a manager names itself with static constexpr kTypeName");
        return T::kTypeName;
    }

    static inline engine::Ref<T> m_Instance;
    static inline bool isTemporaryInstance_ = false;
    static inline bool _isInitialized = false;
    static inline const bool registeredForReset_ = MonoSingletonStatics::Add(&ResetStaticsForTests);
};
