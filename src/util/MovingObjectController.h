#pragma once
// Sends an object along a route of points, each point taken at a random spot within a radius
// of it; at the end it runs the caller's action and, if asked, shuttles back the other way for
// ever.
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Maths.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Transform.h"

class MovingObjectController : public engine::Behaviour {
public:
    static constexpr float kReachDistance = 0.1f;

    void StartMovingObject(engine::Transform* objTransform, std::vector<engine::Vector3> transforms,
                           float movementSpeed, float rotationSpeed, std::function<void()> _OnMovementFinish,
                           float randomPosRadius, bool canReverseRoute);
    // A point of the horizontal disc of `radius` around `position`, denser towards the centre.
    static engine::Vector3 GetRandomPositionInRadius(engine::Vector3 position, float radius);

private:
    engine::Routine Route(engine::Ref<engine::Transform> moved, std::vector<engine::Vector3> points,
                          float movementSpeed, std::function<void()> onFinish, float radius,
                          bool canReverseRoute);
    engine::RoutineHandle routeCor_;
};
