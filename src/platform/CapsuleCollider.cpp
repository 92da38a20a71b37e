/*
 * Turns a capsule's local settings into the world-space segment and radius that the shared
 * round-shape code works on. Each accepted setting calls ShapeChanged, and BuildShape later
 * derives the segment from the world matrix.
 */
#include "platform/CapsuleCollider.h"

#include <string>

#include "platform/Log.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    // NaN also ends up as 0, because it fails the test.
    radius_ = radius > 0.f ? radius : 0.f;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height > 0.f ? height : 0.f;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider direction must be 0 (x), 1 (y) or 2 (z), not " +
                   std::to_string(direction));
        return;
    }
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider::BuildShape(const Matrix4x4& world, Shape& out) const {
    out.kind = Shape::Kind::Round;
    out.center = Vector3(world * Vector4(center_, 1.f));
    const Vector3 column(world[direction_]);
    const float axisScale = glm::length(column);
    const Vector3 axis = axisScale > 1e-12f ? column / axisScale : Vector3(0.f, 1.f, 0.f);
    const float crossScale = std::max(glm::length(Vector3(world[(direction_ + 1) % 3])),
                                      glm::length(Vector3(world[(direction_ + 2) % 3])));
    out.radius = radius_ * crossScale;
    // The ends are pulled in by the radius to leave room for the caps. Radius 0.5 and height 2
    // along y under scale (1, 3, 2) give radius 1, half height 3 and segment ends 2 from the
    // centre. The max keeps that offset from going negative.
    const float halfHeight = std::max(height_ * 0.5f * axisScale, out.radius);
    out.p0 = out.center - axis * (halfHeight - out.radius);
    out.p1 = out.center + axis * (halfHeight - out.radius);
}

}  // namespace engine
