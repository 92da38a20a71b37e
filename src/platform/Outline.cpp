/*
 * Setters that mark the outline as changed only when its value differs.
 */
#include "platform/Outline.h"

namespace engine {

void Outline::SetOutlineColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    MarkDrawnChanged();
}

void Outline::SetOutlineWidth(float width) {
    // The negated test also turns NaN into 0.
    if (!(width > 0)) width = 0;
    if (width == width_) return;
    width_ = width;
    MarkDrawnChanged();
}

}  // namespace engine
