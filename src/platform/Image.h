#pragma once
// A picture by sprite name, tinted, optionally filled part-way (timers, bars).
#include <string>
#include <string_view>

#include "platform/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type : uint8_t { Simple, Sliced, Tiled, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() : Graphic(DrawnKind::Image) {}

    // Empty: a plain coloured rectangle.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string_view sprite);
    Type type() const { return type_; }
    void SetType(Type type);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    // Which edge or corner the fill starts from (0..3, as the method counts them).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
