#pragma once
// A renderer of a deformable mesh: blend-shape weights (0..100 by convention) by index.
#include <vector>

#include "platform/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    static constexpr int kMaxBlendShapes = 64;

    SkinnedMeshRenderer() : Renderer(true) {}

    // An index outside 0..kMaxBlendShapes-1 is logged and ignored.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    const std::vector<float>& blendShapeWeights() const { return weights_; }

private:
    std::vector<float> weights_;
};

}  // namespace engine
