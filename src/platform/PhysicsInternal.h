#pragma once
// What the stages of the physics step share (Physics*.cpp only; not part of the interface).
#include <cstdint>

#include "platform/Transform.h"

namespace engine::physics_internal {

// The other side of a pair with the ground plane, which has no collider.
inline constexpr uint32_t kGroundSerial = 0xFFFFFFFFu;

// Which transforms a collider hangs from: a change means it was re-parented and may ride on
// another body.
inline uint64_t ChainHash(const Transform* t) {
    uint64_t h = 1469598103934665603ull;
    for (; t; t = t->parent()) {
        h ^= static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t));
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine::physics_internal
