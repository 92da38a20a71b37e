#pragma once
// Physics layers 0-31 and masks of them. Names come from a fixed table: the engine's built-in
// layers and the two the game settled on (Player 6, Ground 7); the rest are unnamed.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    // Implicit: authored masks and `1u << layer` expressions are plain integers.
    constexpr LayerMask(uint32_t mask) : value(mask) {}  // NOLINT
    constexpr operator uint32_t() const { return value; }

    static constexpr uint32_t kNothing = 0;
    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    static constexpr int kDefaultLayer = 0;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kPlayerLayer = 6;
    static constexpr int kGroundLayer = 7;
    // What ray and sphere casts look at unless told otherwise: every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0;
    }

    // The mask of the given layer numbers; numbers outside 0-31 are left out.
    static constexpr LayerMask FromLayers(std::initializer_list<int> layers) {
        uint32_t mask = 0;
        for (int layer : layers)
            if (layer >= 0 && layer < 32) mask |= 1u << layer;
        return LayerMask(mask);
    }
    // The mask of the named layers; unknown names are left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed layer or a number outside 0-31.
    static std::string_view LayerToName(int layer);
};

}  // namespace engine
