/*
 * Drives one route at a time as a routine that steps the object towards a random spot near each
 * point in turn. StartMovingObject places the object on the first point, stops the previous route
 * and starts the new one, whose handle is kept for the next call to stop.
 */
#include "util/MovingObjectController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/PortableMaths.h"
#include "platform/Random.h"
#include "platform/Time.h"

void MovingObjectController::StartMovingObject(engine::Transform* objTransform,
                                               std::vector<engine::Vector3> transforms, float movementSpeed,
                                               float /*rotationSpeed: the turn is immediate*/,
                                               std::function<void()> _OnMovementFinish, float randomPosRadius,
                                               bool canReverseRoute) {
    // Without a point there is no first place to put the object.
    if (!objTransform || transforms.empty()) return;
    objTransform->SetPosition(transforms.front());
    // Stopped first, or two routes would pull at their objects together. A call rejected above
    // leaves the current route running.
    routeCor_.Stop();
    routeCor_ = StartRoutine(Route(objTransform, std::move(transforms), movementSpeed,
                                   std::move(_OnMovementFinish), randomPosRadius, canReverseRoute));
}

engine::Vector3 MovingObjectController::GetRandomPositionInRadius(engine::Vector3 position, float radius) {
    const float angle = engine::Random::Range(0.f, 2.f * std::numbers::pi_v<float>);
    // Uniform in distance, not in area: half the draws land within half the radius, a quarter of
    // the disc.
    const float distance = engine::Random::Range(0.f, radius);
    return {position.x + distance * engine::portable::Cos(angle), position.y,
            position.z + distance * engine::portable::Sin(angle)};
}

// The object starts with no turn of its own: the first point's coordinates are a position,
// not a rotation, so its authored rotation is kept.
engine::Routine MovingObjectController::Route(engine::Ref<engine::Transform> moved,
                                              std::vector<engine::Vector3> points, float movementSpeed,
                                              std::function<void()> onFinish, float radius,
                                              bool canReverseRoute) {
    for (;;) {
        for (const engine::Vector3& point : points) {
            // Drawn anew on each visit, so a return trip does not retrace the same spots.
            const engine::Vector3 goal = GetRandomPositionInRadius(point, radius);
            engine::Transform* obj = moved.Get();
            if (!obj) co_return;
            const engine::Vector3 heading = goal - obj->localPosition();
            // A heading of almost no length has no direction to look along, so the rotation is
            // left as it is.
            if (engine::Vec3::Distance(heading, engine::Vec3::zero) > 0.00001f)
                transform()->SetRotation(engine::Quat::LookRotation(heading, engine::Vec3::up));
            // Arrival is within 0.1, with no snap to the goal: at speed 2 and a 0.02 s frame the
            // step is 0.04, so from 0.13 away the object stops at 0.09.
            while (obj && engine::Vec3::Distance(obj->localPosition(), goal) > kReachDistance) {
                obj->SetLocalPosition(engine::Mathf::MoveTowards(obj->localPosition(), goal,
                                                                 movementSpeed * engine::Time::deltaTime()));
                co_await engine::NextFrame{};
                // Fetched again after each wait because the object may have been destroyed in
                // between; the route then ends without calling onFinish.
                obj = moved.Get();
            }
            if (!obj) co_return;
        }
        // Runs at the end of each pass, so a shuttling route calls it at both ends.
        if (onFinish) onFinish();
        if (!canReverseRoute) co_return;
        std::reverse(points.begin(), points.end());
    }
}
