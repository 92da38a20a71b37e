/*
 * Setters that return early when nothing differs, so MarkDrawnChanged runs only for a real change,
 * after the new value is stored.
 */
#include "platform/SpriteRenderer.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string_view sprite) {
    if (sprite == sprite_) return;
    sprite_.assign(sprite);
    MarkDrawnChanged();
}

void SpriteRenderer::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    MarkDrawnChanged();
}

void SpriteRenderer::SetFlip(bool x, bool y) {
    if (x == flipX_ && y == flipY_) return;
    flipX_ = x;
    flipY_ = y;
    MarkDrawnChanged();
}

}  // namespace engine
