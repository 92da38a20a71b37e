#pragma once
// A half-line in world space: where it starts and the way it points.
#include "platform/Maths.h"

namespace engine {

struct Ray {
    Vector3 origin{0.f, 0.f, 0.f};
    Vector3 direction{0.f, 0.f, 1.f};  // unit length when made by the camera

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
