#pragma once
// Where content sits in a rectangle: text alignment and layout child alignment.
#include <cstdint>

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0, 0.5 or 1 across (left to right) and up (bottom to top).
inline float AnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AnchorY(TextAnchor a) { return 1.f - static_cast<int>(a) / 3 * 0.5f; }

}  // namespace engine
