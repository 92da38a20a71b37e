/*
 * Answers what lies beyond a probe on the chosen layers. Both casts start at the probe's position
 * and share one direction rule, distance and mask, so they differ only in the sphere's radius; the
 * returned pair holds whether something was hit and the hit record.
 */
#include "board/RaycastObjectsOnLayer.h"

#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Transform.h"

void RaycastObjectsOnLayer::SetupRayCaster(float castDistance, engine::LayerMask mask) {
    distance = castDistance;
    layerMask = mask;
}

engine::Vector3 RaycastObjectsOnLayer::CastDirection(bool downDirectionRays) const {
    if (downDirectionRays) return {0.f, -1.f, 0.f};
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {0.f, 0.f, 0.f};
    const engine::Vector3 away = transform()->position() - camera->transform()->position();
    const float length = glm::length(away);
    // Guards the division below, and written this way it also rejects a NaN length. An offset of
    // (0, 3, 4) has length 5 and gives (0, 0.6, 0.8).
    if (!(length > 0.00001f)) return {0.f, 0.f, 0.f};
    return away / length;
}

CastResult RaycastObjectsOnLayer::CastRays(bool downDirectionRays) const {
    CastResult result{false, {}};
    result.first = engine::Physics::Raycast(transform()->position(), CastDirection(downDirectionRays),
                                            result.second, distance, layerMask);
    return result;
}

CastResult RaycastObjectsOnLayer::CastSphere(float radius, bool downDirectionRays) const {
    CastResult result{false, {}};
    result.first =
        engine::Physics::SphereCast(transform()->position(), radius, CastDirection(downDirectionRays),
                                    result.second, distance, layerMask);
    return result;
}
