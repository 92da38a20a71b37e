/*
 * Resolves layer names through a fixed table where a name's index is its layer number, so
 * GetMask({"UI", "Player"}) sets bits 5 and 6 and gives 96.
 */
#include "platform/LayerMask.h"

#include <array>

namespace engine {
namespace {
// Positions must agree with the layer constants in the header, such as kPlayerLayer.
constexpr std::array<std::string_view, 32> kLayerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Player", "Ground",
};
}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names)
        if (int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    return LayerMask(mask);
}

int LayerMask::NameToLayer(std::string_view name) {
    // Entries past the listed names are empty, so an empty name would otherwise match an unnamed
    // layer.
    if (name.empty()) return -1;
    for (size_t i = 0; i < kLayerNames.size(); ++i)
        if (kLayerNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return kLayerNames[static_cast<size_t>(layer)];
}

}  // namespace engine
