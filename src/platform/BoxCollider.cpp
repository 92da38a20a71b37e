/*
 * Stores a local box and turns it into a world-space one: centre, three axes and half extents.
 * Both setters report the change through ShapeChanged().
 */
#include "platform/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

void BoxCollider::BuildShape(const Matrix4x4& world, Shape& out) const {
    out.kind = Shape::Kind::Box;
    out.center = Vector3(world * Vector4(center_, 1.f));
    for (int i = 0; i < 3; ++i) {
        const Vector3 column(world[i]);
        const float scale = glm::length(column);
        // A zero scale flattens the box but keeps a usable frame.
        out.axes[i] = scale > 1e-12f ? column / scale : Vector3(i == 0, i == 1, i == 2);
        // Size 2 under a scale of 3 gives a half extent of 3.
        out.half[i] = size_[i] * 0.5f * scale;
    }
}

}  // namespace engine
