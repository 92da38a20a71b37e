/*
 * Holds the sprite name, tint and flips; changes go through setters that flag the renderer as
 * changed.
 */
#pragma once
// A flat picture in the world by sprite name, tinted.
#include <string>
#include <string_view>

#include "platform/DrawnBehaviour.h"
#include "platform/Maths.h"

namespace engine {

class SpriteRenderer : public DrawnBehaviour {
public:
    SpriteRenderer() : DrawnBehaviour(DrawnKind::SpriteRenderer) {}

    // The reference follows later SetSprite calls; copy the string to keep the old name.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string_view sprite);
    Color color() const { return color_; }
    void SetColor(const Color& color);
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void SetFlip(bool x, bool y);

private:
    std::string sprite_;
    // Opaque white, so an untouched tint alters nothing.
    Color color_{1.f, 1.f, 1.f, 1.f};
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
