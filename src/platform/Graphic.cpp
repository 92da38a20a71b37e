#include "platform/Graphic.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace engine {

void Graphic::SetColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    MarkDrawnChanged();
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

}  // namespace engine
