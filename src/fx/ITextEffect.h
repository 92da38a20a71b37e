#pragma once
// A pooled floating text (damage, earnings): EffectsManager hands it the request's text and
// the point it flies to. ui/AnimatedTextEffectController implements it.
#include <string_view>

namespace engine {
class Transform;
}

class ITextEffect {
public:
    virtual void InitText(std::string_view textValue, engine::Transform* targetToMove) = 0;

protected:
    ~ITextEffect() = default;
};
