/*
 * Holds a spacing that Arrange passes on to ArrangeLine, which gets the children and content area
 * unchanged.
 */
#include "platform/VerticalLayoutGroup.h"

namespace engine {

void VerticalLayoutGroup::SetSpacing(float spacing) {
    // Setting the same value again returns before SetDirty, so repeated calls mark nothing.
    if (spacing == spacing_) return;
    spacing_ = spacing;
    SetDirty();
}

void VerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, Vector2 contentMin,
                                  Vector2 contentSize) {
    ArrangeLine(children, contentMin, contentSize, 1, spacing_);
}

}  // namespace engine
