#pragma once
// A capsule collider: a cylinder with half-sphere caps, `height` long from cap to cap along
// the local axis `direction` (0 = x, 1 = y, 2 = z). A height below twice the radius makes it
// a sphere. Under a non-uniform scale the radius follows the larger of the two cross axes.
#include "platform/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);  // negative counts as 0
    float height() const { return height_; }
    void SetHeight(float height);  // negative counts as 0
    int direction() const { return direction_; }
    // Values outside 0-2 are ignored with an error in the log.
    void SetDirection(int direction);

protected:
    void BuildShape(const Matrix4x4& world, Shape& out) const override;

private:
    Vector3 center_{0.f, 0.f, 0.f};
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
