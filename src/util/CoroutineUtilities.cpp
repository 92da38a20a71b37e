/*
 * Animates transforms and blend shapes over time with coroutines, one small step per frame. A
 * public method passes its own name to a Start helper or to Present, which rejects a missing
 * object with a log entry and an empty handle. Otherwise the matching routine is built and RunOn
 * gives it to the scheduler, tied to the animated object, and the caller gets a handle to stop it.
 * Most routines share one shape: write the value for the elapsed share of the duration, add the
 * frame time, wait a frame, and write the exact target at the end. DelayedAction stands apart, as
 * it animates nothing and has no tie.
 */
#include "util/CoroutineUtilities.h"

#include <array>
#include <string>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/Scheduler.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "util/MathUtilities.h"

using engine::Mathf;
using engine::NextFrame;
using engine::Quaternion;
using engine::Ref;
using engine::Routine;
using engine::RoutineHandle;
using engine::Time;
using engine::Transform;
using engine::Vector3;

namespace {

// The routines hold Refs, never raw pointers, across waits; each step re-reads its object
// and ends if it is gone. The tie to the object stops them first in practice.

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

// These four accessors are the one place where the local flag picks between parent-relative and
// world values. A routine must read and write with the same flag, or its start and target would
// lie in different spaces.
Vector3 ReadPosition(const Transform& t, bool local) { return local ? t.localPosition() : t.position(); }
void WritePosition(Transform& t, const Vector3& p, bool local) {
    if (local)
        t.SetLocalPosition(p);
    else
        t.SetPosition(p);
}
Quaternion ReadRotation(const Transform& t, bool local) { return local ? t.localRotation() : t.rotation(); }
void WriteRotation(Transform& t, const Quaternion& q, bool local) {
    if (local)
        t.SetLocalRotation(q);
    else
        t.SetRotation(q);
}

// Arguments are taken by value because the coroutine outlives the call that made it; a reference
// to a caller's temporary would dangle after the first wait. The object must exist when the start
// is read, which StartMove checks beforehand.
Routine MoveTo(Ref<Transform> ref, Vector3 target, float duration, bool local) {
    const Vector3 start = ReadPosition(*ref, local);
    float elapsed = 0;
    // Entering the loop implies a duration above zero, so the division is sound. With a duration
    // of 2, an elapsed time of 0.5 gives 0.25, a quarter of the way. A duration of zero skips the
    // loop and goes straight to the target.
    while (elapsed < duration) {
        Transform* t = ref.Get();
        if (!t) co_return;
        WritePosition(*t, Lerp(start, target, elapsed / duration), local);
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    // The last step in the loop falls short of the target, since it ran with elapsed still below
    // duration; this write closes the gap.
    if (Transform* t = ref.Get()) WritePosition(*t, target, local);
}

// Same stepping as MoveTo, but along the arc between the rotations: from no turn to 90 degrees
// about one axis, a quarter of the time gives 22.5 degrees.
Routine RotateTo(Ref<Transform> ref, Quaternion target, float duration, bool local) {
    const Quaternion start = ReadRotation(*ref, local);
    float elapsed = 0;
    while (elapsed < duration) {
        Transform* t = ref.Get();
        if (!t) co_return;
        WriteRotation(*t, engine::Quat::Slerp(start, target, elapsed / duration), local);
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    if (Transform* t = ref.Get()) WriteRotation(*t, target, local);
}

// Takes no space flag: both the start and the target are local scales, relative to the parent.
Routine ScaleTo(Ref<Transform> ref, Vector3 target, float duration) {
    const Vector3 start = ref->localScale();
    float elapsed = 0;
    while (elapsed < duration) {
        Transform* t = ref.Get();
        if (!t) co_return;
        t->SetLocalScale(Lerp(start, target, elapsed / duration));
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    if (Transform* t = ref.Get()) t->SetLocalScale(target);
}

// Moves through the waypoints in order, beginning at the first one and not at the object's present
// position. The list is copied into the coroutine, so the caller may change or drop its own at
// once.
Routine AlongPath(Ref<Transform> ref, std::vector<Vector3> waypoints, float duration, bool lookAtTheTarget,
                  bool local) {
    // Must precede the segment time: one waypoint would divide by zero, and an empty list would
    // wrap the unsigned size. The check sits inside the routine, so the caller gets a handle from
    // the scheduler even for a list that is too short.
    if (waypoints.size() < 2) {
        engine::Log::Error("At least 2 waypoints are required for a path.");
        co_return;
    }
    // Each segment gets an equal share whatever its length: four waypoints over 3 seconds make
    // three segments of 1 second, and a longer segment is crossed faster.
    const float segmentTime = duration / static_cast<float>(waypoints.size() - 1);
    for (size_t i = 0; i + 1 < waypoints.size(); ++i) {
        // Time past a segment's end is not carried into the next one.
        float elapsed = 0;
        while (elapsed < segmentTime) {
            Transform* t = ref.Get();
            if (!t) co_return;
            WritePosition(*t, Lerp(waypoints[i], waypoints[i + 1], elapsed / segmentTime), local);
            // Turned after the move, so that the facing is worked out from the new position toward
            // the segment's end.
            if (lookAtTheTarget) t->LookAt(waypoints[i + 1]);
            elapsed += Time::deltaTime();
            co_await NextFrame{};
        }
    }
    // Interior waypoints need no exact write, as the next segment starts from its own first point;
    // only the last one has no successor to do that.
    if (Transform* t = ref.Get()) WritePosition(*t, waypoints.back(), local);
}

// Holds exactly four control points, the first and last being the ends of the curve. The curve
// height is handed on to CalculateBezierPoint at each step, while the closing write uses the last
// point as given.
Routine AlongBezier(Ref<Transform> ref, std::array<Vector3, 4> p, float duration, float curveHeight,
                    bool local) {
    float elapsed = 0;
    while (elapsed < duration) {
        Transform* t = ref.Get();
        if (!t) co_return;
        WritePosition(
            *t, MathUtilities::CalculateBezierPoint(p[0], p[1], p[2], p[3], elapsed / duration, curveHeight),
            local);
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    if (Transform* t = ref.Get()) WritePosition(*t, p[3], local);
}

// The pulse's place between the two scales after `elapsed` seconds.
float PulseValue(float elapsed, float duration) {
    // A pulse of no length would divide by zero and turn the scale into NaN: sit at the top.
    if (!(duration > 0)) return 1;
    // PingPong climbs from 0 to duration and falls back. With a duration of 2, elapsed times of 1,
    // 2 and 3 give 0.5, 1 and 0.5.
    return Mathf::Clamp01(Mathf::PingPong(elapsed, duration) / duration);
}

// With once false the loop has no end of its own and runs until the transform is gone or the
// handle is stopped. With once true it ends after elapsed has passed duration, which covers the
// rise but not a full fall back to minScale.
Routine PingPongScale(Ref<Transform> ref, Vector3 minScale, Vector3 maxScale, float duration, bool once) {
    float elapsed = 0;
    while (!once || elapsed <= duration) {
        Transform* t = ref.Get();
        if (!t) co_return;
        // Time is added before the write here, unlike in the other routines, so the first step
        // already counts its own frame.
        elapsed += Time::deltaTime();
        t->SetLocalScale(Lerp(minScale, maxScale, PulseValue(elapsed, duration)));
        co_await NextFrame{};
    }
}

// Copies the target's values afresh each frame instead of blending toward them, so the source
// follows a moving target for the whole duration. A duration of zero copies nothing, as there is
// no closing write.
Routine Align(Ref<Transform> sourceRef, Ref<Transform> targetRef, float duration, bool local, bool position,
              bool rotation, bool scale) {
    float elapsed = 0;
    while (elapsed < duration) {
        Transform* source = sourceRef.Get();
        Transform* target = targetRef.Get();
        // The routine is tied to the source only, so a target destroyed on the way has to be
        // noticed here.
        if (!source || !target) co_return;
        // In local space each value is relative to its own parent, so source and target coincide
        // in the world only if their parents do. The scale is copied as a local one in either
        // case.
        if (position) WritePosition(*source, ReadPosition(*target, local), local);
        if (rotation) WriteRotation(*source, ReadRotation(*target, local), local);
        if (scale) source->SetLocalScale(target->localScale());
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
}

// Blends one weight linearly: from 20 to 100, half the duration gives 60. The index is used
// unchecked, so ChangeBlendShapeKey has to validate it first.
Routine BlendTo(Ref<engine::SkinnedMeshRenderer> ref, int index, float target, float duration) {
    const float start = ref->GetBlendShapeWeight(index);
    float elapsed = 0;
    while (elapsed < duration) {
        engine::SkinnedMeshRenderer* r = ref.Get();
        if (!r) co_return;
        r->SetBlendShapeWeight(index, Mathf::Lerp(start, target, elapsed / duration));
        elapsed += Time::deltaTime();
        co_await NextFrame{};
    }
    if (engine::SkinnedMeshRenderer* r = ref.Get()) r->SetBlendShapeWeight(index, target);
}

Routine Delayed(std::function<void()> action, float delay) {
    co_await engine::WaitForSeconds{delay};
    // An empty function would throw when called, so it is skipped once the wait is over.
    if (action) action();
}

// A missing or destroyed object is a caller's mistake: say which operation, start nothing.
bool Present(const engine::Object* o, const char* operation, const char* what = "transform") {
    // Covers both a null pointer and an object already marked destroyed but still reachable. It
    // has to run before a routine is built or RunOn is called, since both dereference the object.
    if (o && !o->IsDestroyed()) return true;
    engine::Log::Error(std::string(operation) + ": no " + what + " to animate");
    return false;
}

// Ties the routine to the game object that carries the component, so destroying that object stops
// the animation. The component must have passed Present.
RoutineHandle RunOn(engine::Component* animated, Routine routine) {
    return engine::Scheduler::Run(std::move(routine), engine::RoutineTie::Destroyed, animated->gameObject());
}

// The bodies shared by the Transform and RectTransform forms.

RoutineHandle StartMove(const char* operation, Transform* t, const Vector3& target, float duration,
                        bool local) {
    // The empty handle tells the caller that nothing was started; the other Start helpers answer a
    // missing object in the same way.
    if (!Present(t, operation)) return {};
    return RunOn(t, MoveTo(t, target, duration, local));
}

RoutineHandle StartRotate(const char* operation, Transform* t, const Quaternion& target, float duration,
                          bool local) {
    if (!Present(t, operation)) return {};
    return RunOn(t, RotateTo(t, target, duration, local));
}

RoutineHandle StartScale(const char* operation, Transform* t, const Vector3& target, float duration) {
    if (!Present(t, operation)) return {};
    return RunOn(t, ScaleTo(t, target, duration));
}

RoutineHandle StartPath(const char* operation, Transform* t, const std::vector<Vector3>& waypoints,
                        float duration, bool lookAtTheTarget, bool local) {
    if (!Present(t, operation)) return {};
    return RunOn(t, AlongPath(t, waypoints, duration, lookAtTheTarget, local));
}

RoutineHandle StartBezier(const char* operation, Transform* t, const std::vector<Vector3>& points,
                          float duration, float curveHeight, bool local) {
    if (!Present(t, operation)) return {};
    // Checked here and not in the routine, because the four points are picked out of the list
    // right below. Further points are ignored: a list of six uses the first four.
    if (points.size() < 4) {
        engine::Log::Error("At least 4 points are required for a Bezier curve.");
        return {};
    }
    return RunOn(t,
                 AlongBezier(t, {points[0], points[1], points[2], points[3]}, duration, curveHeight, local));
}

}  // namespace

void CoroutineUtilities::Init() { persistOnSceneLoad = false; }

RoutineHandle CoroutineUtilities::MoveTransformToTargetPosition(Transform* transform,
                                                                const Vector3& targetPosition, float duration,
                                                                bool useLocalSpace) {
    return StartMove("MoveTransformToTargetPosition", transform, targetPosition, duration, useLocalSpace);
}

// The rectangle is handled as a plain Transform, so the target is a local or world position and
// not an anchored one.
RoutineHandle CoroutineUtilities::MoveRectTransformToTargetPosition(engine::RectTransform* rectTransform,
                                                                    const Vector3& targetPosition,
                                                                    float duration, bool useLocalSpace) {
    return StartMove("MoveRectTransformToTargetPosition", rectTransform, targetPosition, duration,
                     useLocalSpace);
}

RoutineHandle CoroutineUtilities::RotateTransformToTargetRotation(Transform* transform,
                                                                  const Quaternion& targetRotation,
                                                                  float duration, bool useLocalSpace) {
    return StartRotate("RotateTransformToTargetRotation", transform, targetRotation, duration, useLocalSpace);
}

RoutineHandle CoroutineUtilities::RotateRectTransformToTargetRotation(engine::RectTransform* rectTransform,
                                                                      const Quaternion& targetRotation,
                                                                      float duration, bool useLocalSpace) {
    return StartRotate("RotateRectTransformToTargetRotation", rectTransform, targetRotation, duration,
                       useLocalSpace);
}

RoutineHandle CoroutineUtilities::ScaleTransformToTargetScale(Transform* transform,
                                                              const Vector3& targetScale, float duration) {
    return StartScale("ScaleTransformToTargetScale", transform, targetScale, duration);
}

RoutineHandle CoroutineUtilities::ScaleRectTransformToTargetScale(engine::RectTransform* rectTransform,
                                                                  const Vector3& targetScale,
                                                                  float duration) {
    return StartScale("ScaleRectTransformToTargetScale", rectTransform, targetScale, duration);
}

RoutineHandle CoroutineUtilities::MoveTransformAlongPath(Transform* rectTransform,
                                                         const std::vector<Vector3>& waypoints,
                                                         float duration, bool lookAtTheTarget,
                                                         bool useLocalSpace) {
    return StartPath("MoveTransformAlongPath", rectTransform, waypoints, duration, lookAtTheTarget,
                     useLocalSpace);
}

// Has no option to face the next waypoint: it passes false, so the rectangle keeps its rotation
// along the path.
RoutineHandle CoroutineUtilities::MoveRectTransformAlongPath(engine::RectTransform* rectTransform,
                                                             const std::vector<Vector3>& waypoints,
                                                             float duration, bool useLocalSpace) {
    return StartPath("MoveRectTransformAlongPath", rectTransform, waypoints, duration, false, useLocalSpace);
}

RoutineHandle CoroutineUtilities::MoveTransformAlongBezierCurve(Transform* transform,
                                                                const std::vector<Vector3>& points,
                                                                float duration, float curveHeight,
                                                                bool useLocalSpace) {
    return StartBezier("MoveTransformAlongBezierCurve", transform, points, duration, curveHeight,
                       useLocalSpace);
}

RoutineHandle CoroutineUtilities::MoveRectTransformAlongBezierCurve(engine::RectTransform* rectTransform,
                                                                    const std::vector<Vector3>& points,
                                                                    float duration, float curveHeight,
                                                                    bool useLocalSpace) {
    return StartBezier("MoveRectTransformAlongBezierCurve", rectTransform, points, duration, curveHeight,
                       useLocalSpace);
}

// The pulse repeats without end, so a caller who wants it to stop while the object lives must keep
// the handle. One rise takes duration seconds, a full cycle twice that.
RoutineHandle CoroutineUtilities::PingPongTransformScale(Transform* transform, const Vector3& minScale,
                                                         const Vector3& maxScale, float duration) {
    if (!Present(transform, "PingPongTransformScale")) return {};
    return RunOn(transform, PingPongScale(transform, minScale, maxScale, duration, false));
}

// Uses the same routine as the endless pulse with its once flag set, so it finishes by itself
// after one rise.
RoutineHandle CoroutineUtilities::PingPonOnceTransformScale(Transform* transform, const Vector3& minScale,
                                                            const Vector3& maxScale, float duration) {
    if (!Present(transform, "PingPonOnceTransformScale")) return {};
    return RunOn(transform, PingPongScale(transform, minScale, maxScale, duration, true));
}

RoutineHandle CoroutineUtilities::AlignTransformWithTarget(Transform* sourceTransform,
                                                           Transform* targetTransform, float duration,
                                                           bool useLocalSpace, bool alignPosition,
                                                           bool alignRotation, bool alignScale) {
    // The source is tested first and the test stops at the first failure, so one call logs at most
    // one missing transform.
    if (!Present(sourceTransform, "AlignTransformWithTarget") ||
        !Present(targetTransform, "AlignTransformWithTarget"))
        return {};
    return RunOn(sourceTransform, Align(sourceTransform, targetTransform, duration, useLocalSpace,
                                        alignPosition, alignRotation, alignScale));
}

// The limit is the renderer class's fixed maximum and not the number of shapes in this mesh, so an
// index can pass here and still exceed what the mesh has.
RoutineHandle CoroutineUtilities::ChangeBlendShapeKey(engine::SkinnedMeshRenderer* skinnedMeshRenderer,
                                                      int blendShapeIndex, float targetWeight,
                                                      float duration) {
    if (!Present(skinnedMeshRenderer, "ChangeBlendShapeKey", "skinned mesh renderer")) return {};
    // Checked once here rather than logged by the renderer on every frame of the change.
    if (blendShapeIndex < 0 || blendShapeIndex >= engine::SkinnedMeshRenderer::kMaxBlendShapes) {
        engine::Log::Error("ChangeBlendShapeKey on '" + skinnedMeshRenderer->name() +
                           "': blend shape index " + std::to_string(blendShapeIndex) +
                           " is out of range (0.." +
                           std::to_string(engine::SkinnedMeshRenderer::kMaxBlendShapes - 1) + ")");
        return {};
    }
    return RunOn(skinnedMeshRenderer, BlendTo(skinnedMeshRenderer, blendShapeIndex, targetWeight, duration));
}

// Since no object's destruction cancels the action, whatever it captures must stay valid for the
// whole delay, or the caller must stop the handle first.
RoutineHandle CoroutineUtilities::DelayedAction(std::function<void()> action, float delay) {
    // Tied to nothing: like every routine here it lives until it ends or its handle stops it.
    return engine::Scheduler::Run(Delayed(std::move(action), delay));
}
