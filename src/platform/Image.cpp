/*
 * Holds the settings that decide how a picture is drawn. Each setter returns early when the value
 * is unchanged and otherwise stores it and calls MarkDrawnChanged(), so repeated identical calls
 * cause no marking.
 */
#include "platform/Image.h"

#include <cmath>

namespace engine {

void Image::SetSprite(std::string_view sprite) {
    if (sprite == sprite_) return;
    sprite_.assign(sprite);
    MarkDrawnChanged();
}

void Image::SetType(Type type) {
    if (type == type_) return;
    type_ = type;
    MarkDrawnChanged();
}

void Image::SetFillAmount(float amount) {
    // NaN becomes 0, since it never equals itself and would defeat the comparison below. Clamping
    // comes first, so 1.7 on a full image changes nothing.
    amount = std::isnan(amount) ? 0.f : Mathf::Clamp01(amount);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    MarkDrawnChanged();
}

void Image::SetFillMethod(FillMethod method) {
    if (method == fillMethod_) return;
    fillMethod_ = method;
    MarkDrawnChanged();
}

void Image::SetFillOrigin(int origin) {
    origin = Mathf::Clamp(origin, 0, 3);
    if (origin == fillOrigin_) return;
    fillOrigin_ = origin;
    MarkDrawnChanged();
}

void Image::SetFillClockwise(bool clockwise) {
    if (clockwise == fillClockwise_) return;
    fillClockwise_ = clockwise;
    MarkDrawnChanged();
}

void Image::SetPreserveAspect(bool preserve) {
    if (preserve == preserveAspect_) return;
    preserveAspect_ = preserve;
    MarkDrawnChanged();
}

}  // namespace engine
