#pragma once
// The per-frame scheduler that drives every routine. Routines owned by a behaviour stop
// when its object is deactivated or destroyed; scheduler routines run until they end, are
// stopped by handle, or lose the object they are tied to.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"

namespace engine {

class Scheduler {
public:
    // --- the game's entry points (on the current world) ----------------------------------
    static RoutineHandle Run(Routine routine, RoutineTie tie = RoutineTie::None,
                             GameObject* tiedTo = nullptr);
    static void Stop(const RoutineHandle& handle);
    static bool IsRunning(const RoutineHandle& handle);
    static Scheduler& Current();

    // --- driven by the world --------------------------------------------------------------
    Scheduler();
    ~Scheduler();
    RoutineHandle Start(Routine routine, Behaviour* owner, RoutineTie tie, GameObject* tiedTo);
    void StopHandle(const RoutineHandle& handle);
    void StopOwnedBy(const Behaviour* owner);
    void StopAll();
    // The world is going away: every routine stops and none starts from now on.
    void Close();
    // The object a routine belongs to (owner, else tied object), for the log.
    std::string TaskName(uint32_t task) const;
    void ResumeFrameWaits(int64_t frame, double time);  // frame and seconds waits, conditions
    void ResumeEndOfFrame(int64_t frame);
    bool IsRunningHandle(const RoutineHandle& handle) const;
    int RunningCount() const { return running_; }

    enum class Wait : uint8_t { None, Seconds, Frame, EndOfFrame, While, Until, Handle };

    // Awaiters park the task of the frame chain they belong to.
    void Park(uint32_t task, Wait wait, float seconds);
    void ParkOnCondition(uint32_t task, Wait wait, std::function<bool()> condition);
    void ParkOnHandle(uint32_t task, RoutineHandle other);
    void SetLeaf(uint32_t task, Routine::Handle leaf);
    // A nested routine ended: its caller resumes as soon as the current step returns.
    void ContinueCaller(uint32_t task, Routine::Handle caller);
    void CancelContinue(uint32_t task);

private:
    struct Task {
        coro::coroutine_handle<> root;
        Routine::Handle leaf;
        Ref<Behaviour> owner;
        Ref<GameObject> tied;
        RoutineTie tie = RoutineTie::None;
        bool owned = false;
        Wait wait = Wait::None;
        int64_t wakeFrame = 0;
        double wakeTime = 0;
        std::function<bool()> condition;
        RoutineHandle waitOn;
        uint32_t generation = 1;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
        bool continueCaller = false;
    };
    bool StillWanted(const Task& t) const;
    void Resume(uint32_t index);
    void Kill(uint32_t index);

    std::vector<Task> tasks_;
    std::vector<uint32_t> free_;
    std::vector<RoutineHandle> endOfFrame_;
    std::vector<RoutineHandle> endOfFrameSwap_;
    int running_ = 0;
    bool closed_ = false;
};

// --- awaiters ------------------------------------------------------------------------------
namespace detail {
struct ParkAwaiter {
    Scheduler::Wait wait;
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { Scheduler::Current().Park(h.promise().task, wait, seconds); }
    void await_resume() const noexcept {}
};
struct ConditionAwaiter {
    Scheduler::Wait wait;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        Scheduler::Current().ParkOnCondition(h.promise().task, wait, std::move(condition));
    }
    void await_resume() const noexcept {}
};
struct HandleAwaiter {
    RoutineHandle other;
    bool await_ready() const { return !other.IsRunning(); }
    void await_suspend(Routine::Handle h) { Scheduler::Current().ParkOnHandle(h.promise().task, other); }
    void await_resume() const noexcept {}
};
struct NestedAwaiter {
    Routine child;
    Routine::Handle childHandle;
    bool await_ready() const noexcept { return !childHandle; }
    bool await_suspend(Routine::Handle parent) {
        const uint32_t task = parent.promise().task;
        childHandle.promise().parent = parent;
        childHandle.promise().task = task;
        Scheduler& scheduler = Scheduler::Current();
        scheduler.SetLeaf(task, childHandle);
        childHandle.resume();  // the nested routine's first step runs at once
        if (!childHandle.done()) return true;
        // It ended within its first step: the caller goes on without suspending.
        scheduler.CancelContinue(task);
        scheduler.SetLeaf(task, parent);
        return false;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline auto Routine::promise_type::await_transform(WaitForSeconds w) {
    return detail::ParkAwaiter{Scheduler::Wait::Seconds, w.seconds};
}
inline auto Routine::promise_type::await_transform(NextFrame) {
    return detail::ParkAwaiter{Scheduler::Wait::Frame};
}
inline auto Routine::promise_type::await_transform(EndOfFrame) {
    return detail::ParkAwaiter{Scheduler::Wait::EndOfFrame};
}
template <class F>
auto Routine::promise_type::await_transform(WaitWhile<F>&& w) {
    return detail::ConditionAwaiter{Scheduler::Wait::While, std::function<bool()>(std::move(w.condition))};
}
template <class F>
auto Routine::promise_type::await_transform(WaitUntil<F>&& w) {
    return detail::ConditionAwaiter{Scheduler::Wait::Until, std::function<bool()>(std::move(w.condition))};
}
inline auto Routine::promise_type::await_transform(Routine&& nested) {
    Routine::Handle h = nested.handle_;
    return detail::NestedAwaiter{std::move(nested), h};
}
inline auto Routine::promise_type::await_transform(RoutineHandle running) {
    return detail::HandleAwaiter{running};
}

}  // namespace engine
