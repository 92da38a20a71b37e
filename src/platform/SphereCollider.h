#pragma once
// A sphere collider. Under a non-uniform scale the radius follows the largest axis.
#include "platform/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    // Negative radii count as 0.
    void SetRadius(float radius);

protected:
    void BuildShape(const Matrix4x4& world, Shape& out) const override;

private:
    Vector3 center_{0.f, 0.f, 0.f};
    float radius_ = 0.5f;
};

}  // namespace engine
