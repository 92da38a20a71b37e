/*
 * Keeps blend-shape weights in a vector that grows on demand, and marks the renderer changed only
 * when a weight really differs.
 */
#include "platform/SkinnedMeshRenderer.h"

#include <string>

#include "platform/Log.h"

namespace engine {

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= kMaxBlendShapes) {
        Log::Error("SetBlendShapeWeight on '" + name() + "': blend shape index " + std::to_string(index) +
                   " is out of range (0.." + std::to_string(kMaxBlendShapes - 1) + ")");
        return;
    }
    // New entries start at 0, which the getter already returned for them, so setting 0 marks no
    // change.
    if (index >= static_cast<int>(weights_.size())) weights_.resize(index + 1, 0.f);
    if (weights_[index] == weight) return;
    weights_[index] = weight;
    MarkDrawnChanged();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    return index >= 0 && index < static_cast<int>(weights_.size()) ? weights_[index] : 0.f;
}

}  // namespace engine
