#pragma once
// Timed placement animations: move, rotate, scale, follow waypoints or a Bezier curve,
// pulse a scale, keep one object aligned with another, run an action after a delay.
//
// Every operation starts a routine on the per-frame scheduler and returns its handle at
// once (stop it early with Scheduler::Stop). A routine is tied to the object it animates,
// so it ends without touching it once that object is destroyed. Two routines on the same
// object compete: the one that runs later in a frame wins. The RectTransform forms do
// exactly what the Transform forms do, on the widget's placement.
#include <functional>
#include <vector>

#include "core/MonoSingleton.h"
#include "platform/Maths.h"
#include "platform/Routine.h"

namespace engine {
class RectTransform;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class CoroutineUtilities : public MonoSingleton<CoroutineUtilities> {
public:
    static constexpr const char* kTypeName = "CoroutineUtilities";

    void Init() override;

    // --- placement over time ---------------------------------------------------------------
    // useLocalSpace picks the placement relative to the parent for positions and rotations;
    // scales are always local. A duration of 0 or less lands on the target in the first step.
    engine::RoutineHandle MoveTransformToTargetPosition(engine::Transform* transform,
                                                        const engine::Vector3& targetPosition, float duration,
                                                        bool useLocalSpace);
    engine::RoutineHandle RotateTransformToTargetRotation(engine::Transform* transform,
                                                          const engine::Quaternion& targetRotation,
                                                          float duration, bool useLocalSpace);
    engine::RoutineHandle ScaleTransformToTargetScale(engine::Transform* transform,
                                                      const engine::Vector3& targetScale, float duration);
    engine::RoutineHandle MoveRectTransformToTargetPosition(engine::RectTransform* rectTransform,
                                                            const engine::Vector3& targetPosition,
                                                            float duration, bool useLocalSpace);
    engine::RoutineHandle RotateRectTransformToTargetRotation(engine::RectTransform* rectTransform,
                                                              const engine::Quaternion& targetRotation,
                                                              float duration, bool useLocalSpace);
    engine::RoutineHandle ScaleRectTransformToTargetScale(engine::RectTransform* rectTransform,
                                                          const engine::Vector3& targetScale, float duration);

    // --- paths -------------------------------------------------------------------------------
    // Starts at the first waypoint (not the current position); every segment gets the same
    // time. lookAtTheTarget turns the object each frame to face the segment's end, taken as
    // a world position.
    engine::RoutineHandle MoveTransformAlongPath(engine::Transform* rectTransform,
                                                 const std::vector<engine::Vector3>& waypoints,
                                                 float duration, bool lookAtTheTarget, bool useLocalSpace);
    engine::RoutineHandle MoveRectTransformAlongPath(engine::RectTransform* rectTransform,
                                                     const std::vector<engine::Vector3>& waypoints,
                                                     float duration, bool useLocalSpace);
    // Uses the first four points: start, two control points, end; lifted along world up by
    // curveHeight in the middle.
    engine::RoutineHandle MoveTransformAlongBezierCurve(engine::Transform* transform,
                                                        const std::vector<engine::Vector3>& points,
                                                        float duration, float curveHeight,
                                                        bool useLocalSpace);
    engine::RoutineHandle MoveRectTransformAlongBezierCurve(engine::RectTransform* rectTransform,
                                                            const std::vector<engine::Vector3>& points,
                                                            float duration, float curveHeight,
                                                            bool useLocalSpace);

    // --- pulses --------------------------------------------------------------------------------
    // Between minScale and maxScale and back every 2 × duration, until stopped.
    engine::RoutineHandle PingPongTransformScale(engine::Transform* transform,
                                                 const engine::Vector3& minScale,
                                                 const engine::Vector3& maxScale, float duration);
    // One rise from minScale towards maxScale; the last step may already turn back a little.
    engine::RoutineHandle PingPonOnceTransformScale(engine::Transform* transform,
                                                    const engine::Vector3& minScale,
                                                    const engine::Vector3& maxScale, float duration);

    // --- others --------------------------------------------------------------------------------
    // Copies the chosen parts of the target's placement onto the source every frame for
    // duration seconds; no interpolation and no final copy. Ends early if either goes.
    engine::RoutineHandle AlignTransformWithTarget(engine::Transform* sourceTransform,
                                                   engine::Transform* targetTransform, float duration,
                                                   bool useLocalSpace, bool alignPosition, bool alignRotation,
                                                   bool alignScale);
    // Linear change of one blend-shape weight from its current value; ends exactly on it.
    engine::RoutineHandle ChangeBlendShapeKey(engine::SkinnedMeshRenderer* skinnedMeshRenderer,
                                              int blendShapeIndex, float targetWeight, float duration);
    // Waits delay seconds of game time, then calls action if there is one.
    engine::RoutineHandle DelayedAction(std::function<void()> action, float delay);
};
