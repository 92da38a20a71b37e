/*
 * Starts tweens and forwards the calls made on their handles to the world's TweenManager. A
 * starter checks its target or functions, takes a record from the pool and writes only what its
 * kind needs: the end value, and the start value where the caller gives one. Otherwise the start
 * is read later, when the record first runs. A refused start returns a default handle, whose
 * generation is 0, so the settings chained after it do nothing. Calls on handles and queries by
 * target look the manager up with Find and do nothing when there is none.
 */
#include "platform/Tween.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Sequence.h"
#include "platform/Slider.h"
#include "platform/Transform.h"
#include "platform/TweenManager.h"

namespace engine {

using Kind = TweenManager::Kind;
using Record = TweenManager::Record;

// --- the handle ----------------------------------------------------------------------------

bool Tween::IsActive() const {
    TweenManager* manager = TweenManager::Find();
    return manager && manager->IsActive(*this);
}

void Tween::Kill(bool complete) const {
    if (TweenManager* manager = TweenManager::Find()) manager->Kill(*this, complete);
}

namespace {
// Null for a stale handle as well as for a missing manager. The pointer is for immediate use: the
// record goes back to the pool after its tween ends and is then reused for another.
Record* LiveRecord(const Tween& handle) {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->Live(handle) : nullptr;
}
}  // namespace

Tween Tween::SetEase(Ease ease) const {
    if (Record* r = LiveRecord(*this)) r->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (TweenManager* manager = TweenManager::Find()) manager->SetDelay(*this, seconds);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenManager* manager = TweenManager::Find()) manager->SetLoops(*this, loops, type);
    return *this;
}

Tween Tween::SetUnscaledTime(bool unscaled) const {
    if (Record* r = LiveRecord(*this)) r->unscaled = unscaled;
    return *this;
}

Tween Tween::SetLink(Object* object) const {
    if (Record* r = LiveRecord(*this)) {
        r->link = object;
        // TargetsAlive needs this flag to tell a tween that has no link from one whose linked
        // object is gone. Passing null removes the link.
        r->hasLink = object != nullptr;
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (Record* r = LiveRecord(*this)) r->onComplete = std::move(callback);
    return *this;
}

float Tween::Duration(bool includeLoops) const {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->Duration(*this, includeLoops) : 0.f;
}

// --- starting tweens -----------------------------------------------------------------------

namespace {

// Create fills the handle and returns the record, so the caller can add its end value. On a null
// transform the handle stays as it was passed in.
Record* StartOn(Transform* transform, Kind kind, float duration, Tween& handle, const char* function) {
    if (!transform) {
        Log::Error(std::string("Tweens::") + function + ": no transform to tween");
        return nullptr;
    }
    return &TweenManager::Current().Create(kind, transform, duration, handle);
}

Tween Vector(Transform* transform, Kind kind, const Vector3& to, float duration, const char* function) {
    Tween handle;
    if (Record* r = StartOn(transform, kind, duration, handle, function)) r->to = to;
    return handle;
}

Tween Axis(Transform* transform, Kind kind, uint8_t axis, float to, float duration, const char* function) {
    Tween handle;
    if (Record* r = StartOn(transform, kind, duration, handle, function)) {
        // The target value sits in to.x whichever axis is meant, and axis picks the component:
        // MoveZ to 5 stores axis 2 and to.x 5.
        r->axis = axis;
        r->to.x = to;
    }
    return handle;
}

// FastBeyond360 keeps the angles as numbers and blends them, so a turn from 0 to 720 passes
// through 360. The other mode makes a quaternion of them first, in which 720 and 0 are the same
// rotation, and slerp goes between start and end.
Tween Turn(Transform* transform, bool world, const Vector3& euler, float duration, RotateMode mode,
           const char* function) {
    Tween handle;
    if (mode == RotateMode::FastBeyond360) {
        if (Record* r =
                StartOn(transform, world ? Kind::Euler : Kind::LocalEuler, duration, handle, function))
            r->to = euler;
    } else if (Record* r = StartOn(transform, world ? Kind::Rotation : Kind::LocalRotation, duration, handle,
                                   function)) {
        r->qto = Quat::Euler(euler);
    }
    return handle;
}

}  // namespace

Tween Tweens::Move(Transform* t, const Vector3& to, float d) {
    return Vector(t, Kind::Position, to, d, "Move");
}
Tween Tweens::LocalMove(Transform* t, const Vector3& to, float d) {
    return Vector(t, Kind::LocalPosition, to, d, "LocalMove");
}
Tween Tweens::MoveX(Transform* t, float to, float d) {
    return Axis(t, Kind::PositionAxis, 0, to, d, "MoveX");
}
Tween Tweens::MoveY(Transform* t, float to, float d) {
    return Axis(t, Kind::PositionAxis, 1, to, d, "MoveY");
}
Tween Tweens::MoveZ(Transform* t, float to, float d) {
    return Axis(t, Kind::PositionAxis, 2, to, d, "MoveZ");
}
Tween Tweens::LocalMoveX(Transform* t, float to, float d) {
    return Axis(t, Kind::LocalPositionAxis, 0, to, d, "LocalMoveX");
}
Tween Tweens::LocalMoveY(Transform* t, float to, float d) {
    return Axis(t, Kind::LocalPositionAxis, 1, to, d, "LocalMoveY");
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float d) {
    return Axis(t, Kind::LocalPositionAxis, 2, to, d, "LocalMoveZ");
}

Tween Tweens::Rotate(Transform* t, const Vector3& euler, float d, RotateMode mode) {
    return Turn(t, true, euler, d, mode, "Rotate");
}
Tween Tweens::LocalRotate(Transform* t, const Vector3& euler, float d, RotateMode mode) {
    return Turn(t, false, euler, d, mode, "LocalRotate");
}
Tween Tweens::RotateQuaternion(Transform* t, const Quaternion& to, float d) {
    Tween handle;
    // The blend returns this value untouched at the end of the tween, so it has to be a unit
    // quaternion already.
    if (Record* r = StartOn(t, Kind::Rotation, d, handle, "RotateQuaternion")) r->qto = glm::normalize(to);
    return handle;
}
Tween Tweens::LocalRotateQuaternion(Transform* t, const Quaternion& to, float d) {
    Tween handle;
    if (Record* r = StartOn(t, Kind::LocalRotation, d, handle, "LocalRotateQuaternion"))
        r->qto = glm::normalize(to);
    return handle;
}

Tween Tweens::Scale(Transform* t, const Vector3& to, float d) {
    return Vector(t, Kind::LocalScale, to, d, "Scale");
}
Tween Tweens::Scale(Transform* t, float uniform, float d) {
    return Vector(t, Kind::LocalScale, Vector3(uniform), d, "Scale");
}

Tween Tweens::PunchScale(Transform* t, const Vector3& punch, float d, int vibrato, float elasticity) {
    Tween handle;
    if (Record* r = StartOn(t, Kind::PunchScale, d, handle, "PunchScale")) {
        r->to = punch;
        // PunchFactor divides by the number of swings, so at least one is kept: a vibrato of 0 or
        // -3 becomes 1.
        r->vibrato = vibrato < 1 ? 1 : vibrato;
        // A NaN or infinite value becomes the full swing of 1.
        r->elasticity = std::isfinite(elasticity) ? Mathf::Clamp01(elasticity) : 1.f;
    }
    return handle;
}

// The target may be null, so it isn't checked here. The two functions are, because Apply calls the
// setter without a test.
Tween Tweens::Float(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float to, float d) {
    if (!getter || !setter) {
        Log::Error(std::string("Tweens::Float: no ") + (getter ? "setter" : "getter") + " given");
        return {};
    }
    Tween handle;
    Record& r = TweenManager::Current().Create(Kind::Float, target, d, handle);
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.to.x = to;
    return handle;
}

Tween Tweens::FloatFromTo(Object* target, float from, float to, float d, std::function<void(float)> setter) {
    if (!setter) {
        Log::Error("Tweens::FloatFromTo: no setter given");
        return {};
    }
    Tween handle;
    Record& r = TweenManager::Current().Create(Kind::Float, target, d, handle);
    r.setter = std::move(setter);
    // With no getter on the record, Startup keeps this start value instead of reading one.
    r.from.x = from;
    r.to.x = to;
    return handle;
}

namespace {
// For targets whose animated value is a single float. The manager later casts the target by kind
// alone, so the kind and the widget's type must match.
Tween Widget(Object* widget, Kind kind, float to, float duration, const char* function, const char* what) {
    if (!widget) {
        Log::Error(std::string("Tweens::") + function + ": no " + what + " to tween");
        return {};
    }
    Tween handle;
    TweenManager::Current().Create(kind, widget, duration, handle).to.x = to;
    return handle;
}
}  // namespace

Tween Tweens::FillAmount(Image* image, float to, float d) {
    return Widget(image, Kind::ImageFill, to, d, "FillAmount", "image");
}
Tween Tweens::Value(Slider* slider, float to, float d) {
    return Widget(slider, Kind::SliderValue, to, d, "Value", "slider");
}
Tween Tweens::Fade(CanvasGroup* group, float to, float d) {
    return Widget(group, Kind::GroupAlpha, to, d, "Fade", "canvas group");
}

Sequence Tweens::NewSequence() { return TweenManager::Current().CreateSequence(); }

// The count is of top-level tweens: a sequence that animates the target counts once, however many
// of its steps do.
int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* manager = TweenManager::Find();
    return manager ? manager->Kill(target, complete) : 0;
}

void Tweens::KillAll(bool complete) {
    if (TweenManager* manager = TweenManager::Find()) manager->KillAll(complete);
}

bool Tweens::IsTweening(const Object* target) {
    TweenManager* manager = TweenManager::Find();
    return manager && manager->IsTweening(target);
}

}  // namespace engine
