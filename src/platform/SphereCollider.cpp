/*
 * Holds a sphere in local space and converts it to a world-space round shape when asked.
 */
#include "platform/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // NaN fails the comparison and also becomes 0.
    radius_ = radius > 0.f ? radius : 0.f;
    ShapeChanged();
}

void SphereCollider::BuildShape(const Matrix4x4& world, Shape& out) const {
    out.kind = Shape::Kind::Round;
    out.center = Vector3(world * Vector4(center_, 1.f));
    out.p0 = out.p1 = out.center;
    // Column lengths are the axis scales: scale (1, 2, 3) turns radius 0.5 into 1.5.
    const float scale = std::max(
        {glm::length(Vector3(world[0])), glm::length(Vector3(world[1])), glm::length(Vector3(world[2]))});
    out.radius = radius_ * scale;
}

}  // namespace engine
