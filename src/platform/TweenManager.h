#pragma once
// Runs every tween of a world, after routines and delayed calls (frame step 4). Tweens live
// in a pool of records that is reused, so starting and ending tweens in steady play makes
// no heap allocation; a handle names a record and the generation it was started with.
//
// A tween made during a frame takes its first step in the next one, so a tween of d seconds
// started at game time T ends at T + d, like WaitForSeconds{d}.
//
// Records are released only at the end of a pass, never in the middle of one: a callback
// may start, kill or complete any tween (its own included) without invalidating the walk.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ease.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace engine {

class TweenManager final : public FrameSystem {
public:
    TweenManager();
    ~TweenManager() override;

    // The current world's manager, made on first use.
    static TweenManager& Current();
    // The current world's manager if there is one; queries use it so they create nothing.
    static TweenManager* Find();

    void OnAfterUpdate() override;

    // --- queries and control by target -------------------------------------------------
    int Kill(const Object* target, bool complete = false);
    void KillAll(bool complete = false);
    bool IsTweening(const Object* target) const;
    // Top-level tweens and sequences still running or waiting for their delay.
    int ActiveCount() const;
    // Records made so far (the pool grows in chunks and never shrinks).
    int Capacity() const { return static_cast<int>(count_); }
    void Reserve(int records);

    // The easing of tweens that set none (sequences are linear unless set).
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

    // --- for the Tweens functions, Tween and Sequence ----------------------------------
    enum class Kind : uint8_t {  // the Transform kinds come first, up to Float
        Position,
        LocalPosition,
        PositionAxis,
        LocalPositionAxis,
        Rotation,
        LocalRotation,
        Euler,  // FastBeyond360: the angles are blended as given
        LocalEuler,
        LocalScale,
        PunchScale,
        Float,
        ImageFill,
        SliderValue,
        GroupAlpha,
        Sequence,
    };

    struct Step {
        enum class Type : uint8_t { Append, Join, Interval, Callback };
        Type type = Type::Append;
        uint32_t record = 0;  // Append and Join
        float seconds = 0;    // Interval
        std::function<void()> callback;
        double start = 0;  // laid out when the sequence starts
        double length = 0;
    };

    static constexpr uint32_t kNone = ~0u;

    struct Record {
        uint32_t index = 0;  // its own place in the pool
        uint32_t generation = 0;
        uint32_t parent = kNone;  // the sequence that owns it
        bool allocated = false;
        bool alive = false;  // running or waiting; false once ended or killed
        bool nested = false;
        bool busy = false;  // being stepped: a complete request waits for the step to return
        bool completeRequested = false;
        bool completing = false;
        bool started = false;  // start value read
        bool stepped = false;  // advanced at least once (its timeline is fixed from then on)
        bool completeFired = false;
        bool unscaled = false;
        bool hasTarget = false;
        bool hasLink = false;
        Kind kind = Kind::Float;
        Ease ease = Ease::Linear;
        LoopType loopType = LoopType::Restart;
        uint8_t axis = 0;
        int loops = 1;
        int vibrato = 10;
        float elasticity = 1;
        float delay = 0;
        float duration = 0;
        int64_t createdFrame = 0;
        double time = 0;  // top level: time advanced so far, delay included
        Ref<Object> target;
        Ref<Object> link;
        Vector3 from{0.f};
        Vector3 to{0.f};  // the punch for PunchScale
        Quaternion qfrom{1.f, 0.f, 0.f, 0.f};
        Quaternion qto{1.f, 0.f, 0.f, 0.f};
        std::function<float()> getter;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
        // Sequences.
        std::vector<Step> steps;
        double length = 0;  // one loop
        int64_t loopIndex = 0;
        double position = -1;  // within the loop; -1: before anything
    };

    // A fresh record with the given kind and target (null: none); `handle` names it.
    Record& Create(Kind kind, Object* target, float duration, Tween& handle);
    Sequence CreateSequence();
    // The record a handle names, or null when it is stale.
    Record* Resolve(const Tween& handle);
    // The same, and only while the tween is active (settings on anything else are ignored).
    Record* Live(const Tween& handle);
    bool IsActive(const Tween& handle);
    void Kill(const Tween& handle, bool complete);
    void SetDelay(const Tween& handle, float seconds);
    void SetLoops(const Tween& handle, int loops, LoopType type);
    float Duration(const Tween& handle, bool includeLoops);
    void AddStep(const Sequence& sequence, Step::Type type, const Tween& tween, float seconds,
                 std::function<void()> callback);

private:
    enum class Status : uint8_t { Running, Ended, Aborted, Interrupted };

    Record& At(uint32_t index) { return chunks_[index >> kChunkShift][index & kChunkMask]; }
    const Record& At(uint32_t index) const { return chunks_[index >> kChunkShift][index & kChunkMask]; }
    void AddChunk();
    void Release(uint32_t index);
    void Compact();

    void Advance(Record& r, double dt);
    void Finish(Record& r, Status status);
    void Complete(Record& r);
    void KillRecord(Record& r, bool complete);
    Status Goto(Record& root, Record& r, double t, bool callbacks);
    Status GotoSequence(Record& root, Record& s, double p, bool callbacks);
    Status Walk(Record& root, Record& s, double from, double to, bool callbacks);
    Status Rewind(Record& root, Record& r);
    Status RewindChildren(Record& root, Record& s);
    bool Startup(Record& r);
    bool Apply(Record& r, float progress);
    void Layout(Record& s);
    double OneLoop(Record& r);
    double FullLength(Record& r);
    bool TargetsAlive(const Record& r) const;
    bool Animates(const Record& r, const Object* target) const;
    bool RootStarted(const Record& r) const;
    bool CallSafely(const std::function<void()>& callback, const char* what);
    // A callback killed the tween being stepped, or asked to complete it: stop walking.
    static bool Interrupted(const Record& root) {
        return !root.alive || (root.completeRequested && !root.completing);
    }

    static constexpr uint32_t kChunkShift = 8;
    static constexpr uint32_t kChunkSize = 1u << kChunkShift;
    static constexpr uint32_t kChunkMask = kChunkSize - 1;

    std::vector<std::unique_ptr<Record[]>> chunks_;  // records never move
    uint32_t count_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;             // top-level records in start order
    std::vector<std::vector<Step>> stepPool_;  // step lists of ended sequences, kept for reuse
    Ease defaultEase_ = Ease::Linear;
};

}  // namespace engine
