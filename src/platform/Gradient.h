#pragma once
// A colour ramp over 0..1: colour keys and alpha keys, blended or stepped.
#include <vector>

#include "platform/Maths.h"

namespace engine {

struct GradientColorKey {
    Color color{1.f, 1.f, 1.f, 1.f};  // alpha ignored
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    enum class Mode : uint8_t { Blend, Fixed };

    Gradient();  // white, opaque
    // Keys are sorted by time (times clamped to 0..1). With no colour keys the ramp is white,
    // with no alpha keys it is opaque.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    Mode mode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }

    // t is clamped to 0..1. Before the first key the first key holds, after the last the last.
    // Fixed mode takes the first key at or after t.
    Color Evaluate(float t) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    Mode mode_ = Mode::Blend;
};

}  // namespace engine
