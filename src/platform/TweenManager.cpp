/*
 * Runs tweens and sequences for a world: tweens are pooled records, named by handles that carry an
 * index and a generation. Once a frame OnAfterUpdate advances the top-level records through
 * Advance, Goto and Apply, then Compact returns the dead ones to the pool. A sequence is a record
 * too, whose steps own other records; Goto passes it to GotoSequence and Walk, which call Goto
 * again for the children with their local time. Ending only clears alive, so references held
 * further up the call stack stay on the same record until Compact. Callbacks are game code that
 * may start or kill tweens in mid-step, which is why steps report a Status and the busy,
 * completing and completeRequested flags exist.
 */
#include "platform/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/CanvasGroup.h"
#include "platform/HookGuard.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PortableMaths.h"
#include "platform/Slider.h"
#include "platform/Transform.h"

namespace engine {
namespace {

// Process-wide, so a handle kept from one world never names a record of another.
uint32_t g_nextGeneration = 1;
uint32_t NextGeneration() {
    const uint32_t generation = g_nextGeneration++;
    // Zero is skipped when the counter wraps, because a handle with generation 0 names no tween:
    // after 4294967295 is handed out, the next one is 1.
    if (g_nextGeneration == 0) g_nextGeneration = 1;
    return generation;
}

// Exact at both ends, so a finished tween sits exactly on its target.
template <class V>
V Blend(const V& a, const V& b, float e) {
    if (e == 1.f) return b;
    if (e == 0.f) return a;
    return a + (b - a) * e;
}

// Not clamped, so out-back can overshoot a rotation too.
Quaternion Turn(const Quaternion& a, const Quaternion& b, float e) {
    if (e == 1.f) return b;
    if (e == 0.f) return a;
    return glm::normalize(portable::Slerp(a, b, e));
}

// The punch path: the start, then `swings` extremes on alternating sides, each smaller
// (linearly), the ones on the far side scaled by elasticity, then the start again; equal
// time per segment. Returns the multiple of the punch vector at eased progress e.
float PunchFactor(int swings, float elasticity, float e) {
    // Written as a negated test so that a NaN also returns here, before the cast to int below.
    // Easing that overshoots past 0 or 1 gives no punch.
    if (!(e > 0.f) || e >= 1.f) return 0.f;
    // Extreme 0 and those past the last swing are the start scale. With 4 swings and elasticity
    // 0.5, extremes 1 to 4 are 1, -0.375, 0.5 and -0.125. With no swings every k returns 0 before
    // the division.
    auto extreme = [&](int k) -> float {
        if (k <= 0 || k > swings) return 0.f;
        const int j = k - 1;
        const float amplitude = static_cast<float>(swings - j) / static_cast<float>(swings);
        return j % 2 == 0 ? amplitude : -amplitude * elasticity;
    };
    // The path has swings + 1 segments. With the 4 swings above and e = 0.5, x is 2.5: halfway
    // from extreme 2 (-0.375) to extreme 3 (0.5), which gives 0.0625.
    const float x = e * static_cast<float>(swings + 1);
    const int segment = static_cast<int>(x);
    const float frac = x - static_cast<float>(segment);
    const float a = extreme(segment);
    return a + (extreme(segment + 1) - a) * frac;
}

std::string Seconds(float value) { return std::to_string(value); }

}  // namespace

// Makes the first chunk of records and 16 empty step lists with room for 16 steps, so the first
// tweens and sequences need no allocation for them.
TweenManager::TweenManager() {
    AddChunk();
    stepPool_.reserve(64);
    for (int i = 0; i < 16; ++i) {
        stepPool_.emplace_back();
        stepPool_.back().reserve(16);
    }
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() { return World::Current().System<TweenManager>(); }

// Unlike Current, this may be called while no world is current, and then returns null.
TweenManager* TweenManager::Find() {
    return World::HasCurrent() ? World::Current().FindSystem<TweenManager>() : nullptr;
}

// --- pool ----------------------------------------------------------------------------------

void TweenManager::AddChunk() {
    // Records sit in separately allocated arrays, so a new chunk moves none of them. Code that
    // holds a Record& across a callback depends on this, since the callback may start tweens.
    const uint32_t base = count_;
    chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
    count_ += kChunkSize;
    // Both lists get room for all the records there are, so pushing an index allocates nothing
    // until the next chunk is added.
    free_.reserve(count_);
    active_.reserve(count_);
    // Pushed from the highest index down, because Create takes from the back: the lowest index of
    // the chunk is used first.
    for (uint32_t i = kChunkSize; i-- > 0;) {
        At(base + i).index = base + i;
        free_.push_back(base + i);
    }
}

// Grows by whole chunks, so there may be more records than asked for. The cast keeps the
// comparison signed: a negative request adds nothing instead of turning into a huge unsigned
// number.
void TweenManager::Reserve(int records) {
    while (static_cast<int64_t>(count_) < records) AddChunk();
}

// Takes a free record and sets its plain fields anew, as it may have served another tween; the
// callbacks and steps were already emptied by Release. A bad duration becomes 0 instead of
// failing, so the caller gets a usable record and handle either way.
TweenManager::Record& TweenManager::Create(Kind kind, Object* target, float duration, Tween& handle) {
    if (!std::isfinite(duration) || duration < 0) {
        Log::Warning("A tween's duration must be 0 seconds or more, not " + Seconds(duration) +
                     ": it ends at once");
        duration = 0;
    }
    if (free_.empty()) AddChunk();
    const uint32_t index = free_.back();
    free_.pop_back();
    Record& r = At(index);
    // A new generation for each use of the record makes handles from its earlier use stale:
    // Resolve no longer matches them.
    r.generation = NextGeneration();
    r.parent = kNone;
    r.allocated = true;
    r.alive = true;
    r.nested = r.busy = r.completeRequested = r.completing = false;
    r.started = r.stepped = r.completeFired = r.unscaled = false;
    // Kept apart from the reference itself, so that a tween given no target can be told from one
    // whose target has since been destroyed. TargetsAlive ends only the latter.
    r.hasTarget = target != nullptr;
    r.target = target;
    r.hasLink = false;
    r.link.Reset();
    r.kind = kind;
    // A sequence's ease bends the time of all its steps, so the default ease is left to the tweens
    // inside it.
    r.ease = kind == Kind::Sequence ? Ease::Linear : defaultEase_;
    r.loopType = LoopType::Restart;
    r.axis = 0;
    r.loops = 1;
    r.vibrato = 10;
    r.elasticity = 1;
    r.delay = 0;
    r.duration = duration;
    // OnAfterUpdate skips a record during the frame that created it, so its first step doesn't
    // include time from before it existed.
    r.createdFrame = World::Current().time().frameCount;
    r.time = 0;
    r.from = r.to = Vector3(0.f);
    r.qfrom = r.qto = Quaternion(1.f, 0.f, 0.f, 0.f);
    r.length = 0;
    r.loopIndex = 0;
    // The playhead starts before 0, since Walk fires a callback only when from < start: one placed
    // at 0 would be missed if the playhead began there.
    r.position = -1;
    active_.push_back(index);
    handle = Tween(index, r.generation);
    return r;
}

Sequence TweenManager::CreateSequence() {
    Tween handle;
    Record& r = Create(Kind::Sequence, nullptr, 0, handle);
    // Takes a recycled step list with its capacity. When the pool is empty, the record's own list
    // grows as steps are added.
    if (r.steps.capacity() == 0 && !stepPool_.empty()) {
        r.steps.swap(stepPool_.back());
        stepPool_.pop_back();
    }
    return Sequence(handle.index_, handle.generation_);
}

void TweenManager::Release(uint32_t index) {
    Record& r = At(index);
    // A record already released is left alone; otherwise its index would enter the free list twice
    // and two tweens would share one record.
    if (!r.allocated) return;
    r.allocated = false;
    r.alive = false;
    r.nested = false;
    // A sequence owns the tweens in its steps, so they are freed with it, down through nested
    // sequences.
    for (const Step& step : r.steps)
        if (step.type == Step::Type::Append || step.type == Step::Type::Join) Release(step.record);
    // clear() destroys the steps and the callbacks in them but keeps the capacity, which goes back
    // to the pool for the next sequence.
    if (r.steps.capacity() > 0) {
        r.steps.clear();
        stepPool_.push_back(std::move(r.steps));
        r.steps = {};
    }
    // Dropped here rather than at the next Create, so that whatever the functions captured isn't
    // held by an idle record.
    r.getter = nullptr;
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.target.Reset();
    r.link.Reset();
    free_.push_back(index);
}

// Closes the gaps in place and keeps the order of the remaining tweens. It must not run while a
// loop is indexing active_, so OnAfterUpdate calls it after its loop.
void TweenManager::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t index = active_[i];
        Record& r = At(index);
        if (!r.allocated || r.nested) continue;  // freed with its sequence, or owned by one now
        if (!r.alive) {
            Release(index);
            continue;
        }
        active_[out++] = index;
    }
    active_.resize(out);
}

TweenManager::Record* TweenManager::Resolve(const Tween& handle) {
    // The index is checked before the record is read. A match says only that the record is still
    // this tween's: it may have ended and be waiting for Compact, which IsActive tells.
    if (handle.generation_ == 0 || handle.index_ >= count_) return nullptr;
    Record& r = At(handle.index_);
    return r.allocated && r.generation == handle.generation_ ? &r : nullptr;
}

TweenManager::Record* TweenManager::Live(const Tween& handle) {
    Record* r = Resolve(handle);
    return r && IsActive(handle) ? r : nullptr;
}

bool TweenManager::IsActive(const Tween& handle) {
    // Walks from the tween up to its outermost sequence. A tween that has played out inside a
    // sequence keeps its alive flag, so it reads active until that sequence ends.
    for (Record* r = Resolve(handle); r; r = &At(r->parent)) {
        if (!r->alive) return false;
        if (r->parent == kNone) return true;
    }
    return false;
}

bool TweenManager::RootStarted(const Record& r) const {
    const Record* root = &r;
    while (root->parent != kNone) root = &At(root->parent);
    // Reads stepped, not started: stepped is set by the first Advance even while the delay is
    // still running, so a sequence is closed to changes from its first frame.
    return root->stepped;
}

// --- the frame -----------------------------------------------------------------------------

void TweenManager::OnAfterUpdate() {
    const TimeState& time = World::Current().time();
    const int64_t frame = time.frameCount;
    // Indexed: callbacks may start tweens, which are appended (and wait for the next frame).
    for (size_t i = 0; i < active_.size(); ++i) {
        // active_ is indexed anew on each pass because a callback that starts a tween may
        // reallocate it. The record reference itself survives that.
        Record& r = At(active_[i]);
        if (!r.alive || r.nested || r.createdFrame == frame) continue;
        Advance(r, r.unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
    Compact();
}

void TweenManager::Advance(Record& r, double dt) {
    r.stepped = true;
    r.time += dt;
    // While busy is set, a completing kill from a callback only leaves a request, which Finish
    // carries out. Completing at once would enter Goto again on a record that is in the middle of
    // a step.
    r.busy = true;
    const Status status = Goto(r, r, r.time, true);
    r.busy = false;
    Finish(r, status);
}

void TweenManager::Finish(Record& r, Status status) {
    if (!r.alive) return;  // killed by one of its own callbacks
    // Looked at before the status, because the step may have been cut short by this very request,
    // and its status then doesn't say that the tween is done.
    if (r.completeRequested) {
        Complete(r);
        return;
    }
    if (status == Status::Aborted) {
        r.alive = false;  // its target is gone: end without a word
        return;
    }
    if (status != Status::Ended) return;
    // Marked dead and emptied before the call, so the callback sees its own tween as inactive and
    // a kill from it does nothing. The function runs from a local, so it can't run a second time.
    r.alive = false;
    const std::function<void()> callback = std::move(r.onComplete);
    r.onComplete = nullptr;
    if (callback) CallSafely(callback, "OnComplete");
}

void TweenManager::Complete(Record& r) {
    r.completeRequested = false;
    if (!TargetsAlive(r)) {
        r.alive = false;
        return;
    }
    if (r.loops < 0) {
        // Endless: it ends with the loop under way.
        int64_t loop = 0;
        if (r.started && r.kind == Kind::Sequence) {
            loop = r.loopIndex;
        } else if (r.started && r.duration > 0) {
            // With a delay of 1, a duration of 2 and a time of 6, the loop is floor(5 / 2) = 2.
            // loops becomes 3 and the end lies at 1 + 2 * 3 = 7.
            loop = static_cast<int64_t>(std::floor((r.time - r.delay) / r.duration));
        }
        r.loops = static_cast<int>(std::min<int64_t>(loop + 1, std::numeric_limits<int>::max()));
    }
    r.stepped = true;
    // The loop count is finite by now, so the full length is too. Goto then takes the normal path
    // to the end, and a sequence still runs the callbacks it passes.
    r.time = FullLength(r);
    r.busy = true;
    r.completing = true;
    const Status status = Goto(r, r, r.time, true);
    r.completing = false;
    r.busy = false;
    r.completeRequested = false;
    // Subtracting the delay again may round to just short of the end and give Running; the tween
    // counts as ended all the same.
    Finish(r, status == Status::Running ? Status::Ended : status);
}

// Has three ways to complete: at once when idle, after the current step when busy, and not again
// when already completing. A plain kill only clears alive, and the value stays where it is.
void TweenManager::KillRecord(Record& r, bool complete) {
    if (!r.alive) return;
    if (!complete) {
        r.alive = false;
    } else if (r.completing) {
        return;  // already on its way to the end
    } else if (r.busy) {
        r.completeRequested = true;  // done when its step returns
    } else {
        Complete(r);
    }
}

// t is the record's own time, its delay included.
TweenManager::Status TweenManager::Goto(Record& root, Record& r, double t, bool callbacks) {
    if (!TargetsAlive(r)) return Status::Aborted;
    // Time can fall back before the delay when a parent plays backwards: a started record then
    // shows its start value. One that never started has changed nothing and is left alone.
    if (t < r.delay) return r.started ? Rewind(root, r) : Status::Running;
    // Started on first passing the delay, not at creation, so the start value is the one in force
    // when the wait ends. Later loops and rewinds keep that value.
    if (!r.started) {
        if (!Startup(r)) return Status::Aborted;
        r.started = true;
    }
    const double p = t - r.delay;
    if (r.kind == Kind::Sequence) return GotoSequence(root, r, p, callbacks);

    const double d = r.duration;
    float progress;
    bool ended = false;
    // No duration means straight to the end, whatever the loop count; this also keeps the
    // divisions below from dividing by zero.
    if (d <= 0) {
        progress = 1;
        ended = true;
    } else if (r.loops > 0 && p >= d * r.loops) {
        ended = true;
        // A yoyo with an even count finishes on a backward loop, so 2 loops end at the start value
        // and 3 at the target.
        progress = r.loopType == LoopType::Yoyo && r.loops % 2 == 0 ? 0.f : 1.f;
    } else {
        // With d = 2 and p = 2.5, loop is 1 and f is 0.25. Restart shows progress 0.25; Yoyo plays
        // loop 1 backwards and shows 0.75.
        const double loop = std::floor(p / d);
        const double f = (p - loop * d) / d;
        const bool backwards = r.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0;
        progress = static_cast<float>(backwards ? 1.0 - f : f);
    }
    if (!Apply(r, progress)) return Status::Aborted;
    // Applying a value may run game code, such as a setter, that kills the root, so this is asked
    // before the step goes on.
    if (Interrupted(root)) return Status::Interrupted;
    return ended ? Status::Ended : Status::Running;
}

TweenManager::Status TweenManager::GotoSequence(Record& root, Record& s, double p, bool callbacks) {
    const double length = s.length;
    int64_t loop = 0;
    double f = 1;
    bool ended = false;
    // A sequence without length ends on its first step, whatever its loops. The walk from -1 to 0
    // still runs its callbacks and its steps of no duration.
    if (length <= 0) {
        ended = true;
    } else if (s.loops > 0 && p >= length * s.loops) {
        loop = s.loops - 1;
        ended = true;
    } else {
        const double whole = std::floor(p / length);
        loop = static_cast<int64_t>(whole);
        f = std::clamp((p - whole * length) / length, 0.0, 1.0);
    }
    const bool backwards = s.loopType == LoopType::Yoyo && (loop & 1);
    const double along = backwards ? 1.0 - f : f;
    // The ease is applied to the playhead, not to the children's values. Linear skips Evaluate and
    // so stays in double precision.
    double target =
        s.ease == Ease::Linear ? along * length : length * Evaluate(s.ease, static_cast<float>(along));
    // An ease that overshoots can't carry the playhead off the timeline.
    target = std::clamp(target, 0.0, length);

    if (loop < s.loopIndex) {
        // Sent back across its loops (by a parent playing backwards): replay from the start
        // without callbacks, which belong to the way forward.
        const Status status = RewindChildren(root, s);
        if (status != Status::Running) return status;
        s.loopIndex = 0;
        s.position = -1;
        callbacks = false;
    }
    // Loops finished within one step are walked to their ends one by one, so no callback is lost.
    // With length 1 and Restart, going from 0.8 to 2.3 walks 0.8 to 1, rewinds, walks -1 to 1,
    // rewinds, and leaves -1 to 0.3 for the walk below.
    while (s.loopIndex < loop) {
        const bool loopBackwards = s.loopType == LoopType::Yoyo && (s.loopIndex & 1);
        const double end = loopBackwards ? 0.0 : length;
        Status status = Walk(root, s, s.position, end, callbacks);
        if (status != Status::Running) return status;
        ++s.loopIndex;
        if (s.loopType == LoopType::Restart) {
            // Back before 0 so that callbacks at 0 fire again, with the children rewound so that
            // later steps don't keep their end values while they wait for their turn.
            s.position = -1;
            status = RewindChildren(root, s);
            if (status != Status::Running) return status;
        } else {
            // A yoyo turns round where it stands: the next loop travels back from here and nothing
            // is rewound.
            s.position = end;
        }
    }
    const Status status = Walk(root, s, s.position, target, callbacks);
    if (status != Status::Running) return status;
    s.position = target;
    return ended ? Status::Ended : Status::Running;
}

// Moves a sequence's playhead from one place to another within a loop, bringing every step
// it passes up to date in the direction of travel.
TweenManager::Status TweenManager::Walk(Record& root, Record& s, double from, double to, bool callbacks) {
    auto fire = [&](Step& step) -> bool {
        if (!callbacks || !step.callback) return true;
        // Where the playhead stands, so a walk resumed after this call doesn't repeat it.
        s.position = step.start;
        CallSafely(step.callback, "sequence callback");
        return !Interrupted(root);
    };
    if (to >= from) {
        for (size_t i = 0; i < s.steps.size(); ++i) {
            Step& step = s.steps[i];
            if (step.type == Step::Type::Interval) continue;
            if (step.type == Step::Type::Callback) {
                // Forward travel counts a callback in (from, to], backward travel in [to, from).
                // One at the turning point of a yoyo therefore fires on arrival and not again on
                // leaving.
                if (from < step.start && step.start <= to && !fire(step)) return Status::Interrupted;
                continue;
            }
            // Skips steps not reached yet and those already finished at from. A step still open
            // gets its time even when it ends within this walk.
            if (to < step.start || from >= step.start + step.length) continue;
            Record& child = At(step.record);
            // Capped at the step's length, so a step passed by a long frame lands exactly on its
            // end: start 1, length 0.5 and to = 3 give 0.5.
            const double local = std::min(to - step.start, step.length);
            const Status status = Goto(root, child, local, callbacks);
            if (status == Status::Aborted || status == Status::Interrupted) return status;
            if (local < step.length) {
                child.completeFired = false;
            } else if (!child.completeFired) {
                // Set before the call, so a walk resumed later doesn't repeat it, and set even
                // with callbacks off. The function isn't moved out as in Finish, because the next
                // loop of the sequence runs it again.
                child.completeFired = true;
                if (callbacks && child.onComplete) {
                    CallSafely(child.onComplete, "OnComplete");
                    if (Interrupted(root)) return Status::Interrupted;
                }
            }
        }
    } else {
        // Last step first, the mirror of forward travel: where steps share a value, the earlier
        // one is applied last and wins.
        for (size_t i = s.steps.size(); i-- > 0;) {
            Step& step = s.steps[i];
            if (step.type == Step::Type::Interval) continue;
            if (step.type == Step::Type::Callback) {
                if (to <= step.start && step.start < from && !fire(step)) return Status::Interrupted;
                continue;
            }
            if (from <= step.start || to >= step.start + step.length) continue;
            Record& child = At(step.record);
            // A step passed completely gets time 0 and so shows its start. Re-arming completeFired
            // below lets OnComplete run when play comes forward through the step again.
            const Status status = Goto(root, child, std::max(to - step.start, 0.0), callbacks);
            if (status == Status::Aborted || status == Status::Interrupted) return status;
            child.completeFired = false;
        }
    }
    return Status::Running;
}

// Shows a started record at its start value.
TweenManager::Status TweenManager::Rewind(Record& root, Record& r) {
    r.completeFired = false;
    // Nothing was changed by a record that never started, and it has no start value to show.
    if (!r.started) return Status::Running;
    if (!TargetsAlive(r)) return Status::Aborted;
    if (r.kind == Kind::Sequence) {
        const Status status = RewindChildren(root, r);
        r.loopIndex = 0;
        r.position = -1;
        return status;
    }
    // started stays set, so the next loop begins from the same start value instead of reading a
    // new one.
    if (!Apply(r, 0)) return Status::Aborted;
    return Interrupted(root) ? Status::Interrupted : Status::Running;
}

// Last step first, so where two steps animate the same value the earlier one's start wins.
TweenManager::Status TweenManager::RewindChildren(Record& root, Record& s) {
    for (size_t i = s.steps.size(); i-- > 0;) {
        const Step& step = s.steps[i];
        if (step.type != Step::Type::Append && step.type != Step::Type::Join) continue;
        const Status status = Rewind(root, At(step.record));
        if (status != Status::Running) return status;
    }
    return Status::Running;
}

bool TweenManager::Startup(Record& r) {
    // Every kind but Float and Sequence targets a Transform.
    Transform* tr = r.kind < Kind::Float ? static_cast<Transform*>(r.target.Get()) : nullptr;
    // The test above relies on the order of Kind: a kind that works on a Transform must be
    // declared before Float, or tr is null here and in Apply.
    switch (r.kind) {
        case Kind::Position:
            r.from = tr->position();
            break;
        case Kind::LocalPosition:
            r.from = tr->localPosition();
            break;
        case Kind::PositionAxis:
            // Single-number kinds keep their value in x, whichever axis they move; r.axis selects
            // the component when reading and writing.
            r.from.x = tr->position()[r.axis];
            break;
        case Kind::LocalPositionAxis:
            r.from.x = tr->localPosition()[r.axis];
            break;
        case Kind::Rotation:
            r.qfrom = tr->rotation();
            break;
        case Kind::LocalRotation:
            r.qfrom = tr->localRotation();
            break;
        case Kind::Euler:
            r.from = tr->eulerAngles();
            break;
        case Kind::LocalEuler:
            r.from = tr->localEulerAngles();
            break;
        case Kind::LocalScale:
        case Kind::PunchScale:
            r.from = tr->localScale();
            break;
        case Kind::Float:
            // Without a getter, from.x keeps the value given before the start. A getter that fails
            // aborts the tween, since there is nothing to start from.
            if (r.getter) {
                if (!Guarded("a tween's getter", {}, [&] { r.from.x = r.getter(); })) return false;
            }
            break;
        case Kind::ImageFill:
            r.from.x = static_cast<Image*>(r.target.Get())->fillAmount();
            break;
        case Kind::SliderValue:
            r.from.x = static_cast<Slider*>(r.target.Get())->value();
            break;
        case Kind::GroupAlpha:
            r.from.x = static_cast<CanvasGroup*>(r.target.Get())->alpha();
            break;
        case Kind::Sequence:
            // Times are fixed at the start; AddStep, SetDelay and SetLoops refuse changes to the
            // contents of a sequence that has run.
            Layout(r);
            r.loopIndex = 0;
            r.position = -1;
            break;
    }
    return true;
}

// progress is the loop's linear progress, 0..1; the easing is applied here.
bool TweenManager::Apply(Record& r, float progress) {
    // Easing follows the loop direction, so a backward yoyo loop retraces the forward curve
    // instead of easing anew from the far end.
    const float e = Evaluate(r.ease, progress);
    if (r.kind == Kind::Float) {
        return Guarded("a tween's setter", {}, [&] { r.setter(Blend(r.from.x, r.to.x, e)); });
    }
    Transform* tr = r.kind < Kind::Float ? static_cast<Transform*>(r.target.Get()) : nullptr;
    switch (r.kind) {
        case Kind::Position:
            tr->SetPosition(Blend(r.from, r.to, e));
            break;
        case Kind::LocalPosition:
            tr->SetLocalPosition(Blend(r.from, r.to, e));
            break;
        case Kind::PositionAxis: {
            // The position is read afresh on each step and one component is replaced, so that
            // movement on the other axes is kept.
            Vector3 p = tr->position();
            p[r.axis] = Blend(r.from.x, r.to.x, e);
            tr->SetPosition(p);
            break;
        }
        case Kind::LocalPositionAxis: {
            Vector3 p = tr->localPosition();
            p[r.axis] = Blend(r.from.x, r.to.x, e);
            tr->SetLocalPosition(p);
            break;
        }
        case Kind::Rotation:
            tr->SetRotation(Turn(r.qfrom, r.qto, e));
            break;
        case Kind::LocalRotation:
            tr->SetLocalRotation(Turn(r.qfrom, r.qto, e));
            break;
        case Kind::Euler:
            tr->SetRotation(Quat::Euler(Blend(r.from, r.to, e)));
            break;
        case Kind::LocalEuler:
            tr->SetLocalRotation(Quat::Euler(Blend(r.from, r.to, e)));
            break;
        case Kind::LocalScale:
            tr->SetLocalScale(Blend(r.from, r.to, e));
            break;
        case Kind::PunchScale:
            // For a punch, to holds the punch vector, not a target scale. The factor is 0 at both
            // ends, which gives the start scale exactly.
            tr->SetLocalScale(r.from + r.to * PunchFactor(r.vibrato, r.elasticity, e));
            break;
        case Kind::ImageFill:
            static_cast<Image*>(r.target.Get())->SetFillAmount(Blend(r.from.x, r.to.x, e));
            break;
        case Kind::SliderValue:
            // SetValue runs the slider's listeners, which are game code.
            if (!Guarded("a slider listener during a tween", {},
                         [&] { static_cast<Slider*>(r.target.Get())->SetValue(Blend(r.from.x, r.to.x, e)); }))
                return false;
            break;
        case Kind::GroupAlpha:
            static_cast<CanvasGroup*>(r.target.Get())->SetAlpha(Blend(r.from.x, r.to.x, e));
            break;
        case Kind::Float:
        case Kind::Sequence:
            break;
    }
    return true;
}

// Places the steps of a sequence (and of the sequences in it) on its timeline.
void TweenManager::Layout(Record& s) {
    // Append A (1 s), Join B (2 s with a 0.5 s delay), Append C (1 s): A starts at 0, B also at 0
    // with length 2.5, C at 2.5, and the sequence is 3.5 s long.
    double length = 0;
    double last = 0;  // start of the last thing added, where Join goes
    for (Step& step : s.steps) {
        switch (step.type) {
            case Step::Type::Append:
            case Step::Type::Join: {
                Record& child = At(step.record);
                step.start = step.type == Step::Type::Append ? length : last;
                // The child's delay is part of its step, which is why Walk hands Goto a time with
                // the delay included. OneLoop first lays out a child that is itself a sequence.
                step.length = child.delay + OneLoop(child) * std::max(child.loops, 1);
                length = std::max(length, step.start + step.length);
                break;
            }
            case Step::Type::Interval:
                step.start = length;
                step.length = step.seconds;
                length += step.seconds;
                break;
            case Step::Type::Callback:
                step.start = length;
                step.length = 0;
                break;
        }
        // Intervals and callbacks count as the last thing added too: after a 1 s tween and a 0.5 s
        // interval, a Join starts at 1, together with the interval.
        last = step.start;
    }
    s.length = length;
}

double TweenManager::OneLoop(Record& r) {
    if (r.kind != Kind::Sequence) return r.duration;
    // Laid out on every request, so the length is right for a sequence that is still being built.
    Layout(r);
    return r.length;
}

double TweenManager::FullLength(Record& r) {
    const double one = OneLoop(r);
    // Infinity is for callers that ask for a duration; Complete makes the loop count finite before
    // it comes here.
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return r.delay + one * r.loops;
}

bool TweenManager::TargetsAlive(const Record& r) const {
    return (!r.hasTarget || r.target.Get()) && (!r.hasLink || r.link.Get());
}

bool TweenManager::Animates(const Record& r, const Object* target) const {
    // target must not be null, since it would match a reference whose object is gone; Kill and
    // IsTweening return early for null.
    if (r.hasTarget && r.target.Get() == target) return true;
    if (r.hasLink && r.link.Get() == target) return true;
    for (const Step& step : r.steps)
        if ((step.type == Step::Type::Append || step.type == Step::Type::Join) &&
            Animates(At(step.record), target))
            return true;
    return false;
}

// An exception from game code is logged and goes no further, so the remaining tweens still get
// their step this frame.
bool TweenManager::CallSafely(const std::function<void()>& callback, const char* what) {
    try {
        callback();
        return true;
    } catch (...) {
        LogCurrentException(std::string("a tween's ") + what, {});
    }
    return false;
}

// --- control -------------------------------------------------------------------------------

void TweenManager::Kill(const Tween& handle, bool complete) {
    Record* r = Resolve(handle);
    if (!r || !IsActive(handle)) return;
    // The sequence's steps still refer to this record and need it for their timing, so only the
    // whole sequence can be stopped.
    if (r->nested) {
        Log::Warning("A tween inside a sequence can't be killed on its own: kill its sequence");
        return;
    }
    KillRecord(*r, complete);
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Only the tweens running now: ones that completion callbacks start are left alone.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = At(active_[i]);
        // Nested tweens are skipped because Animates finds them through their outermost sequence,
        // which is then stopped as a whole and counted once.
        if (!r.alive || r.nested || !Animates(r, target)) continue;
        ++killed;
        KillRecord(r, complete);
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    // The count is taken first, so tweens started by completion callbacks survive this call too.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = At(active_[i]);
        if (r.alive && !r.nested) KillRecord(r, complete);
    }
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (uint32_t index : active_) {
        const Record& r = At(index);
        if (r.alive && !r.nested && Animates(r, target)) return true;
    }
    return false;
}

// A sequence counts as one, however many tweens it holds.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (uint32_t index : active_) {
        const Record& r = At(index);
        if (r.alive && !r.nested) ++n;
    }
    return n;
}

void TweenManager::SetDelay(const Tween& handle, float seconds) {
    Record* r = Live(handle);
    if (!r) return;
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("A tween's delay must be 0 seconds or more, not " + Seconds(seconds));
        seconds = 0;
    }
    // Inside a sequence the delay is part of the layout, so it is fixed once the outermost
    // sequence has stepped. A top-level tween may still change its delay while waiting.
    if (r->nested ? RootStarted(*r) : r->started) {
        Log::Warning("SetDelay has no effect on a tween that has already started");
        return;
    }
    r->delay = seconds;
}

void TweenManager::SetLoops(const Tween& handle, int loops, LoopType type) {
    Record* r = Live(handle);
    if (!r) return;
    if (loops == 0) loops = 1;
    if (loops < -1) {
        Log::Warning("A tween's loops must be a count or -1 (endless), not " + std::to_string(loops) +
                     ": it plays once");
        loops = 1;
    }
    if (r->nested) {
        if (RootStarted(*r)) {
            Log::Warning("A tween inside a sequence that has started can't change its loops");
            return;
        }
        // A step needs a finite length to be placed on the timeline, so endless looping is left to
        // the outermost sequence.
        if (loops < 0) {
            Log::Warning("An endless tween inside a sequence plays once");
            loops = 1;
        }
    }
    r->loops = loops;
    r->loopType = type;
}

float TweenManager::Duration(const Tween& handle, bool includeLoops) {
    Record* r = Live(handle);
    if (!r) return 0;
    // For a sequence this lays it out first, so the duration can be asked for before it starts.
    const double one = OneLoop(*r);
    if (!includeLoops) return static_cast<float>(r->delay + one);
    return static_cast<float>(FullLength(*r));
}

void TweenManager::AddStep(const Sequence& sequence, Step::Type type, const Tween& tween, float seconds,
                           std::function<void()> callback) {
    Record* s = Live(sequence);
    if (!s || s->kind != Kind::Sequence) return;
    // Asks the outermost sequence, so an inner one is closed to changes as soon as the whole has
    // run, even if its own turn hasn't come.
    if (RootStarted(*s)) {
        Log::Warning("A sequence can't be changed once it has started");
        return;
    }
    Step step;
    step.type = type;
    if (type == Step::Type::Append || type == Step::Type::Join) {
        Record* child = Live(tween);
        if (!child) {
            Log::Warning("Only an active tween can be added to a sequence");
            return;
        }
        if (child->nested) {
            Log::Warning("A tween can be in one sequence only");
            return;
        }
        // Its own time has already moved on, while a sequence expects to play the tween from the
        // beginning.
        if (child->stepped) {
            Log::Warning("A tween that has already run on its own can't be added to a sequence");
            return;
        }
        // Looks for the child among this sequence and those around it. Such a loop would make
        // Layout and Release call themselves without end.
        for (const Record* up = s;; up = &At(up->parent)) {
            if (up == child) {
                Log::Warning("A sequence can't contain itself");
                return;
            }
            if (up->parent == kNone) break;
        }
        if (child->loops < 0) {
            Log::Warning("An endless tween inside a sequence plays once");
            child->loops = 1;
        }
        // From here on OnAfterUpdate passes the child over and Compact drops it from active_; it
        // is reached only through its parent's steps.
        child->nested = true;
        child->parent = s->index;
        step.record = child->index;
    } else if (type == Step::Type::Interval) {
        if (!std::isfinite(seconds) || seconds < 0) {
            Log::Warning("A sequence interval must be 0 seconds or more, not " + Seconds(seconds));
            seconds = 0;
        }
        step.seconds = seconds;
    } else {
        step.callback = std::move(callback);
    }
    // The step's start and length are left to Layout, since tweens already added may still change
    // their delay or loops.
    s->steps.push_back(std::move(step));
}

}  // namespace engine
