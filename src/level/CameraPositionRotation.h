#pragma once
// A named placement of the camera inside its rig (authored).
#include "platform/Maths.h"

struct CameraPositionRotation {
    engine::Vector3 position{0.f, 0.f, 0.f};  // local position in the rig
    engine::Vector3 rotation{0.f, 0.f, 0.f};  // local Euler angles, degrees
};
