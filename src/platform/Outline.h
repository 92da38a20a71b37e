#pragma once
// An outline drawn around the object's renderers (highlighting a piece or a cell).
#include "platform/DrawnBehaviour.h"
#include "platform/Maths.h"

namespace engine {

class Outline : public DrawnBehaviour {
public:
    Outline() : DrawnBehaviour(DrawnKind::Outline) {}

    Color outlineColor() const { return color_; }
    void SetOutlineColor(const Color& color);
    float outlineWidth() const { return width_; }
    void SetOutlineWidth(float width);  // negative widths are taken as 0

private:
    Color color_{1.f, 1.f, 1.f, 1.f};
    float width_ = 2.f;
};

}  // namespace engine
