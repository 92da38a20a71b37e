#pragma once
// Tweens: a value eased from where it is when the tween first runs (after its delay) to a
// target, in game time. Started through the Tweens functions below, configured by chaining:
//
//     Tweens::LocalMoveY(piece, 2, 0.5f).SetEase(Ease::OutBack).SetDelay(1).OnComplete([=] { ... });
//
// A Tween is a handle: a stale one (killed, ended, or never started) reads inactive and
// ignores every call, so game code may keep one around without checking it first.
// A tween whose target (or linked object) is destroyed ends silently: no further change and
// no completion callback. Tweens keep running on deactivated objects.
//
// Callbacks are std::function: a lambda capturing up to two pointers is stored inline (no
// heap allocation on either standard library); larger captures allocate when given.
#include <cstdint>
#include <functional>

#include "platform/Ease.h"
#include "platform/Maths.h"

namespace engine {

class Object;
class Transform;
class Sequence;
class Image;
class Slider;
class CanvasGroup;

enum class LoopType : uint8_t {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop plays backwards
};

enum class RotateMode : uint8_t {
    Fast,           // the shortest turn to the target rotation
    FastBeyond360,  // the Euler angles are blended as given, so 0 → 720 turns twice
};

class Tween {
public:
    Tween() = default;  // names no tween

    // Running or waiting for its delay. A tween inside a sequence is active while its
    // sequence is.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Stops the tween where it is, or (complete) jumps to its end and runs OnComplete.
    // Tweens inside a sequence are controlled through their sequence.
    void Kill(bool complete = false) const;

    // --- settings (each returns the same handle, for chaining) ---------------------------
    Tween SetEase(Ease ease) const;
    // Waits this long before starting; the start value is read when the wait ends. Only
    // before the tween has started.
    Tween SetDelay(float seconds) const;
    // loops > 0 plays that many times in all; -1 repeats without end.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Runs on the host's clock, ignoring the time scale (a top-level tween only).
    Tween SetUnscaledTime(bool unscaled = true) const;
    // Ends the tween silently when this object is destroyed too (for callbacks that use it).
    Tween SetLink(Object* object) const;
    // Runs once, when the tween reaches its end (not when it is killed without completing).
    Tween OnComplete(std::function<void()> callback) const;

    // Seconds from start to end, delay included; infinity for endless loops when counted.
    float Duration(bool includeLoops = true) const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0: no tween
};

// Starting tweens, and the queries by target. Transform tweens take the Transform as their
// target, so Tweens::Kill(transform) stops them.
namespace Tweens {

// --- placement ----------------------------------------------------------------------------
Tween Move(Transform* transform, const Vector3& to, float duration);
Tween LocalMove(Transform* transform, const Vector3& to, float duration);
// One axis of the world or local position; the other two are left to whoever moves them.
Tween MoveX(Transform* transform, float to, float duration);
Tween MoveY(Transform* transform, float to, float duration);
Tween MoveZ(Transform* transform, float to, float duration);
Tween LocalMoveX(Transform* transform, float to, float duration);
Tween LocalMoveY(Transform* transform, float to, float duration);
Tween LocalMoveZ(Transform* transform, float to, float duration);

// Euler angles in degrees.
Tween Rotate(Transform* transform, const Vector3& eulerDegrees, float duration,
             RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* transform, const Vector3& eulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween RotateQuaternion(Transform* transform, const Quaternion& to, float duration);
Tween LocalRotateQuaternion(Transform* transform, const Quaternion& to, float duration);

Tween Scale(Transform* transform, const Vector3& to, float duration);
Tween Scale(Transform* transform, float uniform, float duration);
// Swings the local scale towards start + punch and back, `vibrato` times around the start,
// each swing smaller; `elasticity` (0..1) is how far a swing passes the start on the way
// back. Ends exactly at the start scale.
Tween PunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato = 10,
                 float elasticity = 1);

// --- any float ----------------------------------------------------------------------------
// `target` (may be null) ties the tween's life to an object: once it is destroyed the
// setter is never called again. The getter is read when the tween starts.
Tween Float(Object* target, std::function<float()> getter, std::function<void(float)> setter, float to,
            float duration);
Tween FloatFromTo(Object* target, float from, float to, float duration, std::function<void(float)> setter);

// --- interface widgets --------------------------------------------------------------------
// The widget is the target, so Tweens::Kill(slider) stops the tweens of that slider. Each
// starts from the widget's value when the tween first runs.
Tween FillAmount(Image* image, float to, float duration);
// Through SetValue, so the slider's listeners hear every step.
Tween Value(Slider* slider, float to, float duration);
Tween Fade(CanvasGroup* group, float to, float duration);

// --- sequences and queries ----------------------------------------------------------------
Sequence NewSequence();
// Every active tween of the target (its own, the ones linked to it, and sequences that
// animate it); returns how many were stopped.
int Kill(const Object* target, bool complete = false);
void KillAll(bool complete = false);
bool IsTweening(const Object* target);

}  // namespace Tweens

}  // namespace engine
