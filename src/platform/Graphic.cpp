#include "platform/Graphic.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace engine {

void Graphic::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    MarkDrawnChanged();
}

void Graphic::SetRaycastTarget(bool target) {
    if (target == raycastTarget_) return;
    raycastTarget_ = target;
    MarkDrawnChanged();  // the flag is part of the drawn record
}

RectTransform* Graphic::rectTransform() const { return RectTransform::From(transform()); }

}  // namespace engine
