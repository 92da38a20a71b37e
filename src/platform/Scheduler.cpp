#include "platform/Scheduler.h"

#include <exception>
#include <new>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/HookGuard.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace engine {

// --- routine frames ----------------------------------------------------------------------
// Frames come from size-class free lists so that starting a routine in steady play does not
// touch the heap once the lists are warm. Sanitizer builds use the heap directly so that a
// frame used after its routine ended is caught.
namespace detail {
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif
#else
constexpr bool kPoolFrames = true;
#endif
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;  // frames up to 4 KiB are pooled

std::vector<void*>* FreeLists() {
    static std::vector<void*> lists[kClasses];
    return lists;
}
}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (!kPoolFrames || cls >= kClasses) return ::operator new(size);
    auto& list = FreeLists()[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls* kClassBytes);
}

void FreeRoutineFrame(void* frame, std::size_t size) {
    std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    if (!kPoolFrames || cls >= kClasses) {
        ::operator delete(frame);
        return;
    }
    FreeLists()[cls].push_back(frame);
}
}  // namespace detail

void Routine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
    if (coro::coroutine_handle<> parent = h.promise().parent)
        Scheduler::Current().ContinueCaller(h.promise().task,
                                            Routine::Handle::from_address(parent.address()));
}

// The routine ends; the rest of its frame chain is stopped when the step returns.
void Routine::promise_type::unhandled_exception() {
    LogCurrentException("a routine",
                        World::HasCurrent() ? Scheduler::Current().TaskName(task) : std::string());
}

bool RoutineHandle::IsRunning() const {
    return World::HasCurrent() && World::Current().scheduler().IsRunningHandle(*this);
}
void RoutineHandle::Stop() const {
    if (World::HasCurrent()) World::Current().scheduler().StopHandle(*this);
}

// --- scheduler ---------------------------------------------------------------------------
Scheduler::Scheduler() {
    tasks_.reserve(256);
    endOfFrame_.reserve(64);
    endOfFrameSwap_.reserve(64);
}

Scheduler::~Scheduler() { StopAll(); }

Scheduler& Scheduler::Current() { return World::Current().scheduler(); }

RoutineHandle Scheduler::Run(Routine routine, RoutineTie tie, GameObject* tiedTo) {
    return Current().Start(std::move(routine), nullptr, tie, tiedTo);
}
void Scheduler::Stop(const RoutineHandle& handle) { Current().StopHandle(handle); }
bool Scheduler::IsRunning(const RoutineHandle& handle) { return Current().IsRunningHandle(handle); }

RoutineHandle Scheduler::Start(Routine routine, Behaviour* owner, RoutineTie tie, GameObject* tiedTo) {
    if (!routine || closed_) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(tasks_.size());
        tasks_.emplace_back();
    }
    Task& t = tasks_[index];
    Routine::Handle h = routine.Release();
    h.promise().task = index;
    t.root = h;
    t.leaf = h;
    t.owned = owner != nullptr;
    if (owner) owner->ownedTasks_.push_back(index);
    t.owner = owner;
    t.tie = tiedTo ? tie : RoutineTie::None;
    t.tied = tiedTo;
    t.wait = Wait::None;
    t.condition = nullptr;
    t.inUse = true;
    t.running = false;
    t.stopRequested = false;
    ++running_;
    RoutineHandle handle{index, t.generation};
    Resume(index);  // the first step runs at once
    return handle;
}

bool Scheduler::IsRunningHandle(const RoutineHandle& handle) const {
    if (handle.generation == 0 || handle.index >= tasks_.size()) return false;
    const Task& t = tasks_[handle.index];
    return t.inUse && t.generation == handle.generation && !t.stopRequested;
}

void Scheduler::StopHandle(const RoutineHandle& handle) {
    if (IsRunningHandle(handle)) Kill(handle.index);
}

void Scheduler::StopOwnedBy(const Behaviour* owner) {
    // Backwards over the owner's own list: each Kill takes its task out of it (one running
    // right now stays until its step returns), and routines started by the destructors
    // of the killed ones' locals land after the walk.
    const std::vector<uint32_t>& owned = owner->ownedTasks_;
    for (size_t k = owned.size(); k-- > 0;)
        if (k < owned.size()) Kill(owned[k]);
}

void Scheduler::StopAll() {
    for (uint32_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i].inUse) Kill(i);
}

void Scheduler::Close() {
    closed_ = true;
    StopAll();
}

std::string Scheduler::TaskName(uint32_t task) const {
    if (task >= tasks_.size()) return {};
    const Task& t = tasks_[task];
    if (const Behaviour* owner = t.owner.Get()) return owner->name();
    if (const GameObject* go = t.tied.Get()) return go->name();
    return {};
}

// Destroys the frames without resuming them. A routine that is running right now (it
// stopped itself, or something it called stopped it) is destroyed once its step returns.
void Scheduler::Kill(uint32_t index) {
    Task& t = tasks_[index];
    if (!t.inUse) return;
    if (t.running) {
        t.stopRequested = true;
        return;
    }
    coro::coroutine_handle<> root = t.root;
    t.root = {};
    t.leaf = {};
    t.inUse = false;
    t.condition = nullptr;
    if (t.owned)
        if (Behaviour* owner = t.owner.Get()) std::erase(owner->ownedTasks_, index);
    t.owner.Reset();
    t.tied.Reset();
    if (++t.generation == 0) t.generation = 1;
    free_.push_back(index);
    --running_;
    if (root) root.destroy();  // may run destructors that start or stop other routines
}

bool Scheduler::StillWanted(const Task& t) const {
    if (t.owned) {
        Behaviour* owner = t.owner.Get();
        if (!owner || !owner->gameObject()->activeInHierarchy()) return false;
    }
    switch (t.tie) {
        case RoutineTie::None:
            return true;
        case RoutineTie::Destroyed:
            return static_cast<bool>(t.tied);
        case RoutineTie::DestroyedOrInactive: {
            GameObject* go = t.tied.Get();
            return go && go->activeInHierarchy();
        }
    }
    return true;
}

void Scheduler::Resume(uint32_t index) {
    tasks_[index].running = true;
    do {
        // The step may start routines, so the vector may move: index, never hold a Task&.
        tasks_[index].continueCaller = false;
        tasks_[index].wait = Wait::None;
        Routine::Handle leaf = tasks_[index].leaf;
        leaf.resume();
    } while (tasks_[index].continueCaller && !tasks_[index].stopRequested);
    Task& t = tasks_[index];
    t.running = false;
    t.continueCaller = false;
    if (t.stopRequested || t.root.done()) Kill(index);
}

void Scheduler::ContinueCaller(uint32_t task, Routine::Handle caller) {
    tasks_[task].leaf = caller;
    tasks_[task].continueCaller = true;
}

void Scheduler::CancelContinue(uint32_t task) { tasks_[task].continueCaller = false; }

void Scheduler::Park(uint32_t task, Wait wait, float seconds) {
    Task& t = tasks_[task];
    const TimeState& time = World::Current().time();
    t.wait = wait;
    t.wakeFrame = time.frameCount + 1;
    t.wakeTime = time.time + seconds;
    if (wait == Wait::EndOfFrame) endOfFrame_.push_back({task, t.generation});
}

void Scheduler::ParkOnCondition(uint32_t task, Wait wait, std::function<bool()> condition) {
    Task& t = tasks_[task];
    t.wait = wait;
    t.wakeFrame = World::Current().time().frameCount + 1;
    t.condition = std::move(condition);
}

void Scheduler::ParkOnHandle(uint32_t task, RoutineHandle other) {
    Task& t = tasks_[task];
    t.wait = Wait::Handle;
    t.wakeFrame = World::Current().time().frameCount;
    t.waitOn = other;
}

void Scheduler::SetLeaf(uint32_t task, Routine::Handle leaf) { tasks_[task].leaf = leaf; }

void Scheduler::ResumeFrameWaits(int64_t frame, double time) {
    const uint32_t count = static_cast<uint32_t>(tasks_.size());
    for (uint32_t i = 0; i < count; ++i) {
        Task& t = tasks_[i];
        if (!t.inUse || t.running || t.wait == Wait::EndOfFrame || t.wait == Wait::None) continue;
        if (!StillWanted(t)) {
            Kill(i);
            continue;
        }
        if (frame < t.wakeFrame) continue;
        bool ready = false;
        const uint32_t generation = t.generation;
        switch (t.wait) {
            case Wait::Frame:
                ready = true;
                break;
            // A little slack so that 30 frames of 1/60 s count as half a second.
            case Wait::Seconds:
                ready = time + 1e-6 >= t.wakeTime;
                break;
            case Wait::While:
            case Wait::Until: {
                if (!t.condition) {
                    ready = true;
                    break;
                }
                // Taken out of the task for the call: the condition may start routines
                // (moving the task list). It may also stop its own routine, directly or by
                // destroying or deactivating the owner: the task counts as running for the
                // call, so its frames (which the condition may reference) go only after it.
                std::function<bool()> condition = std::move(t.condition);
                const bool until = t.wait == Wait::Until;
                bool value = false;
                t.running = true;
                const bool returned =
                    Guarded("a routine's wait condition", TaskName(i), [&] { value = condition(); });
                tasks_[i].running = false;
                if (!returned || tasks_[i].stopRequested) {
                    // A condition that throws ends its routine, as a step that throws does.
                    Kill(i);
                    continue;
                }
                ready = until ? value : !value;
                if (!ready) tasks_[i].condition = std::move(condition);
                break;
            }
            case Wait::Handle:
                ready = !IsRunningHandle(t.waitOn);
                break;
            default:
                break;
        }
        if (!ready || !tasks_[i].inUse || tasks_[i].generation != generation) continue;
        tasks_[i].condition = nullptr;
        Resume(i);
    }
}

void Scheduler::ResumeEndOfFrame(int64_t) {
    // Routines that wait for the end of the frame again while this pass runs wait for the
    // next frame's end.
    endOfFrameSwap_.clear();
    endOfFrameSwap_.swap(endOfFrame_);
    for (const RoutineHandle& h : endOfFrameSwap_) {
        if (!IsRunningHandle(h)) continue;
        Task& t = tasks_[h.index];
        if (t.wait != Wait::EndOfFrame || t.running) continue;
        if (!StillWanted(t)) {
            Kill(h.index);
            continue;
        }
        Resume(h.index);
    }
    endOfFrameSwap_.clear();
}

}  // namespace engine
