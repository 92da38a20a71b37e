#pragma once
// Timed routines as C++20 coroutines, written top to bottom like the behaviour they
// implement:
//
//     Routine Blink() {
//         co_await WaitForSeconds{1};
//         light->SetActive(false);
//         co_await NextFrame{};
//     }
//
// A routine runs its first step at once when it is started. It can await WaitForSeconds,
// NextFrame, EndOfFrame, WaitWhile, WaitUntil, another Routine (run nested: its first step
// runs at once and the caller resumes the moment it ends) or a RoutineHandle of a running
// routine. Stopping a routine destroys its frames without resuming them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/Coroutine.h"

namespace engine {

class Scheduler;
class Object;
class GameObject;
class Behaviour;

// Names a started routine. Stale handles are harmless: they read as not running.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no routine
    bool IsRunning() const;
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }
};

struct WaitForSeconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
// The condition is kept as written, not as a std::function: g++ 12 destroys a temporary
// built inside a co_await expression twice when the routine suspends there (once when the
// frame goes, once as a stale bitwise copy). A std::function made there from a capture too
// big for its own buffer was freed twice. The callable goes into a std::function only
// inside await_transform, where temporaries behave; a lambda that captures pointers,
// references and plain values is safe to write in place.
template <class F>
struct WaitWhile {
    explicit WaitWhile(F f) : condition(std::move(f)) {}
    F condition;
};
template <class F>
struct WaitUntil {
    explicit WaitUntil(F f) : condition(std::move(f)) {}
    F condition;
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;
template <class F>
WaitUntil(F) -> WaitUntil<F>;

namespace detail {
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size);
}  // namespace detail

class Routine {
public:
    struct promise_type {
        uint32_t task = 0;                // scheduler slot driving this frame chain
        coro::coroutine_handle<> parent;  // the routine awaiting this one, if nested

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // No awaiter hands control over by returning a handle: Debian's emscripten cannot
        // build that without the wasm tail-call feature. The scheduler resumes the caller
        // of a finished nested routine itself (a trampoline).
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) { detail::FreeRoutineFrame(p, size); }

        auto await_transform(WaitForSeconds w);
        auto await_transform(NextFrame w);
        auto await_transform(EndOfFrame w);
        template <class F>
        auto await_transform(WaitWhile<F>&& w);
        template <class F>
        auto await_transform(WaitUntil<F>&& w);
        auto await_transform(Routine&& nested);
        auto await_transform(RoutineHandle running);
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    friend class Scheduler;
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle Release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

// What ends a scheduler routine early besides its handle.
enum class RoutineTie {
    None,                 // only its handle stops it
    Destroyed,            // stops when the tied object is destroyed
    DestroyedOrInactive,  // ... or deactivated
};

}  // namespace engine

#include "platform/Scheduler.h"
