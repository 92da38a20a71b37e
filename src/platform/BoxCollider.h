#pragma once
// A box collider: `size` around `center`, both in the object's local space.
#include "platform/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return size_; }
    // Negative components count as their absolute value.
    void SetSize(const Vector3& size);

protected:
    void BuildShape(const Matrix4x4& world, Shape& out) const override;

private:
    Vector3 center_{0.f, 0.f, 0.f};
    Vector3 size_{1.f, 1.f, 1.f};
};

}  // namespace engine
