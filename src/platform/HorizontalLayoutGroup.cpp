/*
 * Places a row through the shared ArrangeLine, and marks the layout dirty only when a new spacing
 * differs from the old.
 */
#include "platform/HorizontalLayoutGroup.h"

namespace engine {

void HorizontalLayoutGroup::SetSpacing(float spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    SetDirty();
}

void HorizontalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, Vector2 contentMin,
                                    Vector2 contentSize) {
    ArrangeLine(children, contentMin, contentSize, 0, spacing_);
}

}  // namespace engine
