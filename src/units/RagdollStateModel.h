#pragma once
// The local poses of the selected tier's ragdoll bodies, as they were when the tier was
// selected, so a reused soldier can be put back together.
#include <vector>

#include "platform/Maths.h"

struct RagdollStateModel {
    std::vector<engine::Vector3> initPositions;
    std::vector<engine::Quaternion> initRotations;
};
